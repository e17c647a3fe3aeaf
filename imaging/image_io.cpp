#include "image_io.h"

#include <QFile>
#include <QFileInfo>

#include <opencv2/imgcodecs.hpp>

namespace image_io {

bool read_file(const QString &path, QByteArray &bytes)
{
    if (QFileInfo(path).isDir())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

cv::Mat decode_color(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    try {
        const cv::Mat buf(1, bytes.size(), CV_8UC1, const_cast<char *>(bytes.constData()));
        cv::Mat img = cv::imdecode(buf, cv::IMREAD_COLOR);
        if (img.empty() || img.type() != CV_8UC3)
            return {};
        return img;
    } catch (const cv::Exception &) {
        // Some codecs reject damaged data or oversized images by throwing.
        return {};
    } catch (const std::exception &) {
        return {};
    }
}

cv::Mat load_color(const QString &path)
{
    QByteArray bytes;
    if (!read_file(path, bytes))
        return {};
    return decode_color(bytes);
}

} // namespace image_io
