#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

// A phone photograph of an answered exam page, with the masks of what was printed and what was
// written by hand. Black print (text, answer lines, boxes); answers in one to three pens of the
// page (blue and red ballpoints and gel pens, dark and desaturated, pink, purple, now and then
// green), strokes 3 to 6 pixels wide, some crossing the print; then light of a colour between
// a warm lamp and shade with what the phone's white balance left of it, falling off unevenly
// with a soft shadow; a slightly soft lens with colour fringes; the camera's side: a colour
// filter mosaic, sensor noise with blotchy colour noise, sharpening of the brightness, and a
// JPEG of quality 75 to 95 with its colour kept at half resolution.

// How the camera saw the page: drawn from the page's variant, or given.
struct InkPageLook {
    float kelvin = 4000;   // colour temperature of the light
    float kelvin_far = 0;  // of a second light across the page (0: one light)
    float balance = 0.7f;  // share of the light's colour taken away by the white balance
    bool mosaic = false;   // demosaiced from a colour filter mosaic
    float noise = 2;       // sensor noise (standard deviation at the paper's level)
    float sharpen = 0;     // unsharp-mask amount on brightness (0 .. about 1)
    int jpeg_quality = 85; // 0: no JPEG round trip

    std::string describe() const
    {
        char s[160];
        std::snprintf(s, sizeof s, "%.0f K%s, balance %.2f, %s, noise %.1f, sharpen %.2f, jpeg %d", kelvin,
                      kelvin_far > 0 ? (" to " + std::to_string(int(kelvin_far)) + " K").c_str() : "", balance,
                      mosaic ? "mosaic" : "no mosaic", noise, sharpen, jpeg_quality);
        return s;
    }
};

struct InkPage {
    cv::Mat photo; // 8-bit BGR, as decoded from the JPEG
    cv::Mat ink;   // 255 where a pen stroke covers at least half of the pixel
    cv::Mat print; // 255 where print covers at least half of the pixel
    InkPageLook look;
    std::string pens; // the pens of the page, by name
};

