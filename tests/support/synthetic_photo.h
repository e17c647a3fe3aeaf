#pragma once

#include <array>

#include <opencv2/imgproc.hpp>

// A white page of ruled writing, 2100 x 2970 pixels.
inline cv::Mat synthetic_text_page()
{
    const cv::Size page_size(2100, 2970);
    cv::Mat page(page_size, CV_8UC3, cv::Scalar(228, 232, 235));
    for (int y = 260; y < page_size.height - 240; y += 90)
        for (int x = 220; x < page_size.width - 260; x += 140)
            cv::putText(page, "text", {x, y}, cv::FONT_HERSHEY_SIMPLEX, 1.6, cv::Scalar(40, 40, 50), 4);
    return page;
}

// A phone photograph of `page` lying on a table: the page warped by a perspective into the
// quadrilateral `corners` (left-top, left-bottom, right-top, right-bottom), on a darker
// wood-like table, with light falling off across the frame and a little noise.
inline cv::Mat photographed(const cv::Mat &page, cv::Size frame, const std::array<cv::Point2f, 4> &corners,
                            unsigned variant = 1)
{
    cv::RNG rng(variant);
    // Table: brown with soft grain running across.
    cv::Mat table(frame, CV_8UC3);
    for (int r = 0; r < frame.height; ++r) {
        const double grain = 12 * std::sin(r * 0.05 + 3 * std::sin(r * 0.004));
        table.row(r).setTo(cv::Scalar(55 + grain, 75 + grain, 105 + grain));
    }
    cv::Mat texture(frame, CV_16SC3);
    rng.fill(texture, cv::RNG::NORMAL, 0, 10);
    cv::GaussianBlur(texture, texture, cv::Size(9, 9), 0);
    cv::Mat table16;
    table.convertTo(table16, CV_16SC3);
    table16 += texture;
    table16.convertTo(table, CV_8UC3);

    const cv::Size page_size = page.size();
    const cv::Point2f src[4] = {{0, 0}, {float(page_size.width), 0}, {float(page_size.width), float(page_size.height)},
                                {0, float(page_size.height)}};
    const cv::Point2f dst[4] = {corners[0], corners[2], corners[3], corners[1]};
    const cv::Mat M = cv::getPerspectiveTransform(src, dst);
    cv::Mat warped, mask;
    cv::warpPerspective(page, warped, M, frame, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0));
    cv::warpPerspective(cv::Mat(page_size, CV_8UC1, cv::Scalar(255)), mask, M, frame, cv::INTER_LINEAR,
                        cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::Mat photo = table.clone();
    warped.copyTo(photo, mask > 127);

    // Light falling off towards one corner, then sensor noise.
    cv::Mat light(frame, CV_32FC1);
    for (int r = 0; r < frame.height; ++r)
        for (int c = 0; c < frame.width; ++c)
            light.at<float>(r, c) = 1.0f - 0.25f * float(r + c) / float(frame.width + frame.height);
    cv::Mat lit;
    photo.convertTo(lit, CV_32FC3);
    cv::Mat light3;
    cv::merge(std::vector<cv::Mat>{light, light, light}, light3);
    lit = lit.mul(light3);
    cv::Mat noise(frame, CV_32FC3);
    rng.fill(noise, cv::RNG::NORMAL, 0, 3);
    lit += noise;
    lit.convertTo(photo, CV_8UC3);
    return photo;
}

// The page of ruled writing, photographed.
inline cv::Mat synthetic_photo(cv::Size frame, const std::array<cv::Point2f, 4> &corners, unsigned variant = 1)
{
    return photographed(synthetic_text_page(), frame, corners, variant);
}
