/*
 * Tests the background-flattening pipeline `tavik`. It divides each pixel by a Gaussian blur of
 * its image, then maps the quotient through a levels curve with a white point and a midtone
 * exponent. The local `ref_` functions redo each rule pixel by pixel in floating point, and
 * `same_pixels` compares the fast results with them byte for byte. Data-driven cases come in
 * `_data` slot pairs. Further tests cover odd blur windows, the automatic white point, buffers
 * shared between input and output, and concurrent calls.
 */
#include <QtTest>

#include "support/images.h"

#include <thread>

#include <opencv2/imgproc.hpp>

#include "imaging/tavik.h"

// Lets QTest data columns hold `cv::Mat`, as `auto_white_point_data` does.
Q_DECLARE_METATYPE(cv::Mat)

namespace {

// Straightforward per-pixel forms of the rules, written out independently of the tables.
uchar ref_quotient(int p, int g)
{
    // A zero blur cannot divide, so any ink-free value (p > 0) becomes white and 0 stays 0.
    if (g == 0)
        return p > 0 ? 255 : 0;
    // Example: p 60, g 180 gives 60 / 180 * 255 = 85; the cast truncates rather than rounds.
    double q = (double(p) / double(g)) * 255.0;
    return static_cast<uchar>(q > 255.0 ? 255.0 : q);
}

uchar ref_levels(int x, int white, double mid)
{
    // Stretches x so that `white` lands on 255. Example: white 225, x 150 gives 170.
    float t = ((float(x) - 0.0f) / float(white - 0)) * 255.0f;
    t = std::min(std::max(t, 0.0f), 255.0f);
    // The exponent 1 / mid darkens midtones for mid below 1. Example: 170 / 255 = 0.667, raised to
    // the power 4 gives 0.198, times 255 gives 50.
    double u = 255.0 * std::pow(double(t) / 255.0, 1.0 / mid);
    // The output range 0 to 255 leaves u unchanged apart from rounding.
    double v = u / 255.0 * 255.0 + 0.0;
    return static_cast<uchar>(std::min(v, 255.0));
}

cv::Mat reference_pipeline(const cv::Mat &img, int window, int white, double mid)
{
    cv::Mat blur;
    // A sigma of 0 lets OpenCV derive the spread from the window size.
    cv::GaussianBlur(img, blur, cv::Size(window, window), 0);
    cv::Mat out(img.size(), img.type());
    // Walks the interleaved bytes of every channel as one flat row, so each channel is divided by
    // its own blurred channel.
    for (int r = 0; r < img.rows; ++r)
        for (int i = 0; i < img.cols * img.channels(); ++i)
            out.ptr<uchar>(r)[i] = ref_levels(ref_quotient(img.ptr<uchar>(r)[i], blur.ptr<uchar>(r)[i]), white, mid);
    return out;
}

// Row r of channel ch is filled with the value bins[ch][r], `count` pixels per row; the three
// lists have the same length.
cv::Mat image_with_histogram(const std::vector<std::vector<int>> &bins_per_channel, int count)
{
    // The row count comes from the first list only; a shorter list leaves its channel at 0 in the
    // remaining rows.
    const size_t rows = bins_per_channel[0].size();
    cv::Mat img(int(rows), count, CV_8UC3, cv::Scalar(0, 0, 0));
    for (int ch = 0; ch < 3; ++ch)
        for (size_t r = 0; r < bins_per_channel[ch].size(); ++r)
            for (int c = 0; c < count; ++c)
                img.at<cv::Vec3b>(int(r), c)[ch] = uchar(bins_per_channel[ch][r]);
    return img;
}

// Includes `to` when the step reaches it. Example: 201 to 255 by 2 gives the 28 odd values 201,
// 203, ..., 255.
std::vector<int> range_step(int from, int to, int step)
{
    std::vector<int> v;
    for (int b = from; b <= to; b += step)
        v.push_back(b);
    return v;
}


} // namespace

class TstTavik : public QObject
{
    Q_OBJECT
private slots:
    void levels_curve_data()
    {
        QTest::addColumn<int>("white");
        QTest::addColumn<double>("mid");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        const int ins[] = {0, 50, 100, 150, 200, 224, 225, 255};
        // Each output follows `ref_levels` with white 225 and mid 0.25. Example: 224 gives 253.9 /
        // 255 = 0.9956, raised to the power 4 and times 255 gives 250.5, which truncates to 250;
        // 225 and above clamp to 255.
        const int outs[] = {0, 0, 9, 50, 159, 250, 255, 255};
        for (int i = 0; i < 8; ++i)
            QTest::addRow("defaults %d", ins[i]) << 225 << 0.25 << ins[i] << outs[i];
        QTest::newRow("white 255: 255") << 255 << 0.25 << 255 << 255;
        // With white 255 there is no stretch: 254 / 255 raised to the power 4, times 255, gives
        // 251.0.
        QTest::newRow("white 255: 254") << 255 << 0.25 << 254 << 251;
        QTest::newRow("quotient 85") << 225 << 0.25 << 85 << 5;
    }
    void levels_curve()
    {
        QFETCH(int, white);
        QFETCH(double, mid);
        QFETCH(int, in);
        QFETCH(int, out);
        const cv::Mat one(1, 1, CV_8UC1, cv::Scalar(in));
        // The same value must come out of a one-channel image and out of each channel of a
        // three-channel one.
        QCOMPARE(int(adjust_image(one, 0, white, mid, 0, 255).at<uchar>(0)), out);
        const cv::Mat three(1, 1, CV_8UC3, cv::Scalar(in, in, in));
        QCOMPARE(adjust_image(three, 0, white, mid, 0, 255).at<cv::Vec3b>(0), cv::Vec3b(out, out, out));
    }

