// The batch tab's PDF row: whether the run also writes one PDF of its results, its file name in
// the output folder and its paper.
#include <QStatusBar>
#include <algorithm>

#include "app/mycv.h"
#include "batch/batch_pdf.h"
#include "batch/runthread.h"
#include "imaging/perspective.h"

// All three controls go to one handler that reads every control, so any single change stores the
// whole PDF row.
void mycv::connect_pdf_controls()
{
    connect(action_export_pdf, &QAction::triggered, this, &mycv::ui_export_pdf);
    connect(tab_bat_cb_pdf, &QAbstractButton::toggled, this, &mycv::ui_bat_pdf_change);
    connect(tab_bat_pdf_name, &QLineEdit::textChanged, this, &mycv::ui_bat_pdf_change);
    connect(tab_bat_pdf_paper, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &mycv::ui_bat_pdf_change);
}

void mycv::fill_pdf_papers()
{
    // The perspective tab's size list, in the language in use.
    const QSignalBlocker quiet(tab_bat_pdf_paper);
    tab_bat_pdf_paper->clear();
    for (int i = 0; i < tab_fix_o_cb_size->count(); ++i)
        tab_bat_pdf_paper->addItem(tab_fix_o_cb_size->itemText(i));
    tab_bat_pdf_paper->setCurrentIndex(eset.sys_pdf_paper);
}

void mycv::ui_bat_pdf_change()
{
    eset.bat_pdf = tab_bat_cb_pdf->isChecked();
    eset.bat_pdf_name = tab_bat_pdf_name->text();
    // The index is -1 while the list is empty; the stored paper is then kept as it was.
    if (tab_bat_pdf_paper->currentIndex() >= 0)
        eset.sys_pdf_paper = tab_bat_pdf_paper->currentIndex();
    tab_bat_pdf_name->setEnabled(eset.bat_pdf);
    tab_bat_pdf_paper->setEnabled(eset.bat_pdf);
}

bool mycv::fill_batch_pdf(BatchJob &job)
{
    batch_pdf_report.clear();
    // With no PDF wanted, the run goes on and the report stays cleared.
    if (!eset.bat_pdf)
        return true;
    const QString name = batch_pdf_file_name(eset.bat_pdf_name);
    if (name.isEmpty()) {
        statusBar()->showMessage(QStringLiteral("PDF文件名无效，请设置正确的文件名后重试！"));
        show_message(QStringLiteral("Morvane-提示"),
                     QStringLiteral("设置错误：PDF文件名无效！文件名不能为空，也不能含有路径。"));
        return false;
    }
    // An out-of-range stored index is pulled into the list: 20 with ten sizes gives 9, and -1
    // gives 0.
    const int index = std::clamp(eset.sys_pdf_paper, 0, int(paper_sizes.size()) - 1);
    job.pdf_path = batch_output_path(eset.bat_output_path, name);
    job.pdf_paper = pdf::Paper{paper_sizes[index].width_mm, paper_sizes[index].height_mm};
    return true;
}

void mycv::show_batch_pdf(const QString &path, int pages, const QString &reason)
{
    // An empty reason means the PDF was written; the report is later appended to the end-of-run
    // message.
    if (reason.isEmpty())
        batch_pdf_report = QStringLiteral("\n\n已写入PDF（%1页）：").arg(pages) + path;
    else
        batch_pdf_report = QStringLiteral("\n\n未写入PDF：") + path + QStringLiteral("（") + reason + QStringLiteral("）");
}
