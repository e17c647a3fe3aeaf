#include "ink.h"

#include <algorithm>
#include <cmath>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// Colours whose darkening (255 minus the mean of the quotient) is below this are paper.
constexpr double paper_darkening = 20;
// Pale colours are judged as if they were this dark, so that a faint tint of the paper does
// not count as vivid.
constexpr double darkening_floor = 40;
// A pixel of the levels result at most this bright (luma) may be print, and is kept when
// the colour around it is gray.
constexpr int print_luma = 144;

// How coloured the quotient colour (b, g, r) is, as the share of its darkening that is colour,
// with `light` the background estimate (the blur) at that place, or null for white light.
//
// A JPEG keeps brightness per pixel but colour only per 2 x 2 block, further smoothed by its
// quantisation, so thin dark print takes on the colour of the paper around it. In the quotient
// that shows as q / 255 = p + b (1 - p) u with u_c = 1 - Y / L_c (L the light, Y its luma, b
// up to 1): colour along u, at most |u| times the darkening. That much colour along u is not
// counted. Inks whose colour lies along the light's (red under warm light) keep the part of
// it that lies across.
double score_of(double b, double g, double r, const uchar *light, mv_ink_kind kind, double threshold = 0)
{
    const double mean = (b + g + r) / 3.0;
    const double d = 255.0 - mean;
    if (d < paper_darkening)
        return 0;
    double c[3] = {b - mean, g - mean, r - mean};
    // Taking the light into account only lowers the score: most places are settled without it.
    if (std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) < threshold * std::max(d, darkening_floor))
        return 0;
    if (light && light[0] > 0 && light[1] > 0 && light[2] > 0) {
        const double y = 0.114 * light[0] + 0.587 * light[1] + 0.299 * light[2];
        double u[3];
        for (int k = 0; k < 3; ++k)
            u[k] = 255.0 * (1.0 - y / light[k]);
        const double um = (u[0] + u[1] + u[2]) / 3.0;
        for (double &x : u)
            x -= um;
        const double n = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        if (n > 1e-6) {
            const double along = (c[0] * u[0] + c[1] * u[1] + c[2] * u[2]) / n;
            if (along > 0) {
                const double take = std::min(along, n * d / 255.0) / n;
                for (int k = 0; k < 3; ++k)
                    c[k] -= take * u[k];
            }
        }
    }
    const double hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
    if (kind == INK_BLUE && c[0] != hi)
        return 0;
    if (kind == INK_RED && c[2] != hi)
        return 0;
    return (hi - lo) / std::max(d, darkening_floor);
}

// Whether the colour at (y, x) of `colours` scores at least `threshold`.
bool inky_at(const cv::Mat &colours, int y, int x, const uchar *light, mv_ink_kind kind, double threshold)
{
    const uchar *p = colours.ptr<uchar>(y) + 3 * x;
    return score_of(p[0], p[1], p[2], light, kind, threshold) >= threshold;
}

