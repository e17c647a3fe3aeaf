/*
 * Finds a page's four corners in a photo, warps that quadrilateral upright, and converts lengths
 * between units. get_four_point searches a copy shrunk by detection_size and scales the corners it
 * finds back to full size. four_point_transform sorts the corners with order_points and checks
 * them and the target size against image_limits before any pixel is touched; a refusal comes back
 * as a WarpRefusal, which warp_refusal_reason turns into words. pixel_extent clamps lengths from
 * unit_to_unit so that an oversize request reaches the warp as a size it refuses rather than as an
 * overflowed int.
 */
#include "perspective.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "image_limits.h"

// Width and height are stated per entry and not turned to portrait, so some entries are wider than
// high; the two labels are display text only.
const std::array<PaperSize, 25> paper_sizes{{
    {"A0 841*1189mm", "A0 841*1189mm", 841, 1189},
    {"A1 594*841mm", "A1 594*841mm", 594, 841},
    {"A2 594*420mm", "A2 594*420mm", 594, 420},
    {"A3 297*420mm", "A3 297*420mm", 297, 420},
    {"A4 210*297mm", "A4 210*297mm", 210, 297},
    {"A5 148*210mm", "A5 148*210mm", 148, 210},
    {"A6 105*148mm", "A6 105*148mm", 105, 148},
    {"A7 74*105mm", "A7 74*105mm", 74, 105},
    {"B0 1000*1414mm", "B0 1000*1414mm", 1000, 1414},
    {"B1 707*1000mm", "B1 707*1000mm", 707, 1000},
    {"B2 500*707", "B2 500*707", 500, 707},
    {"B3 353*500", "B3 353*500", 353, 500},
    {"B4 257*364mm", "B4 257*364mm", 257, 364},
    {"B5 182*257mm", "B5 182*257mm", 182, 257},
    {"1寸照片 25*36mm", "1'25*36mm", 25, 36},
    {"2寸照片 34*52mm", "2' 34*52mm", 34, 52},
    {"身份证照片 33*22mm", "ID photo 33*22mm", 33, 22},
    {"身份证 85.6*54mm", "ID card 85.6*54mm", 85.6, 54},
    {"6开 360*390mm", "6Kai 360*390mm", 360, 390},
    {"8开 260*390mm", "8Kai 260*390mm", 260, 390},
    {"9开 260*360mm", "9Kai 260*360mm", 260, 360},
    {"12开 360*195mm", "12Kai 360*195mm", 360, 195},
    {"16开 195*270mm", "16Kai 195*270mm", 195, 270},
    {"名片 90*55mm", "Business card 90*55mm", 90, 55},
    {"银行卡 85.5*54mm", "Bank card 85.5*54mm", 85.5, 54},
}};

// Example: 1200 x 900 gives scale 0.5 and 600 x 450; an image 600 or fewer pixels wide is searched
// at its own size with scale 1.
cv::Size detection_size(cv::Size image, double *scale)
{
    double s = 1.0;
    cv::Size size = image;
    if (image.width > 600) {
        s = 600.0 / image.width;
        // Each side in double, truncated: some widths (1109, 1124, 1164) come out at 599. A strip
        // more than 600 times wider than high keeps one row rather than none.
        size = cv::Size(static_cast<int>(image.width * s), std::max(1, static_cast<int>(image.height * s)));
    }
    if (scale)
        *scale = s;
    return size;
}

