/*
 * Tests for the geometry controls of the main window: resize, crop, rotate and flip. Each test
 * builds a `Window` fixture, which writes a noise image into a work folder and opens it, so the
 * panel's spin boxes start out derived from that image's size. Each test then drives the widgets
 * the way a user would and checks three things: the mirrored fields in the `setting` object, the
 * new `img_src`, and what the canvas shows. The asserted maxima follow from the source size: four
 * times each side for resize, and each side minus two for crop margins.
 */
#include <QtTest>

#include <QStatusBar>

#include "app/mycv.h"
#include "app/resources.h"
#include "canvas/img_win.h"
#include "imaging/crop.h"
#include "imaging/rotate.h"
#include "imaging/tavik.h"
#include "support/mouse.h"
#include "test_support.h"

namespace {

// Members are built in declaration order, so the work folder and the settings exist before the
// window that is built from them, and the window is destroyed first.
struct Window {
    WorkDir wd;
    setting eset;
    mycv w{eset};
    cv::Mat page;

    explicit Window(int width = 1000, int height = 800)
    {
        // `page` keeps the original pixels so that later checks can compare crops and rotations
        // against it.
        page = noise_bgr(width, height);
        const QString path = wd.path("page.png");
        write_bytes(path, encode(page, ".png"));
        w.open_img(path);
    }
};

} // namespace

class TstGeometryPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { mv_init_resources(); }

    void open_publishes_the_size()
    {
        Window t(1000, 800);
        QCOMPARE(t.w.tab_scale_abs_width->value(), 1000);
        QCOMPARE(t.w.tab_scale_abs_height->value(), 800);
        // The resize limits are four times the opened size: 4 × 1000 = 4000 and 4 × 800 = 3200.
        QCOMPARE(t.w.tab_scale_abs_width->maximum(), 4000);
        QCOMPARE(t.w.tab_scale_abs_height->maximum(), 3200);
        // A crop margin can be at most the side minus two: 800 − 2 = 798 for top and 1000 − 2 =
        // 998 for left.
        QCOMPARE(t.w.tab_cut_abs_top->maximum(), 798);
        QCOMPARE(t.w.tab_cut_abs_left->maximum(), 998);
        QCOMPARE(t.eset.scale_abs_w_v, 1000);
        QCOMPARE(t.eset.scale_abs_h_v, 800);

        // A smaller image lowers the margin maxima; a margin above is clamped and followed.
        t.w.tab_cut_abs_left->setValue(900);
        QCOMPARE(t.eset.cut_abs_left, 900);
        const QString small = t.wd.path("small.png");
        write_bytes(small, encode(noise_bgr(300, 200), ".png"));
        t.w.open_img(small);
        // For the 300 × 200 image the left maximum drops to 300 − 2 = 298, so the stored 900 is
        // clamped to 298, and the setting follows the box.
        QCOMPARE(t.w.tab_cut_abs_left->value(), 298);
        QCOMPARE(t.eset.cut_abs_left, 298);
    }

    void aspect_lock_follows_the_other_box()
    {
        Window t(1000, 800);
        t.w.tab_scale_rb_abs->click();
        QVERIFY(t.w.tab_scale_abs_gb->isEnabled());
        t.w.tab_scale_abs_cb_width->click();
        t.w.tab_scale_abs_width->setValue(500);
        // With the aspect lock on and width leading, height becomes 500 × 800 / 1000 = 400.
        QCOMPARE(t.w.tab_scale_abs_height->value(), 400);
        QCOMPARE(t.eset.scale_abs_h_v, 400);
        QCOMPARE(t.eset.scale_abs_w_v, 500); // the follow-up did not come back to the width

        t.w.tab_scale_scale_width->setValue(70);
        QCOMPARE(t.w.tab_scale_scale_height->value(), 70);
        // The percent box holds 70, and the setting stores it as the fraction 0.7.
        QCOMPARE(t.eset.scale_scale_h_v, 0.7);

        t.w.tab_scale_cb_lock_wh->click();
        QVERIFY(!t.eset.scale_lock_wh);
        t.w.tab_scale_scale_height->setValue(30);
        // Once the lock is off, changing the height leaves the width at its earlier 70.
        QCOMPARE(t.w.tab_scale_scale_width->value(), 70);

        t.w.tab_scale_speedmode->setValue(0);
        // Speed mode index 0 maps to cubic interpolation and index 2 maps to nearest neighbour.
        QCOMPARE(t.eset.scale_speed_mode, int(cv::INTER_CUBIC));
        t.w.tab_scale_speedmode->setValue(2);
        QCOMPARE(t.eset.scale_speed_mode, int(cv::INTER_NEAREST));
    }

    void resize_applies_to_the_source()
    {
        Window t(1000, 800);
        t.w.tab_scale_rb_abs->click();
        t.w.tab_scale_abs_cb_width->click();
        t.w.tab_scale_abs_width->setValue(500);
        t.w.tab_scale_apply->click();
        QCOMPARE(t.w.img_src.size(), cv::Size(500, 400));
        // The resize replaces the source, the active image and the canvas pixmap together.
        QVERIFY(same_pixels(t.w.img_active, t.w.img_src));
        QVERIFY(same_pixels(t.w.graphic_show->QPixmapToCVImage(), t.w.img_src));
        QCOMPARE(t.w.tab_scale_abs_height->value(), 400);
        // The limits are derived again from the new source: 4 × 500 = 2000.
        QCOMPARE(t.w.tab_scale_abs_width->maximum(), 2000);
    }

    void empty_results_are_refused()
    {
        Window t(50, 50);
        t.w.tab_scale_rb_scale->click();
        t.w.tab_scale_scale_cb_width->click();
        // One percent of 50 pixels is 0.5, which gives an empty width, so apply must refuse and
        // leave a status message.
        t.w.tab_scale_scale_width->setValue(1);
        t.w.tab_scale_apply->click();
        QCOMPARE(t.w.img_src.size(), cv::Size(50, 50));
        QVERIFY(same_pixels(t.w.graphic_show->QPixmapToCVImage(), t.page));
        QVERIFY(!t.w.statusBar()->currentMessage().isEmpty());

        t.w.statusBar()->clearMessage();
        t.w.tab_cut_rb_scale->click();
        // Margins of 60% on each side add up to 120% of the width, which leaves nothing to keep.
        t.w.tab_cut_scale_left->setValue(60);
        t.w.tab_cut_scale_right->setValue(60);
        t.w.tab_cut_apply->click();
        QCOMPARE(t.w.img_src.size(), cv::Size(50, 50));
        QVERIFY(!t.w.statusBar()->currentMessage().isEmpty());
    }

    // A one-pixel strip leaves nothing to crop; the margin boxes must not go negative, and keep
    // their floor of zero when a larger image follows.
    void crop_boxes_never_go_negative()
    {
        Window t(1, 7);
        for (QSpinBox *box : {t.w.tab_cut_abs_left, t.w.tab_cut_abs_right, t.w.tab_cut_abs_top, t.w.tab_cut_abs_bottom}) {
            QCOMPARE(box->minimum(), 0);
            box->setValue(-1);
            QCOMPARE(box->value(), 0);
        }
        // For a 1 × 7 strip the left maximum is floored at 0 instead of 1 − 2, while the top
        // maximum is 7 − 2 = 5.
        QCOMPARE(t.w.tab_cut_abs_left->maximum(), 0);
        QCOMPARE(t.w.tab_cut_abs_top->maximum(), 5);
        t.w.tab_cut_rb_abs->click();
        t.w.tab_cut_apply->click();
        QCOMPARE(t.w.img_src.size(), cv::Size(1, 7));
        const QString bigger = t.wd.path("big.png");
        write_bytes(bigger, encode(noise_bgr(30, 20), ".png"));
        QVERIFY(t.w.open_img(bigger));
        QCOMPARE(t.w.tab_cut_abs_left->minimum(), 0);
        // The maximum is raised from the new size, 30 − 2 = 28, and the minimum stays 0.
        QCOMPARE(t.w.tab_cut_abs_left->maximum(), 28);
    }

    // Past the image limits the window refuses before trying: no abort, the page unchanged.
    void results_past_the_limits_are_refused()
    {
        Window t(40, 30);
        t.w.tab_scale_rb_scale->click();
        t.w.tab_scale_scale_cb_width->click();
        t.w.tab_scale_scale_width->setValue(10000); // as far as the box goes
        // Stored directly, 2000 times 40 pixels would ask for an 80000-pixel-wide result.
        t.eset.scale_scale_w_v = 2000;              // beyond it, as a stored record could hold
        t.w.tab_scale_apply->click();
        QCOMPARE(t.w.img_src.size(), cv::Size(40, 30));
        QVERIFY(t.w.statusBar()->currentMessage().contains(QStringLiteral("过大")));

        // Turning 30000 × 2 by 45° would need a bounding box of about (30000 + 2) × 0.7071 ≈ 21214
        // pixels square.
        Window strip(30000, 2);
        strip.w.tab_rr_cb_r->click();
        strip.w.tab_rr_rb_man->click();
        strip.w.tab_rr_man_value->setValue(45);
        strip.w.tab_rr_apply->click();
        QCOMPARE(strip.w.img_src.size(), cv::Size(30000, 2));
        QVERIFY(strip.w.statusBar()->currentMessage().contains(QStringLiteral("过大")));
    }

    // Ten zoom steps of 0.1 leave the ratio a hair above 2: the frame's margins must still be
    // those of the exact ratio.
    void frame_margins_after_stepped_zoom()
    {
        Window t(400, 300);
        t.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.w));
        t.w.ui_zoom_value();
        for (int i = 0; i < 10; ++i)
            t.w.action_zoomin->trigger();
        // Adding 0.1 ten times in floating point does not land exactly on 2.0, and this check
        // confirms that the drift is present.
        QVERIFY(t.w.graphic_show->ratio != 2.0 && std::abs(t.w.graphic_show->ratio - 2.0) < 1e-12);
        MouseDrag mouse{t.w.gv_ret->viewport()};
        // Dividing by exactly 2, the drag from (40, 30) to (440, 330) covers image pixels (20, 15)
        // to (220, 165). That gives left 20, top 15, right 400 − 220 = 180 and bottom 300 − 165 =
        // 135.
        mouse.drag(Qt::RightButton, {QPoint(40, 30), QPoint(300, 200), QPoint(440, 330)});
        QCOMPARE(t.w.tab_cut_abs_top->value(), 15);
        QCOMPARE(t.w.tab_cut_abs_left->value(), 20);
        QCOMPARE(t.w.tab_cut_abs_bottom->value(), 135);
        QCOMPARE(t.w.tab_cut_abs_right->value(), 180);
    }

    void crop_and_symmetry()
    {
        Window t(1000, 800);
        t.w.tab_cut_rb_abs->click();
        QVERIFY(t.w.tab_cut_abs_gb->isEnabled() && !t.w.tab_cut_scale_gb->isEnabled());
        // Ticking the left/right pairing makes each of those two boxes copy the other, in either
        // direction.
        t.w.tab_cut_cb_rl->click();
        t.w.tab_cut_abs_left->setValue(12);
        QCOMPARE(t.w.tab_cut_abs_right->value(), 12);
        QCOMPARE(t.eset.cut_abs_right, 12);
        t.w.tab_cut_abs_right->setValue(7);
        QCOMPARE(t.w.tab_cut_abs_left->value(), 7);
        QCOMPARE(t.eset.cut_abs_left, 7);
        // Top and bottom are not paired: they stay apart.
        t.w.tab_cut_abs_top->setValue(30);
        t.w.tab_cut_abs_bottom->setValue(40);
        QCOMPARE(t.eset.cut_abs_top, 30);

        t.w.tab_cut_apply->click();
        // 1000 − 7 − 7 = 986 wide and 800 − 30 − 40 = 730 high, taken from (7, 30) of the
        // original.
        QCOMPARE(t.w.img_src.size(), cv::Size(986, 730));
        QVERIFY(same_pixels(t.w.img_src, t.page(cv::Rect(7, 30, 986, 730))));
        // The limits now come from the cropped source: 986 − 2 = 984.
        QCOMPARE(t.w.tab_cut_abs_left->maximum(), 984);
        t.w.tab_cut_apply->click(); // the same margins again, from the cropped source
        // The same margins are applied to 986 × 730: 986 − 14 = 972 and 730 − 70 = 660.
        QCOMPARE(t.w.img_src.size(), cv::Size(972, 660));

        t.w.tab_cut_rb_nocut->click();
        QVERIFY(!t.w.tab_cut_abs_gb->isEnabled() && !t.w.tab_cut_scale_gb->isEnabled());
        QCOMPARE(t.eset.cut_style, CUT_NO);
    }

    void rotate_buttons_tab_and_menu()
    {
        Window t(1000, 800);
        t.w.action_rotate_90->trigger(); // Ctrl+R clicks the tool button
        QCOMPARE(t.w.img_src.size(), cv::Size(800, 1000));
        QCOMPARE(t.w.tab_scale_abs_width->value(), 800);
        // The new top-left pixel is the old bottom-left one (row 799, column 0), which is a
        // clockwise quarter turn.
        QCOMPARE(t.w.img_src.at<cv::Vec3b>(0, 0), t.page.at<cv::Vec3b>(799, 0));
        t.w.tbtn_rotate_x90->click();
        // The opposite quarter turn restores the original pixels exactly.
        QVERIFY(same_pixels(t.w.img_src, t.page));
        t.w.action_rev_lr->trigger();
        t.w.action_rev_tb->trigger();
        t.w.action_rotate_180->trigger();
        // A left-right flip followed by a top-bottom flip equals a half turn, so one more half
        // turn returns to the page.
        QVERIFY(same_pixels(t.w.img_src, t.page));

        t.w.tab_rr_cb_r->click();
        QVERIFY(t.w.tab_r_gb_r->isEnabled());
        t.w.tab_rr_rb_man->click();
        t.w.tab_rr_man_value->setValue(45);
        QVERIFY(t.eset.rotate_rotate && t.eset.rotate_rotate_x);
        QCOMPARE(t.eset.rotate_rotate_drg, 45);
        t.w.tab_rr_apply->click();
        // The bounding box of 1000 × 800 turned by 45° is (1000 + 800) × 0.7071 ≈ 1272 on each
        // side.
        QCOMPARE(t.w.img_src.size(), cv::Size(1272, 1272));
    }

    void processed_stays_processed()
    {
        Window t(400, 300);
        t.w.tbtn_tavik->click();
        QVERIFY(t.w.is_taviked);
        t.w.tbtn_rotate_90->click();
        // The turned source is processed again and shown processed.
        const cv::Mat turned = wk_rotate_img(t.page, "90", t.eset);
        QVERIFY(same_pixels(t.w.img_src, turned));
        // These processing parameters equal the slider home values 99, 225 and 25 (read as 0.25)
        // that a reset restores.
        const TavikResult expect = tavik(turned, 99, false, 225, 0.25);
        QVERIFY(same_pixels(t.w.img_active, expect.color));
        QVERIFY(same_pixels(t.w.graphic_show->QPixmapToCVImage(), expect.color));
        // The turned 400 × 300 source is 300 wide.
        QCOMPARE(t.w.tab_scale_abs_width->value(), 300);
    }
};

QTEST_MAIN(TstGeometryPanel)
#include "tst_geometry_panel.moc"
