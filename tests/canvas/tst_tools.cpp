#include <QtTest>

#include <QAction>
#include <QGraphicsView>
#include <QRubberBand>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>

#include <functional>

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
    // Lets the event loop deliver the updates and paint them, as after a real mouse event.
    void settle()
    {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }
    // What the window shows on the (offscreen) screen now, and what painting it anew would show.
    QImage on_screen() { return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32); }
    QImage rendered() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The painting the tools stand for, done with plain painter calls on a copy of the picture: no
// tiles, no clipping, no history.
struct Reference {
    QImage img;
    void paint(const std::function<void(QPainter &)> &f)
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        f(p);
    }
};

// A drag through image points: the viewport points over them, and the image points the canvas
// will see for those (fractional at a fractional zoom).
struct Path {
    QVector<QPoint> screen;
    QVector<QPointF> image;
    Path(IMG_WIN *canvas, std::initializer_list<QPointF> targets)
    {
        for (const QPointF &t : targets) {
            screen << canvas->pixmapItem->mapToScene(t).toPoint();
            image << canvas->pixmapItem->mapFromScene(QPointF(screen.back()));
        }
    }
    void drag(MouseDrag &mouse) const
    {
        mouse.press(Qt::LeftButton, screen.first());
        for (int i = 1; i < screen.size(); ++i)
            mouse.move(screen[i]);
        mouse.release(Qt::LeftButton, screen.last());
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

        // A shape's first move takes them away too, and its frame shows while it is dragged.
        c.canvas->scene_zoom_value(1);
        c.eset.tl_now = myRect;
        c.mouse.press(Qt::LeftButton, QPoint(20, 20));
        c.mouse.move(QPoint(120, 100));
        QCOMPARE(c.canvas->scene->nodes.size(), 0);
        QVERIFY(qGray(c.shown().pixel(20, 60)) < 128);
        c.mouse.release(Qt::LeftButton, QPoint(120, 100));
        QVERIFY(qGray(c.picture().pixel(20, 60)) < 128);
    }