namespace ink_page_detail {

// A kind of pen: transmittance of its ink per channel (blue, green, red), the fraction of the
// light reflected by the paper that comes through; stroke widths; and whether it writes like a
// ballpoint (uneven, grainy) or like a gel pen (solid).
struct PenKind {
    const char *name;
    cv::Vec3f trans;
    int width_lo, width_hi;
    bool ballpoint;
};

inline const std::array<PenKind, 11> &pen_kinds()
{
    static const std::array<PenKind, 11> p{{
        {"blue ballpoint", {0.48f, 0.26f, 0.14f}, 3, 4, true},
        {"dark grayish-blue ballpoint", {0.30f, 0.20f, 0.17f}, 3, 4, true},
        {"faded blue", {0.60f, 0.45f, 0.30f}, 3, 5, true},
        {"blue gel", {0.75f, 0.38f, 0.10f}, 4, 6, false},
        {"light blue gel", {0.85f, 0.55f, 0.22f}, 4, 6, false},
        {"purple-blue", {0.40f, 0.22f, 0.36f}, 3, 5, false},
        {"red ballpoint", {0.22f, 0.18f, 0.78f}, 3, 5, true},
        {"dark red ballpoint", {0.18f, 0.14f, 0.55f}, 3, 4, true},
        {"red gel", {0.12f, 0.10f, 0.85f}, 4, 6, false},
        {"pinkish red", {0.55f, 0.38f, 0.92f}, 4, 6, false},
        {"green", {0.28f, 0.52f, 0.22f}, 3, 5, false},
    }};
    return p;
}

// One pen of a page: a kind, its ink a little different from the kind's own.
struct Pen {
    const PenKind *kind;
    cv::Vec3f trans;
    float density; // the ink's coverage where the pen wrote
};

inline Pen make_pen(int kind, cv::RNG &rng)
{
    const PenKind &k = pen_kinds()[size_t(kind)];
    Pen p{&k, k.trans, k.ballpoint ? rng.uniform(0.82f, 0.94f) : rng.uniform(0.92f, 0.97f)};
    for (int c = 0; c < 3; ++c)
        p.trans[c] = std::min(0.97f, k.trans[c] * rng.uniform(0.92f, 1.08f));
    return p;
}

// A line of handwriting: a pen path wandering right with loops, drawn into `cover` (0..255).
inline void handwriting(cv::Mat &cover, cv::Point2f start, float length, float height, int width, cv::RNG &rng)
{
    std::vector<cv::Point> pts;
    float x = start.x;
    const float phase = rng.uniform(0.f, 6.28f);
    const float loop = rng.uniform(5.f, 9.f);
    while (x < start.x + length) {
        const float t = (x - start.x) / loop;
        const float y = start.y + height * 0.5f * std::sin(t * 1.7f + phase) * std::cos(t * 0.45f);
        const float dx = 0.5f * height * std::cos(t * 1.7f + phase) * 0.6f;
        pts.emplace_back(cvRound((x + dx) * 8), cvRound(y * 8));
        x += rng.uniform(1.5f, 3.0f);
        if (rng.uniform(0.f, 1.f) < 0.01f) { // lift the pen between words
            cv::polylines(cover, pts, false, cv::Scalar(255), width, cv::LINE_AA, 3);
            pts.clear();
            x += rng.uniform(8.f, 20.f);
        }
    }
    if (pts.size() > 1)
        cv::polylines(cover, pts, false, cv::Scalar(255), width, cv::LINE_AA, 3);
}

// The colour of black-body light of `kelvin` (blue, green, red), brightest channel 1.
inline cv::Vec3f light_colour(float kelvin)
{
    const double t = kelvin / 100.0;
    const double r = t <= 66 ? 255 : 329.698727446 * std::pow(t - 60, -0.1332047592);
    const double g = t <= 66 ? 99.4708025861 * std::log(t) - 161.1195681661 : 288.1221695283 * std::pow(t - 60, -0.0755148492);
    const double b = t >= 66 ? 255 : t <= 19 ? 0 : 138.5177312231 * std::log(t - 10) - 305.0447927307;
    cv::Vec3f c(float(std::clamp(b, 1.0, 255.0)), float(std::clamp(g, 1.0, 255.0)), float(std::clamp(r, 1.0, 255.0)));
    return c / std::max({c[0], c[1], c[2]});
}

// What is left of the light's colour after a white balance that took away `balance` of it.
inline cv::Vec3f balanced(cv::Vec3f light, float balance)
{
    cv::Vec3f c;
    for (int k = 0; k < 3; ++k)
        c[k] = std::pow(light[k], 1.0f - balance);
    return c / std::max({c[0], c[1], c[2]});
}

// The starting state of the random numbers of `variant`, spread so that neighbouring variants
// differ in every draw (the library's generator gives nearly the same first numbers for near
// starting states).
inline uint64_t rng_state(unsigned variant, uint64_t salt)
{
    uint64_t z = variant * 0x9E3779B97F4A7C15ull + salt;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return (z ^ (z >> 31)) | 1;
}

// Smooth noise of standard deviation 1 whose grain is about `sigma` pixels.
inline cv::Mat smooth_noise(cv::Size size, double sigma, cv::RNG &rng)
{
    cv::Mat n(size, CV_32FC1);
    rng.fill(n, cv::RNG::NORMAL, 0, 1);
    cv::GaussianBlur(n, n, cv::Size(0, 0), sigma);
    cv::Scalar mean, sd;
    cv::meanStdDev(n, mean, sd);
    return (n - mean[0]) / std::max(sd[0], 1e-6);
}

} // namespace ink_page_detail

