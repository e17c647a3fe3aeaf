#include "image_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <opencv2/imgcodecs.hpp>

#include <algorithm>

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

QString extension(const QString &path)
{
    const int slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    const QString name = path.mid(slash + 1);
    const int dot = name.lastIndexOf('.');
    if (dot <= 0)
        return QString();
    return name.mid(dot);
}

QString codec_extension(const QString &ext)
{
    return ext == QLatin1String(".jfif") ? QStringLiteral(".jpg") : ext;
}

bool encode(const cv::Mat &img, const QString &ext, QByteArray &bytes)
{
    bytes.clear();
    if (img.empty() || ext.isEmpty())
        return false;
    try {
        std::vector<uchar> buf;
        if (!cv::imencode(codec_extension(ext).toStdString(), img, buf) || buf.empty())
            return false;
        bytes = QByteArray(reinterpret_cast<const char *>(buf.data()), int(buf.size()));
        return true;
    } catch (const cv::Exception &) {
        // No encoder for the extension, or one that rejects the image.
        return false;
    }
}

bool can_encode(const QString &ext)
{
    try {
        return !ext.isEmpty() && cv::haveImageWriter(codec_extension(ext).toStdString());
    } catch (const cv::Exception &) {
        return false;
    }
}

WriteError write_file_atomic(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    // A file marked read-only keeps its bytes, also for a user (root) whom the system would let
    // write it anyway.
    const QFileDevice::Permissions write_bits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && (!info.isFile() || !info.isWritable() || !(info.permissions() & write_bits)))
        return WriteError::ReadOnly;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WriteError::CannotWrite;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return WriteError::CannotWrite;
    }
    return file.commit() ? WriteError::None : WriteError::CannotWrite;
}

} // namespace image_io
