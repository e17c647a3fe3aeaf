// Writes N synthetic 12-megapixel page photographs as JPEG files: make_pages DIR [N]
#include <cstdio>
#include <cstdlib>
#include <string>

#include <opencv2/imgcodecs.hpp>

#include "synthetic_page.h"

// N defaults to 8; std::atoi turns a non-numeric count into 0, which writes no files and still
// returns 0.
int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_pages DIR [N]\n");
        return 2;
    }
    const int n = argc > 2 ? std::atoi(argv[2]) : 8;
    for (int i = 0; i < n; ++i) {
        cv::Mat page = synthetic_page();
        // Darkens page i by 3i, 2i and i in B, G and R, saturating at 0, so the files differ; page
        // 2 loses 6, 4 and 2.
        cv::subtract(page, cv::Scalar(i * 3, i * 2, i), page);
        const std::string path = std::string(argv[1]) + "/page_" + std::to_string(i) + ".jpg";
        // The first failed write ends the run with status 1; pages already written stay on disk.
        if (!cv::imwrite(path, page))
            return 1;
    }
    return 0;
}
