#pragma once

#include <QString>
#include <array>

#include <opencv2/core.hpp>

// Page corners in the order left-top, left-bottom, right-top, right-bottom, image pixels.
using Corners = std::array<cv::Point2f, 4>;

// The size at which corners are looked for: at most 600 pixels wide, each side scaled in double
// and truncated. `scale` receives the factor (1 for narrow images).
cv::Size detection_size(cv::Size image, double *scale = nullptr);

// Finds the page: the largest convex quadrilateral among the outer edge contours of a copy at
// most 600 pixels wide. When none covers a tenth of it, the image's corners moved inwards by
// `fallback_inset` pixels (0: the image's own corners).
Corners get_four_point(const cv::Mat &img, int fallback_inset = 0);

// The same points sorted by their angle about their centre: left-top, right-top, right-bottom,
// left-bottom for a convex quadrilateral.
std::array<cv::Point2f, 4> order_points(const Corners &corners);

// Why a warp cannot be carried out; None when it can.
enum class WarpRefusal { None, Degenerate, EmptySize, TooLarge };
// The refusal in words, for the status bar, the batch and the command line.
QString warp_refusal_reason(WarpRefusal refusal);

// The quadrilateral warped upright. Auto size (`size_man` false) derives the size from the
// corners' horizontal and vertical extents; otherwise the result is w x h. Bilinear, white border.
// Corners that cannot be warped (an extent of zero or less, edges that cross), a size without
// a pixel, or a source or result beyond the image limits leave `refusal` set and return an empty
// matrix.
cv::Mat four_point_transform(const cv::Mat &img, const Corners &corners, bool size_man, int w = 0, int h = 0,
                             WarpRefusal *refusal = nullptr);

// Converts a length between "mm", "px" and "in"; px are pixels at `dpi` dots per inch.
double unit_to_unit(double x, const QString &old_unit, const QString &new_unit, double dpi);

// A converted length as whole pixels, truncated toward zero. Lengths beyond any image (or not a
// number) come out just past the side limit, so that the warp refuses them instead of the
// conversion overflowing.
int pixel_extent(double px);

struct PaperSize {
    const char *label;   // as the size list shows it in Chinese
    const char *english; // and in English
    double width_mm;
    double height_mm;
};
// The 25 entries of the size list, in its order.
extern const std::array<PaperSize, 25> paper_sizes;
