#include <QtTest>

#include <QAction>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QRubberBand>
#include <QSpinBox>
#include <QToolButton>

#include <opencv2/core.hpp>

#include "app/resources.h"
#include "canvas/img_win.h"
#include "support/mouse.h"

namespace {

// A canvas over a 200 x 150 white picture at zoom 1, with the controls the window would map.
struct Canvas {
    setting eset;
    QGraphicsView view;
    QToolButton undo, redo;
    QAction undo_menu{nullptr}, redo_menu{nullptr};
    QSpinBox top, bottom, left, right;
    IMG_WIN *canvas = nullptr;
    MouseDrag mouse{nullptr};

    Canvas()
    {
        view.resize(800, 600);
        view.setFrameShape(QFrame::NoFrame);
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
        for (QSpinBox *b : {&top, &bottom, &left, &right})
            b->setRange(0, 10000);
        const QMap<Tui, QObject *> map{{Tui::undo, &undo},       {Tui::redo, &redo},     {Tui::undo_menu, &undo_menu},
                                       {Tui::redo_menu, &redo_menu}, {Tui::ca_top, &top}, {Tui::ca_bottom, &bottom},
                                       {Tui::ca_left, &left},    {Tui::ca_right, &right}};
        canvas = new IMG_WIN(&view, new QRubberBand(QRubberBand::Rectangle, &view), map, eset);
        canvas->addScenes(cv::Mat(150, 200, CV_8UC3, cv::Scalar(255, 255, 255)));
        mouse.target = view.viewport();
    }
    ~Canvas() { delete canvas; }

    QImage picture() const { return canvas->pixmap.convertToFormat(QImage::Format_RGB32); }
    // What the view shows, a shape being dragged included (at zoom 1 a viewport pixel is an image pixel).
    QImage shown() { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    int dark_pixels() const
    {
        const QImage img = picture();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qGray(img.pixel(x, y)) < 128;
        return n;
    }
    void fill_black()
    {
        canvas->addScenes(cv::Mat(150, 200, CV_8UC3, cv::Scalar(0, 0, 0)));
    }
    void stroke(std::initializer_list<QPoint> path) { mouse.drag(Qt::LeftButton, path); }
    bool controls(bool u, bool r) const
    {
        return undo.isEnabled() == u && undo_menu.isEnabled() == u && redo.isEnabled() == r &&
               redo_menu.isEnabled() == r;
    }
};

} // namespace

class TstTools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { mv_init_resources(); }

    void history_is_five_deep()
    {
        Canvas c;
        c.eset.tl_now = myPen;
        c.eset.tl_pen_w = 3;
        QVector<QImage> before;
        for (int i = 0; i < 6; ++i) {
            before << c.picture();
            c.stroke({QPoint(10, 10 + 20 * i), QPoint(150, 10 + 20 * i)});
        }
        QVERIFY(c.controls(true, false));
        for (int i = 0; i < 5; ++i)
            c.canvas->myUndoX();
        QCOMPARE(c.picture(), before[1]); // from before the second stroke
        QVERIFY(c.controls(false, true));
        c.canvas->myUndoX(); // nothing left
        QCOMPARE(c.picture(), before[1]);

        c.canvas->myClearHistory();
        QVERIFY(c.controls(false, false));
    }

    void redo_and_a_new_stroke()
    {
        Canvas c;
        c.eset.tl_now = myEraser;
        c.fill_black();
        const QImage start = c.picture();
        c.stroke({QPoint(20, 20), QPoint(30, 20)});
        const QImage after_first = c.picture();
        c.stroke({QPoint(100, 100), QPoint(110, 100)});
        c.canvas->myUndoX();
        c.canvas->myUndoX();
        QCOMPARE(c.picture(), start);
        c.canvas->myRedoX();
        QCOMPARE(c.picture(), after_first);
        QVERIFY(c.controls(true, true));
        c.stroke({QPoint(60, 60)}); // a click that paints nothing still records, and empties redo
        QVERIFY(c.controls(true, false));
        const QImage after_click = c.picture();
        c.canvas->myRedoX(); // the remaining redo entry is gone
        QCOMPARE(c.picture(), after_click);
        c.canvas->myUndoX();
        QCOMPARE(c.picture(), after_first);
    }

