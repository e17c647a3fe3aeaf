#pragma once

#include <QString>

#include <opencv2/core.hpp>

#include "settings/mysetting.h"

// Exact quarter turns and mirrors (transpose and flip, no resampling).
cv::Mat turn_clockwise(const cv::Mat &img);
cv::Mat turn_counter_clockwise(const cv::Mat &img);

// Style "90", "x90", "180", "rev_h" (mirror left-right) or "rev_v" (mirror top-bottom) does that
// one step; an empty style applies the record's rotate settings: mirrors first, then the chosen
// rotation. Any other style leaves the image as it is. A free rotation whose canvas would pass the
// image limits is not carried out: the image comes back unchanged and `refusal` says why.
cv::Mat wk_rotate_img(const cv::Mat &img, const QString &style, const setting &s, QString *refusal = nullptr);

// Turned clockwise by `angle` degrees on a canvas just large enough, the corners white. Empty,
// with `refusal` set, when the image or that canvas passes the image limits.
cv::Mat rotate_img(const cv::Mat &img, double angle, QString *refusal = nullptr);
