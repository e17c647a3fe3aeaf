// The batch tab: the file list, the ordered operations, the output folder, and the worker's
// progress in the bar, the title, the status bar and message boxes.
#include <QFileInfo>
#include <algorithm>
#include <QListWidget>
#include <QMessageBox>
#include <QStatusBar>
#include <QStringListModel>
#include <QThread>

#include "app/mycv.h"
#include "batch/batch_pdf.h"
#include "batch/runthread.h"

namespace {
// The window title's base text: each processed file's message is appended to it, and a "stop"
// message sets the title back to this alone.
const QString busy_title = QStringLiteral("Morvane-试卷背景清除工具(Tavik)");
}

namespace {
// Item data roles in which each operation row keeps its source label and tool tip; the stored
// label is also the key mk_dolist looks up in bat_do_list_local_sys.
constexpr int label_role = Qt::UserRole;
constexpr int tooltip_role = Qt::UserRole + 1;
} // namespace

// Must run before the form is first translated, because relabel_batch_rows and mk_dolist both rely
// on the stored texts being the source strings.
void mycv::keep_batch_row_labels()
{
    // Each row keeps its untranslated label (which names its token) and tool tip, wherever it
    // is dragged. The form is still untranslated at this point.
    for (int row = 0; row < tab_bat_lst_dolist->count(); ++row) {
        QListWidgetItem *item = tab_bat_lst_dolist->item(row);
        item->setData(label_role, item->text());
        item->setData(tooltip_role, item->toolTip());
    }
}

void mycv::relabel_batch_rows()
{
    // The form relabels the rows by their place; each row takes back its own texts instead.
    const bool sorting = tab_bat_lst_dolist->isSortingEnabled();
    // With sorting on, changing a row's text can re-sort the list and shift later rows under the
    // loop's index, so sorting is off while relabelling and restored afterwards.
    tab_bat_lst_dolist->setSortingEnabled(false);
    for (int row = 0; row < tab_bat_lst_dolist->count(); ++row) {
        QListWidgetItem *item = tab_bat_lst_dolist->item(row);
        const QString label = item->data(label_role).toString();
        const QString tip = item->data(tooltip_role).toString();
        // translate takes a source string as const char*, so the stored label goes back through
        // UTF-8 and is looked up in the "MainWindow" context.
        item->setText(QCoreApplication::translate("MainWindow", label.toUtf8().constData()));
        // A row that had no tool tip keeps none; only a stored tip is translated.
        item->setToolTip(tip.isEmpty() ? QString() : QCoreApplication::translate("MainWindow", tip.toUtf8().constData()));
    }
    tab_bat_lst_dolist->setSortingEnabled(sorting);
}

void mycv::ui_bat_addfile()
{
    const QStringList chosen = pick_image_files();
    // A cancelled or empty pick leaves the list and the view untouched.
    if (chosen.isEmpty())
        return;
    // Paths already listed are skipped and new ones are appended in the order chosen: [a, b] plus
    // a pick of [b, c] gives [a, b, c].
    for (const QString &path : chosen)
        if (!eset.bat_files.contains(path))
            eset.bat_files.append(path);
    refresh_bat_files();
}

void mycv::ui_bat_remove_file()
{
    // Without a selection model nothing is selected, so nothing is removed.
    const QModelIndexList selected = tab_bat_lst_files->selectionModel()
                                         ? tab_bat_lst_files->selectionModel()->selectedIndexes()
                                         : QModelIndexList();
    // The paths are read from the view before eset.bat_files changes; removeAll then drops every
    // copy of each path.
    QStringList doomed;
    for (const QModelIndex &index : selected)
        doomed << index.data().toString();
    for (const QString &path : doomed)
        eset.bat_files.removeAll(path);
    refresh_bat_files();
}

void mycv::ui_bat_clear_file()
{
    eset.bat_files.clear();
    refresh_bat_files();
}

void mycv::ui_bat_select_all() { tab_bat_lst_files->selectAll(); }

void mycv::ui_bat_lst_files(const QModelIndex &index) { open_img(index.data().toString()); }

void mycv::ui_bat_select_output()
{
    QString folder = pick_output_folder();
    if (folder.isEmpty())
        return;
    // The stored folder always ends in '/': a pick of "D:/out" is kept and shown as "D:/out/".
    if (!folder.endsWith('/'))
        folder += '/';
    eset.bat_output_path = folder;
    tab_bat_output_path->setText(folder);
}

void mycv::ui_bat_output_change(const QString &text)
{
    // The run uses exactly the folder the box shows, even one that does not exist yet (the run
    // then reports it), never a folder that a half-typed path happened to name on the way. An
    // empty box means the default folder.
    eset.bat_output_path = text.isEmpty() ? setting().bat_output_path : text;
}

// Rebuilds the operation list from the checked rows in their current top-to-bottom order, which is
// the order the run applies them; unchecked rows are left out.
void mycv::mk_dolist()
{
    eset.bat_do_list.clear();
    for (int row = 0; row < tab_bat_lst_dolist->count(); ++row) {
        const QListWidgetItem *item = tab_bat_lst_dolist->item(row);
        if (item->checkState() == Qt::Checked)
            eset.bat_do_list.append(eset.bat_do_list_local_sys.value(item->data(label_role).toString()));
    }
}

