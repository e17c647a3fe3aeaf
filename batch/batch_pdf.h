#pragma once

#include <QString>
#include <vector>

#include <opencv2/core.hpp>

#include "imaging/pdf_pages.h"

class Runthread;

// The one PDF a batch may make besides its images: a page per result, in list order. Files that
// failed are left out. Pages of different indexes may be added from different threads at once.
class BatchPdf
{
public:
    BatchPdf(const QString &path, const pdf::Paper &paper, int files);

    // File `index` through the worker's operations: written to `output` (when not empty) and
    // then taken as written, or, without an output, taken as its source's extension would encode
    // it. Empty, or why the file is not a page.
    QString process(Runthread &worker, int index, const QString &source, const QString &output);

    // The result just written at `written_path` becomes page `index`.
    QString add_written(int index, const QString &written_path);
    // A result that was written nowhere becomes page `index`.
    QString add_result(int index, const cv::Mat &result, const QString &source);

    int pages() const;
    // Writes the file in one step (nothing of it is left when it cannot be completed). Empty, or
    // why no PDF was written.
    QString write();

private:
    QString path;
    pdf::Paper paper;
    std::vector<pdf::PageImage> images; // an empty one is a file left out
};

// The file name a typed PDF name stands for: ".pdf" added when missing. Empty for a name that
// is blank or holds a path separator (the PDF belongs in the output folder).
QString batch_pdf_file_name(const QString &typed);

// What a batch reports about its PDF, after the last file and before "ok":
// "pdf\n<path>\n<pages>\n<reason>", the reason empty when the file was written.
QString batch_pdf_message(const QString &path, int pages, const QString &reason);
bool parse_batch_pdf(const QString &message, QString *path, int *pages, QString *reason);