    void quotient_rule()
    {
        const cv::Mat p = (cv::Mat_<uchar>(1, 5) << 60, 200, 0, 7, 180);
        const cv::Mat g = (cv::Mat_<uchar>(1, 5) << 180, 180, 0, 0, 180);
        const cv::Mat q = div_(p, g);
        QCOMPARE(int(q.at<uchar>(0)), 85);  // 60 / 180 * 255
        QCOMPARE(int(q.at<uchar>(1)), 255); // above 255, clipped
        QCOMPARE(int(q.at<uchar>(2)), 0);   // 0 on a zero blur
        QCOMPARE(int(q.at<uchar>(3)), 255); // p > 0 on a zero blur
        // p equal to g gives exactly 255.
        QCOMPARE(int(q.at<uchar>(4)), 255);
    }

    void uniform_image_turns_white()
    {
        const cv::Mat page(120, 90, CV_8UC3, cv::Scalar(140, 150, 160));
        const TavikResult r = tavik(page, 99, false, 225, 0.25);
        // A uniform page blurs to itself, so every quotient is 255, which the levels curve keeps
        // at 255.
        QCOMPARE(cv::countNonZero(r.div.reshape(1) != 255), 0);
        QCOMPARE(cv::countNonZero(r.color.reshape(1) != 255), 0);
        QCOMPARE(r.gray.type(), CV_8UC1);
        QCOMPARE(cv::countNonZero(r.gray != 255), 0);
    }

    void window_is_made_odd()
    {
        QCOMPARE(odd_window(34), 35);
        QCOMPARE(odd_window(98), 99);
        QCOMPARE(odd_window(99), 99);
        QCOMPARE(odd_window(199), 199);
        cv::Mat img(60, 70, CV_8UC3);
        cv::randu(img, 0, 256);
        cv::Mat expect;
        cv::GaussianBlur(img, expect, cv::Size(35, 35), 0, 0, cv::BORDER_DEFAULT);
        // `gauss_` with the even window 34 must equal OpenCV's blur with 35.
        QVERIFY(same_pixels(gauss_(img, 34), expect));
    }

    void auto_white_point_data()
    {
        QTest::addColumn<cv::Mat>("img");
        QTest::addColumn<int>("expected");
        const auto comb = range_step(201, 255, 2);          // steady to 199, jumps from 200
        const auto comb_230 = range_step(232, 254, 2);      // steady to 230, jumps from 231
        const auto flat = range_step(0, 255, 1);            // every bin equal: no jump

        QTest::newRow("gray image") << cv::Mat(10, 10, CV_8UC1, cv::Scalar(200)) << 250;
        // 10000 pixels at each odd value from 201 to 255 in every channel, and none below 201.
        QTest::newRow("comb") << image_with_histogram({comb, comb, comb}, 10000) << 199;
        // Each of the 256 values holds 100 pixels per channel.
        QTest::newRow("flat") << image_with_histogram({flat, flat, flat}, 100) << 240;
        // Two channels stop at 230, one never does: 460 / 3 = 153 is below 190.
        auto pad = [](std::vector<int> v, size_t n) {
            // The whole list repeated, so every listed bin keeps an equal count.
            std::vector<int> out;
            while (out.size() < n)
                out.insert(out.end(), v.begin(), v.end());
            out.resize(n);
            return out;
        };
        // 256 * 12 = 3072 is a multiple of both list lengths, so `pad` repeats `comb_230` 256
        // times and `flat` 12 times with no partial copy.
        const size_t n = flat.size() * comb_230.size();
        QTest::newRow("two of three at 230")
            << image_with_histogram({pad(comb_230, n), pad(comb_230, n), pad(flat, n)}, 100) << 240;
    }
    void auto_white_point()
    {
        QFETCH(cv::Mat, img);
        QFETCH(int, expected);
        QCOMPARE(auto_pos(img), expected);
    }

