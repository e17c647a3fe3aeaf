#include <QtTest>

#include <opencv2/imgproc.hpp>

#include "imaging/ink.h"
#include "imaging/tavik.h"
#include "support/images.h"
#include "support/ink_page.h"

Q_DECLARE_METATYPE(cv::Vec3b)

namespace {

InkOptions on(mv_ink_kind kind = INK_ANY, int strength = 50)
{
    InkOptions o;
    o.remove = true;
    o.kind = kind;
    o.strength = strength;
    return o;
}

// A small photographed page: yellowish paper under warm light falling off to one side, a line
// of black print, and a stroke of each of `pens` (transmittance per channel, blue-green-red)
// below it, 4 pixels wide; the strokes' masks are returned through `strokes`.
cv::Mat small_photo(const std::vector<cv::Vec3f> &pens, std::vector<cv::Mat> *strokes)
{
    const cv::Size size(360, 240);
    cv::Mat print(size, CV_8UC1, cv::Scalar(0));
    cv::putText(print, "Solve 3x + 5 = 20", {20, 50}, cv::FONT_HERSHEY_SIMPLEX, 0.9, cv::Scalar(255), 2, cv::LINE_AA);
    cv::line(print, {20, 200}, {340, 200}, cv::Scalar(255), 2, cv::LINE_AA);
    std::vector<cv::Mat> cover;
    for (size_t i = 0; i < pens.size(); ++i) {
        cover.emplace_back(size, CV_8UC1, cv::Scalar(0));
        const int y = 95 + 40 * int(i);
        std::vector<cv::Point> wave;
        for (int x = 30; x < 330; x += 3)
            wave.emplace_back(x, y + int(12 * std::sin(x * 0.12)));
        cv::polylines(cover.back(), wave, false, cv::Scalar(255), 4, cv::LINE_AA);
    }
    cv::Mat photo(size, CV_8UC3);
    const cv::Vec3f paper(0.84f, 0.93f, 0.97f), warm(0.78f, 0.92f, 1.0f);
    for (int r = 0; r < size.height; ++r)
        for (int c = 0; c < size.width; ++c) {
            const float a = print.at<uchar>(r, c) / 255.f;
            cv::Vec3f v = paper * (1 - a) + paper * 0.08f * a;
            for (size_t i = 0; i < pens.size(); ++i) {
                const float k = cover[i].at<uchar>(r, c) / 255.f;
                v = v.mul(cv::Vec3f(1, 1, 1) * (1 - k) + pens[i] * k);
            }
            v = v.mul(warm) * (230.f - 60.f * c / size.width);
            photo.at<cv::Vec3b>(r, c) = cv::Vec3b(cv::saturate_cast<uchar>(v[0]), cv::saturate_cast<uchar>(v[1]),
                                                  cv::saturate_cast<uchar>(v[2]));
        }
    if (strokes)
        for (const cv::Mat &m : cover)
            strokes->push_back(m >= 128);
    return photo;
}

const cv::Vec3f blue_pen(0.48f, 0.26f, 0.14f), red_pen(0.16f, 0.14f, 0.80f);

// The share of the pixels of `mask` that are at least 200 in `gray`.
double light_share(const cv::Mat &gray, const cv::Mat &mask)
{
    return cv::countNonZero(mask & (gray >= 200)) / double(cv::countNonZero(mask));
}

} // namespace

