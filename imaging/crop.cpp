/*
 * Works out the rectangle left after cutting margins, given either in pixels or as percentages of
 * each side, and copies that region out; the image comes back untouched when the margins cannot be
 * applied.
 */
#include "crop.h"

cv::Rect crop_rect(cv::Size image, const setting &s)
{
    const int W = image.width, H = image.height;
    int left = 0, right = 0, top = 0, bottom = 0;
    if (s.cut_style == CUT_ABS) {
        left = s.cut_abs_left;
        right = s.cut_abs_right;
        top = s.cut_abs_top;
        bottom = s.cut_abs_bottom;
    } else if (s.cut_style == CUT_SCALE) {
        // Multiply first, then divide: 5 % of 1001 is 50.
        left = W * s.cut_scale_left / 100;
        right = W * s.cut_scale_right / 100;
        top = H * s.cut_scale_top / 100;
        bottom = H * s.cut_scale_bottom / 100;
    }
    // Right and bottom margins shrink the size rather than move the origin: W 100, left 30 and
    // right 70 give width 0, which crop_img refuses.
    return cv::Rect(left, top, W - left - right, H - top - bottom);
}

cv::Mat crop_img(const cv::Mat &img, const setting &s, QString *refusal)
{
    if (refusal)
        refusal->clear();
    if (s.cut_style == CUT_NO)
        return img;
    const cv::Rect r = crop_rect(img.size(), s);
    // A negative left or top puts the origin outside the image; a negative right or bottom pushes
    // the far edge past it.
    const bool negative = r.x < 0 || r.y < 0 || r.x + r.width > img.cols || r.y + r.height > img.rows;
    if (r.width <= 0 || r.height <= 0 || negative) {
        if (refusal)
            *refusal = negative ? QStringLiteral("无法裁剪：边距不能为负数")
                                : QStringLiteral("无法裁剪：边距相加已达到或超过图片的宽或高");
        return img;
    }
    return img(r).clone();
}
