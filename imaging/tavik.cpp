#include "tavik.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <mutex>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

int odd_window(int window) { return window % 2 == 0 ? window + 1 : window; }

namespace {

// An output that shares memory with an input is let go first, so it is never written in place.
void detach_if_shared(cv::Mat &out, const cv::Mat &in)
{
    if (out.data && in.data && out.datastart < in.dataend && in.datastart < out.dataend)
        out.release();
}

// The quotient row. (p / g) * 255 in double, truncated and capped at 255, equals
// floor(255 p / g) capped at 255 for every pair of 8-bit values (checked for all 65536 pairs by
// the tests), and so does the single-precision division below: 255 p is exact in a float, the
// division is correctly rounded, and its error is too small to cross an integer. A zero blur
// divides by 1, which gives 255 for p > 0 and 0 for p = 0, as the rule wants. Written without
// branches so the compiler turns it into vector instructions; on x86 an AVX2 copy is chosen at
// run time where the processor has it.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void quotient_row(const uchar *__restrict p, const uchar *__restrict g, uchar *__restrict o, int n)
{
    for (int i = 0; i < n; ++i) {
        const int den = g[i] > 0 ? g[i] : 1;
        const int q = int(float(p[i] * 255) / float(den));
        o[i] = uchar(q < 255 ? q : 255);
    }
}

int stripes() { return std::max(1, cv::getNumThreads()) * 4; }

} // namespace

void gauss_(const cv::Mat &img, int window, cv::Mat &blurred)
{
    const int side = odd_window(window);
    detach_if_shared(blurred, img);
    cv::GaussianBlur(img, blurred, cv::Size(side, side), 0);
}

cv::Mat gauss_(const cv::Mat &img, int window)
{
    cv::Mat blurred;
    gauss_(img, window, blurred);
    return blurred;
}

void div_(const cv::Mat &img, const cv::Mat &blurred, cv::Mat &quotient, ChannelHistograms *hist)
{
    CV_Assert(img.type() == blurred.type() && img.size() == blurred.size() && img.depth() == CV_8U);
    detach_if_shared(quotient, img);
    detach_if_shared(quotient, blurred);
    quotient.create(img.size(), img.type());
    if (hist)
        for (auto &h : *hist)
            h.fill(0);

    const int cn = img.channels();
    const int row_len = img.cols * cn;
    const int counted = std::min(cn, 3);
    std::mutex merge;
    cv::parallel_for_(
        cv::Range(0, img.rows),
        [&](const cv::Range &rows) {
            std::array<std::array<uint32_t, 256>, 3> local{};
            for (int r = rows.start; r < rows.end; ++r) {
                uchar *o = quotient.ptr<uchar>(r);
                quotient_row(img.ptr<uchar>(r), blurred.ptr<uchar>(r), o, row_len);
                if (!hist)
                    continue;
                if (cn == 3) {
                    for (int i = 0; i < row_len; i += 3) {
                        ++local[0][o[i]];
                        ++local[1][o[i + 1]];
                        ++local[2][o[i + 2]];
                    }
                } else {
                    for (int i = 0; i < row_len; ++i)
                        if (i % cn < counted)
                            ++local[i % cn][o[i]];
                }
            }
            if (hist) {
                std::lock_guard<std::mutex> lock(merge);
                for (int ch = 0; ch < 3; ++ch)
                    for (int v = 0; v < 256; ++v)
                        (*hist)[ch][v] += local[ch][v];
            }
        },
        stripes());
}

cv::Mat div_(const cv::Mat &img, const cv::Mat &blurred)
{
    cv::Mat quotient;
    div_(img, blurred, quotient);
    return quotient;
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

void adjust_image(const cv::Mat &img, cv::Mat &out, int input_shadows, int input_highlights, double midtones,
                  int output_shadows, int output_highlights)
{
    const cv::Mat table = levels_table(input_shadows, input_highlights, midtones, output_shadows, output_highlights);
    if (out.data != img.data)
        detach_if_shared(out, img);
    // The table lookup reads each element before writing it, so in place is safe.
    cv::LUT(img, table, out);
}

cv::Mat adjust_image(const cv::Mat &img, int input_shadows, int input_highlights, double midtones,
                     int output_shadows, int output_highlights)
{
    cv::Mat out;
    adjust_image(img, out, input_shadows, input_highlights, midtones, output_shadows, output_highlights);
    return out;
}

int auto_pos(const cv::Mat &img)
{
    if (img.channels() < 3 || img.depth() != CV_8U)
        return 250;
    ChannelHistograms counts{};
    for (int r = 0; r < img.rows; ++r) {
        const uchar *p = img.ptr<uchar>(r);
        for (int c = 0; c < img.cols; ++c, p += img.channels()) {
            ++counts[0][p[0]];
            ++counts[1][p[1]];
            ++counts[2][p[2]];
        }
    }
    return auto_pos(counts, img.channels());
}

int auto_pos(const ChannelHistograms &counts, int channels)
{
    if (channels < 3)
        return 250;
    // Counts in single precision, as the histogram routine gives them.
    std::array<std::array<float, 256>, 3> hist{};
    for (int ch = 0; ch < 3; ++ch)
        for (int b = 0; b < 256; ++b)
            hist[ch][b] = float(counts[ch][b]);

    int total = 0;
    for (int ch = 0; ch < 3; ++ch) {
        std::array<float, 255> d{};
        for (int n = 0; n < 255; ++n)
            d[n] = std::fabs(hist[ch][n + 1] - hist[ch][n]);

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

void gray_copy(const cv::Mat &result, cv::Mat &gray)
{
    if (result.channels() == 1) {
        gray = result;
        return;
    }
    detach_if_shared(gray, result);
    cv::cvtColor(result, gray, cv::COLOR_BGR2GRAY);
}

cv::Mat gray_copy(const cv::Mat &result)
{
    cv::Mat gray;
    gray_copy(result, gray);
    return gray;
}

void levels_result(const cv::Mat &div, const cv::Mat &blur, int white, double mid, const InkOptions &ink,
                   cv::Mat &color, cv::Mat &gray, InkBuffers *buffers)
{
    adjust_image(div, color, 0, white, mid, 0, 255);
    remove_ink(div, blur, color, ink, buffers);
    gray_copy(color, gray);
}

void tavik(const cv::Mat &img, int window, bool auto_white, int white, double mid, TavikResult &r,
           const InkOptions &ink)
{
    // The input is read in full by the blur and the quotient; only then are the colour and
    // gray buffers, which may hold the input itself, overwritten.
    ChannelHistograms hist;
    gauss_(img, window, r.blur);
    div_(img, r.blur, r.div, auto_white ? &hist : nullptr);
    r.white = auto_white ? auto_pos(hist, img.channels()) : white;
    levels_result(r.div, r.blur, r.white, mid, ink, r.color, r.gray, &r.ink);
}

TavikResult tavik(const cv::Mat &img, int window, bool auto_white, int white, double mid, const InkOptions &ink)
{
    TavikResult r;
    tavik(img, window, auto_white, white, mid, r, ink);
    return r;
}