// The look of variant `variant`: light from 2700 K to 9000 K, one in four pages lit by two lights,
// white balance 0.4 to 0.95, a mosaic on a third of the pages, noise 1 to 4, sharpening 0 to 1.2 on
// two pages in three, JPEG quality 75 to 95.
inline InkPageLook ink_page_look(unsigned variant)
{
    cv::RNG rng(ink_page_detail::rng_state(variant, 1));
    InkPageLook l;
    l.kelvin = rng.uniform(2700.f, 9000.f);
    l.kelvin_far = rng.uniform(0.f, 1.f) < 0.25f ? rng.uniform(2700.f, 9000.f) : 0.f;
    l.balance = rng.uniform(0.4f, 0.95f);
    l.mosaic = rng.uniform(0.f, 1.f) < 0.35f;
    l.noise = rng.uniform(1.f, 4.f);
    l.sharpen = rng.uniform(0.f, 1.f) < 0.67f ? rng.uniform(0.f, 1.2f) : 0.f;
    l.jpeg_quality = rng.uniform(75, 96);
    return l;
}

// A page of `size` (default a 1200 x 1600 portrait) whose layout and pens come from `variant`
// and which the camera saw with `look`.
inline InkPage ink_page(unsigned variant, cv::Size size, const InkPageLook &look)
{
    using namespace ink_page_detail;
    cv::RNG rng(rng_state(variant, 2));
    const int W = size.width, H = size.height;
    const float s = W / 1200.f;

    // Print coverage: text, answer lines and boxes.
    cv::Mat black(size, CV_8UC1, cv::Scalar(0));
    const int fonts[] = {cv::FONT_HERSHEY_SIMPLEX, cv::FONT_HERSHEY_DUPLEX, cv::FONT_HERSHEY_COMPLEX,
                         cv::FONT_HERSHEY_TRIPLEX};
    const char *words[] = {"1. Which of the following", "is correct? (A) 12 (B) 15", "Solve for x: 3x + 5 = 20",
                           "The area of the triangle", "2. Explain why the sum", "of angles equals 180 deg.",
                           "(C) none of these (D) all", "Fill in the blank below"};
    std::vector<cv::Rect> answer_spaces;
    int y = int(90 * s);
    while (y < H - int(80 * s)) {
        const double scale = rng.uniform(0.7, 1.15) * s;
        const int thick = scale > 0.9 * s ? 2 : 1;
        const int font = fonts[rng.uniform(0, 4)];
        cv::putText(black, words[rng.uniform(0, 8)], {int(60 * s), y}, font, scale, cv::Scalar(255), thick,
                    cv::LINE_AA);
        const int kind = rng.uniform(0, 4);
        if (kind == 0) { // an answer line after the text
            const int x0 = int(rng.uniform(720, 780) * s);
            cv::line(black, {x0, y + 4}, {W - int(60 * s), y + 4}, cv::Scalar(255), 2, cv::LINE_AA);
            answer_spaces.emplace_back(x0, y - int(40 * s), W - int(60 * s) - x0, int(44 * s));
        } else if (kind == 1) { // an answer box
            const cv::Rect box(int(760 * s), y - int(34 * s), int(360 * s), int(50 * s));
            cv::rectangle(black, box, cv::Scalar(255), 2, cv::LINE_AA);
            answer_spaces.push_back(box);
        }
        // Space under some questions for working.
        const bool space = rng.uniform(0.f, 1.f) < 0.35f;
        if (space)
            answer_spaces.emplace_back(int(80 * s), y + int(12 * s), W - int(160 * s), int(110 * s));
        y += int((space ? 150 : 48) * s);
    }

    // The page's pens: the answers' pen (mostly a blue one), often a red one that marked them,
    // sometimes a third of any kind.
    std::vector<Pen> pens;
    pens.push_back(make_pen(rng.uniform(0.f, 1.f) < 0.75f ? rng.uniform(0, 6) : rng.uniform(0, 11), rng));
    if (rng.uniform(0.f, 1.f) < 0.6f)
        pens.push_back(make_pen(rng.uniform(6, 10), rng));
    if (rng.uniform(0.f, 1.f) < 0.3f)
        pens.push_back(make_pen(rng.uniform(0, 11), rng));
    InkPage page;
    for (const Pen &p : pens)
        page.pens += (page.pens.empty() ? "" : ", ") + std::string(p.kind->name);

    // Ink coverage per pen, written mostly in the answer spaces, some across the print.
    std::vector<cv::Mat> ink_cover(pens.size());
    for (auto &m : ink_cover)
        m = cv::Mat(size, CV_8UC1, cv::Scalar(0));
    size_t pen_index = 0;
    for (const cv::Rect &r : answer_spaces) {
        if (rng.uniform(0.f, 1.f) < 0.25f)
            continue;
        if (rng.uniform(0.f, 1.f) < 0.3f)
            pen_index = size_t(rng.uniform(0, int(pens.size())));
        const PenKind &kind = *pens[pen_index].kind;
        const int width = rng.uniform(kind.width_lo, kind.width_hi + 1);
        const float height = std::min(34.f * s, r.height * 0.8f);
        for (float line_y = r.y + height * 0.6f; line_y < r.y + r.height; line_y += height * 1.4f)
            handwriting(ink_cover[pen_index], {r.x + 10.f * s, line_y}, r.width * rng.uniform(0.5f, 0.95f), height,
                        width, rng);
    }
    // Marks over the print, with the last pen: ticks, circled choices, crossings.
    for (int i = 0; i < 10; ++i) {
        const size_t p = pens.size() - 1;
        const int width = rng.uniform(pens[p].kind->width_lo, pens[p].kind->width_hi + 1);
        const cv::Point c(rng.uniform(int(80 * s), W - int(80 * s)), rng.uniform(int(80 * s), H - int(80 * s)));
        if (i % 2 == 0)
            cv::ellipse(ink_cover[p], c, cv::Size(int(rng.uniform(30, 60) * s), int(rng.uniform(18, 30) * s)),
                        rng.uniform(-20, 20), 0, 340, cv::Scalar(255), width, cv::LINE_AA);
        else
            cv::polylines(ink_cover[p], std::vector<cv::Point>{c, c + cv::Point(int(12 * s), int(16 * s)),
                                                              c + cv::Point(int(40 * s), int(-30 * s))},
                          false, cv::Scalar(255), width, cv::LINE_AA);
    }
    // A ballpoint leaves its ink unevenly: grainy, and thinner in places.
    const cv::Mat grain = smooth_noise(size, 1.2, rng);

    // Reflectance: paper, then print, then each ink on top (inks multiply what lies below).
    const cv::Vec3f paper(rng.uniform(0.86f, 0.92f), rng.uniform(0.91f, 0.95f), rng.uniform(0.93f, 0.97f));
    const float black_r = rng.uniform(0.06f, 0.14f);
    cv::Mat refl(size, CV_32FC3);
    for (int r = 0; r < H; ++r) {
        const uchar *b = black.ptr<uchar>(r);
        const float *g = grain.ptr<float>(r);
        cv::Vec3f *o = refl.ptr<cv::Vec3f>(r);
        for (int c = 0; c < W; ++c) {
            const float ab = b[c] / 255.f;
            cv::Vec3f v = paper * (1 - ab) + paper * black_r * ab;
            for (size_t p = 0; p < ink_cover.size(); ++p) {
                float a = ink_cover[p].ptr<uchar>(r)[c] / 255.f * pens[p].density;
                if (pens[p].kind->ballpoint)
                    a *= std::clamp(0.9f + 0.12f * g[c], 0.5f, 1.0f);
                if (a > 0)
                    v = v.mul(cv::Vec3f(1, 1, 1) * (1 - a) + pens[p].trans * a);
            }
            o[c] = v;
        }
    }

    // Light of the look's colour (or two colours across the page), falling off across the page,
    // a vignette and a soft shadow of the phone.
    const cv::Vec3f near_light = balanced(light_colour(look.kelvin), look.balance);
    const cv::Vec3f far_light =
        look.kelvin_far > 0 ? balanced(light_colour(look.kelvin_far), look.balance) : near_light;
    const float level = rng.uniform(200.f, 245.f);
    const cv::Point2f shadow(rng.uniform(0.f, float(W)), rng.uniform(0.f, float(H)));
    const float shadow_r = rng.uniform(0.2f, 0.35f) * W;
    const float gx = rng.uniform(-0.3f, 0.3f), gy = rng.uniform(-0.3f, 0.3f);
    for (int r = 0; r < H; ++r) {
        cv::Vec3f *o = refl.ptr<cv::Vec3f>(r);
        for (int c = 0; c < W; ++c) {
            const float u = float(c) / W - 0.5f, v = float(r) / H - 0.5f;
            float light = 1.0f + gx * u + gy * v - 0.35f * (u * u + v * v);
            const float d = float(cv::norm(cv::Point2f(float(c), float(r)) - shadow)) / shadow_r;
            light *= 1.0f - 0.3f / (1.0f + std::exp((d - 1.0f) * 6.0f));
            const float mix = std::clamp(0.5f + 0.8f * (u + 0.5f * v), 0.f, 1.f);
            o[c] = o[c].mul(near_light * (1 - mix) + far_light * mix) * (light * level);
        }
    }

    // Lens: slightly soft, red and blue scaled a little differently about the centre.
    cv::GaussianBlur(refl, refl, cv::Size(0, 0), rng.uniform(0.6, 0.9));
    std::vector<cv::Mat> ch;
    cv::split(refl, ch);
    const float aberr = rng.uniform(0.0002f, 0.0005f);
    for (int k : {0, 2}) {
        const float f = k == 0 ? 1.0f + aberr : 1.0f - aberr;
        cv::Mat mx(size, CV_32FC1), my(size, CV_32FC1);
        for (int r = 0; r < H; ++r)
            for (int c = 0; c < W; ++c) {
                mx.at<float>(r, c) = (c - W / 2.f) * f + W / 2.f;
                my.at<float>(r, c) = (r - H / 2.f) * f + H / 2.f;
            }
        cv::remap(ch[k], ch[k], mx, my, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    }

    // Sensor: noise that grows with the light, on each photosite of the mosaic or each channel.
    const float paper_level = level * 0.9f;
    auto add_noise = [&](cv::Mat &m) {
        cv::Mat n(m.size(), CV_32FC1), scale;
        rng.fill(n, cv::RNG::NORMAL, 0, 1);
        cv::sqrt(cv::max(m, 1.0f) / paper_level, scale);
        m += n.mul(scale) * look.noise;
    };
    if (look.mosaic) {
        cv::Mat raw(size, CV_32FC1);
        for (int r = 0; r < H; ++r)
            for (int c = 0; c < W; ++c) // blue at (odd, odd), red at (even, even), green between
                raw.at<float>(r, c) = ch[(r & 1) && (c & 1) ? 0 : !(r & 1) && !(c & 1) ? 2 : 1].at<float>(r, c);
        add_noise(raw);
        cv::Mat raw16, rgb16;
        raw.convertTo(raw16, CV_16UC1, 256.0);
        cv::demosaicing(raw16, rgb16, cv::COLOR_BayerBG2BGR_EA);
        rgb16.convertTo(refl, CV_32FC3, 1.0 / 256.0);
        cv::split(refl, ch);
    } else {
        for (cv::Mat &m : ch)
            add_noise(m);
    }
    // The phone's processing: colour smoothed against noise and false colour, blotchy colour
    // noise that is left, then sharpened brightness.
    {
        cv::Mat bgr, ycc;
        cv::merge(ch, bgr);
        cv::cvtColor(bgr, ycc, cv::COLOR_BGR2YCrCb);
        std::vector<cv::Mat> yc;
        cv::split(ycc, yc);
        // Phones smooth colour harder after a mosaic, whose false colour at edges it hides.
        const double sigma = look.mosaic ? rng.uniform(1.5, 2.5) : rng.uniform(0.5, 1.2);
        for (int k : {1, 2})
            cv::GaussianBlur(yc[k], yc[k], cv::Size(0, 0), sigma);
        cv::merge(yc, ycc);
        cv::cvtColor(ycc, bgr, cv::COLOR_YCrCb2BGR);
        cv::split(bgr, ch);
    }
    for (cv::Mat &m : ch)
        m += smooth_noise(size, 1.5, rng) * (0.5f * look.noise);
    if (look.sharpen > 0) {
        cv::Mat luma = 0.114f * ch[0] + 0.587f * ch[1] + 0.299f * ch[2], soft;
        cv::GaussianBlur(luma, soft, cv::Size(0, 0), rng.uniform(0.8, 1.6));
        const cv::Mat detail = (luma - soft) * look.sharpen;
        for (cv::Mat &m : ch)
            m += detail;
    }
    cv::merge(ch, refl);

    page.look = look;
    refl.convertTo(page.photo, CV_8UC3);
    if (look.jpeg_quality > 0) {
        std::vector<uchar> buf;
        cv::imencode(".jpg", page.photo, buf, {cv::IMWRITE_JPEG_QUALITY, look.jpeg_quality});
        page.photo = cv::imdecode(buf, cv::IMREAD_COLOR);
    }
    cv::Mat ink_all(size, CV_8UC1, cv::Scalar(0));
    for (const cv::Mat &m : ink_cover)
        cv::max(ink_all, m, ink_all);
    page.ink = ink_all >= 128;
    page.print = black >= 128;
    return page;
}

// The page of `variant` seen with the variant's own look; `jpeg_quality` 0 skips the JPEG round
// trip, above 0 replaces the look's quality.
inline InkPage ink_page(unsigned variant = 1, cv::Size size = cv::Size(1200, 1600), int jpeg_quality = -1)
{
    InkPageLook look = ink_page_look(variant);
    if (jpeg_quality >= 0)
        look.jpeg_quality = jpeg_quality;
    return ink_page(variant, size, look);
}

// The share of the pixels of `mask` that lie at least `margin` pixels from every pixel of
// `other` and meet `test` in `img` (gray or colour), in percent; the count of such pixels is
// returned through `count`.
template <class Test>
double ink_page_share(const cv::Mat &img, const cv::Mat &mask, const cv::Mat &other, int margin, Test test,
                      int *count = nullptr)
{
    cv::Mat near_other;
    cv::dilate(other, near_other, cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * margin + 1, 2 * margin + 1}));
    int n = 0, ok = 0;
    for (int r = 0; r < img.rows; ++r)
        for (int c = 0; c < img.cols; ++c) {
            if (!mask.at<uchar>(r, c) || near_other.at<uchar>(r, c))
                continue;
            ++n;
            if (img.channels() == 1) {
                const int v = img.at<uchar>(r, c);
                ok += test(v, v);
            } else {
                const cv::Vec3b v = img.at<cv::Vec3b>(r, c);
                ok += test(std::min({v[0], v[1], v[2]}), std::max({v[0], v[1], v[2]}));
            }
        }
    if (count)
        *count = n;
    return n ? 100.0 * ok / n : 100.0;
}

// Ink that ended light: every channel at least 200.
inline double ink_gone_percent(const cv::Mat &out, const InkPage &page, int margin = 3)
{
    return ink_page_share(out, page.ink, page.print, margin, [](int lo, int) { return lo >= 200; });
}

// Print that stayed dark: every channel at most 128.
inline double print_kept_percent(const cv::Mat &out, const InkPage &page, int margin = 3)
{
    return ink_page_share(out, page.print, page.ink, margin, [](int, int hi) { return hi <= 128; });
}
