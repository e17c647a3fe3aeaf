#pragma once

#include <QString>

#include <opencv2/core.hpp>

// How large an image the program takes on, read or made. Beyond these a photograph is no
// photograph but a mistake or an attack: a 30 KB file can claim 30000 x 30000 pixels, and a corner
// dragged onto its neighbour's column asks for a 12 GB warp. Every decode and every operation
// whose result size follows from user input is checked against them before it runs.
namespace image_limits {

// 300 megapixels: six times a 50-megapixel phone photograph.
constexpr long long max_pixels = 300'000'000LL;
// The warps and rotations of the library address pixels with 16-bit signed coordinates.
constexpr int max_side = 32766;
// Large enough for an uncompressed 24-bit bitmap of max_pixels.
constexpr long long max_file_bytes = 1LL << 30;

// A size of at least one pixel that stays within both limits.
bool fits(long long width, long long height);
inline bool fits(cv::Size s) { return fits(s.width, s.height); }

// Why an image of this size is refused, for the status bar, the batch and the command line.
QString too_large(long long width, long long height);
inline QString too_large(cv::Size s) { return too_large(s.width, s.height); }

} // namespace image_limits
