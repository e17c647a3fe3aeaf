/*
 * Tests the perspective-correction panel on a synthetic photo whose page corners are known
 * (`truth`). Switching the option on detects four corners and shows them as handles on the canvas,
 * and applying warps the page with `four_point_transform`. The output size comes either from the
 * corners or from a paper size chosen in a unit (mm, in, px). The tests also cover which of
 * `img_src` and `img_active` change, and how unusable corners or sizes are refused while the image
 * stays untouched.
 */
#include <QtTest>

#include <QStatusBar>

#include "app/mycv.h"
#include "app/resources.h"
#include "canvas/img_win.h"
#include "imaging/perspective.h"
#include "imaging/tavik.h"
#include "support/synthetic_photo.h"
#include "test_support.h"

namespace {

// Page corners in the photo, in the order top-left, bottom-left, top-right, bottom-right, judged
// by their coordinates.
const Corners truth = {cv::Point2f(130, 150), cv::Point2f(70, 900), cv::Point2f(620, 160), cv::Point2f(690, 880)};

struct Window {
    WorkDir wd;
    setting eset;
    mycv w{eset};
    // A 750 by 1000 picture with a page drawn at the `truth` corners.
    cv::Mat photo = synthetic_photo(cv::Size(750, 1000), truth);
    QString path = wd.path("photo.png");

    // Written once per test as a lossless PNG, so the pixels read back equal `photo`.
    Window() { write_bytes(path, encode(photo, ".png")); }
    QString w_text() const { return w.tab_fix_o_txt_size_w->text(); }
    QString h_text() const { return w.tab_fix_o_txt_size_h->text(); }
};

} // namespace

class TstPerspectivePanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { mv_init_resources(); }

    void switching_on_shows_detected_handles()
    {
        Window t;
        QVERIFY(t.w.open_img(t.path));
        t.w.tab_fix_cb_transform->click();
        QVERIFY(t.eset.trans_o);
        QVERIFY(t.w.tab_fix_o_gb_size->isEnabled());
        QVERIFY(t.w.graphic_show->on_4p);
        QCOMPARE(t.w.graphic_show->scene->nodes.size(), 4);
        // Detection counts as correct within 6 pixels of each true corner.
        for (int k = 0; k < 4; ++k)
            QVERIFY(cv::norm(t.eset.trans_o_rect[k] - truth[k]) < 6);

        // Every open while the option is on detects again.
        t.eset.trans_o_rect = {};
        // Cleared corners are refilled on reopening, so detection ran again.
        QVERIFY(t.w.open_img(t.path));
        QVERIFY(cv::norm(t.eset.trans_o_rect[3] - truth[3]) < 6);
        QCOMPARE(t.w.graphic_show->scene->nodes.size(), 4);

        t.w.tab_fix_cb_transform->click();
        QVERIFY(!t.w.graphic_show->on_4p);
        QCOMPARE(t.w.graphic_show->scene->nodes.size(), 0);
    }

    void apply_straightens_the_page()
    {
        Window t;
        QVERIFY(t.w.open_img(t.path));
        t.w.tab_fix_cb_transform->click();
        const Corners used = t.eset.trans_o_rect;
        t.w.tab_fix_apply->click();
        // The expected result is the same transform applied to the detected corners.
        const cv::Mat expect = four_point_transform(t.photo, used, false);
        QVERIFY(same_pixels(t.w.img_active, expect));
        QVERIFY(same_pixels(t.w.img_src, expect)); // unprocessed: the source follows
        QVERIFY(!t.w.graphic_show->on_4p);
        QCOMPARE(t.w.graphic_show->scene->nodes.size(), 0);
        // The straightened page is mostly paper: its corners are no longer table.
        const cv::Vec3b inside = t.w.img_active.at<cv::Vec3b>(20, 20);
        // The blue channel near the corner is bright, as paper is.
        QVERIFY(inside[0] > 150);
    }

    void processed_page_keeps_the_source()
    {
        Window t;
        QVERIFY(t.w.open_img(t.path));
        // Processing runs first, so the source keeps the original photo while only the active
        // image is warped.
        t.w.tbtn_tavik->click();
        t.w.tab_fix_cb_transform->click();
        t.w.tab_fix_apply->click();
        QVERIFY(same_pixels(t.w.img_src, t.photo));
        QVERIFY(t.w.img_active.size() != t.photo.size());
    }

    void sizes_units_and_swap()
    {
        Window t;
        // With no image the size group is still enabled, but no handles are shown.
        t.w.tab_fix_cb_transform->click(); // enables the size group; no image, so no handles
        QVERIFY(!t.w.graphic_show->on_4p);
        t.w.tab_fix_o_rb_size_man->click();
        t.w.tab_fix_o_cb_size->setCurrentIndex(10); // B2
        // Index 10 (B2) is 500 by 707 mm, shown with one decimal.
        QCOMPARE(t.w_text(), QStringLiteral("500.0"));
        QCOMPARE(t.h_text(), QStringLiteral("707.0"));
        t.w.tab_fix_o_cb_size->setCurrentIndex(17); // ID card
        // Index 17 holds a non-integer size, stored exactly in the settings.
        QCOMPARE(t.eset.trans_o_size_w, 85.6);
        QCOMPARE(t.eset.trans_o_size_h, 54.0);

        t.w.tab_fix_o_cb_size->setCurrentIndex(4); // A4
        t.w.tab_fix_o_cb_unit->setCurrentText("in");
        QCOMPARE(t.eset.trans_o_unit, QStringLiteral("in"));
        // 210 / 25.4 is about 8.27 in and 297 / 25.4 about 11.69 in, rounded to one decimal.
        QCOMPARE(t.w_text(), QStringLiteral("8.3"));
        QCOMPARE(t.h_text(), QStringLiteral("11.7"));
        t.w.tab_fix_o_cb_unit->setCurrentText("px");
        // Pixels use each axis's own logical DPI, so width and height may scale differently.
        const double dpi_x = t.w.logicalDpiX(), dpi_y = t.w.logicalDpiY();
        QCOMPARE(t.w_text(), QString::number(210 / 25.4 * dpi_x, 'f', 1));
        QCOMPARE(t.h_text(), QString::number(297 / 25.4 * dpi_y, 'f', 1));

        t.w.tab_fix_o_cb_unit->setCurrentText("mm");
        t.w.tab_fix_o_btn_swap_wh->click();
        QCOMPARE(t.w_text(), QStringLiteral("297.0"));
        QCOMPARE(t.h_text(), QStringLiteral("210.0"));
        // Any change to the size controls reloads the list entry, undoing the swap.
        t.w.tab_fix_o_rb_size_man->click(); // any change reloads the list entry
        QCOMPARE(t.w_text(), QStringLiteral("210.0"));
        QCOMPARE(t.h_text(), QStringLiteral("297.0"));
    }

    void specified_size_in_pixels()
    {
        Window t;
        QVERIFY(t.w.open_img(t.path));
        t.w.tab_fix_cb_transform->click();
        t.w.tab_fix_o_rb_size_man->click();
        t.w.tab_fix_o_cb_size->setCurrentIndex(4); // A4
        t.w.tab_fix_apply->click();
        // The pixel size is truncated: at 96 DPI, 210 / 25.4 * 96 = 793.7 gives 793, and 297 /
        // 25.4 * 96 = 1122.5 gives 1122.
        const int w = int(210 / 25.4 * t.w.logicalDpiX());
        const int h = int(297 / 25.4 * t.w.logicalDpiY());
        QCOMPARE(t.w.img_active.size(), cv::Size(w, h));
    }

    void unwarpable_corners_are_refused()
    {
        Window t;
        QVERIFY(t.w.open_img(t.path));
        t.w.tab_fix_cb_transform->click();
        // The right-hand corners dragged onto the left-hand ones: no width left.
        t.eset.trans_o_rect = {cv::Point2f(100, 100), cv::Point2f(100, 800), cv::Point2f(100, 100), cv::Point2f(100, 800)};
        t.w.tab_fix_apply->click();
        // The refused warp leaves both images unchanged and puts a message in the status bar.
        QVERIFY(same_pixels(t.w.img_active, t.photo));
        QVERIFY(same_pixels(t.w.img_src, t.photo));
        QVERIFY(!t.w.statusBar()->currentMessage().isEmpty());

        // A corner dragged next to its neighbour's column: a 1:500 stretch asks for a page far
        // past the limits, refused before anything is allocated.
        t.w.statusBar()->clearMessage();
        // The top edge spans 1 pixel (100 to 101) and the bottom edge 500 (50 to 550).
        t.eset.trans_o_rect = {cv::Point2f(100, 100), cv::Point2f(50, 800), cv::Point2f(101, 100), cv::Point2f(550, 800)};
        t.w.tab_fix_apply->click();
        QVERIFY(same_pixels(t.w.img_active, t.photo));
        // The status message mentions the too-large result.
        QVERIFY(t.w.statusBar()->currentMessage().contains(QStringLiteral("过大")));

        // A specified size of no pixel.
        t.w.statusBar()->clearMessage();
        t.eset.trans_o_rect = truth;
        t.w.tab_fix_o_rb_size_man->click();
        // 0.001 mm is far below one pixel at any usual DPI.
        t.eset.trans_o_size_w = 0.001;
        t.w.tab_fix_apply->click();
        QVERIFY(same_pixels(t.w.img_active, t.photo));
        QVERIFY(!t.w.statusBar()->currentMessage().isEmpty());
    }
};

QTEST_MAIN(TstPerspectivePanel)
#include "tst_perspective_panel.moc"
