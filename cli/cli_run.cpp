#include "cli_run.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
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

// The batch's detection: a page without edges gets corners 24 pixels in. Empty when the file
// cannot be used, with `why` set.
QString detect_line(const QString &path, QString &why)
{
    try {
        const cv::Mat img = image_io::load_color(path, &why);
        if (img.empty())
            return QString();
        const Corners c = get_four_point(img, 24);
        QJsonArray corners;
        for (const cv::Point2f &p : c)
            corners.append(QJsonArray{double(p.x), double(p.y)});
        return QString::fromUtf8(
            QJsonDocument(QJsonObject{{"path", path}, {"corners", corners}}).toJson(QJsonDocument::Compact));
    } catch (const std::bad_alloc &) {
        why = QStringLiteral("内存不足，无法处理");
    } catch (const std::exception &e) {
        why = QStringLiteral("处理时出错：") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        why = QStringLiteral("处理时出错");
    }
    return QString();
}

} // namespace

QStringList cli_sources_in_the_way(const CliConfig &config)
{
    if (config.overwrite_sources)
        return QStringList();
    QStringList hit = config.output.isEmpty() ? QStringList() : batch_sources_overwritten(config.files, config.output);
    // The PDF itself must not land on a source either.
    const QString pdf = QFileInfo(config.job.pdf_path).canonicalFilePath();
    if (!pdf.isEmpty())
        for (const QString &source : config.files)
            if (QFileInfo(source).canonicalFilePath() == pdf && !hit.contains(source))
                hit << source;
    return hit;
}

int run_cli_batch(const CliConfig &config, QTextStream &err)
{
    // Decided before any file is touched: a result name that an earlier file of the run
    // already writes is a failure of the later file, whatever the number of jobs. Without an
    // output folder (only a PDF) nothing is written per file and no name can collide.
    QList<BatchTarget> targets;
    if (config.output.isEmpty()) {
        for (const QString &f : config.files)
            targets << BatchTarget{f, QString(), QString()};
    } else {
        targets = batch_targets(config.files, config.output);
    }
    const int total = targets.size();

    std::unique_ptr<BatchPdf> pdf;
    if (!config.job.pdf_path.isEmpty())
        pdf = std::make_unique<BatchPdf>(config.job.pdf_path, config.job.pdf_paper, total);
    std::mutex lock;
    int done = 0;
    QStringList failures;
    auto report = [&](const BatchTarget &t, const QString &failure) {
        const std::lock_guard<std::mutex> guard(lock);
        ++done;
        if (failure.isEmpty()) {
            err << QStringLiteral("[%1/%2] %3: ok\n").arg(done).arg(total).arg(t.source);
        } else {
            err << QStringLiteral("[%1/%2] %3: failed (%4)\n").arg(done).arg(total).arg(t.source, failure);
            failures << t.source + QStringLiteral(": ") + failure;
        }
        err.flush();
    };

    QList<int> work;
    for (int i = 0; i < total; ++i) {
        if (targets[i].refusal.isEmpty())
            work << i;
        else
            report(targets[i], targets[i].refusal);
    }
    // One worker per thread, kept from file to file: its buffers are reused, not allocated anew.
    std::vector<std::unique_ptr<Runthread>> workers;
    for (int t = 0; t < std::max(1, std::min(config.jobs, int(work.size()))); ++t) {
        workers.push_back(std::make_unique<Runthread>());
        workers.back()->set_job(config.job);
    }
    in_parallel(work.size(), config.jobs, [&](int k, int thread) {
        const BatchTarget &t = targets[work[k]];
        Runthread &worker = *workers[thread];
        report(t, pdf ? worker.contained([&] { return pdf->process(worker, work[k], t.source, t.output); })
                      : worker.process_file(t.source, t.output));
    });

    // Without an output folder nothing but the PDF is written.
    err << QString::fromLatin1(config.output.isEmpty() ? "%1 processed, %2 failed\n" : "%1 written, %2 failed\n")
               .arg(total - failures.size())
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
    std::vector<QString> lines(files.size()), reasons(files.size());
    in_parallel(files.size(), config.jobs, [&](int i, int) { lines[i] = detect_line(files[i], reasons[i]); });
    int failed = 0;
    for (int i = 0; i < files.size(); ++i) {
        if (!lines[i].isEmpty()) {
            out << lines[i] << '\n';
        } else {
            ++failed;
            err << files[i] << QStringLiteral(": failed (%1)\n").arg(reasons[i]);
        }
    }
    out.flush();
    err.flush();
    return failed == 0 ? 0 : 1;
}
