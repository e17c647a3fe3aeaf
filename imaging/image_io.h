#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include <opencv2/core.hpp>

// All image bytes enter and leave the program here. Files are read and written by the
// program itself (never by the codec from a path), so any path works, non-ASCII included.
// Every function reports why it failed through `why` (a short Chinese reason for the status bar,
// the batch and the command line) and never throws.
namespace image_io {

// Reads a whole regular file of at most image_limits::max_file_bytes. A folder, a FIFO, a device
// or a socket is refused without waiting on it.
bool read_file(const QString &path, QByteArray &bytes, QString *why = nullptr);

// Decodes to 8-bit three-channel BGR whatever the file holds. Before decoding, the header's pixel
// size is checked against the limits; a format whose size cannot be read from its header, and a
// JPEG cut short, are refused. An empty matrix on any failure.
cv::Mat decode_color(const QByteArray &bytes, QString *why = nullptr);

// read_file + decode_color.
cv::Mat load_color(const QString &path, QString *why = nullptr);

// The extension of a path: its last component from the last dot on, dot included, as written.
// A component whose only dot is its first character has none.
QString extension(const QString &path);

// The codec's extension for an image extension: ".jfif" is JPEG data; others are themselves.
QString codec_extension(const QString &ext);

// Encodes with the default parameters of the codec for `ext` (lower case, with the dot).
// False, with `bytes` empty, when there is no encoder for it or encoding fails.
bool encode(const cv::Mat &img, const QString &ext, QByteArray &bytes);
bool can_encode(const QString &ext);

enum class WriteError { None, ReadOnly, NoSpace, CannotWrite };
QString write_error_reason(WriteError error);

// Writes `size` bytes to a file descriptor like POSIX write(): the count written, or -1.
using WriteFn = std::function<long long(int fd, const char *data, long long size)>;

// Replaces `path` in one step: the bytes go to a new file in the same folder, every byte is
// checked to have been written and the file is synced to disk before it takes the old file's
// place. On any failure the file that was there is left byte for byte and no temporary stays.
// An existing file without write permission, or one that is not a regular file, is not replaced.
WriteError write_file_atomic(const QString &path, const QByteArray &bytes);
// The same with the writing step replaced, so that tests can make the disk run full.
WriteError write_file_atomic(const QString &path, const QByteArray &bytes, const WriteFn &write_fn);

} // namespace image_io
