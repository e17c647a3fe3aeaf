/*
 * Exercises the main window's save, open, drop and file-tree paths on a real mycv built over a
 * scratch directory. Each test builds a fresh Window fixture, writes encoded images into it, opens
 * one and paints on the canvas. It then triggers a save, open or drop and checks file bytes,
 * pixels, the window title, the status bar and any recorded warnings. The order matters: a
 * document must be open before a stroke or save means anything, and warnings are collected by a
 * lambda instead of modal boxes.
 */
#include <QtTest>

#include <QDropEvent>
#include <QFileSystemModel>
#include <QMimeData>
#include <QPainter>
#include <QStatusBar>
#include <QTreeView>

#include "app/file_tree.h"
#include "support/hostile_files.h"
#include "support/tiny_disk.h"
#include "app/mycv.h"
#include "app/resources.h"
#include "canvas/img_win.h"
#include "imaging/image_io.h"
#include "test_support.h"

namespace {

// Formats are judged by the leading signature bytes, not the file name, so a save under a
// misleading extension is caught.
bool is_jpeg(const QByteArray &b) { return b.startsWith("\xFF\xD8\xFF"); }
bool is_png(const QByteArray &b) { return b.startsWith("\x89PNG"); }

// Members are built in declaration order, so wd and eset exist before mycv takes eset by
// reference; each test gets its own directory and settings.
struct Window {
    WorkDir wd;
    setting eset;
    mycv w{eset};
    // Stored as title and text joined by a bar, so tests can match the reason with endsWith.
    QStringList warnings; // what the warning boxes said
    Window()
    {
        // Replacing the warning hook keeps any modal box from blocking the test and lets tests
        // count the warnings.
        w.show_warning = [this](const QString &title, const QString &text) { warnings << title + "|" + text; };
    }

    // The name's extension and the encoded format are independent, so a file can carry PNG bytes
    // under a JPG name.
    QString make(const QString &name, const cv::Mat &img, const char *format = ".png")
    {
        const QString path = wd.path(name);
        write_bytes(path, encode(img, format));
        return path;
    }

    // Paints a black square onto the canvas picture, as a retouching stroke would.
    void stroke()
    {
        // The square covers pixels 2 to 6 in both directions, so the checks at (4,4) land inside
        // it; the painter is ended before redraw so the pixmap is released.
        QPainter p(&w.graphic_show->pixmap);
        p.fillRect(2, 2, 5, 5, Qt::black);
        p.end();
        w.graphic_show->redraw();
    }

    // Mirrors Qt's drag order: the drop is sent only if the enter event was accepted. The caller
    // keeps ownership of data.
    void drop(QMimeData *data)
    {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        if (!enter.isAccepted())
            return;
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
    }
    // Reads the first column of the batch list; a missing model yields an empty list.
    QStringList listed() const
    {
        auto *m = w.tab_bat_lst_files->model();
        QStringList out;
        for (int r = 0; m && r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    }
};

} // namespace

class TstSaving : public QObject
{
    Q_OBJECT
private slots:
    // Resources are initialised once, before every test in the class.
    void initTestCase() { mv_init_resources(); }

    // Saving must pull the painted pixmap back into img_active and write it over the open file;
    // the title keeps the opened path after its prefix.
    void save_writes_the_retouched_canvas()
    {
        Window t;
        const QString path = t.make("page.png", noise_bgr(20, 16));
        QVERIFY(t.w.open_img(path));
        t.stroke();
        t.w.tbtn_save->click();
        const cv::Mat saved = image_io::load_color(path);
        QCOMPARE(saved.at<cv::Vec3b>(4, 4), cv::Vec3b(0, 0, 0));
        QVERIFY(same_pixels(saved, t.w.img_active));
        QCOMPARE(t.w.windowTitle(), QStringLiteral("Morvane-Tavik-") + path);
    }

