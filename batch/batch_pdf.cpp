/*
 * Collects one encoded page per batch file into a vector with one slot per file, then writes all
 * of them as a single PDF. process sends a file one of two ways: through the worker's full write,
 * after which the written bytes are read back (add_written), or through the operations alone,
 * after which the in-memory result is encoded (add_result). Each file fills only its own slot, so
 * an empty slot marks a file left out, and pages() counts the filled ones. The free functions
 * build the PDF's file name and the four-line report message, and parse that message back.
 */
#include "batch_pdf.h"

#include <QStringList>

#include "batch/runthread.h"
#include "imaging/image_io.h"

BatchPdf::BatchPdf(const QString &path_, const pdf::Paper &paper_, int files)
    : path(path_), paper(paper_), images(std::size_t(std::max(0, files)))
{
}

QString BatchPdf::process(Runthread &worker, int index, const QString &source, const QString &output)
{
    if (!output.isEmpty()) {
        const QString failure = worker.process_file(source, output);
        return failure.isEmpty() ? add_written(index, output) : failure;
    }
    const QString failure = worker.apply_operations(source);
    return failure.isEmpty() ? add_result(index, worker.img_active, source) : failure;
}

QString BatchPdf::add_written(int index, const QString &written_path)
{
    if (index < 0 || index >= int(images.size()))
        return QStringLiteral("未加入PDF");
    QByteArray bytes;
    if (!image_io::read_file(written_path, bytes))
        return QStringLiteral("未加入PDF：无法读回写入的文件");
    if (!pdf::image_from_file(bytes, images[std::size_t(index)]))
        return QStringLiteral("未加入PDF：无法读取写入的图片");
    return QString();
}

QString BatchPdf::add_result(int index, const cv::Mat &result, const QString &source)
{
    if (index < 0 || index >= int(images.size()))
        return QStringLiteral("未加入PDF");
    if (!pdf::image_from_result(result, image_io::extension(source), images[std::size_t(index)]))
        return QStringLiteral("未加入PDF：无法编码");
    return QString();
}

int BatchPdf::pages() const
{
    int n = 0;
    for (const pdf::PageImage &image : images)
        n += image.data.isEmpty() ? 0 : 1;
    return n;
}

QString BatchPdf::write() { return pdf::write_pdf(path, images, paper); }

QString batch_pdf_file_name(const QString &typed)
{
    QString name = typed.trimmed();
    if (name.contains('/') || name.contains('\\'))
        return QString();
    if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    // A blank name becomes just ".pdf", which has size 4 and is refused; "a" becomes "a.pdf" and
    // is kept.
    return name.size() > 4 ? name : QString();
}

QString batch_pdf_message(const QString &path, int pages, const QString &reason)
{
    return QStringLiteral("pdf\n") + path + QLatin1Char('\n') + QString::number(pages) + QLatin1Char('\n') + reason;
}

bool parse_batch_pdf(const QString &message, QString *path, int *pages, QString *reason)
{
    const QStringList parts = message.split('\n');
    bool ok = false;
    // The page count is parsed only when there are exactly four parts, because parts[2] would not
    // exist otherwise. A line feed inside the path or the reason adds parts, and the parse then
    // returns false.
    const int count = parts.size() == 4 ? parts[2].toInt(&ok) : 0;
    if (parts.size() != 4 || parts[0] != QLatin1String("pdf") || !ok)
        return false;
    if (path)
        *path = parts[1];
    if (pages)
        *pages = count;
    if (reason)
        *reason = parts[3];
    return true;
}
