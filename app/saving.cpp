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
    QString selected = QStringLiteral("jpg(*.jpg)");
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("另存为..."), QStringLiteral("./"),
                                                      QStringLiteral("jpg(*.jpg);;png(*.png);;gif(*.gif)"), &selected);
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

bool mycv::_save_fn(const QString &path, bool follow_name)
{
    const QString doc_ext = image_io::extension(sys_now_fn).toLower();
    // A copy saved under another image name gets that format, if it can be written.
    QString ext = doc_ext;
    const QString name_ext = image_io::extension(path).toLower();
    if (follow_name && eset.sys_exts.contains(name_ext) && image_io::can_encode(name_ext))
        ext = name_ext;

    const QString not_saved = QStringLiteral("未保存：");
    if (!eset.sys_exts.contains(ext)) {
        statusBar()->showMessage(not_saved + QStringLiteral("文件类型“%1”不是可保存的图片格式 - ").arg(doc_ext) + path);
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
    if (!ran)
        return false;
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
    statusBar()->showMessage(not_saved + failure + QStringLiteral(" - ") + path);
    return false;
}
