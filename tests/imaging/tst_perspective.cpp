/*
 * Checks locating a page in a photo and straightening it. `detection_size` picks the reduced
 * working size, and `get_four_point` finds a light quadrilateral there and scales its corners
 * back, or falls back to the image corners (optionally inset). `four_point_transform` warps to a
 * size taken from the corners or given by hand, and reports a `WarpRefusal` reason instead of
 * warping impossible corners. `order_points`, `unit_to_unit` and the `paper_sizes` table are
 * checked on their own.
 */
#include <QtTest>

#include "support/images.h"

#include <opencv2/imgproc.hpp>

#include "imaging/perspective.h"
#include "support/synthetic_photo.h"

// Lets `Corners` be a column of data-driven rows.
Q_DECLARE_METATYPE(Corners)

namespace {


// Arguments run left-top, left-bottom, right-top, right-bottom, the order `get_four_point` returns
// them in.
Corners corners(float ltx, float lty, float lbx, float lby, float rtx, float rty, float rbx, float rby)
{
    return {cv::Point2f(ltx, lty), cv::Point2f(lbx, lby), cv::Point2f(rtx, rty), cv::Point2f(rbx, rby)};
}

} // namespace

class TstPerspective : public QObject
{
    Q_OBJECT
private slots:
    // Widths over 600 are reduced toward 600 by factor 600 / width, and the product is not rounded
    // up: 1109 and 1124 give 599, 1200 gives 600. Narrower images keep their size with factor 1.
    void detection_size_rule()
    {
        double s = 0;
        QCOMPARE(detection_size(cv::Size(1109, 800), &s).width, 599);
        QCOMPARE(s, 600.0 / 1109);
        QCOMPARE(detection_size(cv::Size(1124, 10)).width, 599);
        QCOMPARE(detection_size(cv::Size(1200, 900)), cv::Size(600, 450));
        QCOMPARE(detection_size(cv::Size(600, 900), &s), cv::Size(600, 900));
        QCOMPARE(s, 1.0);
    }

    void finds_a_drawn_page_and_scales_back()
    {
        // A white quadrilateral on black, 1109 wide: found at the working size and scaled back.
        cv::Mat img(900, 1109, CV_8UC3, cv::Scalar(0, 0, 0));
        const std::vector<cv::Point> quad{{150, 100}, {980, 140}, {1000, 820}, {120, 780}};
        cv::fillConvexPoly(img, quad, cv::Scalar(255, 255, 255));
        const Corners c = get_four_point(img);
        // Expected in left-top, left-bottom, right-top, right-bottom order, not in the drawing
        // order of `quad`.
        const cv::Point2f expect[4] = {{150, 100}, {120, 780}, {980, 140}, {1000, 820}};
        const float s = float(600.0 / 1109);
        for (int k = 0; k < 4; ++k) {
            QVERIFY2(cv::norm(c[k] - expect[k]) < 8, qPrintable(QString("corner %1").arg(k)));
            // Whole working pixels divided by the factor.
            const float working_x = c[k].x * s;
            QVERIFY(std::fabs(working_x - std::round(working_x)) < 1e-3);
        }
    }

    void small_or_missing_pages_fall_back()
    {
        // The image area is 500 x 400 = 200000, and a page must cover more than a tenth of it.
        cv::Mat img(400, 500, CV_8UC3, cv::Scalar(0, 0, 0));
        // 100 x 150 = 15000 < a tenth of 200000
        cv::rectangle(img, cv::Rect(100, 100, 100, 150), cv::Scalar(255, 255, 255), cv::FILLED);
        QCOMPARE(get_four_point(img), corners(0, 0, 0, 400, 500, 0, 500, 400));
        // With an inset of 24, the fallback corners move 24 pixels inward from every edge.
        QCOMPARE(get_four_point(img, 24), corners(24, 24, 24, 376, 476, 24, 476, 376));
        // A uniform image holds no page, so it gets the plain image corners.
        QCOMPARE(get_four_point(cv::Mat(50, 60, CV_8UC3, cv::Scalar(9, 9, 9))), corners(0, 0, 0, 50, 60, 0, 60, 50));
        // Just above a tenth (150 x 140 = 21000) is a page.
        cv::Mat big(400, 500, CV_8UC3, cv::Scalar(0, 0, 0));
        cv::rectangle(big, cv::Rect(100, 100, 150, 140), cv::Scalar(255, 255, 255), cv::FILLED);
        QVERIFY(get_four_point(big)[0].x > 90);
    }