    // Save-as writes a copy but leaves sys_now_fn and the title on the original document, so a
    // later plain save goes to doc and leaves the copy untouched.
    void save_as_keeps_the_document()
    {
        Window t;
        const QString doc = t.make("page.jpg", noise_bgr(30, 20), ".jpg");
        QVERIFY(t.w.open_img(doc));
        const QString copy = t.wd.path("copy.png");
        QVERIFY(t.w.wk_save_as(copy));
        QVERIFY(is_png(file_bytes(copy))); // the name's format, not the document's
        QCOMPARE(t.w.sys_now_fn, doc);
        QCOMPARE(t.w.windowTitle(), QStringLiteral("Morvane-Tavik-") + doc);

        const QByteArray copy_bytes = file_bytes(copy);
        t.stroke();
        t.w.action_save->trigger(); // through the layout's click on tbtn_save
        QCOMPARE(file_bytes(copy), copy_bytes);
        QVERIFY(is_jpeg(file_bytes(doc)));
        // JPEG is lossy, so the painted black pixel is checked against a threshold of 40 rather
        // than exact zero.
        QCOMPARE(image_io::load_color(doc).at<cv::Vec3b>(4, 4)[0] < 40, true);

        // A name without an image extension gets the document's format.
        const QString odd = t.wd.path("copy.data");
        QVERIFY(t.w.wk_save_as(odd));
        QVERIFY(is_jpeg(file_bytes(odd)));
        // .jfif is JPEG data.
        const QString jfif = t.wd.path("copy.jfif");
        QVERIFY(t.w.wk_save_as(jfif));
        QVERIFY(is_jpeg(file_bytes(jfif)));
        QVERIFY(t.warnings.isEmpty()); // success is a status-bar line only

        // The dialog offers .gif, which has no encoder: refused and said so, nothing written.
        t.w.pick_save_file = [&] { return t.wd.path("copy.gif"); };
        t.w.tbtn_save_as->click();
        QVERIFY(!QFile::exists(t.wd.path("copy.gif")));
        QCOMPARE(t.warnings.size(), 1);
        QVERIFY(t.warnings[0].contains(QStringLiteral(".gif")));
        // A refused save puts the not-saved prefix in the status bar.
        QVERIFY(t.w.statusBar()->currentMessage().startsWith(QStringLiteral("未保存")));
    }

    void upper_case_extension_saves_as_jpeg()
    {
        Window t;
        // PNG bytes under an upper-case .JPG name: the save picks JPEG from the extension
        // regardless of case and rewrites the file as JPEG.
        const QString doc = t.make("PAGE.JPG", noise_bgr(30, 20), ".png"); // PNG bytes, JPG name
        QVERIFY(t.w.open_img(doc));
        QVERIFY(t.w.wk_save());
        QVERIFY(is_jpeg(file_bytes(doc)));
    }

