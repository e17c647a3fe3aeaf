/*
 * Exercises IMG_WIN, the canvas that shows a cv::Mat in a QGraphicsView: the pixels it shows and
 * reads back, zoom commands and wheel zoom with their 0.1 and 8 limits, panning per tool, the
 * eraser cursor, and the four corner handles that edit trans_o_rect. Fixture creates a frameless,
 * exposed view of known size, a rubber band parented to the view, and the canvas bound to the
 * fixture's own setting; tests change eset directly and the canvas acts on it at the next call or
 * event. Mouse input goes through MouseDrag and synthetic wheel events sent to the viewport, so
 * the canvas's own event handling is what runs. Scene coordinates equal viewport pixels
 * throughout, since the view never scrolls.
 */
#include <QtTest>

#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QRubberBand>
#include <QWheelEvent>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "app/resources.h"
#include "canvas/img_win.h"
#include "support/images.h"
#include "support/mouse.h"

namespace {


// The view the main window would hand over, at a known viewport size.
struct Fixture {
    setting eset;
    QGraphicsView view;
    QRubberBand *rb;
    IMG_WIN *canvas;

    explicit Fixture(QSize size = QSize(1000, 600))
    {
        view.resize(size);
        // Without a frame the viewport is exactly the requested size, which the fit ratios
        // computed below depend on.
        view.setFrameShape(QFrame::NoFrame);
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
        rb = new QRubberBand(QRubberBand::Rectangle, &view);
        // The canvas gets the view, the rubber band, an empty third argument and the fixture's
        // setting; later changes to eset such as tl_now or mouse_wheel_x reach the canvas.
        canvas = new IMG_WIN(&view, rb, {}, eset);
    }
    // The canvas is deleted in the destructor body, before the view member is destroyed; the
    // rubber band goes with the view as its child.
    ~Fixture() { delete canvas; }
    QSize vp() const { return view.viewport()->size(); }
    // The picture item's top-left corner in scene coordinates, which are viewport pixels.
    QPointF pos() const { return canvas->pixmapItem->pos(); }

    void wheel(QPointF at, int delta)
    {
        // A vertical angle delta of 120 is one standard wheel notch; the negative value turns the
        // wheel the other way.
        QWheelEvent ev(at, view.viewport()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &ev);
    }
};

} // namespace

