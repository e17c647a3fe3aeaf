#pragma once

#include <QString>

#include <opencv2/core.hpp>

#include "settings/mysetting.h"

// What a resize with the record's settings does to an image of a given size.
struct ScalePlan {
    bool apply = false;     // false: the image stays as it is
    cv::Size size;          // the target, width x height
    int interpolation = 0;  // INTER_AREA for reductions, the chosen one for enlargements
    bool empty() const { return apply && (size.width <= 0 || size.height <= 0); }
};

ScalePlan scale_plan(cv::Size image, const setting &s);

// The resized image, or the image itself when no resize applies. A target without a column or a
// row, or one beyond the image limits, cannot be carried out: the image comes back unchanged and
// `refusal` says why (it is left empty when the resize was carried out or did not apply).
cv::Mat scale_img(const cv::Mat &img, const setting &s, QString *refusal = nullptr);
