// Saving the canvas picture over the document's file or under a new name.
#include <QFileDialog>
#include <QStatusBar>

#include "app/mycv.h"
#include "canvas/img_win.h"
#include "imaging/image_io.h"

bool mycv::_is_ext(const QString &path) const
{
    return eset.sys_exts.contains(image_io::extension(path).toLower());
}

void mycv::ui_save() { wk_save(); }

void mycv::ui_save_as()
{
    const QString path = pick_save_file();
    if (path.size() > 6)
        wk_save_as(path);
}

bool mycv::wk_save()
{
    if (sys_now_fn.isEmpty())
        return false;
    return _save_fn(sys_now_fn, false);
}

bool mycv::wk_save_as(const QString &path)
{
    if (!is_img_opened)
        return false;
    return _save_fn(path, true);
}

void mycv::save_failed(const QString &why, const QString &path)
{
    const QString text = QStringLiteral("未保存：") + why + QStringLiteral(" - ") + path;
    statusBar()->showMessage(text);
    // The status bar alone is easily missed: it clears as soon as the pointer crosses the picture.
    show_warning(QStringLiteral("Morvane-提示"), text);
}

bool mycv::_save_fn(const QString &path, bool follow_name)
{
    const QString doc_ext = image_io::extension(sys_now_fn).toLower();
    // A copy saved under another image name gets that format; an image name whose format
    // cannot be written is refused rather than given other bytes under its name.
    QString ext = doc_ext;
    const QString name_ext = image_io::extension(path).toLower();
    if (follow_name && eset.sys_exts.contains(name_ext)) {
        if (!image_io::can_encode(name_ext)) {
            save_failed(QStringLiteral("无法保存为“%1”格式（没有这种格式的编码器）").arg(name_ext), path);
            return false;
        }
        ext = name_ext;
    }
    if (!eset.sys_exts.contains(ext)) {
        save_failed(QStringLiteral("文件类型“%1”不是可保存的图片格式").arg(doc_ext), path);
        return false;
    }

    QString failure;
    image_io::WriteError written = image_io::WriteError::CannotWrite;
    const bool ran = guarded(QStringLiteral("保存"), [&] {
        // The picture as retouched on the canvas, always three channels.
        const cv::Mat picture = graphic_show->QPixmapToCVImage();
        if (picture.empty()) {
            failure = QStringLiteral("画布上没有可保存的图片");
            return;
        }
        img_active = picture;
        QByteArray bytes;
        if (!image_io::encode(img_active, ext, bytes)) {
            failure = QStringLiteral("无法编码为“%1”格式").arg(ext);
            return;
        }
        written = image_io::write_file_atomic(path, bytes);
    });
    if (!ran) {
        show_warning(QStringLiteral("Morvane-提示"), statusBar()->currentMessage());
        return false;
    }
    if (failure.isEmpty()) {
        switch (written) {
        case image_io::WriteError::None:
            statusBar()->showMessage(QStringLiteral("已保存：") + path);
            return true;
        case image_io::WriteError::ReadOnly:
            failure = QStringLiteral("文件是只读的");
            break;
        case image_io::WriteError::NoSpace:
            failure = QStringLiteral("磁盘已满，原文件保持不变");
            break;
        case image_io::WriteError::CannotWrite:
            failure = QStringLiteral("无法写入（文件夹不可写或磁盘已满）");
            break;
        }
    }
    save_failed(failure, path);
    return false;
}
