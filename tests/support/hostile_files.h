#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <opencv2/imgproc.hpp>

#include "support/files.h"

#include <sys/stat.h>

// Small hostile fixtures made in code: files that lie about their size, are cut short, or are
// no files at all.
namespace hostile {

// A little page: dark text lines on a light background, so every codec has real work.
inline cv::Mat page(int w, int h)
{
    cv::Mat img(h, w, CV_8UC3, cv::Scalar(200, 205, 210));
    for (int y = 20; y + 10 < h; y += 24)
        cv::line(img, {15, y}, {w - 15, y}, cv::Scalar(30, 30, 30), 2);
    return img;
}

// The JPEG with its frame header claiming another size; the scan data stays as it was.
inline QByteArray jpeg_claiming(QByteArray jpg, int w, int h)
{
    for (int i = 2; i + 9 < jpg.size();) {
        const uchar m = uchar(jpg[i + 1]);
        const int len = (uchar(jpg[i + 2]) << 8) | uchar(jpg[i + 3]);
        if (m == 0xC0 || m == 0xC2) {
            jpg[i + 5] = char(h >> 8);
            jpg[i + 6] = char(h & 0xFF);
            jpg[i + 7] = char(w >> 8);
            jpg[i + 8] = char(w & 0xFF);
            return jpg;
        }
        i += 2 + len;
    }
    return jpg;
}

inline QByteArray png_claiming(QByteArray png, quint32 w, quint32 h)
{
    for (int k = 0; k < 4; ++k) {
        png[16 + k] = char((w >> (24 - 8 * k)) & 0xFF);
        png[20 + k] = char((h >> (24 - 8 * k)) & 0xFF);
    }
    return png;
}

// A named pipe: opening it for reading would wait for a writer forever.
inline QString make_fifo(const QString &folder, const char *name)
{
    const QString path = QDir(folder).filePath(QString::fromUtf8(name));
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0 ? path : QString();
}

} // namespace hostile