    void finds_photographed_pages_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<Corners>("truth");
        QTest::newRow("portrait, tilted away") << QSize(3000, 4000) << corners(520, 610, 260, 3650, 2480, 640, 2760, 3600);
        QTest::newRow("portrait, small page") << QSize(3000, 4000) << corners(900, 1200, 820, 2900, 2100, 1150, 2200, 2950);
        QTest::newRow("landscape, rotated") << QSize(4000, 3000) << corners(1100, 380, 700, 2700, 3100, 520, 2900, 2800);
    }
    void finds_photographed_pages()
    {
        QFETCH(QSize, frame);
        QFETCH(Corners, truth);
        // The synthetic photo places the page at `truth`, so the detected corners can be compared
        // with it.
        const cv::Mat photo = synthetic_photo(cv::Size(frame.width(), frame.height()), truth);
        const Corners found = get_four_point(photo);
        // One working pixel is 5 to 7 full pixels at this resolution.
        for (int k = 0; k < 4; ++k)
            QVERIFY2(cv::norm(found[k] - truth[k]) < 16,
                     qPrintable(QString("corner %1 at (%2, %3), truth (%4, %5)")
                                    .arg(k).arg(found[k].x).arg(found[k].y).arg(truth[k].x).arg(truth[k].y)));
    }

    void auto_size_from_the_extents()
    {
        const cv::Mat img(900, 700, CV_8UC3, cv::Scalar(120, 130, 140));
        // With `false` the output size comes from the corners' extents: here 500 x 875.
        const cv::Mat out = four_point_transform(img, corners(100, 100, 50, 800, 500, 100, 550, 800), false);
        QCOMPARE(out.size(), cv::Size(500, 875));
        // Specified sizes ignore the extents.
        QCOMPARE(four_point_transform(img, corners(100, 100, 50, 800, 500, 100, 550, 800), true, 793, 1122).size(),
                 cv::Size(793, 1122));
    }

    void image_corners_are_an_identity()
    {
        cv::Mat img(60, 80, CV_8UC3);
        cv::randu(img, 0, 256);
        // Corners at the image's full width and height, not width - 1, must reproduce the pixels
        // exactly.
        QVERIFY(same_pixels(four_point_transform(img, corners(0, 0, 0, 60, 80, 0, 80, 60), false), img));
    }

    void order_by_angle()
    {
        // Reordered as top-left, top-right, bottom-right, bottom-left.
        const auto o = order_points(corners(100, 100, 50, 800, 500, 100, 550, 800));
        QCOMPARE(o[0], cv::Point2f(100, 100));
        QCOMPARE(o[1], cv::Point2f(500, 100));
        QCOMPARE(o[2], cv::Point2f(550, 800));
        QCOMPARE(o[3], cv::Point2f(50, 800));
    }

    void unwarpable_corners_are_refused_data()
    {
        // `size_man` means the width `w` is given, with height 300 set in the slot; otherwise the
        // size is derived from the corners.
        QTest::addColumn<Corners>("c");
        QTest::addColumn<bool>("size_man");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("why");
        QTest::newRow("zero width") << corners(100, 100, 100, 500, 100, 100, 100, 500) << false << 0 << int(WarpRefusal::Degenerate);
        QTest::newRow("negative width") << corners(400, 100, 400, 500, 100, 100, 100, 500) << false << 0 << int(WarpRefusal::Degenerate);
        QTest::newRow("zero height") << corners(100, 100, 100, 100, 400, 100, 400, 100) << false << 0 << int(WarpRefusal::Degenerate);
        QTest::newRow("corner pulled inside") << corners(100, 100, 100, 500, 400, 100, 150, 150) << true << 300 << int(WarpRefusal::Degenerate);
        QTest::newRow("corner pulled inside, auto") << corners(100, 100, 100, 500, 400, 100, 150, 150) << false << 0 << int(WarpRefusal::Degenerate);
        QTest::newRow("crossed, auto") << corners(100, 100, 100, 500, 400, 500, 400, 100) << false << 0 << int(WarpRefusal::Degenerate);
        // A given width of 0 is refused as an empty size before any warp.
        QTest::newRow("no pixel") << corners(0, 0, 0, 50, 50, 0, 50, 50) << true << 0 << int(WarpRefusal::EmptySize);
        // A corner dragged onto its neighbour's column: 500 / 1 stretches 500 rows to 250 000.
        QTest::newRow("near column, auto") << corners(100, 100, 50, 600, 101, 100, 550, 600) << false << 0 << int(WarpRefusal::TooLarge);
        // A0 is 841 mm wide, and 841 / 25.4 × 1000 dpi gives 33110 pixels.
        QTest::newRow("A0 at 1000 dpi") << corners(0, 0, 0, 500, 500, 0, 500, 500) << true << 33110 << int(WarpRefusal::TooLarge);
        QTest::newRow("past int") << corners(0, 0, 0, 500, 500, 0, 500, 500) << true << pixel_extent(1e12) << int(WarpRefusal::TooLarge);
    }

    // Strips and dots: detection never fails, whatever the shape of the image.
    void detection_on_strips_and_dots_data()
    {
        // Strips one pixel high or wide, and a single pixel, at both sides of the 600-pixel
        // working width.
        QTest::addColumn<QSize>("size");
        QTest::newRow("601 x 1") << QSize(601, 1);
        QTest::newRow("5000 x 3") << QSize(5000, 3);
        QTest::newRow("1 x 601") << QSize(1, 601);
        QTest::newRow("1 x 1") << QSize(1, 1);
    }
    void detection_on_strips_and_dots()
    {
        QFETCH(QSize, size);
        const cv::Mat img(size.height(), size.width(), CV_8UC3, cv::Scalar(90, 90, 90));
        const Corners c = get_four_point(img);
        // On such images detection falls back to the image corners, so the last corner is the full
        // image size.
        QCOMPARE(c[3], cv::Point2f(float(size.width()), float(size.height())));
        // The batch's inset corners cross on such an image: the warp refuses instead of failing.
        WarpRefusal refusal = WarpRefusal::None;
        // An inset of 24 on an image 1 or 3 pixels across makes opposite corners pass each other.
        QVERIFY(four_point_transform(img, get_four_point(img, 24), false, 0, 0, &refusal).empty());
        QCOMPARE(refusal, WarpRefusal::Degenerate);
    }
    void unwarpable_corners_are_refused()
    {
        QFETCH(Corners, c);
        QFETCH(bool, size_man);
        QFETCH(int, w);
        QFETCH(int, why);
        const cv::Mat img(600, 600, CV_8UC3, cv::Scalar(1, 2, 3));
        WarpRefusal refusal = WarpRefusal::None;
        QVERIFY(four_point_transform(img, c, size_man, w, 300, &refusal).empty());
        QCOMPARE(int(refusal), why);
    }

    void units_and_paper_sizes()
    {
        // Index 4 of the table is A4, 210 x 297 mm.
        const PaperSize &a4 = paper_sizes[4];
        QCOMPARE(QString::number(unit_to_unit(a4.width_mm, "mm", "in", 96), 'f', 1), QStringLiteral("8.3"));
        QCOMPARE(QString::number(unit_to_unit(a4.height_mm, "mm", "in", 96), 'f', 1), QStringLiteral("11.7"));
        QCOMPARE(QString::number(unit_to_unit(a4.width_mm, "mm", "px", 96), 'f', 1), QStringLiteral("793.7"));
        QCOMPARE(QString::number(unit_to_unit(a4.height_mm, "mm", "px", 96), 'f', 1), QStringLiteral("1122.5"));
        // 1122.5 pixels truncate to 1122 when cast to int.
        QCOMPARE(int(unit_to_unit(a4.height_mm, "mm", "px", 96)), 1122);
        QCOMPARE(unit_to_unit(5, "px", "px", 96), 5.0);
        QCOMPARE(unit_to_unit(96, "px", "in", 96), 1.0);
        QCOMPARE(unit_to_unit(1, "in", "mm", 96), 25.4);
        // Fixed indices pin the table's order; a reordered table fails here.
        QCOMPARE(QString(paper_sizes[10].label), QStringLiteral("B2 500*707"));
        QCOMPARE(paper_sizes[17].width_mm, 85.6);
        QCOMPARE(paper_sizes[24].width_mm, 85.5);
    }
};

QTEST_GUILESS_MAIN(TstPerspective)
#include "tst_perspective.moc"
