/*
 * fits accepts a size whose sides each run from 1 to max_side and whose long long product stays
 * within max_pixels; too_large words the refusal.
 */
#include "image_limits.h"

namespace image_limits {

bool fits(long long width, long long height)
{
    return width >= 1 && height >= 1 && width <= max_side && height <= max_side && width * height <= max_pixels;
}

QString too_large(long long width, long long height)
{
    return QStringLiteral("图片过大：%1 x %2 像素，超过上限（%3 百万像素，每边最多 %4 像素）")
        .arg(width)
        .arg(height)
        .arg(max_pixels / 1000000)
        .arg(max_side);
}

} // namespace image_limits
