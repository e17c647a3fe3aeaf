#pragma once

#include <opencv2/core.hpp>

class QPainter;

// Paints the image into the painter's viewport (on a printer, the printable area), as large as
// its aspect ratio allows, at the viewport's top-left corner; one logical unit is one image
// pixel. A gray image is painted gray.
void paint_fitted(QPainter &painter, const cv::Mat &img);