Corners get_four_point(const cv::Mat &img, int fallback_inset)
{
    const int W = img.cols, H = img.rows;
    double s = 1.0;
    const cv::Size size = detection_size(img.size(), &s);
    cv::Mat work = img;
    if (size != img.size())
        cv::resize(img, work, size);

    cv::Mat smooth, edges;
    cv::bilateralFilter(work, smooth, 3, 100, 10);
    cv::Canny(smooth, edges, 100, 300);
    // Two passes of a 2 x 2 dilation thicken the Canny edges so that a page border broken in
    // places closes into one outer contour.
    cv::dilate(edges, edges, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2, 2)), cv::Point(-1, -1), 2);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(edges, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);

    double best_area = 0;
    std::array<cv::Point, 4> best{};
    bool found = false;
    for (const auto &contour : contours) {
        std::vector<cv::Point> hull, poly;
        cv::convexHull(contour, hull);
        // The tolerance is a tenth of the hull's perimeter, coarse enough to collapse rounded or
        // ragged outlines; only results of exactly four vertices that are convex count.
        cv::approxPolyDP(hull, poly, 0.1 * cv::arcLength(hull, true), true);
        if (poly.size() != 4 || !cv::isContourConvex(poly))
            continue;
        // Stable sorts: equal coordinates keep the polygon's own vertex order.
        std::vector<cv::Point> by_x = poly;
        // Sorting by x and then each half by y yields the Corners order. Example: (10,5),
        // (12,300), (400,8), (398,310) sort by x to (10,5), (12,300), (398,310), (400,8); the
        // right pair by y becomes (400,8), (398,310), that is left-top, left-bottom, right-top,
        // right-bottom.
        std::stable_sort(by_x.begin(), by_x.end(), [](const cv::Point &a, const cv::Point &b) { return a.x < b.x; });
        auto by_y = [](const cv::Point &a, const cv::Point &b) { return a.y < b.y; };
        std::stable_sort(by_x.begin(), by_x.begin() + 2, by_y);
        std::stable_sort(by_x.begin() + 2, by_x.end(), by_y);
        const double area = cv::contourArea(poly);
        // Strictly greater: of two quadrilaterals with equal area, the first found is kept.
        if (area > best_area) {
            best_area = area;
            best = {by_x[0], by_x[1], by_x[2], by_x[3]};
            found = true;
        }
    }

    // The threshold is measured on the detection copy: for a 600 x 450 copy a quadrilateral needs
    // an area of at least 27000.
    if (!found || best_area < 0.1 * work.cols * work.rows) {
        // The fallback uses the full-size W and H, so the inset is in original pixels, in the same
        // corner order as a detected result.
        const float i = float(fallback_inset);
        return {cv::Point2f(i, i), cv::Point2f(i, float(H) - i), cv::Point2f(float(W) - i, i),
                cv::Point2f(float(W) - i, float(H) - i)};
    }
    // Dividing by the scale maps back to full size: with s = 0.5, (300, 200) becomes (600, 400);
    // the result is not rounded.
    const float fs = float(s);
    Corners c;
    for (int k = 0; k < 4; ++k)
        c[k] = cv::Point2f(float(best[k].x) / fs, float(best[k].y) / fs);
    return c;
}

