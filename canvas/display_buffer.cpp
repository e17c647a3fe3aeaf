#include "display_buffer.h"

#include <QtGlobal>

#include <opencv2/imgproc.hpp>

namespace display {

namespace {

// A matrix over the buffer's words, four bytes each, without copying.
cv::Mat words(const QImage &buffer)
{
    return cv::Mat(buffer.height(), buffer.width(), CV_8UC4, const_cast<uchar *>(buffer.constBits()),
                   static_cast<size_t>(buffer.bytesPerLine()));
}

} // namespace

bool convert_into(const cv::Mat &img, QImage &buffer) noexcept
{
    if (img.empty() || img.depth() != CV_8U || img.dims != 2)
        return false;
    const int channels = img.channels();
    if (channels != 1 && channels != 3 && channels != 4)
        return false;
    try {
        QImage target;
        const bool reuse = buffer.size() == QSize(img.cols, img.rows) && buffer.format() == format &&
                           buffer.isDetached();
        if (!reuse) {
            target = QImage(img.cols, img.rows, format);
            if (target.isNull())
                return false;
        }
        QImage &out = reuse ? buffer : target;
        // bits() of an unshared image does not copy; the matrix writes the image's own memory.
        cv::Mat dst(out.height(), out.width(), CV_8UC4, out.bits(), static_cast<size_t>(out.bytesPerLine()));
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        if (channels == 1)
            cv::cvtColor(img, dst, cv::COLOR_GRAY2BGRA);
        else if (channels == 3)
            cv::cvtColor(img, dst, cv::COLOR_BGR2BGRA);
        else {
            // Opaque, whatever the alpha said: the picture is shown and saved without it.
            const int from_to[] = {0, 0, 1, 1, 2, 2};
            cv::mixChannels(&img, 1, &dst, 1, from_to, 3);
            const int alpha[] = {0, 3};
            const cv::Mat opaque(img.size(), CV_8UC1, cv::Scalar(255));
            cv::mixChannels(&opaque, 1, &dst, 1, alpha, 1);
        }
#else
        // Bytes A, R, G, B in memory.
        const cv::Mat opaque(img.size(), CV_8UC1, cv::Scalar(255));
        if (channels == 1) {
            const cv::Mat src[] = {opaque, img};
            const int from_to[] = {0, 0, 1, 1, 1, 2, 1, 3};
            cv::mixChannels(src, 2, &dst, 1, from_to, 4);
        } else {
            const cv::Mat src[] = {opaque, img};
            const int from_to[] = {0, 0, 3, 1, 2, 2, 1, 3};
            cv::mixChannels(src, 2, &dst, 1, from_to, 4);
        }
#endif
        if (!reuse)
            buffer.swap(target);
        return true;
    } catch (...) {
        // cv::Exception for a failed allocation inside OpenCV, std::bad_alloc elsewhere.
        return false;
    }
}

cv::Mat to_bgr(const QImage &buffer) noexcept
{
    if (buffer.isNull() || buffer.depth() == 0)
        return {};
    try {
        const QImage rgb32 = buffer.format() == format ? buffer : buffer.convertToFormat(format);
        if (rgb32.isNull())
            return {};
        cv::Mat bgr;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        cv::cvtColor(words(rgb32), bgr, cv::COLOR_BGRA2BGR);
#else
        bgr.create(rgb32.height(), rgb32.width(), CV_8UC3);
        const cv::Mat src = words(rgb32);
        const int from_to[] = {3, 0, 2, 1, 1, 2};
        cv::mixChannels(&src, 1, &bgr, 1, from_to, 3);
#endif
        return bgr;
    } catch (...) {
        return {};
    }
}

} // namespace display
