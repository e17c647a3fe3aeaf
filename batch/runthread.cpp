/*
 * Runs a batch: each file's output path is decided first, then each file is opened, put through
 * the job's operation list in order and written, and every outcome is reported as text through the
 * signal. Per-file state is img_src (the base that geometry steps start from), img_active (what
 * gets written) and is_taviked. contained wraps the work on each file, so anything thrown becomes
 * a failure string and clears that state. run emits start, then for each file its source path and
 * any failure, then the optional PDF message, then ok and stop.
 */
#include "runthread.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <new>

#include "batch/batch_pdf.h"
#include "imaging/crop.h"
#include "imaging/image_io.h"
#include "imaging/perspective.h"
#include "imaging/resize.h"
#include "imaging/rotate.h"

// Pages without detectable edges lose this border, since their edge is usually the table.
static constexpr int no_page_inset = 24;

QString batch_failure_message(const QString &path, const QString &reason)
{
    // Line feeds in the reason become spaces, so the message splits into exactly the three parts
    // parse_batch_failure requires.
    QString one_line = reason;
    one_line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("failed\n") + path + QLatin1Char('\n') + one_line;
}

bool parse_batch_failure(const QString &message, QString *path, QString *reason)
{
    const QStringList parts = message.split('\n');
    if (parts.size() != 3 || parts[0] != QLatin1String("failed"))
        return false;
    if (path)
        *path = parts[1];
    if (reason)
        *reason = parts[2];
    return true;
}

