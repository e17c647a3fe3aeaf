/*
 * Turns and mirrors images. Quarter turns and mirrors use transpose and flip, which keep every
 * pixel; rotate_img resamples for any angle on a canvas grown to hold the turned image.
 * wk_rotate_img chooses among these from a style string or, when the style is empty, from the
 * record's settings.
 */
#include "rotate.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "image_limits.h"

namespace {

cv::Mat flipped(const cv::Mat &img, int code)
{
    cv::Mat out;
    cv::flip(img, out, code);
    return out;
}

} // namespace

cv::Mat turn_clockwise(const cv::Mat &img)
{
    cv::Mat t;
    cv::transpose(img, t);
    // A transpose followed by a left-right flip is a clockwise quarter turn; the top-bottom flip
    // below gives the counter-clockwise one.
    return flipped(t, 1);
}

cv::Mat turn_counter_clockwise(const cv::Mat &img)
{
    cv::Mat t;
    cv::transpose(img, t);
    return flipped(t, 0);
}

cv::Mat rotate_img(const cv::Mat &img, double angle, QString *refusal)
{
    if (refusal)
        refusal->clear();
    const int W = img.cols, H = img.rows;
    const int cX = W / 2, cY = H / 2;
    // Negative: a positive angle turns clockwise on screen.
    cv::Mat M = cv::getRotationMatrix2D(cv::Point2f(float(cX), float(cY)), -angle, 1.0);
    const double c = std::fabs(M.at<double>(0, 0));
    const double s = std::fabs(M.at<double>(0, 1));
    // Sizes the canvas from the matrix's absolute cosine and sine. Example: 400 x 300 at 30
    // degrees gives 300 * 0.5 + 400 * 0.866, about 496, by 300 * 0.866 + 400 * 0.5, about 459.
    const double fW = H * s + W * c, fH = H * c + W * s;
    // The warp addresses pixels of source and result with 16-bit coordinates.
    if (!image_limits::fits(img.size()) || !(fW < image_limits::max_side + 1.0 && fH < image_limits::max_side + 1.0) ||
        !image_limits::fits(static_cast<long long>(fW), static_cast<long long>(fH))) {
        if (refusal)
            *refusal = QStringLiteral("无法旋转：") +
                       image_limits::too_large(static_cast<long long>(std::min(fW, 1e12)), static_cast<long long>(std::min(fH, 1e12)));
        return cv::Mat();
    }
    const int nW = static_cast<int>(fW);
    const int nH = static_cast<int>(fH);
    // Shifts the turn so that the source centre lands on the centre of the larger canvas.
    M.at<double>(0, 2) += nW / 2.0 - cX;
    M.at<double>(1, 2) += nH / 2.0 - cY;
    cv::Mat out;
    cv::warpAffine(img, out, M, cv::Size(nW, nH), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar(255, 255, 255, 255));
    return out;
}

cv::Mat wk_rotate_img(const cv::Mat &img, const QString &style, const setting &s, QString *refusal)
{
    if (refusal)
        refusal->clear();
    if (style.isEmpty()) {
        cv::Mat out = img;
        if (s.rotate_h)
            out = flipped(out, 1);
        if (s.rotate_v)
            out = flipped(out, 0);
        if (s.rotate_rotate) {
            // Only the first set flag of 90, x90, 180 and x is used.
            if (s.rotate_rotate_90)
                out = turn_clockwise(out);
            else if (s.rotate_rotate_x90)
                out = turn_counter_clockwise(out);
            else if (s.rotate_rotate_180)
                out = flipped(out, -1);
            else if (s.rotate_rotate_x) {
                const cv::Mat turned = rotate_img(out, s.rotate_rotate_drg, refusal);
                if (turned.empty())
                    return img;
                out = turned;
            }
        }
        return out;
    }
    if (style == QLatin1String("90"))
        return turn_clockwise(img);
    if (style == QLatin1String("x90"))
        return turn_counter_clockwise(img);
    if (style == QLatin1String("180"))
        return flipped(img, -1);
    if (style == QLatin1String("rev_h"))
        return flipped(img, 1);
    if (style == QLatin1String("rev_v"))
        return flipped(img, 0);
    // Any other style leaves the image as it is.
    return img;
}
