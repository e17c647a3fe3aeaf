#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>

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

    // Per-file steps: thin calls into the same operations the window uses.
    bool thread_open_img(const QString &path);
    void thread_wk_trans_linefix();
    void thread_wk_resize();
    void thread_wk_crop();
    void thread_wk_rotate(const QString &style = QString());
    void thread_wk_tavik();
    // Empty when written; otherwise why not.
    QString thread_wk_save_as(const QString &output_path);

    // One file through the operation list and into the output folder; empty on success.
    QString process_file(const QString &path);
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
    void show_geometry(const cv::Mat &result);
    BatchJob job;
    std::atomic<bool> cancel{false};
};
