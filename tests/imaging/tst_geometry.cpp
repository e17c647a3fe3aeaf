/*
 * Tests the geometry steps of the imaging code: scaling plans and scaled pixels, crops by pixel or
 * percent margins, quarter turns and mirrors, and free-angle rotation. Each *_data slot adds named
 * rows that the slot of the same name fetches column by column. numbered fills test images with
 * random bytes, so a misplaced pixel shows up in pixel comparisons. absolute and proportional
 * build setting values for the two scale styles. Refusals arrive through an optional QString; the
 * tests expect the input pixels back, or an empty Mat from rotate_img, together with a non-empty
 * reason.
 */
#include <QtTest>

#include "support/images.h"

#include <opencv2/imgproc.hpp>

#include "imaging/crop.h"
#include "imaging/resize.h"
#include "imaging/rotate.h"

namespace {

// Uniform random bytes over the full 0..255 range, per channel, so two source positions are
// unlikely to share a value and a wrong mapping fails the comparison.
cv::Mat numbered(int w, int h)
{
    cv::Mat m(h, w, CV_8UC3);
    cv::randu(m, 0, 256);
    return m;
}


// w and h say which target side is given; the rows below show xsmall keeping an image that would
// be enlarged and xbig keeping one that would be reduced.
setting absolute(bool w, int tw, bool h, int th, bool lock = true, bool xbig = false, bool xsmall = false)
{
    setting s;
    s.scale_style = SCALE_ABS;
    s.scale_abs_w = w;
    s.scale_abs_w_v = tw;
    s.scale_abs_h = h;
    s.scale_abs_h_v = th;
    s.scale_lock_wh = lock;
    s.scale_abs_xbig = xbig;
    s.scale_abs_xsmall = xsmall;
    return s;
}

// Percentages become fractions here, so 29 is stored as 0.29, which in double is slightly below
// 0.29.
setting proportional(bool w, int pw, bool h, int ph, bool lock)
{
    setting s;
    s.scale_style = SCALE_SCALE;
    s.scale_scale_w = w;
    s.scale_scale_w_v = pw / 100.0;
    s.scale_scale_h = h;
    s.scale_scale_h_v = ph / 100.0;
    s.scale_lock_wh = lock;
    return s;
}

} // namespace

// Needed so setting can be a QTest column and be read back by QFETCH.
Q_DECLARE_METATYPE(setting)