QString batch_output_path(const QString &folder, const QString &source)
{
    // The source's folder is dropped: "/in/a.jpg" into "/out" gives "/out/a.jpg". A folder that
    // already ends in a separator gets no second one.
    const QString name = QFileInfo(source).fileName();
    if (folder.endsWith('/') || folder.endsWith('\\'))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

namespace {

// Two spellings of one place (a trailing slash, "a/../b") are the same output.
QString same_place_key(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QList<BatchTarget> batch_targets(const QStringList &files, const QString &folder)
{
    // Outputs are keyed by their cleaned absolute path, in list order. The first source to claim a
    // path writes it, and each later one gets a refusal naming that first source. For example,
    // "x/p.jpg" and "y/p.jpg" both map to "<folder>/p.jpg", so the second is refused.
    QList<BatchTarget> targets;
    QHash<QString, QString> first_writer;
    for (const QString &source : files) {
        BatchTarget t{source, batch_output_path(folder, source), QString()};
        const QString key = same_place_key(t.output);
        const auto earlier = first_writer.constFind(key);
        if (earlier != first_writer.constEnd())
            t.refusal = QStringLiteral("与“%1”的结果同名，为免覆盖未写入").arg(earlier.value());
        else
            first_writer.insert(key, source);
        targets << t;
    }
    return targets;
}

QStringList batch_sources_overwritten(const QStringList &files, const QString &folder)
{
    // Canonical paths are empty for files that do not exist, so only existing sources can match
    // existing outputs. Refused targets are skipped because they write nothing, and each source is
    // reported once even if it is listed twice.
    QHash<QString, QString> sources; // canonical path -> the path as listed
    for (const QString &source : files) {
        const QString canonical = QFileInfo(source).canonicalFilePath();
        if (!canonical.isEmpty() && !sources.contains(canonical))
            sources.insert(canonical, source);
    }
    QStringList hit;
    for (const BatchTarget &t : batch_targets(files, folder)) {
        if (!t.refusal.isEmpty())
            continue;
        const QString canonical = QFileInfo(t.output).canonicalFilePath();
        const auto found = sources.constFind(canonical);
        if (!canonical.isEmpty() && found != sources.constEnd() && !hit.contains(found.value()))
            hit << found.value();
    }
    return hit;
}

Runthread::Runthread(QObject *parent) : QObject(parent) {}

void Runthread::set_job(const BatchJob &j)
{
    job = j;
    // Clearing cancel lets a worker that was stopped once run again with a new job.
    cancel = false;
}

QString Runthread::thread_open_img(const QString &path)
{
    // The path is kept because thread_wk_save_as takes the output format from its extension.
    sys_now_fn = path;
    is_taviked = false;
    QString why;
    img_src = image_io::load_color(path, &why);
    img_active = img_src;
    return img_src.empty() ? why : QString();
}

QString Runthread::thread_wk_trans_linefix()
{
    // Corners found anew on the image in hand; they stay with this file.
    const Corners corners = get_four_point(img_active, no_page_inset);
    const setting &s = job.s;
    // Corners come from img_active, but the warp reads img_src unless background removal has
    // already run. Before removal, the warped page also replaces img_src, so later geometry steps
    // start from it.
    const cv::Mat &source = is_taviked ? img_active : img_src;
    // Sizes are converted from the setting's unit to pixels at the job's dpi, so millimetre or
    // inch sizes depend on dpi_x and dpi_y.
    const int w = pixel_extent(unit_to_unit(s.trans_o_size_w, s.trans_o_unit, "px", job.dpi_x));
    const int h = pixel_extent(unit_to_unit(s.trans_o_size_h, s.trans_o_unit, "px", job.dpi_y));
    WarpRefusal refusal = WarpRefusal::None;
    const cv::Mat result = four_point_transform(source, corners, s.trans_o_size_man, w, h, &refusal);
    // On a refusal, img_active and img_src stay as they were.
    if (refusal != WarpRefusal::None)
        return warp_refusal_reason(refusal);
    img_active = result;
    if (!is_taviked)
        img_src = img_active.clone();
    return QString();
}

// Resize, crop and rotate all start from img_src. Their result becomes the new base, and if
// background removal had already run it is applied again to that base.
QString Runthread::show_geometry(const cv::Mat &result, const QString &refusal)
{
    if (!refusal.isEmpty())
        return refusal;
    img_src = result;
    img_active = img_src;
    return is_taviked ? thread_wk_tavik() : QString();
}

QString Runthread::thread_wk_resize()
{
    QString refusal;
    const cv::Mat result = scale_img(img_src, job.s, &refusal);
    return show_geometry(result, refusal);
}

QString Runthread::thread_wk_crop()
{
    QString refusal;
    const cv::Mat result = crop_img(img_src, job.s, &refusal);
    return show_geometry(result, refusal);
}

QString Runthread::thread_wk_rotate(const QString &style)
{
    QString refusal;
    const cv::Mat result = wk_rotate_img(img_src, style, job.s, &refusal);
    return show_geometry(result, refusal);
}

QString Runthread::thread_wk_tavik()
{
    // Every file gets the stored white point unless the job asks for the automatic one.
    const setting &s = job.s;
    // tavik fills tavik_state, which is reused from file to file; base_need_gray chooses whether
    // its gray or its colour result becomes img_active.
    tavik(img_active, s.base_gauss_v, job.auto_white, s.base_levels_light, s.base_levels_mid, tavik_state,
          ink_options(s));
    img_active = s.base_need_gray ? tavik_state.gray : tavik_state.color;
    is_taviked = true;
    return QString();
}

QString Runthread::thread_wk_save_as(const QString &output_path)
{
    // The format is the source's extension, lowercased, and it must be listed in sys_exts; the
    // refusal shows the extension as it was typed.
    const QString ext = image_io::extension(sys_now_fn).toLower();
    if (!job.s.sys_exts.contains(ext))
        return QStringLiteral("不支持的输出格式“%1”").arg(image_io::extension(sys_now_fn));
    QByteArray bytes;
    if (!image_io::encode(img_active, ext, bytes))
        return QStringLiteral("无法编码为“%1”格式").arg(ext);
    return image_io::write_error_reason(image_io::write_file_atomic(output_path, bytes));
}

QString Runthread::run_steps(const QString &path)
{
    const QString unreadable = thread_open_img(path);
    if (!unreadable.isEmpty())
        return unreadable;
    // Tokens run in list order, so "size" before "tavik" scales first. A token not listed here
    // does nothing and the next one runs.
    for (const QString &token : job.s.bat_do_list) {
        QString refusal;
        if (token == QLatin1String("fix"))
            refusal = thread_wk_trans_linefix();
        else if (token == QLatin1String("size"))
            refusal = thread_wk_resize();
        else if (token == QLatin1String("crop"))
            refusal = thread_wk_crop();
        else if (token == QLatin1String("rotate"))
            refusal = thread_wk_rotate();
        else if (token == QLatin1String("tavik"))
            refusal = thread_wk_tavik();
        // A step the window would refuse leaves nothing worth writing.
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

QString Runthread::contained(const std::function<QString()> &work)
{
    QString failure;
    // cv::Exception derives from std::exception, so its handler comes first in order to report err
    // rather than what().
    try {
        failure = work();
    } catch (const std::bad_alloc &) {
        failure = QStringLiteral("内存不足，无法处理");
    } catch (const cv::Exception &e) {
        failure = QStringLiteral("处理时出错：") + QString::fromStdString(e.err);
    } catch (const std::exception &e) {
        failure = QStringLiteral("处理时出错：") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("处理时出错");
    }
    if (!failure.isEmpty()) {
        // Nothing of a failed file is kept for the next one.
        img_src.release();
        img_active.release();
        is_taviked = false;
    }
    return failure;
}

QString Runthread::apply_operations(const QString &path)
{
    return contained([&] { return run_steps(path); });
}

QString Runthread::process_file(const QString &path, const QString &output)
{
    return contained([&] {
        const QString failure = run_steps(path);
        return failure.isEmpty() ? thread_wk_save_as(output) : failure;
    });
}

QString Runthread::process_file(const QString &path)
{
    // This overload makes none of the duplicate-output checks that batch_targets makes for run.
    return process_file(path, batch_output_path(job.s.bat_output_path, path));
}

void Runthread::run()
{
    const QString &folder = job.s.bat_output_path;
    // A missing or non-directory output folder ends the run before any file is touched:
    // output_err, then stop, with no start or ok.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        emit signal(QStringLiteral("output_err"));
        emit signal(QStringLiteral("stop"));
        return;
    }
    emit signal(QStringLiteral("start"));
    const QList<BatchTarget> targets = batch_targets(job.s.bat_files, folder);
    // Every target gets a slot, refused ones included, so slot i stays matched to target i and the
    // pages keep list order.
    BatchPdf pdf(job.pdf_path, job.pdf_paper, targets.size());
    for (int i = 0; i < targets.size(); ++i) {
        const BatchTarget &t = targets[i];
        // Cancel is checked only between files, so the file in hand finishes.
        if (cancel)
            break;
        emit signal(t.source);
        QString failure = t.refusal;
        // With a PDF, BatchPdf drives the worker inside contained, so anything thrown while the
        // page is read back or encoded is also caught as that file's failure.
        if (failure.isEmpty())
            failure = job.pdf_path.isEmpty() ? process_file(t.source, t.output)
                                             : contained([&] { return pdf.process(*this, i, t.source, t.output); });
        if (!failure.isEmpty())
            emit signal(batch_failure_message(t.source, failure));
    }
    // A run cut short leaves its PDF unwritten: it would lack pages.
    if (!job.pdf_path.isEmpty() && !cancel) {
        // Pages are counted before the write, and the message carries that count together with
        // write's reason, which is empty when the PDF was written.
        const int pages = pdf.pages();
        emit signal(batch_pdf_message(job.pdf_path, pages, pdf.write()));
    }
    // ok and stop are sent after a cancelled run as well.
    emit signal(QStringLiteral("ok"));
    emit signal(QStringLiteral("stop"));
}
