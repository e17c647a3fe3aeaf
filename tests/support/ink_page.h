#pragma once

#include <array>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

// A phone photograph of an answered exam page, with the masks of what was printed and what was
// written by hand: black print (text, answer lines, boxes), answers in blue and red pens
// of several kinds (ballpoint, gel, dark and desaturated, pinkish), strokes 3 to 6 pixels wide,
// some crossing the print; then warm uneven light with a soft shadow, a slightly soft lens with
// colour fringes at the edges, sensor noise and a JPEG round trip.
struct InkPage {
    cv::Mat photo; // 8-bit BGR, as decoded from the JPEG
    cv::Mat ink;   // 255 where a pen stroke covers at least half of the pixel
    cv::Mat print; // 255 where print covers at least half of the pixel
};

namespace ink_page_detail {

// Transmittance of a pen's ink per channel (blue, green, red): what fraction of the light
// reflected by the paper comes through the ink.
struct Pen {
    cv::Vec3f trans;
    int width_lo, width_hi;
};

inline const std::array<Pen, 8> &pens()
{
    static const std::array<Pen, 8> p{{
        {{0.48f, 0.26f, 0.14f}, 3, 4}, // blue ballpoint
        {{0.30f, 0.20f, 0.17f}, 3, 4}, // dark, desaturated blue ballpoint
        {{0.75f, 0.38f, 0.10f}, 4, 6}, // blue gel pen
        {{0.60f, 0.45f, 0.30f}, 3, 5}, // faded blue
        {{0.16f, 0.14f, 0.80f}, 3, 5}, // red pen
        {{0.55f, 0.38f, 0.92f}, 4, 6}, // pinkish red
        {{0.18f, 0.14f, 0.55f}, 3, 4}, // dark red ballpoint
        {{0.40f, 0.22f, 0.36f}, 3, 5}, // purple-blue
    }};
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

} // namespace ink_page_detail

// A page of `size` (default a 1200 x 1600 portrait), varied by `variant`; `jpeg_quality` 0 skips
// the JPEG round trip.
inline InkPage ink_page(unsigned variant = 1, cv::Size size = cv::Size(1200, 1600), int jpeg_quality = 85)
{
    using namespace ink_page_detail;
    cv::RNG rng(variant * 7919u + 17u);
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

    // Ink coverage per pen, written mostly in the answer spaces, some across the print.
    const auto &pen_list = pens();
    std::vector<cv::Mat> ink_cover(pen_list.size());
    for (auto &m : ink_cover)
        m = cv::Mat(size, CV_8UC1, cv::Scalar(0));
    int pen_index = rng.uniform(0, int(pen_list.size()));
    for (const cv::Rect &r : answer_spaces) {
        if (rng.uniform(0.f, 1.f) < 0.25f)
            continue;
        if (rng.uniform(0.f, 1.f) < 0.4f)
            pen_index = rng.uniform(0, int(pen_list.size()));
        const Pen &pen = pen_list[pen_index];
        const int width = rng.uniform(pen.width_lo, pen.width_hi + 1);
        const float height = std::min(34.f * s, r.height * 0.8f);
        for (float line_y = r.y + height * 0.6f; line_y < r.y + r.height; line_y += height * 1.4f)
            handwriting(ink_cover[pen_index], {r.x + 10.f * s, line_y}, r.width * rng.uniform(0.5f, 0.95f), height,
                        width, rng);
    }
    // Marks over the print: ticks, circled choices, crossings.
    for (int i = 0; i < 10; ++i) {
        const int p = rng.uniform(0, int(pen_list.size()));
        const int width = rng.uniform(pen_list[p].width_lo, pen_list[p].width_hi + 1);
        const cv::Point c(rng.uniform(int(80 * s), W - int(80 * s)), rng.uniform(int(80 * s), H - int(80 * s)));
        if (i % 2 == 0)
            cv::ellipse(ink_cover[p], c, cv::Size(int(rng.uniform(30, 60) * s), int(rng.uniform(18, 30) * s)),
                        rng.uniform(-20, 20), 0, 340, cv::Scalar(255), width, cv::LINE_AA);
        else
            cv::polylines(ink_cover[p], std::vector<cv::Point>{c, c + cv::Point(int(12 * s), int(16 * s)),
                                                              c + cv::Point(int(40 * s), int(-30 * s))},
                          false, cv::Scalar(255), width, cv::LINE_AA);
    }

    // Reflectance: paper, then print, then each ink on top (inks multiply what lies below).
    const cv::Vec3f paper(rng.uniform(0.86f, 0.92f), rng.uniform(0.91f, 0.95f), rng.uniform(0.93f, 0.97f));
    const float black_r = rng.uniform(0.06f, 0.12f);
    cv::Mat refl(size, CV_32FC3);
    for (int r = 0; r < H; ++r) {
        const uchar *b = black.ptr<uchar>(r);
        cv::Vec3f *o = refl.ptr<cv::Vec3f>(r);
        for (int c = 0; c < W; ++c) {
            const float ab = b[c] / 255.f;
            cv::Vec3f v = paper * (1 - ab) + paper * black_r * ab;
            for (size_t p = 0; p < ink_cover.size(); ++p) {
                const float a = ink_cover[p].ptr<uchar>(r)[c] / 255.f * 0.92f;
                if (a > 0)
                    v = v.mul(cv::Vec3f(1, 1, 1) * (1 - a) + pen_list[p].trans * a);
            }
            o[c] = v;
        }
    }

    // Warm light falling off across the page, a vignette and a soft shadow of the phone.
    const cv::Vec3f warm(rng.uniform(0.72f, 0.88f), rng.uniform(0.88f, 0.95f), 1.0f);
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
            o[c] = o[c].mul(warm) * (light * level);
        }
    }

    // Lens: slightly soft, red and blue scaled a little differently about the centre.
    cv::GaussianBlur(refl, refl, cv::Size(0, 0), rng.uniform(0.6, 0.9));
    std::vector<cv::Mat> ch;
    cv::split(refl, ch);
    float aberr = rng.uniform(0.0002f, 0.0005f);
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
    cv::merge(ch, refl);
    cv::Mat noise(size, CV_32FC3), luma_noise(size, CV_32FC1);
    rng.fill(noise, cv::RNG::NORMAL, 0, 1.5);
    rng.fill(luma_noise, cv::RNG::NORMAL, 0, 2.5);
    cv::Mat luma3;
    cv::merge(std::vector<cv::Mat>{luma_noise, luma_noise, luma_noise}, luma3);
    refl += noise + luma3;

    InkPage page;
    refl.convertTo(page.photo, CV_8UC3);
    if (jpeg_quality > 0) {
        std::vector<uchar> buf;
        cv::imencode(".jpg", page.photo, buf, {cv::IMWRITE_JPEG_QUALITY, jpeg_quality});
        page.photo = cv::imdecode(buf, cv::IMREAD_COLOR);
    }
    cv::Mat ink_all(size, CV_8UC1, cv::Scalar(0));
    for (const cv::Mat &m : ink_cover)
        cv::max(ink_all, m, ink_all);
    page.ink = ink_all >= 128;
    page.print = black >= 128;
    return page;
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
