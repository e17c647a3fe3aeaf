// Background removal against the blur it is built on, measured in the same run.
//   blur   one cv::GaussianBlur with window 99 on a 4000 x 3000 colour page
//   tavik  the whole button press: blur, quotient, automatic white point, levels, gray copy
//   levels what a white-point slider release costs: levels on the kept quotient, gray copy
//   plain  the whole button press on a page answered in blue and red pen
//   ink    the same with the coloured handwriting removed
// Google Benchmark prints each on its own; the ratios come from rounds that run the three one
// after another, so that a slow spell of the machine weighs on all of them alike, and take the
// median of each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "imaging/tavik.h"
#include "synthetic_page.h"

namespace {

const cv::Mat &page()
{
    static const cv::Mat img = synthetic_page();
    return img;
}

// The same page with lines of blue and red handwriting between the print.
const cv::Mat &answered_page()
{
    static const cv::Mat img = [] {
        cv::Mat p = synthetic_page();
        cv::RNG rng(11);
        for (int y = 155; y < p.rows - 60; y += 140) {
            std::vector<cv::Point> wave;
            for (int x = 200; x < p.cols - 300; x += 4)
                wave.emplace_back(x, y + int(14 * std::sin(x * 0.09) * std::cos(x * 0.013)));
            const cv::Scalar pen = rng.uniform(0, 2) ? cv::Scalar(160, 70, 40) : cv::Scalar(50, 45, 190);
            cv::polylines(p, wave, false, pen, rng.uniform(3, 7), cv::LINE_AA);
        }
        return p;
    }();
    return img;
}

InkOptions ink_on()
{
    InkOptions o;
    o.remove = true;
    return o;
}

// The window keeps its result buffers from one press to the next, as the bare blur keeps `out`.
struct Work {
    cv::Mat blurred;
    TavikResult result;
    cv::Mat div = gauss_div(page(), 99);
    cv::Mat color, gray;
    TavikResult answered;

    void blur() { cv::GaussianBlur(page(), blurred, cv::Size(99, 99), 0); }
    void whole() { tavik(page(), 99, true, 225, 0.25, result); }
    void levels()
    {
        adjust_image(div, color, 0, 225, 0.25, 0, 255);
        gray_copy(color, gray);
    }
    void plain() { tavik(answered_page(), 99, true, 225, 0.25, answered); }
    void ink() { tavik(answered_page(), 99, true, 225, 0.25, answered, ink_on()); }
};

Work &work()
{
    static Work w;
    return w;
}

void BM_blur(benchmark::State &state)
{
    for (auto _ : state)
        work().blur();
}
void BM_tavik(benchmark::State &state)
{
    for (auto _ : state)
        work().whole();
}
void BM_levels(benchmark::State &state)
{
    for (auto _ : state)
        work().levels();
}

void BM_plain(benchmark::State &state)
{
    for (auto _ : state)
        work().plain();
}
void BM_ink(benchmark::State &state)
{
    for (auto _ : state)
        work().ink();
}

BENCHMARK(BM_blur)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_tavik)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_levels)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_plain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ink)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

template <class F>
double ms(F f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    constexpr int rounds = 21;
    std::vector<double> blur, whole, levels, plain, ink;
    Work &w = work();
    for (int i = 0; i < rounds; ++i) {
        blur.push_back(ms([&] { w.blur(); }));
        whole.push_back(ms([&] { w.whole(); }));
        levels.push_back(ms([&] { w.levels(); }));
        plain.push_back(ms([&] { w.plain(); }));
        ink.push_back(ms([&] { w.ink(); }));
    }
    const double a = median(blur), b = median(whole), c = median(levels), d = median(plain), e = median(ink);
    std::printf("\nmedians of %d rounds: blur %.1f ms, whole removal %.1f ms, levels %.2f ms\n", rounds, a, b, c);
    std::printf("whole background removal / bare blur  (b/a): %.3f   target <= 1.15\n", b / a);
    std::printf("levels re-application / whole removal (c/b): %.3f   target <= 0.10\n", c / b);
    std::printf("answered page: removal %.1f ms, with handwriting removed %.1f ms\n", d, e);
    std::printf("with handwriting removed / removal alone (e/d): %.3f   target <= 1.15\n", e / d);
    return 0;
}
