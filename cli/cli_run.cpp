#include "cli_run.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "batch/batch_pdf.h"
#include "imaging/image_io.h"
#include "imaging/perspective.h"

namespace {

// Runs `work(i, thread)` for i in [0, count) on up to `jobs` threads numbered from 0.
template <class Work>
void in_parallel(int count, int jobs, Work work)
{
    std::atomic<int> next{0};
    auto loop = [&](int thread) {
        for (int i = next++; i < count; i = next++)
            work(i, thread);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < std::min(jobs, count); ++t)
        threads.emplace_back(loop, t);
    loop(0);
    for (auto &t : threads)
        t.join();
}

} // namespace

int run_cli_batch(const CliConfig &config, QTextStream &err)
{
    const QStringList &files = config.files;
    // Files that land on the same output name stay together and in order, so that the last one
    // wins as in a single-worker run.
    QMap<QString, QList<int>> by_output;
    QList<QString> order;
    for (int i = 0; i < files.size(); ++i) {
        const QString name = QFileInfo(files[i]).fileName();
        if (!by_output.contains(name))
            order << name;
        by_output[name] << i;
    }

    std::unique_ptr<BatchPdf> pdf;
    if (!config.job.pdf_path.isEmpty())
        pdf = std::make_unique<BatchPdf>(config.job.pdf_path, config.job.pdf_paper, files.size());
    std::mutex lock;
    int done = 0;
    QStringList failures;
    // One worker per thread, kept from file to file: its buffers are reused, not allocated anew.
    std::vector<std::unique_ptr<Runthread>> workers;
    for (int t = 0; t < std::max(1, std::min(config.jobs, int(order.size()))); ++t) {
        workers.push_back(std::make_unique<Runthread>());
        workers.back()->set_job(config.job);
    }
    in_parallel(order.size(), config.jobs, [&](int g, int thread) {
        Runthread &worker = *workers[thread];
        for (int i : by_output.value(order[g])) {
            const QString failure = pdf ? pdf->process(worker, i, files[i], config.output) : worker.process_file(files[i]);
            const std::lock_guard<std::mutex> guard(lock);
            ++done;
            if (failure.isEmpty()) {
                err << QStringLiteral("[%1/%2] %3: ok\n").arg(done).arg(files.size()).arg(files[i]);
            } else {
                err << QStringLiteral("[%1/%2] %3: failed (%4)\n").arg(done).arg(files.size()).arg(files[i], failure);
                failures << files[i] + QStringLiteral(": ") + failure;
            }
            err.flush();
        }
    });

    // Without an output folder nothing but the PDF is written.
    err << QString::fromLatin1(config.output.isEmpty() ? "%1 processed, %2 failed\n" : "%1 written, %2 failed\n")
               .arg(files.size() - failures.size())
               .arg(failures.size());
    for (const QString &f : failures)
        err << QStringLiteral("  ") << f << '\n';
    bool pdf_written = true;
    if (pdf) {
        const int pages = pdf->pages();
        const QString why = pdf->write();
        pdf_written = why.isEmpty();
        if (pdf_written)
            err << QStringLiteral("PDF written: %1 (%2 pages)\n").arg(config.job.pdf_path).arg(pages);
        else
            err << QStringLiteral("PDF not written: %1 (%2)\n").arg(config.job.pdf_path, why);
    }
    err.flush();
    return failures.isEmpty() && pdf_written ? 0 : 1;
}

int run_cli_detect(const CliConfig &config, QTextStream &out, QTextStream &err)
{
    const QStringList &files = config.files;
    std::vector<QString> lines(files.size());
    std::vector<bool> ok(files.size(), false);
    in_parallel(files.size(), config.jobs, [&](int i, int) {
        const cv::Mat img = image_io::load_color(files[i]);
        if (img.empty())
            return;
        // The batch's detection: a page without edges gets corners 24 pixels in.
        const Corners c = get_four_point(img, 24);
        QJsonArray corners;
        for (const cv::Point2f &p : c)
            corners.append(QJsonArray{double(p.x), double(p.y)});
        lines[i] = QString::fromUtf8(
            QJsonDocument(QJsonObject{{"path", files[i]}, {"corners", corners}}).toJson(QJsonDocument::Compact));
        ok[i] = true;
    });
    int failed = 0;
    for (int i = 0; i < files.size(); ++i) {
        if (ok[i]) {
            out << lines[i] << '\n';
        } else {
            ++failed;
            err << files[i] << QStringLiteral(": failed (cannot be read or decoded)\n");
        }
    }
    out.flush();
    err.flush();
    return failed == 0 ? 0 : 1;
}
