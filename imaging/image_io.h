#pragma once

#include <QByteArray>
#include <QString>

#include <opencv2/core.hpp>

// All image bytes enter and leave the program here. Files are read and written by the
// program itself (never by the codec from a path), so any path works, non-ASCII included.
namespace image_io {

// Reads a whole file. False when it cannot be opened or read (missing, no permission, a folder).
bool read_file(const QString &path, QByteArray &bytes);

// Decodes to 8-bit three-channel BGR whatever the file holds. An empty matrix when the bytes
// are no image the decoder can read; never throws.
cv::Mat decode_color(const QByteArray &bytes);

// read_file + decode_color.
cv::Mat load_color(const QString &path);

} // namespace image_io