// The whole decision; `apply` is called for every pixel of `result` that is ink, from several
// threads at once (never twice for one pixel).
template <class Apply>
void find_ink(const cv::Mat &quotient, const cv::Mat &blur, const cv::Mat &result, const InkOptions &o, Apply apply)
{
    CV_Assert(quotient.type() == CV_8UC3 && blur.type() == CV_8UC3 && result.type() == CV_8UC3 &&
              quotient.size() == blur.size() && quotient.size() == result.size());
    const double threshold = ink_threshold(o.strength);
    const int H = quotient.rows, W = quotient.cols;
    const int hh = (H + 1) / 2, hw = (W + 1) / 2;

    // The mean colour of each 2 x 2 block: the resolution at which a JPEG keeps colour.
    cv::Mat block(hh, hw, CV_8UC3);
    const int ew = W / 2, eh = H / 2;
    if (ew > 0 && eh > 0) // the library's 2 x 2 mean, (sum + 2) / 4 like the rows below
        cv::resize(quotient(cv::Rect(0, 0, 2 * ew, 2 * eh)), block(cv::Rect(0, 0, ew, eh)), cv::Size(ew, eh), 0, 0,
                   cv::INTER_AREA);
    auto edge_block = [&](int y, int x) {
        const uchar *a = quotient.ptr<uchar>(2 * y), *b = quotient.ptr<uchar>(std::min(2 * y + 1, H - 1));
        const int c0 = 6 * x, c1 = std::min(2 * x + 1, W - 1) * 3;
        for (int k = 0; k < 3; ++k)
            block.ptr<uchar>(y)[3 * x + k] = uchar((a[c0 + k] + a[c1 + k] + b[c0 + k] + b[c1 + k] + 2) >> 2);
    };
    if (hw > ew)
        for (int y = 0; y < hh; ++y)
            edge_block(y, hw - 1);
    if (hh > eh)
        for (int x = 0; x < hw; ++x)
            edge_block(hh - 1, x);
    // The darkest value of each channel nearby: a lens that images red and blue a pixel apart,
    // or a JPEG that smooths colour, leaves coloured fringes along the edges of print, but each
    // channel still reaches the print's own dark gray somewhere within reach.
    cv::Mat eroded;
    cv::erode(block, eroded, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    // Averaged over about ten pixels: the fringes of print change colour with the direction of
    // the edge and cancel, a pen stroke keeps its colour. The mean of colour over the mean of
    // darkening weighs each place by how dark it is, so the stroke's width does not matter.
    cv::Mat smooth;
    cv::boxFilter(eroded, smooth, -1, cv::Size(5, 5), cv::Point(-1, -1), true, cv::BORDER_REPLICATE);

    // Ink where the smoothed colour is coloured enough; a dark pixel is kept as print where the
    // colour of its own block or of its nearest dark values is gray.
    cv::Mat seed(hh, hw, CV_8UC1), gray(hh, hw, CV_8UC1);
    cv::parallel_for_(cv::Range(0, hh), [&](const cv::Range &rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const uchar *light = blur.ptr<uchar>(2 * y);
            uchar *s = seed.ptr<uchar>(y), *g = gray.ptr<uchar>(y);
            for (int x = 0; x < hw; ++x) {
                const uchar *l = light + 6 * x;
                s[x] = inky_at(smooth, y, x, l, o.kind, threshold) ? 255 : 0;
                g[x] = s[x] && (!inky_at(block, y, x, l, INK_ANY, threshold) ||
                                !inky_at(eroded, y, x, l, INK_ANY, threshold))
                           ? 255
                           : 0;
            }
        }
    });

    cv::parallel_for_(cv::Range(0, hh), [&](const cv::Range &rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const uchar *s = seed.ptr<uchar>(y), *g = gray.ptr<uchar>(y);
            for (int x = 0; x < hw; ++x) {
                if (!s[x])
                    continue;
                for (int fy = 2 * y; fy < std::min(2 * y + 2, H); ++fy)
                    for (int fx = 2 * x; fx < std::min(2 * x + 2, W); ++fx) {
                        const uchar *p = result.ptr<uchar>(fy) + 3 * fx;
                        if (g[x] && ((29 * p[0] + 150 * p[1] + 77 * p[2]) >> 8) <= print_luma)
                            continue;
                        apply(fy, fx);
                    }
            }
        }
    });
}

} // namespace

double ink_colour_score(const cv::Vec3b &q, mv_ink_kind kind) { return score_of(q[0], q[1], q[2], nullptr, kind); }

double ink_threshold(int strength)
{
    // Halves every 25 steps: 0.4 at 0, 0.1 at 50, 0.025 at 100.
    return 0.1 * std::pow(2.0, (50 - std::clamp(strength, 0, 100)) / 25.0);
}

bool is_ink_colour(const cv::Vec3b &q, const InkOptions &o) { return ink_colour_score(q, o.kind) >= ink_threshold(o.strength); }

cv::Mat ink_mask(const cv::Mat &quotient, const cv::Mat &blur, const cv::Mat &result, const InkOptions &o)
{
    if (quotient.channels() != 3 || result.channels() != 3)
        return cv::Mat();
    cv::Mat mask(quotient.size(), CV_8UC1, cv::Scalar(0));
    find_ink(quotient, blur, result, o, [&](int y, int x) { mask.at<uchar>(y, x) = 255; });
    return mask;
}

void remove_ink(const cv::Mat &quotient, const cv::Mat &blur, cv::Mat &result, const InkOptions &o)
{
    if (!o.remove || quotient.channels() != 3 || result.channels() != 3)
        return;
    // The decision reads `result` a pixel before it is whitened and never reads it again.
    find_ink(quotient, blur, result, o, [&](int y, int x) { result.at<cv::Vec3b>(y, x) = cv::Vec3b(255, 255, 255); });
}

InkOptions ink_options(const setting &s)
{
    InkOptions o;
    o.remove = s.base_ink_remove;
    o.kind = s.base_ink_kind;
    o.strength = s.base_ink_strength;
    return o;
}