class TstCanvas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { mv_init_resources(); }

    void shows_exact_pixels_and_reads_back_bgr()
    {
        Fixture f;
        QVERIFY(f.canvas->QPixmapToCVImage().empty()); // no picture yet: nothing to read back
        const cv::Mat img = noise_bgr(37, 23);
        f.canvas->addScenes(img);
        QVERIFY(f.canvas->is_img_opened);
        const cv::Mat back = f.canvas->QPixmapToCVImage();
        QCOMPARE(back.type(), CV_8UC3);
        QCOMPARE(cv::norm(back, img, cv::NORM_INF), 0.0);

        cv::Mat gray(9, 13, CV_8UC1);
        cv::randu(gray, 0, 256);
        // A one-channel image is shown as gray, so each of the three channels read back equals the
        // source.
        f.canvas->addScenes(gray);
        const cv::Mat g = f.canvas->QPixmapToCVImage();
        QCOMPARE(g.type(), CV_8UC3);
        std::vector<cv::Mat> ch;
        cv::split(g, ch);
        for (const cv::Mat &c : ch)
            QCOMPARE(cv::norm(c, gray, cv::NORM_INF), 0.0);

        // Four channels are shown opaque: the colour stays, the alpha goes.
        cv::Mat bgra(11, 7, CV_8UC4);
        cv::randu(bgra, 0, 256);
        f.canvas->addScenes(bgra);
        cv::Mat bgr;
        cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
        QCOMPARE(cv::norm(f.canvas->QPixmapToCVImage(), bgr, cv::NORM_INF), 0.0);

        // A view into a larger matrix (row step wider than the row) is shown as the view.
        const cv::Mat big = noise_bgr(50, 40);
        // The view's row step is 50 × 3 bytes while a row holds 21 × 3, yet the read-back equals
        // the view.
        const cv::Mat roi = big(cv::Rect(3, 4, 21, 17));
        f.canvas->addScenes(roi);
        QCOMPARE(cv::norm(f.canvas->QPixmapToCVImage(), roi, cv::NORM_INF), 0.0);
    }

    void new_image_keeps_zoom_and_position()
    {
        Fixture f;
        f.canvas->addScenes(noise_bgr(100, 80));
        QCOMPARE(f.pos(), QPointF(0, 0));
        f.canvas->scene_zoom_value(2);
        f.canvas->pixmapItem->setPos(-40, 15);

        // With false the ratio 2 and the position (-40, 15) stay; with true below, x returns to 0
        // and y is kept.
        f.canvas->addScenes(noise_bgr(60, 60), false);
        QCOMPARE(f.canvas->ratio, 2.0);
        QCOMPARE(f.canvas->pixmapItem->scale(), 2.0);
        QCOMPARE(f.pos(), QPointF(-40, 15));

        f.canvas->addScenes(noise_bgr(60, 60), true);
        QCOMPARE(f.pos(), QPointF(0, 15));
        f.canvas->pixmapItem->setPos(30, -7);
        // redraw keeps the item where it was and leaves the picture as the scene's single item.
        f.canvas->redraw();
        QCOMPARE(f.pos(), QPointF(30, -7));
        QCOMPARE(f.canvas->scene->items().size(), 1);
    }

    void zoom_commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("expect_ratio"); // < 0: computed from the viewport below
        // Zoom in adds 0.1 (1.0 to 1.1) and clamps 7.95 + 0.1 to 8; zoom out subtracts 0.1 and
        // clamps 0.15 - 0.1 to 0.1.
        QTest::newRow("in") << "in" << QSize(100, 50) << 1.0 << 1.1;
        QTest::newRow("in clamps at 8") << "in" << QSize(100, 50) << 7.95 << 8.0;
        QTest::newRow("out") << "out" << QSize(100, 50) << 1.0 << 0.9;
        QTest::newRow("out clamps at 0.1") << "out" << QSize(100, 50) << 0.15 << 0.1;
        QTest::newRow("value 1") << "100%" << QSize(100, 50) << 3.0 << 1.0;
        // -1 means fit to width, -2 fit to height, -3 fit to the window.
        QTest::newRow("width") << "width" << QSize(100, 50) << 1.0 << -1.0;
        QTest::newRow("height") << "height" << QSize(400, 50) << 1.0 << -2.0;
        QTest::newRow("window wide") << "window" << QSize(400, 50) << 1.0 << -3.0;
        QTest::newRow("window tall") << "window" << QSize(50, 400) << 1.0 << -3.0;
    }
    void zoom_commands()
    {
        QFETCH(QString, command);
        QFETCH(QSize, image);
        QFETCH(double, start);
        QFETCH(double, expect_ratio);
        Fixture f;
        const double vw = f.vp().width(), vh = f.vp().height();
        f.canvas->addScenes(noise_bgr(image.width(), image.height()));
        f.canvas->scene_zoom_value(start);
        f.canvas->pixmapItem->setPos(12, 34);
        QPointF expect_pos(12, 34);

        // Zoom in and out keep the position (12, 34); the fits and 100% put the picture at the
        // origin, except the height fit, which centres it across.
        if (command == "in") f.canvas->scene_zoomin();
        if (command == "out") f.canvas->scene_zoomout();
        if (command == "100%") { f.canvas->scene_zoom_value(1); expect_pos = {0, 0}; }
        if (command == "width") { f.canvas->scene_view_to_width(); expect_pos = {0, 0}; }
        if (command == "height") f.canvas->scene_view_to_height();
        if (command == "window") { f.canvas->scene_view_to_window(); expect_pos = {0, 0}; }

        if (expect_ratio == -1.0)
            expect_ratio = vw / image.width();
        if (expect_ratio == -2.0) {
            // Worked example: 400 × 50 in 1000 × 600 gives 600 / 50 = 12, a picture 4800 wide, and
            // x = (1000 - 4800) / 2 = -1900 with y 0.
            expect_ratio = vh / image.height();
            expect_pos = QPointF((vw - image.width() * expect_ratio) / 2, 0);
        }
        if (expect_ratio == -3.0)
            expect_ratio = std::min(vw / image.width(), vh / image.height());

        QVERIFY(qAbs(f.canvas->ratio - expect_ratio) < 1e-12);
        QVERIFY(qAbs(f.canvas->pixmapItem->scale() - expect_ratio) < 1e-12);
        QCOMPARE(f.pos(), expect_pos);
    }

    void fits_are_not_limited()
    {
        // 100 pixels wide in a 1000-pixel viewport: fit to width gives 10, beyond the wheel's
        // limit; the next zoom-in command brings it back to 8 and so shrinks the picture.
        Fixture f;
        QCOMPARE(f.vp().width(), 1000);
        f.canvas->addScenes(noise_bgr(100, 20));
        f.canvas->scene_view_to_width();
        QCOMPARE(f.canvas->ratio, 10.0);
        f.canvas->scene_zoomin();
        QCOMPARE(f.canvas->ratio, 8.0);

        // A wide picture fitted to the height sits centred across, at a negative x.
        f.canvas->addScenes(noise_bgr(400, 60));
        f.canvas->scene_view_to_height();
        QVERIFY(f.pos().x() < 0);
    }

    void wheel_keeps_the_point_under_the_pointer()
    {
        Fixture f;
        f.canvas->addScenes(noise_bgr(200, 100));
        f.canvas->pixmapItem->setPos(50, 40);
        const QPointF pointer(130, 77);
        // At scale 1 with the picture at (50, 40), the pointer sits over image point (80, 37).
        const QPointF image_point = f.canvas->pixmapItem->mapFromScene(pointer);

        for (int i = 0; i < 5; ++i)
            f.wheel(pointer, 120);
        QVERIFY(qAbs(f.canvas->ratio - 1.5) < 1e-9);
        QVERIFY(qAbs(f.canvas->pixmapItem->scale() - f.canvas->ratio) < 1e-12);
        QPointF now = f.canvas->pixmapItem->mapFromScene(pointer);
        QVERIFY2(QLineF(now, image_point).length() < 1e-6, "zoom in drifted");

        for (int i = 0; i < 3; ++i)
            f.wheel(pointer, -120);
        now = f.canvas->pixmapItem->mapFromScene(pointer);
        QVERIFY(qAbs(f.canvas->ratio - 1.2) < 1e-9);
        QVERIFY2(QLineF(now, image_point).length() < 1e-6, "zoom out drifted");

        // The view never scrolls: scene coordinates stay viewport pixels.
        QCOMPARE(f.view.mapToScene(0, 0), QPointF(0, 0));
    }

    void wheel_beside_the_image_grows_about_the_centre()
    {
        Fixture f;
        f.canvas->addScenes(noise_bgr(200, 100));
        f.canvas->pixmapItem->setPos(50, 40);
        // (900, 500) lies outside the picture's (50, 40)-(250, 140): one notch adds 0.1 × 200 = 20
        // in width and 10 in height, half on each side, so x goes 50 to 40 and y 40 to 35; the
        // reverse notch restores them.
        f.wheel(QPointF(900, 500), 120);
        QVERIFY(qAbs(f.pos().x() - (50 - 200 * 0.1 / 2)) < 1e-9);
        QVERIFY(qAbs(f.pos().y() - (40 - 100 * 0.1 / 2)) < 1e-9);
        f.wheel(QPointF(900, 500), -120);
        QVERIFY(qAbs(f.pos().x() - 50) < 1e-9);
        QVERIFY(qAbs(f.canvas->ratio - 1.0) < 1e-9);
    }

    void wheel_reversed_and_limits()
    {
        Fixture f;
        f.wheel(QPointF(10, 10), 120); // before any image: ignored
        QCOMPARE(f.canvas->ratio, 1.0);

        f.canvas->addScenes(noise_bgr(40, 30));
        // Reversed wheel: a forward notch now zooms out, 1.0 to 0.9.
        f.eset.mouse_wheel_x = true;
        f.wheel(QPointF(10, 10), 120);
        QVERIFY(qAbs(f.canvas->ratio - 0.9) < 1e-9);
        f.eset.mouse_wheel_x = false;

        f.canvas->scene_zoom_value(1);
        // 70 notches of 0.1 take 1.0 to exactly 8; further notches change neither the scale nor
        // the position.
        for (int i = 0; i < 70; ++i)
            f.wheel(QPointF(10, 10), 120);
        QVERIFY(qAbs(f.canvas->ratio - 8.0) < 1e-9);
        const QPointF at_limit = f.pos();
        for (int i = 0; i < 3; ++i)
            f.wheel(QPointF(10, 10), 120);
        QCOMPARE(f.canvas->ratio, 8.0);
        QCOMPARE(f.canvas->pixmapItem->scale(), 8.0);
        QVERIFY(QLineF(f.pos(), at_limit).length() < 1e-6);

        // 200 notches are more than the 9 units down to 0.1 need, so the lower clamp is reached.
        for (int i = 0; i < 200; ++i)
            f.wheel(QPointF(10, 10), -120);
        QCOMPARE(f.canvas->ratio, 0.1);
        QCOMPARE(f.canvas->pixmapItem->scale(), 0.1);
    }

    void panning_follows_the_pointer()
    {
        Fixture f;
        f.canvas->addScenes(noise_bgr(300, 200));
        f.canvas->scene_zoom_value(2);
        QWidget *vp = f.view.viewport();
        MouseDrag mouse{vp};

        // A left drag pans by the total movement (60, 20) from the origin; zoom 2 does not scale
        // the pan, as positions are viewport pixels.
        mouse.drag(Qt::LeftButton, {QPoint(100, 100), QPoint(130, 90), QPoint(160, 120)});
        QCOMPARE(f.pos(), QPointF(60, 20));

        // Other tools pan with the middle button and get their own cursor back afterwards.
        f.eset.tl_now = myPen;
        // A middle-button pan by (-10, -5) moves the picture to (50, 15), shows the arrow while
        // held and gives the pen its cross cursor back at the release.
        mouse.press(Qt::MiddleButton, QPoint(100, 100));
        QCOMPARE(vp->cursor().shape(), Qt::ArrowCursor);
        mouse.move(QPoint(90, 95));
        mouse.release(Qt::MiddleButton, QPoint(90, 95));
        QCOMPARE(f.pos(), QPointF(50, 15));
        QCOMPARE(vp->cursor().shape(), Qt::CrossCursor);

        // With the pen, the left button does not pan; nor does a move with two buttons held.
        mouse.drag(Qt::LeftButton, {QPoint(100, 100), QPoint(150, 150)});
        f.eset.tl_now = mySelect;
        mouse.press(Qt::LeftButton, QPoint(100, 100));
        mouse.press(Qt::RightButton, QPoint(100, 100));
        mouse.move(QPoint(140, 140));
        mouse.release(Qt::RightButton, QPoint(140, 140));
        mouse.release(Qt::LeftButton, QPoint(140, 140));
        QCOMPARE(f.pos(), QPointF(50, 15));
    }

    void eraser_cursor_follows_the_zoom()
    {
        Fixture f;
        f.canvas->addScenes(noise_bgr(50, 50));
        f.eset.tl_now = myEraser;
        f.canvas->scene_zoom_value(2);
        // At zoom 2 the eraser is a 96 × 96 bitmap cursor with its hotspot at the centre.
        const QCursor c = f.view.viewport()->cursor();
        QCOMPARE(c.shape(), Qt::BitmapCursor);
        QCOMPARE(c.pixmap().size(), QSize(96, 96));
        QCOMPARE(c.hotSpot(), QPoint(48, 48));

        f.eset.tl_eraser_d = 1;
        // Diameter 1 at zoom 0.5 is half a screen pixel, and the canvas falls back to the arrow
        // cursor.
        f.canvas->scene_zoom_value(0.5);
        QCOMPARE(f.view.viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    void corner_handles_sit_on_whole_pixels()
    {
        Fixture f;
        f.canvas->addScenes(noise_bgr(800, 600));
        f.canvas->scene_zoom_value(0.5);
        // Stored corner order: [0] top-left, [1] bottom-left, [2] top-right, [3] bottom-right.
        f.eset.trans_o_rect = {cv::Point2f(10.7f, 20.2f), cv::Point2f(10, 300), cv::Point2f(400, 20), cv::Point2f(400, 300)};
        f.canvas->add_4point_control(f.eset.trans_o_rect);
        QVERIFY(f.canvas->on_4p);
        QCOMPARE(f.canvas->scene->nodes.size(), 4);
        QCOMPARE(f.canvas->scene->edges.size(), 4);
        // nodes: top-left, top-right, bottom-right, bottom-left; centres 12 px inside each handle
        const QPointF centres[4] = {{5, 10}, {200, 10}, {200, 150}, {5, 150}};
        // Handle i maps to its corner's index in trans_o_rect.
        const int index[4] = {0, 2, 3, 1};
        for (int i = 0; i < 4; ++i) {
            GraphicItem *h = f.canvas->scene->nodes[i];
            // (10.7, 20.2) at zoom 0.5 puts the centre on (5, 10), not (5.35, 10.1).
            QCOMPARE(h->pos() + QPointF(12, 12), centres[i]);
            QCOMPARE(f.canvas->p4_hash.value(h), index[i]);
            // z value 9 keeps the handles above the picture.
            QCOMPARE(h->zValue(), 9.0);
        }
        // Lines run between the disc centres, top-left to top-right first.
        QCOMPARE(f.canvas->scene->edges[0]->pos_src, centres[0]);
        QCOMPARE(f.canvas->scene->edges[0]->pos_dst, centres[1]);

        f.canvas->del_4point_control();
        QVERIFY(!f.canvas->on_4p);
        QCOMPARE(f.canvas->scene->items().size(), 1);
    }

    void dragging_a_handle_writes_its_corner_back()
    {
        Fixture f;
        f.canvas->addScenes(noise_bgr(800, 600));
        f.canvas->scene_zoom_value(0.5);
        f.eset.trans_o_rect = {cv::Point2f(10, 20), cv::Point2f(10, 300), cv::Point2f(400, 20), cv::Point2f(400, 300)};
        f.canvas->add_4point_control(f.eset.trans_o_rect);
        MouseDrag mouse{f.view.viewport()};

        // Top-right handle, centre at scene (200, 10): pressed off-centre, dropped at (230, 40).
        mouse.drag(Qt::LeftButton, {QPoint(203, 12), QPoint(215, 25), QPoint(230, 40)});
        // The centre goes to the drop point (230, 40), not the drop less the (3, 2) press offset;
        // at zoom 0.5 that is (460, 80) in picture pixels.
        QCOMPARE(f.eset.trans_o_rect[2], cv::Point2f(460, 80));
        QCOMPARE(f.eset.trans_o_rect[0], cv::Point2f(10, 20));
        QCOMPARE(f.pos(), QPointF(0, 0)); // the picture did not move
        QVERIFY(!f.canvas->on_4p_active_point);
        // The line follows the dropped handle.
        QCOMPARE(f.canvas->scene->edges[0]->pos_dst, QPointF(230, 40));

        // A corner dragged left of the picture is stored as it is.
        f.canvas->pixmapItem->setPos(100, 0);
        f.canvas->add_4point_control(f.eset.trans_o_rect);
        // With the picture at (100, 0) the top-left handle is centred on (105, 10); dropped at
        // (60, 30) it stores ((60 - 100) / 0.5, 30 / 0.5) = (-80, 60).
        mouse.drag(Qt::LeftButton, {QPoint(105, 10), QPoint(60, 30)});
        QCOMPARE(f.eset.trans_o_rect[0], cv::Point2f(-80, 60));
    }

    void handles_come_back_after_a_new_picture_or_a_pan()
    {
        Fixture f;
        f.canvas->addScenes(noise_bgr(400, 300));
        f.eset.trans_o_rect = {cv::Point2f(0, 0), cv::Point2f(0, 300), cv::Point2f(400, 0), cv::Point2f(400, 300)};
        f.canvas->add_4point_control(f.eset.trans_o_rect);

        // A new picture keeps on_4p but takes the handles out of the scene until the next wheel
        // puts them back.
        f.canvas->addScenes(noise_bgr(400, 300));
        QVERIFY(f.canvas->on_4p);
        QCOMPARE(f.canvas->scene->nodes.size(), 0);
        f.wheel(QPointF(50, 50), 120);
        QCOMPARE(f.canvas->scene->nodes.size(), 4);
        // After the wheel at (50, 50) the bottom-right handle is centred on the mapped corner.
        const QPointF bottom_right = f.canvas->pixmapItem->mapToScene(QPointF(400, 300));
        QCOMPARE(f.canvas->scene->nodes[2]->pos() + QPointF(12, 12), bottom_right);

        // During a pan the handles stay behind; at the release they sit on the moved corners.
        MouseDrag mouse{f.view.viewport()};
        // (150, 150) is inside the picture and off every handle, so the left drag pans.
        mouse.press(Qt::LeftButton, QPoint(150, 150));
        mouse.move(QPoint(190, 170));
        QCOMPARE(f.canvas->scene->nodes[2]->pos() + QPointF(12, 12), bottom_right);
        mouse.release(Qt::LeftButton, QPoint(190, 170));
        QCOMPARE(f.canvas->scene->nodes[2]->pos() + QPointF(12, 12), bottom_right + QPointF(40, 20));

        // Zoom commands leave them where they are.
        const QPointF before = f.canvas->scene->nodes[2]->pos();
        f.canvas->scene_zoomin();
        QCOMPARE(f.canvas->scene->nodes[2]->pos(), before);
    }

    void wheel_during_a_drag_keeps_the_drag()
    {
        Fixture f;
        f.canvas->addScenes(noise_bgr(400, 300));
        f.eset.trans_o_rect = {cv::Point2f(0, 0), cv::Point2f(0, 300), cv::Point2f(400, 0), cv::Point2f(400, 300)};
        f.canvas->add_4point_control(f.eset.trans_o_rect);
        MouseDrag mouse{f.view.viewport()};
        // At scale 1 with the picture at the origin, (400, 300) is the bottom-right handle's
        // centre.
        mouse.press(Qt::LeftButton, QPoint(400, 300));
        mouse.move(QPoint(380, 280));
        f.wheel(QPointF(380, 280), 120);
        mouse.move(QPoint(370, 290));
        mouse.release(Qt::LeftButton, QPoint(370, 290));
        // The stored corner is the release point mapped through the zoom after the wheel, so the
        // wheel did not end the drag.
        const QPointF expect = f.canvas->pixmapItem->mapFromScene(QPointF(370, 290));
        QVERIFY(qAbs(f.eset.trans_o_rect[3].x - expect.x()) < 1e-3);
        QVERIFY(qAbs(f.eset.trans_o_rect[3].y - expect.y()) < 1e-3);
    }

    void grid_is_drawn_behind()
    {
        Fixture f;
        // The empty scene is rendered 1:1 into 200 × 200, and the colours at three fixed points
        // are checked.
        QImage shot(200, 200, QImage::Format_RGB32);
        QPainter p(&shot);
        f.canvas->scene->render(&p, QRectF(0, 0, 200, 200), QRectF(0, 0, 200, 200));
        p.end();
        QCOMPARE(QColor(shot.pixel(10, 10)), QColor("#363636"));
        QCOMPARE(QColor(shot.pixel(20, 10)), QColor("#2f2f2f"));
        QCOMPARE(QColor(shot.pixel(100, 10)), QColor("#292929"));
    }
};

QTEST_MAIN(TstCanvas)
#include "tst_canvas.moc"