    void eraser_stamps_data()
    {
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("radius"); // half the painted extent across the centre row
        QTest::newRow("disc 7") << 7 << int(myCircle) << 3;
        QTest::newRow("disc 48") << 48 << int(myCircle) << 24;
        QTest::newRow("square 48") << 48 << int(myRect) << 24;
    }
    void eraser_stamps()
    {
        QFETCH(int, d);
        QFETCH(int, shape);
        QFETCH(int, radius);
        Canvas c;
        c.fill_black();
        c.eset.tl_now = myEraser;
        c.eset.tl_eraser_d = d;
        c.eset.tl_eraser_shape = MyTool(shape);
        c.stroke({QPoint(100, 75)}); // press and release: one stamp at the release
        const QImage img = c.picture();
        // White well inside, black well outside (antialiased rim in between).
        QCOMPARE(qGray(img.pixel(100, 75)), 255);
        QCOMPARE(qGray(img.pixel(100 + radius - 2, 75)), 255);
        QCOMPARE(qGray(img.pixel(100 + radius + 3, 75)), 0);
        QCOMPARE(qGray(img.pixel(100, 75 - radius - 3)), 0);
        const int diagonal = radius * 85 / 100; // outside a disc of that radius, inside the square
        const bool corner_white = qGray(img.pixel(100 + diagonal, 75 + diagonal)) == 255;
        QCOMPARE(corner_white, shape == myRect);
    }

    void shapes()
    {
        Canvas c;
        c.eset.tl_now = myRect;
        c.eset.tl_rect_line_w = 2;
        c.stroke({QPoint(50, 50), QPoint(30, 30), QPoint(10, 10)});
        const QImage up_left = c.picture();
        c.canvas->myUndoX();
        c.stroke({QPoint(10, 10), QPoint(40, 40), QPoint(50, 50)});
        QCOMPARE(c.picture(), up_left);

        // NoPen with a solid fill paints the fill alone; NoPen lines paint nothing.
        c.canvas->myUndoX();
        c.eset.tl_rect_line_style = Qt::NoPen;
        c.eset.tl_rect_fill_style = Qt::SolidPattern;
        c.eset.tl_rect_fill_color = Qt::black;
        c.stroke({QPoint(10, 10), QPoint(50, 50)});
        QCOMPARE(c.dark_pixels(), 40 * 40);
        c.canvas->myUndoX();
        c.eset.tl_now = myLine;
        c.eset.tl_line_style = Qt::NoPen;
        c.stroke({QPoint(10, 10), QPoint(50, 50)});
        QCOMPARE(c.dark_pixels(), 0);

        // Many moves leave one line: from the press to the release.
        c.eset.tl_line_style = Qt::SolidLine;
        c.eset.tl_line_w = 1;
        c.stroke({QPoint(10, 100), QPoint(60, 20), QPoint(120, 140), QPoint(190, 100)});
        const QImage img = c.picture();
        QVERIFY(qGray(img.pixel(100, 100)) < 128);
        QCOMPARE(qGray(img.pixel(60, 20)), 255);
        QCOMPARE(qGray(img.pixel(120, 140)), 255);
    }

    void text_frame_goes_at_the_release()
    {
        Canvas c;
        c.eset.tl_now = myText;
        c.eset.tl_text_content = "Hi";
        c.mouse.press(Qt::LeftButton, QPoint(20, 20));
        c.mouse.move(QPoint(180, 120));
        QVERIFY(qGray(c.shown().pixel(20, 70)) < 200); // the frame's left edge while dragging
        c.mouse.release(Qt::LeftButton, QPoint(180, 120));
        QCOMPARE(qGray(c.picture().pixel(20, 70)), 255);
        QCOMPARE(qGray(c.shown().pixel(20, 70)), 255);
        QVERIFY(c.dark_pixels() > 0); // the text stays
        QCOMPARE(qGray(c.picture().pixel(100, 21)), 255);
    }