void mycv::wk_do_bat()
{
    // The list is rebuilt from the rows even when a run is already going; only the start is
    // refused then.
    mk_dolist();
    if (thread->isRunning())
        return;
    const QStringList in_the_way = batch_sources_overwritten(eset.bat_files, eset.bat_output_path);
    // At most ten clashing paths are listed, then "…": twelve clashes show the count 12, ten paths
    // and the ellipsis.
    if (!in_the_way.isEmpty() &&
        !ask_question(QStringLiteral("Morvane-提示"),
                      QStringLiteral("输出文件夹中有 %1 个待处理的源文件，处理结果会覆盖这些源文件：\n%2\n\n仍要开始处理吗？")
                          .arg(in_the_way.size())
                          .arg(in_the_way.mid(0, 10).join('\n') + (in_the_way.size() > 10 ? QStringLiteral("\n…") : QString()))))
        return;
    start();
}

void mycv::start()
{
    // Checked again here because start can be reached without wk_do_bat.
    if (thread->isRunning())
        return;
    BatchJob job;
    // The job takes the settings and the window's logical DPI as they are at this moment; edits
    // made during the run do not reach it.
    job.s = eset;
    job.dpi_x = logicalDpiX();
    job.dpi_y = logicalDpiY();
    // A refused PDF setting stops the start before any counter or the worker is touched.
    if (!fill_batch_pdf(job))
        return;
    // These counters are reset for every run, because ui_updata adds to them per message and
    // builds its final counts from them.
    batch_total = job.s.bat_files.size();
    batch_begun = 0;
    batch_failures.clear();
    // The job is handed to the worker before its thread starts, and the start signal is sent only
    // after the thread is running.
    myT->set_job(job);
    thread->start();
    emit _startThread();
}

void mycv::stop()
{
    // quit ends the thread's event loop, and wait blocks the window until the thread has really
    // finished.
    if (thread->isRunning()) {
        thread->quit();
        thread->wait();
    }
}

// The worker's messages come as text: four fixed keywords, then the failure and PDF forms, and
// anything else is the name of the file now being processed. The parsers are tried before that
// last case, so a failure or PDF message is never counted as a begun file.
void mycv::ui_updata(const QString &message)
{
    QString failed_path, reason;
    // The bar's range is the number of files in the job, and each begun file advances it by one.
    if (message == QLatin1String("start")) {
        tab_bat_btn_start->setEnabled(false);
        tab_bat_pbar->setRange(0, batch_total);
        tab_bat_pbar->setValue(0);
        tab_bat_pbar->show();
    } else if (message == QLatin1String("ok")) {
        QString text;
        if (batch_failures.isEmpty()) {
            statusBar()->showMessage(QStringLiteral("所有操作已完成，可以打开文件夹查看！"));
            text = QStringLiteral("所有操作已完成！");
        } else {
            const int failed = batch_failures.size();
            // Files written is the number begun minus the number that failed, floored at 0: eight
            // begun with three failures gives "5 written, 3 failed", and zero written chooses the
            // "all failed" wording.
            const int written = std::max(0, batch_begun - failed);
            const QString counts = written == 0
                                       ? QStringLiteral("处理结束：%1 个文件全部失败，没有写入任何文件。").arg(failed)
                                       : QStringLiteral("处理结束：已写入 %1 个文件，%2 个文件失败。").arg(written).arg(failed);
            statusBar()->showMessage(counts);
            text = counts + QStringLiteral("\n\n未能处理的文件：\n") + batch_failures.join('\n');
        }
        // batch_pdf_report stays empty unless show_batch_pdf filled it during this run.
        text += batch_pdf_report;
        show_message(QStringLiteral("Morvane-完成"), text);
    } else if (message == QLatin1String("output_err")) {
        statusBar()->showMessage(QStringLiteral("输出文件夹不存在，请设置正确的路径后重试！"));
        show_message(QStringLiteral("Morvane-提示"),
                     QStringLiteral("设置错误：输出文件夹不存在！请设置正确的路径后再试。"));
    } else if (message == QLatin1String("stop")) {
        // Only this message joins the thread and enables the start button again; "ok" only reports
        // the result.
        stop();
        setWindowTitle(busy_title);
        tab_bat_pbar->hide();
        tab_bat_btn_start->setEnabled(true);
    } else if (parse_batch_failure(message, &failed_path, &reason)) {
        batch_failures << failed_path + QStringLiteral("（") + reason + QStringLiteral("）");
    } else if (int pages = 0; parse_batch_pdf(message, &failed_path, &pages, &reason)) {
        show_batch_pdf(failed_path, pages, reason);
    } else {
        ++batch_begun;
        tab_bat_pbar->setValue(tab_bat_pbar->value() + 1);
        setWindowTitle(busy_title + message);
        statusBar()->showMessage(QStringLiteral("正在处理:") + message);
    }
}
