#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include <opencv2/core.hpp>

#include "imaging/pdf_pages.h"
#include "imaging/tavik.h"
#include "settings/mysetting.h"

// What one batch run works from: a copy of the record taken when the run starts (files,
// operations, output folder and every operation setting), and the window's dpi for sizes given
// in millimetres or inches. Nothing the user changes during the run can reach it.
struct BatchJob {
    setting s;
    double dpi_x = 96;
    double dpi_y = 96;
    // The window's batch keeps the stored white point for every file; the command line may ask
    // for the automatic one per file instead.
    bool auto_white = false;
    // Besides the images, one PDF of them all at this path (none when empty), on this paper.
    QString pdf_path;
    pdf::Paper pdf_paper;
};

// Messages the worker sends besides "start", a source path, "ok", "output_err" and "stop".
// A file that could not be read, encoded or written: "failed\n<path>\n<reason>". A path from a
// file dialog never holds a line feed, so this can never be mistaken for one.
QString batch_failure_message(const QString &path, const QString &reason);
bool parse_batch_failure(const QString &message, QString *path, QString *reason);

// Where a result is written: the output folder joined with the source's file name.
QString batch_output_path(const QString &folder, const QString &source);

// What a run will do with each source, decided before the first file is touched.
struct BatchTarget {
    QString source;
    QString output;
    // Set when the file is not processed at all: an earlier source of the run already writes
    // this output path, and no path is written twice in one run.
    QString refusal;
};
QList<BatchTarget> batch_targets(const QStringList &files, const QString &folder);

// The listed sources that the run would write over (its output folder holds them). Only files
// that exist count.
QStringList batch_sources_overwritten(const QStringList &files, const QString &folder);

// The batch worker. Lives on a thread of its own; reports only through `signal`.
class Runthread : public QObject
{
    Q_OBJECT
public:
    explicit Runthread(QObject *parent = nullptr);

    // Set before the run starts (from the thread that starts it).
    void set_job(const BatchJob &job);
    // Asks a run to stop after the file in hand (used when the window closes mid-run).
    void request_cancel() { cancel = true; }

    // Per-file steps: thin calls into the same operations the window uses. Each returns why it
    // could not be carried out (the window refuses the same cases), empty when it was.
    QString thread_open_img(const QString &path);
    QString thread_wk_trans_linefix();
    QString thread_wk_resize();
    QString thread_wk_crop();
    QString thread_wk_rotate(const QString &style = QString());
    QString thread_wk_tavik();
    QString thread_wk_save_as(const QString &output_path);

    // One file through the operation list and into `output`; empty on success, otherwise why
    // nothing was written. Nothing thrown below (a failed allocation, a library error) escapes.
    QString process_file(const QString &path, const QString &output);
    // The same into the output folder of the job.
    QString process_file(const QString &path);
    // Runs `work` for the file in hand; whatever it throws becomes its failure, and a failed file
    // keeps no image.
    QString contained(const std::function<QString()> &work);
    // The same without writing: the result stays in img_active.
    QString apply_operations(const QString &path);

    // the file in hand
    QString sys_now_fn;
    cv::Mat img_src;
    cv::Mat img_active;
    TavikResult tavik_state; // blur (img_guess), quotient (img_div) and both copies, reused per file
    bool is_taviked = false;

public slots:
    void run();

signals:
    void signal(const QString &message);

private:
    QString show_geometry(const cv::Mat &result, const QString &refusal);
    // Opening and the operation list, unguarded.
    QString run_steps(const QString &path);
    BatchJob job;
    std::atomic<bool> cancel{false};
};
