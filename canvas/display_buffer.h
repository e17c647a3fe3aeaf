#pragma once

#include <QImage>

#include <opencv2/core.hpp>

// The canvas keeps the document in the one format Qt paints without converting: 32-bit words
// 0xffRRGGBB (QImage::Format_RGB32), which lie in memory as the bytes B, G, R, 255 on a
// little-endian machine. So a BGR page becomes the display buffer in one pass and back again in
// one pass, and retouching paints straight into the buffer.
namespace display {

constexpr QImage::Format format = QImage::Format_RGB32;

// Fills `buffer` with `img` (8-bit gray, BGR or BGRA; the alpha of BGRA is dropped). The buffer
// is reused in place when it already has the size and format and nothing else shares it, and
// allocated otherwise. False, with `buffer` untouched, when memory runs out or `img` is not 8-bit
// with 1, 3 or 4 channels.
bool convert_into(const cv::Mat &img, QImage &buffer) noexcept;

// The buffer as a new 8-bit three-channel BGR matrix; an empty matrix for a null buffer or when
// memory runs out.
cv::Mat to_bgr(const QImage &buffer) noexcept;

} // namespace display