class TstInk : public QObject
{
    Q_OBJECT
private slots:
    // Colours as the quotient shows them, where the paper is white whatever its own colour.
    void colour_decision_data()
    {
        QTest::addColumn<cv::Vec3b>("colour");
        QTest::addColumn<bool>("any");
        QTest::addColumn<bool>("blue");
        QTest::addColumn<bool>("red");
        QTest::newRow("black print") << cv::Vec3b(28, 28, 30) << false << false << false;
        QTest::newRow("gray print") << cv::Vec3b(120, 120, 120) << false << false << false;
        QTest::newRow("blue ballpoint") << cv::Vec3b(122, 66, 36) << true << true << false;
        QTest::newRow("dark grayish blue") << cv::Vec3b(77, 51, 43) << true << true << false;
        QTest::newRow("red pen") << cv::Vec3b(41, 36, 204) << true << false << true;
        QTest::newRow("pinkish red") << cv::Vec3b(140, 97, 235) << true << false << true;
        QTest::newRow("yellowish paper") << cv::Vec3b(228, 242, 250) << false << false << false;
        QTest::newRow("white paper") << cv::Vec3b(255, 255, 255) << false << false << false;
    }
    void colour_decision()
    {
        QFETCH(cv::Vec3b, colour);
        QFETCH(bool, any);
        QFETCH(bool, blue);
        QFETCH(bool, red);
        QCOMPARE(is_ink_colour(colour, on(INK_ANY)), any);
        QCOMPARE(is_ink_colour(colour, on(INK_BLUE)), blue);
        QCOMPARE(is_ink_colour(colour, on(INK_RED)), red);
    }

    void strength_moves_the_line()
    {
        // The grayish blue is the weakest ink of the table: strength 0 leaves it, 50 takes it.
        const cv::Vec3b dark_blue(77, 51, 43);
        QVERIFY(!is_ink_colour(dark_blue, on(INK_ANY, 0)));
        QVERIFY(is_ink_colour(dark_blue, on(INK_ANY, 50)));
        QVERIFY(ink_threshold(0) > ink_threshold(50) && ink_threshold(50) > ink_threshold(100));
        // Gray stays gray at any strength.
        QVERIFY(!is_ink_colour(cv::Vec3b(90, 90, 90), on(INK_ANY, 100)));
    }

    void kind_takes_only_its_ink()
    {
        std::vector<cv::Mat> strokes;
        const cv::Mat photo = small_photo({blue_pen, red_pen}, &strokes);
        const cv::Mat before = tavik(photo, 99, false, 225, 0.25).gray;
        QVERIFY(light_share(before, strokes[0]) < 0.1 && light_share(before, strokes[1]) < 0.1);

        const cv::Mat any = tavik(photo, 99, false, 225, 0.25, on(INK_ANY)).gray;
        const cv::Mat blue = tavik(photo, 99, false, 225, 0.25, on(INK_BLUE)).gray;
        const cv::Mat red = tavik(photo, 99, false, 225, 0.25, on(INK_RED)).gray;
        QVERIFY(light_share(any, strokes[0]) > 0.98 && light_share(any, strokes[1]) > 0.98);
        QVERIFY(light_share(blue, strokes[0]) > 0.98 && light_share(blue, strokes[1]) < 0.1);
        QVERIFY(light_share(red, strokes[1]) > 0.98 && light_share(red, strokes[0]) < 0.1);

        // The print and the yellowish paper around it are untouched, in every mode.
        cv::Mat away = cv::Mat::ones(photo.size(), CV_8UC1) * 255;
        for (const cv::Mat &s : strokes) {
            cv::Mat near;
            cv::dilate(s, near, cv::Mat::ones(13, 13, CV_8UC1));
            away.setTo(0, near);
        }
        for (const cv::Mat &out : {any, blue, red})
            QCOMPARE(cv::countNonZero((out != before) & away), 0);
    }

    void gray_output_is_the_gray_copy_of_the_cleaned_colour()
    {
        std::vector<cv::Mat> strokes;
        const cv::Mat photo = small_photo({blue_pen}, &strokes);
        const TavikResult r = tavik(photo, 99, false, 225, 0.25, on());
        QVERIFY(same_pixels(r.gray, gray_copy(r.color)));
        // Whitened means page white in every channel, so both outputs agree on what went.
        const cv::Mat mask = ink_mask(r.div, r.blur, tavik(photo, 99, false, 225, 0.25).color, on());
        QVERIFY(cv::countNonZero(mask & strokes[0]) > 0.98 * cv::countNonZero(strokes[0]));
        std::vector<cv::Mat> ch;
        cv::split(r.color, ch);
        for (const cv::Mat &c : ch)
            QCOMPARE(cv::countNonZero(mask & (c != 255)), 0);
    }

