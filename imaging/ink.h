#pragma once

#include <opencv2/core.hpp>

#include "settings/mysetting.h"

// Coloured handwriting taken off a cleaned page: pen strokes in blue, red or any colour become
// page white while black and gray print stays. The decision is made on the quotient of
// background removal, where the division has taken the colour of the light away, so what is
// left of colour is the colour of the marks themselves (once the tint that dense writing lends
// the blur, and that a JPEG lends thin print, is taken out). It is made per area of a few
// pixels, on the colour around it, never per pixel: a JPEG keeps colour only at half resolution.
// Black or gray pencil and black ink have no colour and can't be told from print; very dark,
// grayish inks are at the edge of what colour can tell.

struct InkOptions {
    bool remove = false;
    mv_ink_kind kind = INK_ANY;
    int strength = 50; // 0..100: higher also takes greyer inks, and risks coloured fringes of print
};

// How coloured a colour of the quotient is, as the share of its darkening that is colour: 0 for
// gray, about 0.15 for a dark, grayish blue ballpoint, 0.4 and more for vivid inks. Colours
// close to the paper count as 0, and so do colours of the other kind (blue: blue is the
// strongest channel; red: red is).
double ink_colour_score(const cv::Vec3b &quotient, mv_ink_kind kind);

// The least score that counts as ink at `strength` (0..100).
double ink_threshold(int strength);

// Whether a colour of the quotient counts as ink: the decision for one area of colour seen
// against white paper in white light.
bool is_ink_colour(const cv::Vec3b &quotient, const InkOptions &options);

// The working buffers of the decision, for callers that run it again and again and keep them,
// as the window and the batch keep the buffers of background removal: on a 12-megapixel page a
// freshly allocated buffer costs more than the work that fills it.
struct InkBuffers {
    cv::Mat mean, area, counts, counts_around, paper, around, score, nearby;
};

// The pixels that remove_ink whitens (255) in `result`, the levels result of the 3-channel
// quotient `quotient`, whose background estimate (the blur) was `blur`. Empty for a
// single-channel image, which has no colour to judge.
cv::Mat ink_mask(const cv::Mat &quotient, const cv::Mat &blur, const cv::Mat &result, const InkOptions &options);

// Sets the ink of `result` (the levels result, 8-bit, 3 channels) to page white, in place,
// working in `buffers` when given. Nothing happens to a single-channel result.
void remove_ink(const cv::Mat &quotient, const cv::Mat &blur, cv::Mat &result, const InkOptions &options,
                InkBuffers *buffers = nullptr);

// The options as the record holds them (`base_ink_*`).
InkOptions ink_options(const setting &s);
