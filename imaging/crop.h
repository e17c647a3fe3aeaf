#pragma once

#include <QString>

#include <opencv2/core.hpp>

#include "settings/mysetting.h"

// The rectangle that remains after the record's margins are cut from an image of this size;
// the whole image when no crop applies. Its width or height is zero or less when the margins
// meet or cross.
cv::Rect crop_rect(cv::Size image, const setting &s);

// The cropped image (its own copy), or the image itself when no crop applies. Margins that leave
// no column or row, or a negative margin, cannot be carried out: the image comes back unchanged
// and `refusal` says why.
cv::Mat crop_img(const cv::Mat &img, const setting &s, QString *refusal = nullptr);