    // Strokes over the borders of the history's tiles, and over the picture's edges where the
    // tiles are cut short: the picture equals the same painting done with plain painter calls,
    // and every undo and redo gives back exactly the picture of that moment.
    void strokes_and_undo_are_exact_across_tile_borders_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("at");
        QTest::newRow("zoom 1") << 1.0 << QPointF(0, 0);
        QTest::newRow("zoom 1.7, fractional position") << 1.7 << QPointF(13.5, 7.25);
    }
    void strokes_and_undo_are_exact_across_tile_borders()
    {
        QFETCH(double, zoom);
        QFETCH(QPointF, at);
        Canvas c;
        c.canvas->myClearHistory();
        cv::Mat noise(150, 200, CV_8UC3); // 200 x 150: the last column and row of tiles are partial
        cv::randu(noise, 0, 256);
        c.canvas->addScenes(noise);
        c.canvas->scene_zoom_value(zoom);
        c.canvas->pixmapItem->setPos(at);
        Reference ref{c.picture()};
        QVector<QImage> states{c.picture()};

        auto stroke = [&](MyTool tool, std::initializer_list<QPointF> targets,
                          const std::function<void(QPainter &, const QVector<QPointF> &)> &paint) {
            c.eset.tl_now = tool;
            const Path path(c.canvas, targets);
            path.drag(c.mouse);
            ref.paint([&](QPainter &p) { paint(p, path.image); });
            states << c.picture();
            QCOMPARE(states.last(), ref.img);
        };
        // The pen: one segment per move and one at the release (from the last point to itself).
        auto polyline = [](QPainter &p, const QVector<QPointF> &pts) {
            for (int i = 1; i < pts.size(); ++i)
                p.drawLine(pts[i - 1], pts[i]);
            p.drawLine(pts.last(), pts.last());
        };

        c.eset.tl_pen_w = 9;
        c.eset.tl_pen_color = QColor(200, 30, 40);
        stroke(myPen, {{5, 60}, {70, 66}, {130, 60}, {195, 130}}, [&](QPainter &p, const QVector<QPointF> &pts) {
            p.setPen(QPen(QBrush(c.eset.tl_pen_color), 9, Qt::SolidLine));
            polyline(p, pts);
        });
        // Eraser stamps centred on tile corners, then one hanging over the picture's corner.
        c.eset.tl_eraser_d = 30;
        stroke(myEraser, {{64, 64}, {128, 64}, {128, 128}, {196, 146}}, [&](QPainter &p, const QVector<QPointF> &pts) {
            p.setPen(QPen(QBrush(Qt::white), 1, Qt::SolidLine));
            p.setBrush(QBrush(Qt::white, Qt::SolidPattern));
            for (int i = 1; i < pts.size(); ++i)
                p.drawEllipse(pts[i], 15, 15);
            p.drawEllipse(pts.last(), 15, 15);
        });
        c.eset.tl_eraser_shape = myRect;
        c.eset.tl_eraser_d = 21;
        stroke(myEraser, {{70, 3}, {2, 2}}, [&](QPainter &p, const QVector<QPointF> &pts) {
            p.setPen(QPen(QBrush(Qt::white), 1, Qt::SolidLine));
            p.setBrush(QBrush(Qt::white, Qt::SolidPattern));
            const QPointF stamps[] = {pts[1], pts[1]};
            for (const QPointF &s : stamps)
                p.drawRect(QRect(int(s.x() - 10.5), int(s.y() - 10.5), 21, 21));
        });
        auto drag_rect = [](const QVector<QPointF> &pts) {
            return QRectF(int(pts.first().x()), int(pts.first().y()), int(pts.last().x() - pts.first().x()),
                          int(pts.last().y() - pts.first().y()))
                .normalized();
        };
        c.eset.tl_rect_line_w = 7;
        c.eset.tl_rect_fill_style = Qt::Dense3Pattern;
        c.eset.tl_rect_fill_color = QColor(20, 160, 60);
        stroke(myRect, {{140, 100}, {90, 80}, {50, 50}}, [&](QPainter &p, const QVector<QPointF> &pts) {
            p.setPen(QPen(QBrush(c.eset.tl_rect_line_color), 7, c.eset.tl_rect_line_style));
            p.setBrush(QBrush(c.eset.tl_rect_fill_color, Qt::Dense3Pattern));
            p.drawRect(drag_rect(pts));
        });
        c.eset.tl_circle_line_w = 5;
        stroke(myCircle, {{60, 20}, {135, 149}}, [&](QPainter &p, const QVector<QPointF> &pts) {
            p.setPen(QPen(QBrush(c.eset.tl_circle_line_color), 5, c.eset.tl_circle_line_style));
            p.setBrush(QBrush(c.eset.tl_circle_fill_color, c.eset.tl_circle_fill_style));
            p.drawEllipse(drag_rect(pts));
        });
        c.eset.tl_line_w = 4;
        c.eset.tl_line_style = Qt::DashLine;
        stroke(myLine, {{0, 149}, {100, 20}, {199, 0}}, [&](QPainter &p, const QVector<QPointF> &pts) {
            p.setPen(QPen(QBrush(c.eset.tl_line_color), 4, Qt::DashLine));
            p.drawLine(pts.first(), pts.last());
        });
        // A word too long for its box spills out of it, across tile borders.
        QFont font;
        font.setPixelSize(22);
        c.eset.tl_text_font = font;
        c.eset.tl_text_content = QStringLiteral("Unbreakablewordthatspills");
        stroke(myText, {{100, 60}, {130, 75}}, [&](QPainter &p, const QVector<QPointF> &pts) {
            p.setPen(QPen(QBrush(c.eset.tl_text_color), 1));
            p.setFont(font);
            p.drawText(drag_rect(pts), Qt::AlignCenter | Qt::TextWordWrap, c.eset.tl_text_content);
        });

        // Five steps back (the history's depth), then forward again.
        const int last = states.size() - 1;
        for (int i = 1; i <= 5; ++i) {
            c.canvas->myUndoX();
            QCOMPARE(c.picture(), states[last - i]);
        }
        for (int i = 4; i >= 0; --i) {
            c.canvas->myRedoX();
            QCOMPARE(c.picture(), states[last - i]);
        }
    }

    // A stroke repaints only what it touched: what the screen then shows is what painting the
    // whole view anew shows, so nothing stale is left behind (the shape's preview included).
    void the_screen_follows_a_stroke()
    {
        Canvas c;
        cv::Mat noise(150, 200, CV_8UC3);
        cv::randu(noise, 0, 256);
        c.canvas->addScenes(noise);
        c.canvas->scene_zoom_value(1.7);
        c.canvas->pixmapItem->setPos(13.5, 7.25);
        c.settle();
        c.eset.tl_now = myEraser;
        c.mouse.press(Qt::LeftButton, QPoint(100, 100));
        for (const QPoint &p : {QPoint(120, 110), QPoint(160, 150), QPoint(330, 250)}) {
            c.mouse.move(p);
            c.settle();
            QCOMPARE(c.on_screen(), c.rendered());
        }
        c.mouse.release(Qt::LeftButton, QPoint(330, 250));
        c.eset.tl_now = myCircle;
        c.eset.tl_circle_line_w = 3;
        c.mouse.press(Qt::LeftButton, QPoint(40, 40));
        for (const QPoint &p : {QPoint(200, 120), QPoint(90, 220), QPoint(60, 50)}) {
            c.mouse.move(p);
            c.settle();
            QCOMPARE(c.on_screen(), c.rendered());
        }
        c.mouse.release(Qt::LeftButton, QPoint(60, 50));
        c.settle();
        QCOMPARE(c.on_screen(), c.rendered());
    }

    // Undo and redo across a new picture (an operation shown after a stroke): the picture from
    // before the stroke comes back at its own size, and redo brings the new picture back.
    void undo_across_a_new_picture()
    {
        Canvas c;
        c.canvas->myClearHistory();
        c.fill_black();
        const QImage black = c.picture();
        c.eset.tl_now = myEraser;
        c.stroke({QPoint(30, 30), QPoint(40, 40)});
        c.canvas->addScenes(cv::Mat(60, 90, CV_8UC3, cv::Scalar(0, 0, 255)));
        const QImage red = c.picture();
        c.stroke({QPoint(20, 20)});
        const QImage red_erased = c.picture();

        c.canvas->myUndoX();
        QCOMPARE(c.picture(), red);
        c.canvas->myUndoX();
        QCOMPARE(c.picture(), black); // from before the first stroke, at its own size
        c.canvas->myRedoX();
        QCOMPARE(c.picture(), red); // the new picture, as it was shown
        // A new picture while redo steps wait: they still give back what they held.
        c.canvas->addScenes(cv::Mat(40, 40, CV_8UC1, cv::Scalar(128)));
        const QImage gray = c.picture();
        c.canvas->myRedoX();
        QCOMPARE(c.picture(), red_erased);
        c.canvas->myUndoX();
        QCOMPARE(c.picture(), gray);
        c.canvas->myUndoX();
        QCOMPARE(c.picture(), black);
        QVERIFY(c.controls(false, true));
    }
};

QTEST_MAIN(TstTools)
#include "tst_tools.moc"
