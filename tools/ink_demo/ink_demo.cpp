// Redraws docs/ink_before_after.png: a generated photograph of an answered exam page (left),
// background removal alone (middle) and with the coloured handwriting removed (right).
//   ink_demo <output.png>
#include <cstdio>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "imaging/tavik.h"
#include "support/ink_page.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ink_demo OUTPUT.png\n");
        return 2;
    }
    const InkPage page = ink_page(3, cv::Size(1200, 1600));
    InkOptions ink;
    ink.remove = true;
    const cv::Mat plain = tavik(page.photo, 99, false, 225, 0.25).color;
    const cv::Mat cleaned = tavik(page.photo, 99, false, 225, 0.25, ink).color;
    // The upper part of the page, at half size, side by side.
    const cv::Rect part(0, 0, 1200, 900);
    std::vector<cv::Mat> panels;
    for (const cv::Mat &m : {page.photo, plain, cleaned}) {
        cv::Mat small;
        cv::resize(m(part), small, cv::Size(), 0.4, 0.4, cv::INTER_AREA);
        cv::copyMakeBorder(small, small, 4, 4, 4, 4, cv::BORDER_CONSTANT, cv::Scalar(120, 120, 120));
        panels.push_back(small);
    }
    cv::Mat out;
    cv::hconcat(panels, out);
    if (!cv::imwrite(argv[1], out, {cv::IMWRITE_PNG_COMPRESSION, 9})) {
        std::fprintf(stderr, "ink_demo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