    void off_or_without_colour_changes_nothing()
    {
        const cv::Mat photo = small_photo({blue_pen, red_pen}, nullptr);
        // Off, whatever the other fields say: the bytes of background removal alone.
        InkOptions off = on(INK_RED, 100);
        off.remove = false;
        const TavikResult plain = tavik(photo, 99, true, 225, 0.25);
        const TavikResult with_off = tavik(photo, 99, true, 225, 0.25, off);
        QVERIFY(same_pixels(plain.color, with_off.color) && same_pixels(plain.gray, with_off.gray));
        QCOMPARE(with_off.white, plain.white);
        // A gray image has no colour to judge: on or off, the same result.
        const cv::Mat gray = gray_copy(photo);
        QVERIFY(same_pixels(tavik(gray, 99, false, 225, 0.25, on()).color, tavik(gray, 99, false, 225, 0.25).color));
        QVERIFY(ink_mask(tavik(gray, 99, false, 225, 0.25).div, gauss_(gray, 99), gray, on()).empty());
    }

    void odd_sizes_and_one_pixel()
    {
        for (const cv::Size size : {cv::Size(1, 1), cv::Size(1, 7), cv::Size(9, 1), cv::Size(37, 23)}) {
            cv::Mat img(size, CV_8UC3, cv::Scalar(220, 225, 230));
            img(cv::Rect(0, 0, (size.width + 1) / 2, size.height)).setTo(cv::Scalar(150, 60, 30));
            const TavikResult r = tavik(img, 33, false, 225, 0.25, on());
            QCOMPARE(r.color.size(), size);
        }
    }

    // The goal on generated photographs (black print; blue and red pens of several kinds, 3 to
    // 6 pixels wide; warm uneven light; lens fringes; JPEG): of the ink at least 3 pixels from
    // print, 98 % ends light (>= 200), and of the print at least 3 pixels from ink, 99 % stays
    // dark (<= 128), in colour (every channel) and in gray output. Pooled over four pages.
    void generated_pages_meet_the_goal()
    {
        double ink_color = 0, ink_gray = 0, print_color = 0, print_gray = 0;
        int ink_n = 0, print_n = 0;
        for (unsigned variant = 1; variant <= 4; ++variant) {
            const InkPage page = ink_page(variant);
            const TavikResult r = tavik(page.photo, 99, false, 225, 0.25, on());
            int n = 0, m = 0;
            const double ic = ink_gone_percent(r.color, page), ig = ink_gone_percent(r.gray, page);
            ink_page_share(r.color, page.ink, page.print, 3, [](int, int) { return true; }, &n);
            const double pc = print_kept_percent(r.color, page), pg = print_kept_percent(r.gray, page);
            ink_page_share(r.color, page.print, page.ink, 3, [](int, int) { return true; }, &m);
            ink_color += ic * n;
            ink_gray += ig * n;
            print_color += pc * m;
            print_gray += pg * m;
            ink_n += n;
            print_n += m;
        }
        const QString report = QStringLiteral("ink light: colour %1 %, gray %2 %; print dark: colour %3 %, gray %4 %")
                                   .arg(ink_color / ink_n, 0, 'f', 2)
                                   .arg(ink_gray / ink_n, 0, 'f', 2)
                                   .arg(print_color / print_n, 0, 'f', 2)
                                   .arg(print_gray / print_n, 0, 'f', 2);
        qInfo("%s", qPrintable(report));
        QVERIFY2(ink_color / ink_n >= 98 && ink_gray / ink_n >= 98, qPrintable(report));
        QVERIFY2(print_color / print_n >= 99 && print_gray / print_n >= 99, qPrintable(report));
    }
};

QTEST_GUILESS_MAIN(TstInk)
#include "tst_ink.moc"
