// A batch of eight 12-megapixel JPEG photographs with background removal only, against the sum
// of what it cannot avoid for each file: one decode, one cv::GaussianBlur (window 99) and one
// encode of the same file, measured in the same run.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "batch/runthread.h"
#include "ratio_reporter.h"
#include "synthetic_page.h"

namespace {

constexpr int files = 8;

struct Folder {
    QTemporaryDir in, out;
    QStringList paths;
    Folder()
    {
        for (int i = 0; i < files; ++i) {
            cv::Mat page = synthetic_page();
            cv::Mat shift(page.size(), page.type(), cv::Scalar(i * 3, i * 2, i));
            cv::subtract(page, shift, page);
            std::vector<uchar> bytes;
            cv::imencode(".jpg", page, bytes);
            const QString path = in.filePath(QStringLiteral("photo_%1.jpg").arg(i));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
            paths << path;
        }
    }
};

Folder &folder()
{
    static Folder f;
    return f;
}

void BM_batch_tavik(benchmark::State &state)
{
    BatchJob job;
    job.s.bat_files = folder().paths;
    job.s.bat_do_list = QStringList{"tavik"};
    job.s.bat_output_path = folder().out.path();
    // Colour output, so the encode is of the same kind as the reference's (gray would be cheaper).
    job.s.base_need_gray = false;
    Runthread worker;
    for (auto _ : state) {
        worker.set_job(job);
        worker.run();
    }
    state.SetItemsProcessed(state.iterations() * files);
}

void BM_decode_blur_encode(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &path : folder().paths) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            const QByteArray bytes = f.readAll();
            const cv::Mat img = cv::imdecode(cv::Mat(1, bytes.size(), CV_8UC1, const_cast<char *>(bytes.data())),
                                             cv::IMREAD_COLOR);
            cv::Mat blurred;
            cv::GaussianBlur(img, blurred, cv::Size(99, 99), 0);
            std::vector<uchar> out;
            cv::imencode(".jpg", img, out);
            benchmark::DoNotOptimize(out.data());
            benchmark::DoNotOptimize(blurred.data);
        }
    }
    state.SetItemsProcessed(state.iterations() * files);
}

BENCHMARK(BM_batch_tavik)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_decode_blur_encode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    folder(); // the photographs are made before anything is timed
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double batch = reporter.time_of("BM_batch_tavik"), floor = reporter.time_of("BM_decode_blur_encode");
    if (batch > 0 && floor > 0) {
        std::printf("\nbatch time per file: %.0f ms\n", batch / files);
        std::printf("batch / (decode + blur + encode): %.3f   target <= 1.25\n", batch / floor);
    }
    return 0;
}
