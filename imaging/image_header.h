#pragma once

#include <QByteArray>

#include <opencv2/core.hpp>

// What a file's first bytes say about the image, read without decoding it, so that a file
// claiming an enormous picture is refused before any memory is committed to it.
namespace image_header {

enum class Format { Unknown, Jpeg, Png, Bmp, Tiff, WebP, Gif, Pnm, Pfm, SunRaster, Hdr };

struct Info {
    Format format = Format::Unknown;
    // The announced width and height; (0, 0) when the header is cut short or damaged.
    cv::Size size;
    // A JPEG whose scan data never reaches its end marker: a cut-off file.
    bool truncated = false;
};

Info probe(const QByteArray &bytes);

} // namespace image_header
