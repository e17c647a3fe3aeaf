/*
 * Drives the window's batch tab through its widgets and injected callbacks: the operation rows and
 * the tokens they give, the file list buttons, the output folder box, the question before sources
 * are replaced, the progress bar's reaction to worker messages, and whole runs on the worker
 * thread with their final counts. Window bundles a temporary working folder, a settings record, a
 * window bound to it and a log of message boxes. The message box, question and file dialog
 * functions are replaced by lambdas, so no dialog opens and the answers are scripted.
 */
#include <QtTest>

#include <QListWidget>
#include <QStatusBar>
#include <QThread>

#include "app/mycv.h"
#include "app/resources.h"
#include "batch/runthread.h"
#include "imaging/image_io.h"
#include "test_support.h"

namespace {

struct Window {
    WorkDir wd;
    setting eset;
    mycv w{eset};
    QStringList messages; // what the message boxes said, title and text
    // The output folder inside the temporary one, created by the constructor so runs pointed at it
    // find it.
    QString out = wd.path("out");

    Window()
    {
        QDir(wd.dir.path()).mkdir("out");
        // Message boxes are logged as "title|text", the form the tests compare against.
        w.show_message = [this](const QString &title, const QString &text) { messages << title + "|" + text; };
    }
    QString file(const QString &name, int variant)
    {
        cv::Mat img(60, 80, CV_8UC3);
        // Different variants give different, reproducible noise, so a result written over a source
        // changes its bytes.
        cv::RNG(variant).fill(img, cv::RNG::UNIFORM, 0, 256);
        const QString path = wd.path(name);
        write_bytes(path, encode(img, ".png"));
        return path;
    }
    // Drags a row to another place, as an internal move does.
    void move_row(int from, int to)
    {
        // takeItem removes the row and hands over the item, and insertItem puts it back; the rows
        // in between shift by one, as in an internal drag.
        QListWidgetItem *item = w.tab_bat_lst_dolist->takeItem(from);
        w.tab_bat_lst_dolist->insertItem(to, item);
    }
    void run_batch()
    {
        w.tab_bat_btn_start->click();
        // Waits for both the re-enabled button and the ended thread, so nothing after this
        // overlaps the worker.
        QTRY_VERIFY_WITH_TIMEOUT(w.tab_bat_btn_start->isEnabled() && !w.thread->isRunning(), 20000);
    }
};

} // namespace

class TstBatchPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { mv_init_resources(); }

    void operation_rows_give_their_tokens()
    {
        Window t;
        t.w.mk_dolist();
        // The rows start as fix, size, crop, rotate, tavik with size, crop and tavik checked;
        // mk_dolist gives the tokens of the checked rows in row order.
        QCOMPARE(t.eset.bat_do_list, (QStringList{"size", "crop", "tavik"}));
        t.move_row(4, 0); // "背景祛灰" to the top
        t.w.mk_dolist();
        // Moving row 4 to row 0 gives tavik, fix, size, crop, rotate, so tavik now leads.
        QCOMPARE(t.eset.bat_do_list, (QStringList{"tavik", "size", "crop"}));
        t.w.tab_bat_lst_dolist->item(2)->setCheckState(Qt::Unchecked); // "调整尺寸"
        t.w.tab_bat_lst_dolist->item(4)->setCheckState(Qt::Checked); // "旋转/翻转", now last
        t.w.mk_dolist();
        // Unchecking row 2 (size) and checking row 4 (rotate) leaves tavik, crop and rotate.
        QCOMPARE(t.eset.bat_do_list, (QStringList{"tavik", "crop", "rotate"}));
        // In English the labels change, the tokens do not.
        t.w.actionEnglish->trigger();
        t.w.mk_dolist();
        QCOMPARE(t.eset.bat_do_list, (QStringList{"tavik", "crop", "rotate"}));
    }

    void file_list_buttons()
    {
        Window t;
        const QString a = t.file("a.png", 1), b = t.file("b.png", 2), c = t.file("c.png", 3);
        t.w.pick_image_files = [&] { return QStringList{a, b}; };
        t.w.tab_bat_btn_addfile->click();
        t.w.pick_image_files = [&] { return QStringList{b, c}; };
        t.w.tab_bat_btn_addfile->click();
        // b was picked twice but is listed once, in first-picked order: a, b, c.
        QCOMPARE(t.eset.bat_files, (QStringList{a, b, c}));
        QCOMPARE(t.w.tab_bat_lst_files->model()->rowCount(), 3);
        t.w.pick_image_files = [] { return QStringList(); };
        t.w.tab_bat_btn_addfile->click(); // cancelled: nothing changes
        QCOMPARE(t.eset.bat_files.size(), 3);

        t.w.tab_bat_lst_files->selectionModel()->select(t.w.tab_bat_lst_files->model()->index(1, 0),
                                                         QItemSelectionModel::Select);
        // Removes the selected row 1, which is b.
        t.w.tab_bat_btn_remove->click();
        QCOMPARE(t.eset.bat_files, (QStringList{a, c}));
        t.w.tab_bat_btn_selectall->click();
        QCOMPARE(t.w.tab_bat_lst_files->selectionModel()->selectedIndexes().size(), 2);
        // Activating row 1, now c, makes it the current file.
        t.w.ui_bat_lst_files(t.w.tab_bat_lst_files->model()->index(1, 0));
        QCOMPARE(t.w.sys_now_fn, c);
        t.w.tab_bat_btn_clear->click();
        QVERIFY(t.eset.bat_files.isEmpty());
    }

    void output_folder()
    {
        Window t;
        t.w.pick_output_folder = [&] { return t.out; };
        t.w.tab_bat_btn_select_output->click();
        // A picked folder gets a trailing slash; a typed path is taken exactly as typed, and an
        // emptied box falls back to ./output/.
        QCOMPARE(t.eset.bat_output_path, t.out + "/");
        QCOMPARE(t.w.tab_bat_output_path->text(), t.out + "/");
        t.w.tab_bat_output_path->setText(t.wd.dir.path());
        QCOMPARE(t.eset.bat_output_path, t.wd.dir.path());
        t.w.tab_bat_output_path->clear();
        QCOMPARE(t.eset.bat_output_path, QStringLiteral("./output/"));
    }

    // Typing "in2/results" passes through "in2", an existing folder holding the sources: the run
    // must use what the box finally shows, and report it missing, not write into "in2".
    void typed_folder_is_taken_as_shown()
    {
        Window t;
        QDir(t.wd.dir.path()).mkdir("in2");
        const QString a = t.file("in2/a.png", 1);
        const QByteArray before = file_bytes(a);
        t.eset.bat_files = QStringList{a};
        t.w.tab_bat_output_path->clear();
        QTest::keyClicks(t.w.tab_bat_output_path, t.wd.path("in2/results"));
        // Every keystroke updates bat_output_path, so only the final text counts.
        QCOMPARE(t.eset.bat_output_path, t.wd.path("in2/results"));
        bool asked = false;
        t.w.ask_question = [&](const QString &, const QString &) { return asked = true; };
        t.run_batch();
        // A missing output folder is refused before the replacement question, so ask_question is
        // never called.
        QVERIFY(!asked);
        QCOMPARE(t.messages, QStringList{QStringLiteral("Morvane-提示|设置错误：输出文件夹不存在！请设置正确的路径后再试。")});
        QCOMPARE(file_bytes(a), before);
        // Neither the source nor its folder changed: no result went into in2.
        QCOMPARE(QDir(t.wd.path("in2")).entryList(QDir::Files), QStringList{"a.png"});
    }

    // Results that would replace the listed sources: the window asks first, and no is the default.
    void replacing_sources_is_asked_first()
    {
        Window t;
        const QString a = t.file("out/a.png", 1), b = t.file("out/b.png", 2), c = t.file("c.png", 3);
        const QByteArray a_before = file_bytes(a);
        t.eset.bat_files = QStringList{a, b, c};
        t.w.tab_bat_output_path->setText(t.out);
        QString question;
        t.w.ask_question = [&](const QString &, const QString &text) {
            question = text;
            return false;
        };
        t.w.tab_bat_btn_start->click();
        // Two of the three results would land on their own sources, a and b in out; c lies
        // elsewhere and is not named.
        QVERIFY(question.contains(QStringLiteral("2 个")));
        QVERIFY(question.contains(a) && question.contains(b) && !question.contains(c));
        // Answering no leaves the worker unstarted and shows no message box.
        QVERIFY(!t.w.thread->isRunning());
        QCoreApplication::processEvents();
        QVERIFY(t.messages.isEmpty());
        QCOMPARE(file_bytes(a), a_before);
        QVERIFY(!QFile::exists(t.out + "/c.png"));

        t.w.ask_question = [&](const QString &, const QString &) { return true; };
        t.run_batch();
        // Answering yes runs the batch: a is overwritten with its result and c's result is written
        // into out.
        QVERIFY(file_bytes(a) != a_before);
        QVERIFY(QFile::exists(t.out + "/c.png"));
    }

    void progress_follows_the_messages()
    {
        Window t;
        t.w.show();
        t.eset.bat_files = QStringList{"/a.png", "/b.png", "/c.png"};
        t.w.ui_bat_output_change(t.out);
        t.w.mk_dolist();
        // What the start handler prepares, without running the worker.
        t.w.ui_updata("start");
        QVERIFY(!t.w.tab_bat_btn_start->isEnabled());
        QVERIFY(t.w.tab_bat_pbar->isVisible());
        QCOMPARE(t.w.tab_bat_pbar->value(), 0);
        // A file path message advances the bar by one and puts the file in both the title and the
        // status bar.
        t.w.ui_updata("/a.png");
        QCOMPARE(t.w.tab_bat_pbar->value(), 1);
        QCOMPARE(t.w.windowTitle(), QStringLiteral("Morvane-试卷背景清除工具(Tavik)/a.png"));
        QCOMPARE(t.w.statusBar()->currentMessage(), QStringLiteral("正在处理:/a.png"));
        // stop hides the bar, re-enables start and restores the bare title.
        t.w.ui_updata("stop");
        QVERIFY(t.w.tab_bat_pbar->isHidden());
        QVERIFY(t.w.tab_bat_btn_start->isEnabled());
        QCOMPARE(t.w.windowTitle(), QStringLiteral("Morvane-试卷背景清除工具(Tavik)"));
    }

    void a_run_on_the_worker_thread()
    {
        Window t;
        t.w.show();
        const QString a = t.file("a.png", 1), b = t.file("b.png", 2);
        const QString broken = t.wd.path("broken.png");
        write_bytes(broken, "garbage");
        // An undecodable file between two good ones: the run continues past it.
        t.eset.bat_files = QStringList{a, broken, b};
        t.w.tab_bat_output_path->setText(t.out);
        int seen_max = 0;
        QObject::connect(t.w.tab_bat_pbar, &QProgressBar::valueChanged, [&](int v) { seen_max = std::max(seen_max, v); });
        t.w.tab_bat_btn_start->click();
        // Changed while the run is under way: reaches the next run only.
        t.eset.bat_output_path = t.wd.path("elsewhere");
        QTRY_VERIFY_WITH_TIMEOUT(t.w.tab_bat_btn_start->isEnabled() && !t.w.thread->isRunning(), 20000);

        // The bar's maximum is the file count, and the bar reached it even though one file failed.
        QCOMPARE(t.w.tab_bat_pbar->maximum(), 3);
        QCOMPARE(seen_max, 3);
        // One message box at the end, the count summary, which also names the failed file.
        QCOMPARE(t.messages.size(), 1);
        // Failures are counted, never announced as "all done".
        const QString counts = QStringLiteral("处理结束：已写入 2 个文件，1 个文件失败。");
        QVERIFY(t.messages[0].startsWith(QStringLiteral("Morvane-完成|") + counts));
        QVERIFY(!t.messages[0].contains(QStringLiteral("所有操作已完成")));
        QVERIFY(t.messages[0].contains(broken));
        QVERIFY(QFile::exists(t.out + "/a.png") && QFile::exists(t.out + "/b.png"));
        QCOMPARE(t.w.statusBar()->currentMessage(), counts);

        // The next run takes the new folder, which does not exist.
        t.messages.clear();
        t.run_batch();
        QCOMPARE(t.messages, QStringList{QStringLiteral("Morvane-提示|设置错误：输出文件夹不存在！请设置正确的路径后再试。")});
        QCOMPARE(t.w.statusBar()->currentMessage(), QStringLiteral("输出文件夹不存在，请设置正确的路径后重试！"));
    }

    void all_failed_is_said_so()
    {
        Window t;
        const QString broken = t.wd.path("broken.png");
        write_bytes(broken, "garbage");
        t.eset.bat_files = QStringList{broken};
        t.w.tab_bat_output_path->setText(t.out);
        t.run_batch();
        // When nothing was written, the summary says every file failed instead of giving two
        // counts.
        QCOMPARE(t.w.statusBar()->currentMessage(), QStringLiteral("处理结束：1 个文件全部失败，没有写入任何文件。"));
    }

    void empty_list_finishes_at_once()
    {
        Window t;
        t.w.tab_bat_output_path->setText(t.out);
        t.run_batch();
        // With no files, the run ends at once with the plain completion message.
        QCOMPARE(t.messages, QStringList{QStringLiteral("Morvane-完成|所有操作已完成！")});
    }
};

// QTEST_MAIN supplies main with a QApplication, which the widgets need.
QTEST_MAIN(TstBatchPanel)
#include "tst_batch_panel.moc"
