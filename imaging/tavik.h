#pragma once

#include <array>

#include <opencv2/core.hpp>

#include "imaging/ink.h"

// Background removal: divide the page by a wide blur of itself, then a levels curve.
// Free functions without state; safe to call from the window and the batch worker at once.
// The arithmetic (precision, order, truncation) is part of the contract.

// The blur window must be odd: an even side is raised by one.
int odd_window(int window);

// Every function with an output argument follows OpenCV: the output is reused when it already has
// the right size and type, and allocated otherwise. On a 12-megapixel page a fresh buffer costs
// more than the arithmetic that fills it, so callers that run again and again keep their buffers.

// Counts of the values 0..255 in channels 0, 1 and 2.
using ChannelHistograms = std::array<std::array<long long, 256>, 3>;

// The background estimate: GaussianBlur with a square odd window, sigma derived by the library,
// default border. 8-bit, same channel count as the input.
cv::Mat gauss_(const cv::Mat &img, int window);
void gauss_(const cv::Mat &img, int window, cv::Mat &blurred);

// The 8-bit quotient (p / g) * 255 per pixel and channel, in double, clipped at 255, truncated.
// A zero blur gives 255 where p > 0 and 0 where p is 0. With `hist`, the histograms of the
// quotient's first three channels are counted in the same pass.
cv::Mat div_(const cv::Mat &img, const cv::Mat &blurred);
void div_(const cv::Mat &img, const cv::Mat &blurred, cv::Mat &quotient, ChannelHistograms *hist = nullptr);

// gauss_ then div_.
cv::Mat gauss_div(const cv::Mat &img, int window);

// The levels curve on 8-bit data of any channel count. The stretch to the white point runs in
// single precision, the gamma (fpower) and output range (fdiv) in double, the result truncated.
cv::Mat adjust_image(const cv::Mat &img, int input_shadows = 0, int input_highlights = 255, double midtones = 1.0,
                     int output_shadows = 0, int output_highlights = 255);
void adjust_image(const cv::Mat &img, cv::Mat &out, int input_shadows, int input_highlights, double midtones,
                  int output_shadows, int output_highlights);

// The curve's two double-precision steps for one stretched value.
double fpower(double t, double mid);
double fdiv(double u, int output_highlights, int output_shadows);

// The curve as a table: entry x is what adjust_image makes of the input value x.
cv::Mat levels_table(int input_shadows, int input_highlights, double midtones, int output_shadows,
                     int output_highlights);

// The automatic white point of a quotient image, from the running mean of its histograms'
// bin-to-bin changes. 250 for an image with fewer than three channels.
int auto_pos(const cv::Mat &img);
// The same from histograms already counted, for an image with `channels` channels.
int auto_pos(const ChannelHistograms &hist, int channels);

// The gray copy of a result: BGR2GRAY, or the result itself when it has one channel.
cv::Mat gray_copy(const cv::Mat &result);
void gray_copy(const cv::Mat &result, cv::Mat &gray);

// What one press of the background-removal button computes, and the buffers it reuses.
struct TavikResult {
    cv::Mat blur;  // the background estimate
    cv::Mat div;   // the quotient, kept for live re-application of the curve
    int white = 0; // the white point used
    cv::Mat color; // the curve's result
    cv::Mat gray;  // its gray copy
    InkBuffers ink; // the working buffers of handwriting removal
};

// The curve on a kept quotient, coloured handwriting taken off when `ink.remove` (decided on the
// colour of the curve's result, so the gray copy loses it too), then the gray copy. What a
// slider of the window re-applies; `blur` is the background estimate the quotient came from.
// `buffers`, when given, are the working buffers of handwriting removal, kept between calls.
void levels_result(const cv::Mat &div, const cv::Mat &blur, int white, double mid, const InkOptions &ink,
                   cv::Mat &color, cv::Mat &gray, InkBuffers *buffers = nullptr);

// The whole operation: quotient, white point (automatic when `auto_white`), curve, ink, copies.
// With `ink.remove` off every byte is what it was before handwriting could be removed.
TavikResult tavik(const cv::Mat &img, int window, bool auto_white, int white, double mid,
                  const InkOptions &ink = InkOptions());
// The same into `r`, reusing its buffers. `img` may share its data with r.color or r.gray
// (the shown result processed again): the input is read in full before they are written.
void tavik(const cv::Mat &img, int window, bool auto_white, int white, double mid, TavikResult &r,
           const InkOptions &ink = InkOptions());