    void failed_saves_leave_the_old_file_and_say_so_data()
    {
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("target"); // empty: the document itself
        QTest::addColumn<bool>("read_only");
        // Each row names a failure: no GIF encoder, a .tiff name, a read-only file, and a target
        // folder that does not exist.
        QTest::newRow("no gif encoder") << "page.gif" << "" << false;
        QTest::newRow("four-letter tiff") << "page.tiff" << "" << false;
        QTest::newRow("read-only file") << "page.png" << "" << true;
        QTest::newRow("missing folder") << "page.png" << "no/such/folder/out.png" << false;
    }
    void failed_saves_leave_the_old_file_and_say_so()
    {
        QFETCH(QString, doc);
        QFETCH(QString, target);
        QFETCH(bool, read_only);
        Window t;
        // PNG bytes under every name: the decoder goes by content, so each document opens.
        const QString path = t.make(doc, noise_bgr(12, 10));
        QVERIFY(t.w.open_img(path));
        t.stroke();
        const QByteArray before = file_bytes(path);
        if (read_only)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

        // An empty target selects a plain save on the document; otherwise save-as goes to the
        // target inside the work directory.
        const bool ok = target.isEmpty() ? t.w.wk_save() : t.w.wk_save_as(t.wd.path(target));
        QVERIFY(!ok);
        QCOMPARE(file_bytes(path), before);
        QVERIFY(t.w.statusBar()->currentMessage().startsWith(QStringLiteral("未保存")));
        // A warning box too, with the same reason.
        QCOMPARE(t.warnings.size(), 1);
        // The warning box and the status bar carry the same reason text.
        QVERIFY(t.warnings[0].endsWith(t.w.statusBar()->currentMessage()));
        // Hidden files are counted too, so a leftover temporary dotfile next to the document would
        // fail the test.
        QCOMPARE(QDir(t.wd.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
    }

    // Window save on a full disk: the file keeps its bytes and the status bar says so.
    void full_disk_save_keeps_the_file()
    {
        // The test is skipped when the small file system cannot be mounted.
        TinyDisk disk(64);
        if (!disk.ok)
            QSKIP("no right to mount a small file system here");
        Window t;
        const QString path = disk.path("page.png");
        QVERIFY(write_bytes(path, encode(noise_bgr(12, 10), ".png")));
        QVERIFY(t.w.open_img(path));
        t.stroke();
        const QByteArray before = file_bytes(path);
        // The disk is filled after opening and painting, so only the save meets the lack of space.
        disk.fill();
        QVERIFY(!t.w.wk_save());
        QCOMPARE(file_bytes(path), before);
        QVERIFY(t.w.statusBar()->currentMessage().contains(QStringLiteral("磁盘已满")));
        // Save-as onto the full disk must not leave a partial copy behind.
        QVERIFY(!t.w.wk_save_as(disk.path("copy.png")));
        QVERIFY(!QFile::exists(disk.path("copy.png")));
    }

    // Files that lie about their size, are cut short or are no files: whether opened from the
    // dialog, dropped or double-clicked in the tree, the open document stays as it was.
    // Users drop files on the big picture: the drop must reach the window through the view.
    void drops_on_the_picture_open_the_file()
    {
        Window t;
        t.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.w));
        const QString a = t.make("a.png", noise_bgr(8, 8));
        // The drop goes to the view's viewport, not the window, so the view must accept it and
        // pass it on.
        QWidget *viewport = t.w.gv_ret->viewport();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(a)});
        const QPoint at = viewport->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        QCOMPARE(t.w.sys_now_fn, a);
        QCOMPARE(t.listed(), QStringList{a});
    }

    void hostile_files_leave_the_document()
    {
        Window t;
        const QString good = t.make("good.png", noise_bgr(8, 6));
        QVERIFY(t.w.open_img(good));
        // Cloned so the snapshot stays fixed even if img_src is reassigned.
        const cv::Mat shown = t.w.img_src.clone();
        const QByteArray jpg = encode(hostile::page(400, 300), ".jpg");
        const QString bomb = t.wd.path("bomb.jpg"), cut = t.wd.path("cut.jpg");
        // The bomb's header claims 30000 by 30000 pixels; the cut file keeps a fiftieth of the
        // bytes, so a 5000-byte JPEG would leave 100.
        write_bytes(bomb, hostile::jpeg_claiming(jpg, 30000, 30000));
        write_bytes(cut, jpg.left(jpg.size() / 50));
        const QString fifo = hostile::make_fifo(t.wd.dir.path(), "fifo.jpg");
        const QString zero = t.wd.path("zero.jpg");
        // A symlink to /dev/zero is, like the FIFO, not a regular file, and it never ends.
        QVERIFY(QFile::link("/dev/zero", zero));
        const QList<QPair<QString, QString>> cases{
            {bomb, QStringLiteral("过大")}, {cut, QStringLiteral("不完整")}, {fifo, QStringLiteral("普通文件")}, {zero, QStringLiteral("普通文件")}};
        for (const auto &[path, reason] : cases) {
            // The init-capture copies the path, because C++17 cannot capture a structured binding
            // by name.
            t.w.pick_image_file = [path = path] { return path; };
            t.w.tbtn_Open->click();
            // Only the open button's status message is checked; the drop and the tree double-click
            // must merely leave the document alone.
            QVERIFY2(t.w.statusBar()->currentMessage().contains(reason), qPrintable(t.w.statusBar()->currentMessage()));
            auto *data = new QMimeData;
            data->setUrls({QUrl::fromLocalFile(path)});
            t.drop(data);
            delete data;
            t.w.file_tree_doubleclicked(t.w.file_tree->filemodel->index(path));
            QCOMPARE(t.w.sys_now_fn, good);
            QVERIFY(same_pixels(t.w.img_src, shown));
            QVERIFY(same_pixels(t.w.graphic_show->QPixmapToCVImage(), shown));
        }
    }

    void nothing_open_writes_nothing()
    {
        Window t;
        // With nothing open, both saves return false and write nothing.
        QVERIFY(!t.w.wk_save());
        QVERIFY(!t.w.wk_save_as(t.wd.path("out.png")));
        QVERIFY(!QFile::exists(t.wd.path("out.png")));
    }

    void save_before_load()
    {
        Window t;
        const QString first = t.make("first.png", noise_bgr(10, 10));
        const QString second = t.make("second.png", noise_bgr(10, 10));
        // The action toggles the save-on-load setting, which the next line confirms.
        t.w.action_load_auto_save->trigger();
        QVERIFY(t.eset.sys_save_on_load_image);
        QVERIFY(t.w.open_img(first));
        t.stroke();
        const QByteArray untouched = file_bytes(first);
        // Reopening the path already shown skips the auto-save, so the stroke is not written.
        QVERIFY(t.w.open_img(first)); // the same path again: nothing is written
        QCOMPARE(file_bytes(first), untouched);
        t.stroke();
        // Opening a different path first writes the stroke into the previous file.
        QVERIFY(t.w.open_img(second));
        QCOMPARE(image_io::load_color(first).at<cv::Vec3b>(4, 4), cv::Vec3b(0, 0, 0));
    }

    void drops()
    {
        Window t;
        const QString a = t.make("a.png", noise_bgr(8, 8));
        const QString b = t.make("b.jpg", noise_bgr(9, 9), ".jpg");
        const QString c = t.make("试卷 第三页.png", noise_bgr(10, 10));
        const QString text = t.wd.path("notes.txt");
        write_bytes(text, "not an image");

        // Returns a heap QMimeData owned by the caller; each use wraps it in unique_ptr.
        auto urls = [](QStringList paths) {
            auto *m = new QMimeData;
            QList<QUrl> list;
            for (const QString &p : paths)
                list << QUrl::fromLocalFile(p);
            m->setUrls(list);
            return m;
        };

        std::unique_ptr<QMimeData> one(urls({c}));
        t.drop(one.get());
        QCOMPARE(t.w.sys_now_fn, c); // spaces and Chinese characters survive
        QCOMPARE(t.listed(), QStringList{c});
        // A repeated drop reopens the file without adding a second list entry.
        t.drop(one.get()); // again: opened again, listed once
        QCOMPARE(t.listed(), QStringList{c});

        std::unique_ptr<QMimeData> three(urls({a, text, b}));
        t.drop(three.get());
        // Image files from a multi-file drop are appended in order and the text file is skipped,
        // while the open document stays the same.
        QCOMPARE(t.listed(), (QStringList{c, a, b}));
        QCOMPARE(t.w.sys_now_fn, c); // several files open nothing

        // A drop with no usable image, here a text file and a missing path, lists nothing.
        std::unique_ptr<QMimeData> none(urls({text, t.wd.path("gone.png")}));
        t.drop(none.get());
        QCOMPARE(t.listed(), (QStringList{c, a, b}));

        auto plain = std::make_unique<QMimeData>();
        plain->setText("just some words");
        t.drop(plain.get());
        QCOMPARE(t.w.sys_now_fn, c);

        // Image data from a web page is refused at the door.
        auto picture = std::make_unique<QMimeData>();
        picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, picture.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&t.w, &enter);
        QVERIFY(!enter.isAccepted());
        // The batch list persists in eset.bat_files and matches what the view shows.
        QCOMPARE(t.eset.bat_files, (QStringList{c, a, b}));
    }

    void tree_lists_folders_and_images()
    {
        WorkDir wd;
        QDir(wd.dir.path()).mkdir("sub");
        // Extension matching ignores case for jpg and png; txt and tiff are filtered out, which
        // leaves three images plus the folder.
        for (const char *name : {"one.jpg", "TWO.JPG", "three.Png", "notes.txt", "four.tiff"})
            write_bytes(wd.path(name), "x");
        setting eset;
        QTreeView view;
        file_tree tree(&view, wd.dir.path(), eset);
        const QModelIndex root = tree.filemodel->index(wd.dir.path());
        // QTRY_COMPARE waits because QFileSystemModel fills its rows asynchronously.
        QTRY_COMPARE(tree.filemodel->rowCount(root), 4);
        QStringList names;
        for (int r = 0; r < tree.filemodel->rowCount(root); ++r)
            names << tree.filemodel->index(r, 0, root).data().toString();
        names.sort();
        QCOMPARE(names, (QStringList{"TWO.JPG", "one.jpg", "sub", "three.Png"}));
        QVERIFY(view.isHeaderHidden());
        // Header hidden and columns 1 and 3 hidden, while the name column stays visible.
        QVERIFY(view.isColumnHidden(1) && view.isColumnHidden(3) && !view.isColumnHidden(0));
    }

    void tree_clicks_open()
    {
        Window t;
        const QString path = t.make("page.png", noise_bgr(8, 8));
        const QModelIndex index = t.w.file_tree->filemodel->index(path);
        // A single click loads nothing until click-loading is switched on by the action.
        t.w.file_tree_clicked(index);
        QVERIFY(!t.w.is_img_opened); // one-click loading is off
        t.w.action_file_click_load->trigger();
        t.w.file_tree_clicked(index);
        QCOMPARE(t.w.sys_now_fn, path);
        const QString other = t.make("other.png", noise_bgr(8, 8));
        // A double-click opens regardless of the click-load setting.
        t.w.file_tree_doubleclicked(t.w.file_tree->filemodel->index(other));
        QCOMPARE(t.w.sys_now_fn, other);
        t.w.file_tree_doubleclicked(t.w.file_tree->filemodel->index(t.wd.dir.path()));
        QCOMPARE(t.w.sys_now_fn, other); // a folder opens nothing
    }
};

QTEST_MAIN(TstSaving)
#include "tst_saving.moc"