    void fast_path_equals_the_per_pixel_rule()
    {
        cv::Mat img(257, 311, CV_8UC3);
        cv::randu(img, 0, 256);
        // Some structure too, so the blur and the quotient see every kind of pair.
        cv::GaussianBlur(img, img, cv::Size(5, 5), 0);
        // A black 40 x 40 square supplies pairs where p is 0 and the blur is 0 or small.
        img(cv::Rect(10, 10, 40, 40)).setTo(cv::Scalar(0, 0, 0));
        // The pairs include extremes of both parameters: a low white point, mid near 0 and mid
        // near 1.
        for (const auto &[white, mid] : {std::pair{225, 0.25}, {150, 0.01}, {255, 0.99}, {199, 0.37}}) {
            const TavikResult r = tavik(img, 33, false, white, mid);
            QVERIFY(same_pixels(r.color, reference_pipeline(img, 33, white, mid)));
            cv::Mat gray;
            cv::cvtColor(r.color, gray, cv::COLOR_BGR2GRAY);
            // The gray output must be exactly OpenCV's BGR-to-gray conversion of the colour
            // output.
            QVERIFY(same_pixels(r.gray, gray));
        }
        // Every (p, g) pair of the quotient table against the rule.
        cv::Mat p(256, 256, CV_8UC1), g(256, 256, CV_8UC1);
        // Row a holds p = a and column b holds g = b, so one call covers all 65536 pairs.
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) {
                p.at<uchar>(a, b) = uchar(a);
                g.at<uchar>(a, b) = uchar(b);
            }
        const cv::Mat q = div_(p, g);
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                QCOMPARE(q.at<uchar>(a, b), ref_quotient(a, b));
    }

    void single_channel_input()
    {
        cv::Mat gray(80, 60, CV_8UC1);
        cv::randu(gray, 0, 256);
        const TavikResult r = tavik(gray, 33, true, 225, 0.25);
        // With the flag set, the reported white is 250 instead of the 225 passed, and the
        // reference run below uses 250.
        QCOMPARE(r.white, 250);
        QCOMPARE(r.color.type(), CV_8UC1);
        QVERIFY(same_pixels(r.gray, r.color));
        QVERIFY(same_pixels(r.color, reference_pipeline(gray, 33, 250, 0.25)));
    }

    void reused_buffers_give_the_same_bytes()
    {
        // The window processes its shown result again with the buffers that hold it.
        cv::Mat img(150, 170, CV_8UC3);
        cv::randu(img, 0, 256);
        TavikResult r;
        // The overload that fills `r` must give the same bytes as the one that returns a result.
        tavik(img, 33, true, 225, 0.25, r);
        const TavikResult first = tavik(img, 33, true, 225, 0.25);
        QVERIFY(same_pixels(r.color, first.color) && same_pixels(r.gray, first.gray) && same_pixels(r.div, first.div));

        const cv::Mat again_color = tavik(first.color.clone(), 33, true, 225, 0.25).color;
        const cv::Mat shown = r.color; // shares the buffer that the run below overwrites
        const uchar *buffer = r.color.data;
        tavik(shown, 33, true, 225, 0.25, r);
        // The output stays in the same allocation that the input shares, so the pixels must still
        // match a run on a separate clone.
        QCOMPARE(r.color.data, buffer);
        QVERIFY(same_pixels(r.color, again_color));

        const cv::Mat again_gray = tavik(r.gray.clone(), 33, false, 200, 0.5).gray;
        const cv::Mat gray_shown = r.gray;
        tavik(gray_shown, 33, false, 200, 0.5, r);
        QVERIFY(same_pixels(r.gray, again_gray));

        // An output that shares the input's memory is never written in place by the blur.
        cv::Mat src = img.clone();
        // `cv::Mat` assignment copies only the header, so `blurred` and `src` point at the same
        // pixels.
        cv::Mat blurred = src;
        gauss_(src, 33, blurred);
        QVERIFY(same_pixels(src, img));
        QVERIFY(same_pixels(blurred, gauss_(img, 33)));
    }

    void two_threads_agree()
    {
        cv::Mat img(600, 500, CV_8UC3);
        cv::randu(img, 0, 256);
        // Two concurrent runs must match this single-threaded run in pixels and white point; any
        // state the calls share would show here.
        const TavikResult alone = tavik(img, 99, true, 225, 0.25);
        TavikResult a, b;
        std::thread ta([&] { a = tavik(img, 99, true, 225, 0.25); });
        std::thread tb([&] { b = tavik(img, 99, true, 225, 0.25); });
        ta.join();
        tb.join();
        QVERIFY(same_pixels(a.color, alone.color) && same_pixels(b.color, alone.color));
        QCOMPARE(a.white, alone.white);
        QCOMPARE(b.white, alone.white);
    }
};

// Runs the tests under a core application with no GUI.
QTEST_GUILESS_MAIN(TstTavik)
#include "tst_tavik.moc"
