#include "rotate.h"

#include <cmath>

#include <opencv2/imgproc.hpp>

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
    return flipped(t, 1);
}

cv::Mat turn_counter_clockwise(const cv::Mat &img)
{
    cv::Mat t;
    cv::transpose(img, t);
    return flipped(t, 0);
}

cv::Mat rotate_img(const cv::Mat &img, double angle)
{
    const int W = img.cols, H = img.rows;
    const int cX = W / 2, cY = H / 2;
    // Negative: a positive angle turns clockwise on screen.
    cv::Mat M = cv::getRotationMatrix2D(cv::Point2f(float(cX), float(cY)), -angle, 1.0);
    const double c = std::fabs(M.at<double>(0, 0));
    const double s = std::fabs(M.at<double>(0, 1));
    const int nW = static_cast<int>(H * s + W * c);
    const int nH = static_cast<int>(H * c + W * s);
    M.at<double>(0, 2) += nW / 2.0 - cX;
    M.at<double>(1, 2) += nH / 2.0 - cY;
    cv::Mat out;
    cv::warpAffine(img, out, M, cv::Size(nW, nH), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar(255, 255, 255, 255));
    return out;
}

cv::Mat wk_rotate_img(const cv::Mat &img, const QString &style, const setting &s)
{
    if (style.isEmpty()) {
        cv::Mat out = img;
        if (s.rotate_h)
            out = flipped(out, 1);
        if (s.rotate_v)
            out = flipped(out, 0);
        if (s.rotate_rotate) {
            if (s.rotate_rotate_90)
                out = turn_clockwise(out);
            else if (s.rotate_rotate_x90)
                out = turn_counter_clockwise(out);
            else if (s.rotate_rotate_180)
                out = flipped(out, -1);
            else if (s.rotate_rotate_x)
                out = rotate_img(out, s.rotate_rotate_drg);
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
    return img;
}