    void pen_follows_the_samples_and_quick_eraser()
    {
        Canvas c;
        c.eset.tl_now = myPen;
        c.eset.tl_pen_w = 3;
        c.stroke({QPoint(10, 10), QPoint(100, 10), QPoint(100, 100)});
        QVERIFY(qGray(c.picture().pixel(55, 10)) < 128);
        QVERIFY(qGray(c.picture().pixel(100, 55)) < 128);
        QCOMPARE(qGray(c.picture().pixel(55, 55)), 255);

        // The select tool's middle button erases, after one record, and gives the arrow back.
        c.eset.tl_now = mySelect;
        c.canvas->myClearHistory();
        c.mouse.press(Qt::MiddleButton, QPoint(55, 10));
        QCOMPARE(c.view.viewport()->cursor().shape(), Qt::BitmapCursor);
        c.mouse.move(QPoint(56, 10));
        c.mouse.release(Qt::MiddleButton, QPoint(56, 10));
        QCOMPARE(qGray(c.picture().pixel(55, 10)), 255);
        QCOMPARE(c.view.viewport()->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(c.controls(true, false));
    }

    void a_tool_switched_mid_stroke_is_safe()
    {
        Canvas c;
        c.eset.tl_now = myPen;
        c.mouse.press(Qt::LeftButton, QPoint(10, 10));
        c.mouse.move(QPoint(50, 10));
        c.eset.tl_now = myRect; // as Ctrl+5 would during the stroke
        c.mouse.move(QPoint(90, 10));
        c.mouse.release(Qt::LeftButton, QPoint(90, 10));
        QVERIFY(!c.canvas->qpainter.isActive());
        QVERIFY(qGray(c.picture().pixel(70, 10)) < 200); // the pen finished its own stroke
        // The next stroke is a rectangle.
        c.stroke({QPoint(120, 60), QPoint(160, 100)});
        QVERIFY(qGray(c.picture().pixel(120, 80)) < 200);

        // A release with no press of its own, and a new picture mid-stroke, do nothing harmful.
        c.mouse.release(Qt::LeftButton, QPoint(5, 5));
        c.eset.tl_now = myEraser;
        c.mouse.press(Qt::LeftButton, QPoint(10, 10));
        c.fill_black();
        c.mouse.move(QPoint(30, 30));
        c.mouse.release(Qt::LeftButton, QPoint(30, 30));
        QCOMPARE(c.dark_pixels(), 200 * 150);
    }

    void crop_frame_fills_the_margins()
    {
        Canvas c;
        c.canvas->addScenes(cv::Mat(300, 400, CV_8UC3, cv::Scalar(255, 255, 255)));
        c.mouse.drag(Qt::RightButton, {QPoint(100, 50), QPoint(200, 150), QPoint(300, 250)});
        QCOMPARE(QList<int>({c.top.value(), c.left.value(), c.bottom.value(), c.right.value()}), QList<int>({50, 100, 50, 100}));
        QVERIFY(!c.canvas->rb_x->isVisible());

        // At zoom 2 the frame is converted to image pixels first; a drag up-left is the same frame.
        c.canvas->scene_zoom_value(2);
        c.mouse.drag(Qt::RightButton, {QPoint(600, 500), QPoint(200, 100)});
        QCOMPARE(QList<int>({c.top.value(), c.left.value(), c.bottom.value(), c.right.value()}), QList<int>({50, 100, 50, 100}));

        // A click sets all four from the point; a frame beyond the picture gives 0.
        c.canvas->scene_zoom_value(1);
        c.mouse.drag(Qt::RightButton, {QPoint(30, 40)});
        QCOMPARE(QList<int>({c.top.value(), c.left.value(), c.bottom.value(), c.right.value()}), QList<int>({40, 30, 260, 370}));
        c.canvas->pixmapItem->setPos(20, 20);
        c.mouse.drag(Qt::RightButton, {QPoint(5, 5), QPoint(500, 400)});
        QCOMPARE(QList<int>({c.top.value(), c.left.value(), c.bottom.value(), c.right.value()}), QList<int>({0, 0, 0, 0}));
    }

    void right_release_removes_the_handles()
    {
        Canvas c;
        c.eset.trans_o_rect = {cv::Point2f(0, 0), cv::Point2f(0, 150), cv::Point2f(200, 0), cv::Point2f(200, 150)};
        c.canvas->add_4point_control(c.eset.trans_o_rect);
        // Right pressed while the left is held is ignored, but its release still counts.
        c.mouse.press(Qt::LeftButton, QPoint(300, 300));
        c.mouse.press(Qt::RightButton, QPoint(300, 300));
        c.mouse.release(Qt::RightButton, QPoint(300, 300));
        c.mouse.release(Qt::LeftButton, QPoint(300, 300));
        QVERIFY(!c.canvas->on_4p);
        QCOMPARE(c.canvas->scene->nodes.size(), 0);
    }

    void handles_vanish_on_a_stroke_and_return_with_the_wheel()
    {
        Canvas c;
        c.eset.trans_o_rect = {cv::Point2f(0, 0), cv::Point2f(0, 150), cv::Point2f(200, 0), cv::Point2f(200, 150)};
        c.canvas->add_4point_control(c.eset.trans_o_rect);
        c.eset.tl_now = myPen;
        c.stroke({QPoint(60, 60), QPoint(80, 80)});
        QCOMPARE(c.canvas->scene->nodes.size(), 0);
        QVERIFY(c.canvas->on_4p);
        QWheelEvent ev(QPointF(5, 5), c.view.viewport()->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(c.view.viewport(), &ev);
        QCOMPARE(c.canvas->scene->nodes.size(), 4);
    }
};

QTEST_MAIN(TstTools)
#include "tst_tools.moc"
