/*
 * Turns the record's resize settings into a target size and interpolation, then carries the resize
 * out. scale_plan only computes the plan and touches no pixels, so scale_img can refuse a target
 * without a pixel or beyond the image limits first and return the input unchanged with a reason.
 */
#include "resize.h"

#include <opencv2/imgproc.hpp>

#include "image_limits.h"

namespace {

// Products and ratios in double, truncated toward zero.
int trunc_mul(int side, double factor) { return static_cast<int>(double(side) * factor); }

} // namespace

ScalePlan scale_plan(cv::Size image, const setting &s)
{
    const int W = image.width, H = image.height;
    const int chosen = s.scale_speed_mode;
    ScalePlan plan;
    auto resize_to = [&](int w, int h, int interpolation) {
        plan.apply = true;
        plan.size = cv::Size(w, h);
        plan.interpolation = interpolation;
    };

    if (s.scale_style == SCALE_ABS) {
        const int Tw = s.scale_abs_w_v, Th = s.scale_abs_h_v;
        if (s.scale_abs_w && s.scale_abs_h) {
            // A shrink on either side counts as a reduction, which scale_abs_xbig blocks; a target
            // equal to the image on both sides goes to the enlargement branch.
            if (Th < H || Tw < W) {
                if (!s.scale_abs_xbig)
                    resize_to(Tw, Th, cv::INTER_AREA);
            } else if (!s.scale_abs_xsmall) {
                resize_to(Tw, Th, chosen);
            }
        } else if (s.scale_abs_w) {
            if ((Tw > W && !s.scale_abs_xsmall) || (Tw < W && !s.scale_abs_xbig)) {
                // With the lock, the other side follows the ratio: W 1000, H 800, Tw 500 give a
                // height of 400. A target equal to the current width does nothing.
                const int h = s.scale_lock_wh ? static_cast<int>(H * (double(Tw) / W)) : H;
                resize_to(Tw, h, Tw > W ? chosen : cv::INTER_AREA);
            }
        } else if (s.scale_abs_h) {
            if ((Th > H && !s.scale_abs_xsmall) || (Th < H && !s.scale_abs_xbig)) {
                const int w = s.scale_lock_wh ? static_cast<int>(W * (double(Th) / H)) : W;
                resize_to(w, Th, Th > H ? chosen : cv::INTER_AREA);
            }
        }
    } else if (s.scale_style == SCALE_SCALE) {
        const double fw = s.scale_scale_w_v, fh = s.scale_scale_h_v;
        if (s.scale_scale_w && s.scale_scale_h) {
            // The chosen interpolation applies only when both factors exceed 1; factors 2 and 0.5
            // resize with INTER_AREA.
            resize_to(trunc_mul(W, fw), trunc_mul(H, fh), fw > 1 && fh > 1 ? chosen : cv::INTER_AREA);
        } else if (s.scale_scale_w) {
            // Example: W 1000, H 800, factor 0.5 with the lock give 500 x 400.
            resize_to(trunc_mul(W, fw), s.scale_lock_wh ? trunc_mul(H, fw) : H, fw > 1 ? chosen : cv::INTER_AREA);
        } else if (s.scale_scale_h) {
            resize_to(s.scale_lock_wh ? trunc_mul(W, fh) : W, trunc_mul(H, fh), fh > 1 ? chosen : cv::INTER_AREA);
        }
    }
    return plan;
}

cv::Mat scale_img(const cv::Mat &img, const setting &s, QString *refusal)
{
    if (refusal)
        refusal->clear();
    const ScalePlan plan = scale_plan(img.size(), s);
    if (!plan.apply)
        return img;
    // Checked before any resize, so a refused plan never allocates the target.
    if (plan.empty() || !image_limits::fits(plan.size)) {
        if (refusal)
            *refusal = plan.empty() ? QStringLiteral("无法调整尺寸：新尺寸的宽或高不足1像素")
                                    : QStringLiteral("无法调整尺寸：") + image_limits::too_large(plan.size);
        return img;
    }
    cv::Mat out;
    cv::resize(img, out, plan.size, 0, 0, plan.interpolation);
    return out;
}
