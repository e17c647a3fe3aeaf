#include "runthread.h"

#include <QDir>
#include <QFileInfo>

#include "imaging/crop.h"
#include "imaging/image_io.h"
#include "imaging/perspective.h"
#include "imaging/resize.h"
#include "imaging/rotate.h"

// Pages without detectable edges lose this border, since their edge is usually the table.
static constexpr int no_page_inset = 24;

QString batch_failure_message(const QString &path, const QString &reason)
{
    return QStringLiteral("failed\n") + path + QLatin1Char('\n') + reason;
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
    const QString name = QFileInfo(source).fileName();
    if (folder.endsWith('/') || folder.endsWith('\\'))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

Runthread::Runthread(QObject *parent) : QObject(parent) {}

void Runthread::set_job(const BatchJob &j)
{
    job = j;
    cancel = false;
}

bool Runthread::thread_open_img(const QString &path)
{
    sys_now_fn = path;
    img_src = image_io::load_color(path);
    img_active = img_src;
    is_taviked = false;
    return !img_src.empty();
}

void Runthread::thread_wk_trans_linefix()
{
    // Corners found anew on the image in hand; they stay with this file.
    const Corners corners = get_four_point(img_active, no_page_inset);
    const setting &s = job.s;
    const cv::Mat &source = is_taviked ? img_active : img_src;
    const int w = static_cast<int>(unit_to_unit(s.trans_o_size_w, s.trans_o_unit, "px", job.dpi_x));
    const int h = static_cast<int>(unit_to_unit(s.trans_o_size_h, s.trans_o_unit, "px", job.dpi_y));
    const cv::Mat result = four_point_transform(source, corners, s.trans_o_size_man, w, h);
    if (result.empty())
        return; // cannot be warped: the image stays as it was
    img_active = result;
    if (!is_taviked)
        img_src = img_active.clone();
}

void Runthread::show_geometry(const cv::Mat &result)
{
    img_src = result;
    img_active = img_src;
    if (is_taviked)
        thread_wk_tavik();
}

void Runthread::thread_wk_resize() { show_geometry(scale_img(img_src, job.s)); }

void Runthread::thread_wk_crop() { show_geometry(crop_img(img_src, job.s)); }

void Runthread::thread_wk_rotate(const QString &style) { show_geometry(wk_rotate_img(img_src, style, job.s)); }

void Runthread::thread_wk_tavik()
{
    // Every file gets the stored white point unless the job asks for the automatic one.
    const setting &s = job.s;
    tavik(img_active, s.base_gauss_v, job.auto_white, s.base_levels_light, s.base_levels_mid, tavik_state,
          ink_options(s));
    img_active = s.base_need_gray ? tavik_state.gray : tavik_state.color;
    is_taviked = true;
}

QString Runthread::thread_wk_save_as(const QString &output_path)
{
    const QString ext = image_io::extension(sys_now_fn).toLower();
    if (!job.s.sys_exts.contains(ext))
        return QStringLiteral("不支持的输出格式“%1”").arg(image_io::extension(sys_now_fn));
    QByteArray bytes;
    if (!image_io::encode(img_active, ext, bytes))
        return QStringLiteral("无法编码为“%1”格式").arg(ext);
    switch (image_io::write_file_atomic(output_path, bytes)) {
    case image_io::WriteError::None:
        return QString();
    case image_io::WriteError::ReadOnly:
        return QStringLiteral("目标文件是只读的");
    case image_io::WriteError::CannotWrite:
        break;
    }
    return QStringLiteral("无法写入目标文件");
}

QString Runthread::process_file(const QString &path)
{
    if (!thread_open_img(path))
        return QStringLiteral("无法读取或解码");
    for (const QString &token : job.s.bat_do_list) {
        if (token == QLatin1String("fix"))
            thread_wk_trans_linefix();
        else if (token == QLatin1String("size"))
            thread_wk_resize();
        else if (token == QLatin1String("crop"))
            thread_wk_crop();
        else if (token == QLatin1String("rotate"))
            thread_wk_rotate();
        else if (token == QLatin1String("tavik"))
            thread_wk_tavik();
    }
    return thread_wk_save_as(batch_output_path(job.s.bat_output_path, path));
}

void Runthread::run()
{
    const QString &folder = job.s.bat_output_path;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        emit signal(QStringLiteral("output_err"));
        emit signal(QStringLiteral("stop"));
        return;
    }
    emit signal(QStringLiteral("start"));
    for (const QString &path : job.s.bat_files) {
        if (cancel)
            break;
        emit signal(path);
        const QString failure = process_file(path);
        if (!failure.isEmpty())
            emit signal(batch_failure_message(path, failure));
    }
    emit signal(QStringLiteral("ok"));
    emit signal(QStringLiteral("stop"));
}