// Image y grows downward, so atan2 rises from about -135 degrees at the upper left through the
// upper right and lower right to the lower left, the order of dst in four_point_transform.
std::array<cv::Point2f, 4> order_points(const Corners &corners)
{
    double cx = 0, cy = 0;
    for (const auto &p : corners) {
        cx += p.x;
        cy += p.y;
    }
    cx /= 4;
    cy /= 4;
    std::array<std::pair<double, cv::Point2f>, 4> by_angle;
    for (int k = 0; k < 4; ++k)
        by_angle[k] = {std::atan2(corners[k].y - cy, corners[k].x - cx), corners[k]};
    std::sort(by_angle.begin(), by_angle.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return {by_angle[0].second, by_angle[1].second, by_angle[2].second, by_angle[3].second};
}

cv::Mat four_point_transform(const cv::Mat &img, const Corners &c, bool size_man, int w, int h,
                             WarpRefusal *refusal)
{
    // Reset first, so a caller sees None whenever a matrix comes back.
    if (refusal)
        *refusal = WarpRefusal::None;
    auto refuse = [&](WarpRefusal why) {
        if (refusal)
            *refusal = why;
        return cv::Mat();
    };

    if (!image_limits::fits(img.size()))
        return refuse(WarpRefusal::TooLarge);
    float out_w, out_h;
    if (!size_man) {
        // Extents of x alone and y alone, not edge lengths.
        float w1 = c[2].x - c[0].x, w2 = c[3].x - c[1].x;
        float h1 = c[1].y - c[0].y, h2 = c[3].y - c[2].y;
        if (w1 > w2)
            std::swap(w1, w2);
        if (h1 > h2)
            std::swap(h1, h2);
        // Written as negations so that a NaN extent is refused as well.
        if (!(w1 > 0) || !(h1 > 0))
            return refuse(WarpRefusal::Degenerate);
        // w1 and h1 are the smaller extents now. Example: widths 400 and 500, heights 600 and 700
        // give scale 1.25, tall 875 and a 500 x 875 result.
        const float scale = w2 / w1;
        const float tall = h2 * scale;
        // A corner dragged next to its neighbour's column asks for an enormous page.
        if (!(w2 < image_limits::max_side + 1.0f) || !(tall < image_limits::max_side + 1.0f))
            return refuse(WarpRefusal::TooLarge);
        out_w = w2;
        out_h = float(static_cast<int>(tall));
    } else {
        // Only the upper limit is checked here; a zero or negative manual size is refused as
        // EmptySize below.
        if (w > image_limits::max_side || h > image_limits::max_side)
            return refuse(WarpRefusal::TooLarge);
        out_w = float(w);
        out_h = float(h);
    }

    const std::array<cv::Point2f, 4> src = order_points(c);
    // A corner dragged past another leaves the angle-sorted points non-convex, which no
    // perspective mapping can straighten.
    if (!cv::isContourConvex(std::vector<cv::Point2f>(src.begin(), src.end())))
        return refuse(WarpRefusal::Degenerate);

    // Rounded to the nearest whole pixel, halves to even.
    const int rw = static_cast<int>(std::nearbyint(out_w));
    const int rh = static_cast<int>(std::nearbyint(out_h));
    if (rw <= 0 || rh <= 0)
        return refuse(WarpRefusal::EmptySize);
    if (!image_limits::fits(rw, rh))
        return refuse(WarpRefusal::TooLarge);

    // The mapping uses the unrounded extents while the canvas is the rounded one, so the stretch
    // and the canvas differ by at most half a pixel.
    const cv::Point2f dst[4] = {{0, 0}, {out_w, 0}, {out_w, out_h}, {0, out_h}};
    const cv::Mat M = cv::getPerspectiveTransform(src.data(), dst);
    cv::Mat out;
    // Parts of the canvas outside the mapped quadrilateral are filled white; the four components
    // cover images of up to four channels.
    cv::warpPerspective(img, out, M, cv::Size(rw, rh), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                        cv::Scalar(255, 255, 255, 255));
    return out;
}

QString warp_refusal_reason(WarpRefusal refusal)
{
    switch (refusal) {
    case WarpRefusal::None:
        break;
    case WarpRefusal::Degenerate:
        return QStringLiteral("无法校正：四个角点构成的形状无法拉直（边线交叉或宽高为零）");
    case WarpRefusal::EmptySize:
        return QStringLiteral("无法校正：目标尺寸不足1像素");
    case WarpRefusal::TooLarge:
        return QStringLiteral("无法校正：结果图片过大，超过上限（%1 百万像素，每边最多 %2 像素）")
            .arg(image_limits::max_pixels / 1000000)
            .arg(image_limits::max_side);
    }
    // None, and any value outside the enum, yields an empty string.
    return QString();
}

int pixel_extent(double px)
{
    // The negation catches NaN as well as -1 and below; values between -1 and 0 truncate to 0
    // further down. Example: 123.9 gives 123, NaN or 1e12 gives max_side + 1.
    if (!(px > -1.0))
        return px < 0 ? 0 : image_limits::max_side + 1; // negative or not a number
    if (px >= image_limits::max_side + 1.0)
        return image_limits::max_side + 1;
    return static_cast<int>(px);
}

double unit_to_unit(double x, const QString &old_unit, const QString &new_unit, double dpi)
{
    if (old_unit == new_unit)
        return x;
    const QString from = old_unit, to = new_unit;
    if (from == "px" && to == "mm")
        return x / dpi * 25.4;
    if (from == "px" && to == "in")
        return x / dpi;
    if (from == "mm" && to == "px")
        return x / 25.4 * dpi;
    if (from == "mm" && to == "in")
        return x / 25.4;
    if (from == "in" && to == "mm")
        return x * 25.4;
    if (from == "in" && to == "px")
        return x * dpi;
    // Any unit other than these three comes back unchanged.
    return x;
}
