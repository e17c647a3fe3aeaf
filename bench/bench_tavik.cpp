// Background removal against the blur it is built on, measured in the same run.
//   blur   one cv::GaussianBlur with window 99 on a 4000 x 3000 colour page
//   tavik  the whole button press: blur, quotient, automatic white point, levels, gray copy
//   levels what a white-point slider release costs: levels on the kept quotient, gray copy
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <opencv2/imgproc.hpp>

#include "imaging/tavik.h"
#include "synthetic_page.h"

namespace {

const cv::Mat &page()
{
    static const cv::Mat img = synthetic_page();
    return img;
}

void BM_blur(benchmark::State &state)
{
    cv::Mat out;
    for (auto _ : state) {
        cv::GaussianBlur(page(), out, cv::Size(99, 99), 0);
        benchmark::DoNotOptimize(out.data);
    }
}

// The window keeps its result buffers from one press to the next, as the bare blur keeps `out`.
void BM_tavik(benchmark::State &state)
{
    TavikResult r;
    for (auto _ : state) {
        tavik(page(), 99, true, 225, 0.25, r);
        benchmark::DoNotOptimize(r.gray.data);
    }
}

void BM_levels(benchmark::State &state)
{
    const cv::Mat div = gauss_div(page(), 99);
    cv::Mat color, gray;
    for (auto _ : state) {
        adjust_image(div, color, 0, 225, 0.25, 0, 255);
        gray_copy(color, gray);
        benchmark::DoNotOptimize(gray.data);
    }
}

BENCHMARK(BM_blur)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_tavik)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_levels)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Keeps each run's mean wall time so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto find = [&](const char *prefix) {
        for (const auto &[name, t] : reporter.seconds)
            if (name.rfind(prefix, 0) == 0)
                return t;
        return 0.0;
    };
    const double blur = find("BM_blur"), whole = find("BM_tavik"), levels = find("BM_levels");
    if (blur > 0 && whole > 0 && levels > 0) {
        std::printf("\nwhole background removal / bare blur  (b/a): %.3f   target <= 1.15\n", whole / blur);
        std::printf("levels re-application / whole removal (c/b): %.3f   target <= 0.10\n", levels / whole);
    }
    return 0;
}
