// Exporting the canvas picture as a one-page PDF.
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QStatusBar>
#include <algorithm>
#include <exception>

#include "app/mycv.h"
#include "canvas/img_win.h"
#include "imaging/image_io.h"
#include "imaging/pdf_pages.h"
#include "imaging/perspective.h"

int mycv::ask_pdf_paper(const QStringList &papers, int current)
{
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, QStringLiteral("导出PDF"), QStringLiteral("纸张大小："), papers,
                                                 current, false, &ok);
    return ok ? papers.indexOf(chosen) : -1;
}

QString mycv::ask_pdf_file(const QString &suggested)
{
    QFileDialog dialog(this, QStringLiteral("导出PDF"), suggested, QStringLiteral("PDF(*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the suffix itself, so that it also asks before replacing the file so named.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void mycv::ui_export_pdf()
{
    if (!is_img_opened)
        return;
    QStringList papers;
    for (int i = 0; i < tab_fix_o_cb_size->count(); ++i)
        papers << tab_fix_o_cb_size->itemText(i);
    const int paper = pick_pdf_paper(papers, eset.sys_pdf_paper);
    if (paper < 0 || paper >= int(paper_sizes.size()))
        return;
    eset.sys_pdf_paper = paper;
    tab_bat_pdf_paper->setCurrentIndex(paper);

    const QFileInfo doc(sys_now_fn);
    QString path = pick_pdf_file(doc.dir().filePath(doc.completeBaseName() + QStringLiteral(".pdf")));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
        // Nobody was asked about replacing a file of the name completed here.
        if (QFileInfo::exists(path)) {
            statusBar()->showMessage(QStringLiteral("未保存：文件已存在 - ") + path);
            return;
        }
    }
    wk_export_pdf(path);
}

bool mycv::wk_export_pdf(const QString &path)
{
    if (!is_img_opened)
        return false;
    const QString not_saved = QStringLiteral("未保存：");
    QString failure;
    try {
        // The picture as retouched on the canvas, read as saving reads it; the document's own
        // images stay as they are. A PNG document's page stays lossless.
        const cv::Mat picture = graphic_show->QPixmapToCVImage();
        const bool lossless = image_io::extension(sys_now_fn).toLower() == QLatin1String(".png");
        std::vector<pdf::PageImage> pages(1);
        const int index = std::clamp(eset.sys_pdf_paper, 0, int(paper_sizes.size()) - 1);
        const pdf::Paper paper{paper_sizes[index].width_mm, paper_sizes[index].height_mm};
        if (!pdf::image_from_pixels(picture, lossless, pages[0]))
            failure = QStringLiteral("无法编码图片");
        else
            failure = pdf::write_pdf(path, pages, paper);
    } catch (const std::exception &) {
        failure = QStringLiteral("内存不足");
    }
    if (!failure.isEmpty()) {
        statusBar()->showMessage(not_saved + failure + QStringLiteral(" - ") + path);
        return false;
    }
    statusBar()->showMessage(QStringLiteral("已保存：") + path);
    return true;
}
