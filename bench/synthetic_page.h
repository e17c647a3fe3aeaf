#pragma once

#include <opencv2/imgproc.hpp>

// A 12-megapixel phone photo stand-in: lines of dark writing on paper whose light falls off
// across the page, with a little sensor noise.
inline cv::Mat synthetic_page(int w = 4000, int h = 3000)
{
    cv::Mat img(h, w, CV_8UC3);
    for (int r = 0; r < h; ++r) {
        auto *p = img.ptr<cv::Vec3b>(r);
        for (int c = 0; c < w; ++c) {
            const int light = 140 + (70 * c) / w + (30 * r) / h;
            p[c] = cv::Vec3b(uchar(light - 12), uchar(light - 3), uchar(light + 4));
        }
    }
    cv::RNG rng(7);
    for (int y = 120; y < h - 60; y += 70)
        for (int x = 150; x < w - 200; x += 38)
            cv::putText(img, "ab", {x, y}, cv::FONT_HERSHEY_SIMPLEX, 1.2, cv::Scalar(50, 45, 60), 3);
    cv::Mat noise(img.size(), img.type());
    rng.fill(noise, cv::RNG::NORMAL, 0, 4);
    cv::add(img, noise, img);
    return img;
}
