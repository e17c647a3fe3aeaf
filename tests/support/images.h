/*
 * Encodes images to bytes, makes random BGR images, and compares two images byte for byte.
 */
#pragma once

#include <QByteArray>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

// Small image helpers shared by the tests.

inline QByteArray encode(const cv::Mat &img, const char *ext)
{
    std::vector<uchar> buf;
    cv::imencode(ext, img, buf);
    return QByteArray(reinterpret_cast<const char *>(buf.data()), int(buf.size()));
}

inline cv::Mat noise_bgr(int w, int h)
{
    cv::Mat m(h, w, CV_8UC3);
    // The upper bound 256 is exclusive, so values span 0 to 255.
    cv::randu(m, 0, 256);
    return m;
}

inline bool same_pixels(const cv::Mat &a, const cv::Mat &b)
{
    // Size and type are checked first because `norm` needs matching inputs; an infinity norm of
    // zero means every element is equal.
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}
