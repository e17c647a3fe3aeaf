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

// The extension of a path: its last component from the last dot on, dot included, as written.
// A component whose only dot is its first character has none.
QString extension(const QString &path);

// The codec's extension for an image extension: ".jfif" is JPEG data; others are themselves.
QString codec_extension(const QString &ext);

// Encodes with the default parameters of the codec for `ext` (lower case, with the dot).
// False, with `bytes` empty, when there is no encoder for it or encoding fails.
bool encode(const cv::Mat &img, const QString &ext, QByteArray &bytes);
bool can_encode(const QString &ext);

enum class WriteError { None, ReadOnly, CannotWrite };

// Replaces `path` in one step: the bytes go to a temporary file in the same folder, which then
// takes the file's place. On failure the file that was there is left byte for byte.
// An existing file without write permission is not replaced.
WriteError write_file_atomic(const QString &path, const QByteArray &bytes);

} // namespace image_io