class TstGeometry : public QObject
{
    Q_OBJECT
private slots:
    // Reductions, including a mix where only one side shrinks, expect INTER_AREA; pure
    // enlargements expect the default enlargement interpolation.
    void resize_plan_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<setting>("s");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("interpolation");
        // The interpolation a default setting is expected to use when enlarging; resize_pixels
        // shows scale_speed_mode choosing it.
        const int chosen = cv::INTER_LINEAR;
        // With the lock, the height follows the width factor: 500 / 1000 = 0.5, so 800 becomes
        // 400.
        QTest::newRow("width 500 locked") << QSize(1000, 800) << absolute(true, 500, false, 0) << true << QSize(500, 400) << int(cv::INTER_AREA);
        QTest::newRow("width 500 unlocked") << QSize(1000, 800) << absolute(true, 500, false, 0, false) << true << QSize(500, 800) << int(cv::INTER_AREA);
        // xsmall keeps an image that the target would enlarge, so no plan is applied.
        QTest::newRow("width 1500 small kept") << QSize(1000, 800) << absolute(true, 1500, false, 0, true, false, true) << false << QSize() << 0;
        QTest::newRow("width 1500 enlarged") << QSize(1000, 800) << absolute(true, 1500, false, 0) << true << QSize(1500, 1200) << chosen;
        // A target equal to the current width needs no resize.
        QTest::newRow("width equal") << QSize(1000, 800) << absolute(true, 1000, false, 0) << false << QSize() << 0;
        QTest::newRow("height 400 locked") << QSize(1000, 800) << absolute(false, 0, true, 400) << true << QSize(500, 400) << int(cv::INTER_AREA);
        // 7 * 300 / 400 = 5.25, and the width is truncated to 5, not rounded.
        QTest::newRow("height 300 of 7 truncates") << QSize(7, 400) << absolute(false, 0, true, 300) << true << QSize(5, 300) << int(cv::INTER_AREA);
        // With both sides given, the lock does not apply and the size is exact; the height
        // shrinks, so INTER_AREA is used although the width grows.
        QTest::newRow("both 1500x600 is a reduction") << QSize(1000, 800) << absolute(true, 1500, true, 600) << true << QSize(1500, 600) << int(cv::INTER_AREA);
        // Because the height shrinks this counts as a reduction, which xbig keeps.
        QTest::newRow("both reduction, big kept") << QSize(1000, 800) << absolute(true, 1500, true, 600, true, true) << false << QSize() << 0;
        QTest::newRow("both enlarged") << QSize(1000, 800) << absolute(true, 1200, true, 800) << true << QSize(1200, 800) << chosen;
        QTest::newRow("both enlarged, small kept") << QSize(1000, 800) << absolute(true, 1200, true, 900, true, false, true) << false << QSize() << 0;
        // Without either flag the values 10 are ignored.
        QTest::newRow("neither") << QSize(1000, 800) << absolute(false, 10, false, 10) << false << QSize() << 0;
        // 100 * 0.29 evaluates just below 29 and truncates to 28; the height stays because neither
        // the lock nor the height flag is set.
        QTest::newRow("29 % of 100") << QSize(100, 60) << proportional(true, 29, false, 50, false) << true << QSize(28, 60) << int(cv::INTER_AREA);
        QTest::newRow("200 % width, lock off") << QSize(100, 60) << proportional(true, 200, false, 50, false) << true << QSize(200, 60) << chosen;
        // With the lock the height gets the width factor 2: 60 becomes 120.
        QTest::newRow("200 % width, lock on") << QSize(100, 60) << proportional(true, 200, false, 50, true) << true << QSize(200, 120) << chosen;
        // 30 % of 60 is 18, and the lock gives the width the same factor: 30.
        QTest::newRow("height 30 %, lock on") << QSize(100, 60) << proportional(false, 50, true, 30, true) << true << QSize(30, 18) << int(cv::INTER_AREA);
        // Each side takes its own factor when both are given; the height halves, so INTER_AREA.
        QTest::newRow("both 200/50 is area") << QSize(100, 60) << proportional(true, 200, true, 50, true) << true << QSize(200, 30) << int(cv::INTER_AREA);
        // Unlike an absolute target equal to the size, 100 % still produces an applied plan.
        QTest::newRow("both 100 %") << QSize(100, 60) << proportional(true, 100, true, 100, true) << true << QSize(100, 60) << int(cv::INTER_AREA);
        // 0.5 pixels on each side truncates to 0 x 0; the plan still applies, and scale_img is the
        // one to refuse it.
        QTest::newRow("1 % of 50 is empty") << QSize(50, 50) << proportional(true, 1, false, 50, true) << true << QSize(0, 0) << int(cv::INTER_AREA);
        // A default-constructed setting plans no resize.
        setting none;
        QTest::newRow("no resize") << QSize(100, 60) << none << false << QSize() << 0;
    }
    // Size and interpolation are only compared when the plan is applied.
    void resize_plan()
    {
        QFETCH(QSize, image);
        QFETCH(setting, s);
        QFETCH(bool, apply);
        QFETCH(QSize, size);
        QFETCH(int, interpolation);
        const ScalePlan plan = scale_plan(cv::Size(image.width(), image.height()), s);
        QCOMPARE(plan.apply, apply);
        if (apply) {
            QCOMPARE(QSize(plan.size.width, plan.size.height), size);
            QCOMPARE(plan.interpolation, interpolation);
        }
    }

    // Checks scale_img against cv::resize called with the size and interpolation the plan
    // predicts.
    void resize_pixels()
    {
        const cv::Mat img = numbered(100, 60);
        // 100 % copies the pixels.
        QVERIFY(same_pixels(scale_img(img, proportional(true, 100, true, 100, true)), img));
        // What the library's resize makes of it, with the interpolation of the plan.
        cv::Mat expect;
        // 40 of 100 with the lock gives 40 x 24, a reduction, so INTER_AREA.
        cv::resize(img, expect, cv::Size(40, 24), 0, 0, cv::INTER_AREA);
        QVERIFY(same_pixels(scale_img(img, absolute(true, 40, false, 0)), expect));
        // 300 % with the lock gives 300 x 180; the height value is unused because its flag is off.
        setting nearest = proportional(true, 300, false, 0, true);
        // scale_speed_mode picks the interpolation used for this enlargement.
        nearest.scale_speed_mode = cv::INTER_NEAREST;
        cv::resize(img, expect, cv::Size(300, 180), 0, 0, cv::INTER_NEAREST);
        QVERIFY(same_pixels(scale_img(img, nearest), expect));

        QString refusal;
        // The plan gives 0 x 0, which scale_img refuses: the reason is set and the 50-column input
        // comes back.
        const cv::Mat same = scale_img(numbered(50, 50), proportional(true, 1, false, 0, true), &refusal);
        QVERIFY(!refusal.isEmpty());
        QCOMPARE(same.cols, 50);
    }

    // Sizes past the image limits are refused before anything is allocated.
    void results_past_the_limits_are_refused()
    {
        const cv::Mat small = numbered(50, 40);
        QString refusal;
        // 99999 x 99999 is past the limits, so the input pixels come back unscaled.
        QVERIFY(same_pixels(scale_img(small, absolute(true, 99999, true, 99999), &refusal), small));
        QVERIFY(refusal.contains(QStringLiteral("过大")));
        const cv::Mat wide = numbered(4000, 3000);
        // 4000 * 10 = 40000 columns, past the width limit; the result shares the input's buffer,
        // so nothing new was allocated.
        QVERIFY(scale_img(wide, proportional(true, 1000, false, 0, true), &refusal).data == wide.data);
        QVERIFY(refusal.contains(QStringLiteral("过大")));

        // 32767 columns is already over the width limit that limits_are_the_stated_ones shows for
        // fits(32767, 2).
        const cv::Mat strip(1, 32767, CV_8UC3, cv::Scalar(0, 0, 0));
        QVERIFY(rotate_img(strip, 10, &refusal).empty());
        QVERIFY(refusal.contains(QStringLiteral("过大")));
        const cv::Mat long_strip(2, 30000, CV_8UC3, cv::Scalar(0, 0, 0));
        // (30000 + 2) * cos 45 is about 21214.6, giving 21215 x 21215, about 450 megapixels, above
        // the area limit.
        QVERIFY(rotate_img(long_strip, 45, &refusal).empty()); // a 21215-pixel square canvas
        setting turn;
        turn.rotate_rotate = turn.rotate_rotate_x = true;
        turn.rotate_rotate_drg = 45;
        // Through wk_rotate_img the same refusal returns the input unchanged instead of an empty
        // Mat.
        QVERIFY(same_pixels(wk_rotate_img(long_strip, "", turn, &refusal), long_strip));
        QVERIFY(!refusal.isEmpty());
        // The reason still holds text from the refusal above, so this also shows that a successful
        // call clears it.
        QCOMPARE(rotate_img(numbered(300, 200), 30, &refusal).empty(), false);
        QVERIFY(refusal.isEmpty());
    }

    // tblr holds the margins in the order top, bottom, left, right.
    void crop_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<int>("style");
        QTest::addColumn<QList<int>>("tblr");
        QTest::addColumn<QRect>("expect"); // null: refused
        // x = left 10, y = top 30, width 1000 - 10 - 20 = 970, height 800 - 30 - 40 = 730.
        QTest::newRow("pixels") << QSize(1000, 800) << int(CUT_ABS) << QList<int>{30, 40, 10, 20} << QRect(10, 30, 970, 730);
        // 5 % of 1001 is 50.05, truncated to 50 on each side, leaving 1001 - 100 = 901.
        QTest::newRow("5 % of 1001") << QSize(1001, 200) << int(CUT_SCALE) << QList<int>{0, 0, 5, 5} << QRect(50, 0, 901, 200);
        // Top 10 % of 800 is 80 and bottom 5 % is 40, leaving 680; 5 % of 1000 is 50 on each side,
        // leaving 900.
        QTest::newRow("percent both ways") << QSize(1000, 800) << int(CUT_SCALE) << QList<int>{10, 5, 5, 5} << QRect(50, 80, 900, 680);
        // 50 + 50 columns leave a zero width, which is refused rather than giving an empty image.
        QTest::newRow("margins meet") << QSize(100, 80) << int(CUT_ABS) << QList<int>{0, 0, 50, 50} << QRect();
        QTest::newRow("percent cross") << QSize(100, 80) << int(CUT_SCALE) << QList<int>{60, 60, 5, 5} << QRect();
        // 49 + 50 leave exactly one column, at x = 49.
        QTest::newRow("one column left") << QSize(100, 80) << int(CUT_ABS) << QList<int>{0, 0, 49, 50} << QRect(49, 0, 1, 80);
        // Any negative margin is refused.
        QTest::newRow("negative margin") << QSize(100, 80) << int(CUT_ABS) << QList<int>{-1, 0, 0, 0} << QRect();
        QTest::newRow("negative right") << QSize(100, 80) << int(CUT_ABS) << QList<int>{0, 0, 0, -5} << QRect();
    }
    void crop()
    {
        QFETCH(QSize, image);
        QFETCH(int, style);
        QFETCH(QList<int>, tblr);
        QFETCH(QRect, expect);
        setting s;
        // Only the fields of the chosen style are filled; the other style keeps its defaults.
        s.cut_style = mv_cut_style(style);
        // Pointer tables in tblr order, so one loop fills whichever style the row uses.
        int *abs[] = {&s.cut_abs_top, &s.cut_abs_bottom, &s.cut_abs_left, &s.cut_abs_right};
        int *pct[] = {&s.cut_scale_top, &s.cut_scale_bottom, &s.cut_scale_left, &s.cut_scale_right};
        for (int i = 0; i < 4; ++i)
            *(style == CUT_ABS ? abs : pct)[i] = tblr[i];
        const cv::Mat img = numbered(image.width(), image.height());
        QString refusal;
        const cv::Mat out = crop_img(img, s, &refusal);
        // A null expected rectangle marks a refusal: a reason plus the unchanged input.
        if (expect.isNull()) {
            QVERIFY(!refusal.isEmpty());
            QVERIFY(same_pixels(out, img));
            return;
        }
        QVERIFY(refusal.isEmpty());
        // A crop must equal the input's region of interest at the expected rectangle.
        QVERIFY(same_pixels(out, img(cv::Rect(expect.x(), expect.y(), expect.width(), expect.height()))));
    }

    void quarter_turns_and_mirrors()
    {
        const cv::Mat img = numbered(1000, 800);
        setting s;
        // A default setting leaves the named operation as the only change.
        const cv::Mat r90 = wk_rotate_img(img, "90", s);
        QCOMPARE(r90.size(), cv::Size(800, 1000));
        // "90" turns clockwise: the bottom-left pixel (row 799, column 0) becomes the top-left.
        QCOMPARE(r90.at<cv::Vec3b>(0, 0), img.at<cv::Vec3b>(799, 0)); // bottom-left comes to the top-left
        const cv::Mat x90 = wk_rotate_img(img, "x90", s);
        QCOMPARE(x90.size(), cv::Size(800, 1000));
        // "x90" turns counterclockwise: the top-right pixel (row 0, column 999) becomes the
        // top-left.
        QCOMPARE(x90.at<cv::Vec3b>(0, 0), img.at<cv::Vec3b>(0, 999)); // top-right comes to the top-left
        // x90 after 90 restores every pixel.
        QVERIFY(same_pixels(wk_rotate_img(r90, "x90", s), img));
        QCOMPARE(wk_rotate_img(img, "rev_h", s).at<cv::Vec3b>(5, 0), img.at<cv::Vec3b>(5, 999));
        QCOMPARE(wk_rotate_img(img, "rev_v", s).at<cv::Vec3b>(0, 5), img.at<cv::Vec3b>(799, 5));
        // An unknown name returns the image unchanged.
        QVERIFY(same_pixels(wk_rotate_img(img, "bogus", s), img));

        // The tab: both mirrors are a half turn; mirror first, then the turn.
        setting both;
        both.rotate_h = both.rotate_v = true;
        QVERIFY(same_pixels(wk_rotate_img(img, "", both), wk_rotate_img(img, "180", s)));
        setting mirror_turn;
        mirror_turn.rotate_h = true;
        mirror_turn.rotate_rotate = true;
        mirror_turn.rotate_rotate_90 = true;
        QVERIFY(same_pixels(wk_rotate_img(img, "", mirror_turn), wk_rotate_img(wk_rotate_img(img, "rev_h", s), "90", s)));
        // Rotate ticked with no choice made turns nothing.
        setting unchosen;
        // rotate_rotate alone, with neither the 90 nor the angle choice set, leaves the image as
        // it is.
        unchosen.rotate_rotate = true;
        QVERIFY(same_pixels(wk_rotate_img(img, "", unchosen), img));
    }

    void free_angle()
    {
        // A uniform color separates the canvas fill from the turned content.
        cv::Mat img(800, 1000, CV_8UC3, cv::Scalar(10, 20, 30));
        const cv::Mat r = rotate_img(img, 45);
        // (1000 + 800) * cos 45 is about 1272.8, truncated to a 1272-pixel square canvas.
        QCOMPARE(r.size(), cv::Size(1272, 1272));
        // Corners outside the turned image are filled with white.
        QCOMPARE(r.at<cv::Vec3b>(0, 0), cv::Vec3b(255, 255, 255));
        QCOMPARE(r.at<cv::Vec3b>(1271, 1271), cv::Vec3b(255, 255, 255));
        // The center still lies inside the turned image and keeps its color.
        QCOMPARE(r.at<cv::Vec3b>(636, 636), cv::Vec3b(10, 20, 30));

        setting s;
        s.rotate_rotate = s.rotate_rotate_x = true;
        s.rotate_rotate_drg = 45;
        // The free-angle option of wk_rotate_img gives the same pixels as rotate_img.
        QVERIFY(same_pixels(wk_rotate_img(img, "", s), r));

        // 90 by angle resamples: same size as the quarter turn but a white first column.
        const cv::Mat by_angle = rotate_img(img, 90);
        QCOMPARE(by_angle.size(), cv::Size(800, 1000));
        QCOMPARE(by_angle.at<cv::Vec3b>(500, 0), cv::Vec3b(255, 255, 255));

        // A single-channel image stays single-channel, and its fill is 255.
        const cv::Mat gray(31, 41, CV_8UC1, cv::Scalar(0));
        const cv::Mat g = rotate_img(gray, 30);
        QCOMPARE(g.type(), CV_8UC1);
        QCOMPARE(int(g.at<uchar>(0, 0)), 255);
    }
};

// Runs the tests without a GUI application; the moc include supplies the meta-object code for the
// Q_OBJECT class in this .cpp.
QTEST_GUILESS_MAIN(TstGeometry)
#include "tst_geometry.moc"
