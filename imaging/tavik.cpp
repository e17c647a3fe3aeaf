#include "tavik.h"

#include <array>
#include <cmath>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

int odd_window(int window) { return window % 2 == 0 ? window + 1 : window; }

cv::Mat gauss_(const cv::Mat &img, int window)
{
    const int side = odd_window(window);
    cv::Mat blurred;
    cv::GaussianBlur(img, blurred, cv::Size(side, side), 0);
    return blurred;
}

namespace {

// The quotient depends only on the pair (p, g): a 64 KiB table indexed p * 256 + g holds
// every possible result, computed once with the exact per-pixel rule.
const std::array<uchar, 256 * 256> &quotient_table()
{
    static const std::array<uchar, 256 * 256> table = [] {
        std::array<uchar, 256 * 256> t{};
        for (int p = 0; p < 256; ++p) {
            for (int g = 0; g < 256; ++g) {
                uchar q;
                if (g == 0) {
                    q = p > 0 ? 255 : 0;
                } else {
                    double v = (double(p) / double(g)) * 255.0;
                    if (v > 255.0)
                        v = 255.0;
                    q = static_cast<uchar>(v);
                }
                t[p * 256 + g] = q;
            }
        }
        return t;
    }();
    return table;
}

} // namespace

cv::Mat div_(const cv::Mat &img, const cv::Mat &blurred)
{
    CV_Assert(img.type() == blurred.type() && img.size() == blurred.size() && img.depth() == CV_8U);
    cv::Mat out(img.size(), img.type());
    const auto &table = quotient_table();
    const int row_len = img.cols * img.channels();
    cv::parallel_for_(cv::Range(0, img.rows), [&](const cv::Range &rows) {
        for (int r = rows.start; r < rows.end; ++r) {
            const uchar *p = img.ptr<uchar>(r);
            const uchar *g = blurred.ptr<uchar>(r);
            uchar *o = out.ptr<uchar>(r);
            for (int i = 0; i < row_len; ++i)
                o[i] = table[(p[i] << 8) | g[i]];
        }
    });
    return out;
}

cv::Mat gauss_div(const cv::Mat &img, int window) { return div_(img, gauss_(img, window)); }

double fpower(double t, double mid) { return 255.0 * std::pow(t / 255.0, 1.0 / mid); }

double fdiv(double u, int output_highlights, int output_shadows)
{
    return u / 255.0 * double(output_highlights - output_shadows) + double(output_shadows);
}

cv::Mat levels_table(int input_shadows, int input_highlights, double midtones, int output_shadows,
                     int output_highlights)
{
    // The curve depends only on the 8-bit input value, so each value is computed once with
    // the exact rule and the image is mapped through the table.
    cv::Mat table(1, 256, CV_8U);
    for (int x = 0; x < 256; ++x) {
        // Single precision: subtract, divide, then multiply by 255.
        const float stretched = (float(x) - float(input_shadows)) / float(input_highlights - input_shadows);
        float t = stretched * 255.0f;
        if (!(t >= 0.0f)) // also a white point equal to the shadows (0 / 0)
            t = 0.0f;
        if (t > 255.0f)
            t = 255.0f;
        double v = fdiv(fpower(double(t), midtones), output_highlights, output_shadows);
        if (v > 255.0)
            v = 255.0;
        if (!(v >= 0.0))
            v = 0.0;
        table.at<uchar>(x) = static_cast<uchar>(v);
    }
    return table;
}

cv::Mat adjust_image(const cv::Mat &img, int input_shadows, int input_highlights, double midtones,
                     int output_shadows, int output_highlights)
{
    cv::Mat out;
    cv::LUT(img, levels_table(input_shadows, input_highlights, midtones, output_shadows, output_highlights), out);
    return out;
}

int auto_pos(const cv::Mat &img)
{
    if (img.channels() < 3 || img.depth() != CV_8U)
        return 250;

    std::array<std::array<double, 256>, 3> hist{};
    {
        std::array<std::array<long long, 256>, 3> counts{};
        for (int r = 0; r < img.rows; ++r) {
            const uchar *p = img.ptr<uchar>(r);
            for (int c = 0; c < img.cols; ++c, p += img.channels()) {
                ++counts[0][p[0]];
                ++counts[1][p[1]];
                ++counts[2][p[2]];
            }
        }
        // Counts in single precision, as the histogram routine gives them.
        for (int ch = 0; ch < 3; ++ch)
            for (int b = 0; b < 256; ++b)
                hist[ch][b] = double(float(counts[ch][b]));
    }

    int total = 0;
    for (int ch = 0; ch < 3; ++ch) {
        std::array<float, 255> d{};
        for (int n = 0; n < 255; ++n)
            d[n] = std::fabs(float(hist[ch][n + 1]) - float(hist[ch][n]));

        // Running sum kept exact; the mean itself is taken in single precision.
        double sum = 0;
        for (int n = 0; n < 150; ++n)
            sum += d[n];

        int k = 0, vv = 0, last = 0, run = 0;
        for (int n = 150; n <= 254; ++n) {
            sum += d[n];
            const float mean = float(sum) / float(n + 1);
            const int m = static_cast<int>(mean);
            if (k > m + 5) {
                vv -= 1;
                k = m;
                run = 1;
            } else if (k < m - 5) {
                vv += 1;
                k = m;
                run = 1;
            } else {
                run += 1;
                if (run >= 5) {
                    vv = 0;
                    last = n;
                    run += 1;
                }
            }
            if (vv > 5) {
                total += last;
                break;
            }
        }
    }

    const int white = total / 3;
    return white < 190 ? 240 : white;
}

cv::Mat gray_copy(const cv::Mat &result)
{
    if (result.channels() == 1)
        return result;
    cv::Mat gray;
    cv::cvtColor(result, gray, cv::COLOR_BGR2GRAY);
    return gray;
}

TavikResult tavik(const cv::Mat &img, int window, bool auto_white, int white, double mid)
{
    TavikResult r;
    r.div = gauss_div(img, window);
    r.white = auto_white ? auto_pos(r.div) : white;
    r.color = adjust_image(r.div, 0, r.white, mid, 0, 255);
    r.gray = gray_copy(r.color);
    return r;
}
