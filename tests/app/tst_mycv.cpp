/*
 * Tests for the main window as a whole: its startup state, opening and reopening files, the zoom
 * commands, the slider reset, language titles and how preferences persist in `config.ini`. Each
 * test builds its own `setting` and `mycv` inside a `WorkDir`, so the working folder and its
 * config file start empty. Opening goes through `open_img`, which sets `img_src`, `img_active`,
 * the canvas pixmap, `sys_now_fn` and the title together. A failed open must leave all of them as
 * they were.
 */
#include <QtTest>

#include <QScreen>

#include <QGraphicsPixmapItem>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>

#include "app/mycv.h"
#include "app/resources.h"
#include "canvas/img_win.h"
#include "test_support.h"

class TstMycv : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { mv_init_resources(); }

    void starts_in_the_build_state()
    {
        WorkDir wd;
        setting eset;
        // `wd` is declared before the window, so the window starts in an empty folder with no
        // config file.
        mycv w(eset);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The window is shown before these checks because the dock visibility checks need it on
        // screen.
        QCOMPARE(w.sta_msg->text(), QStringLiteral("Ready"));
        QVERIFY(w.tab_bat_pbar->isHidden());
        QVERIFY(!w.is_img_opened);
        QVERIFY(w.sys_now_fn.isEmpty());
        QCOMPARE(w.tabWidget->currentIndex(), 0);
        QCOMPARE(w.tbox_fix->currentIndex(), 0);
        for (QDockWidget *d : {w.dock_setup, w.dock_more, w.dock_draw, w.dock_files}) {
            QVERIFY(d->isVisible());
            QVERIFY(!d->isFloating());
        }
        QCOMPARE(w.dockWidgetArea(w.dock_setup), Qt::RightDockWidgetArea);
        QCOMPARE(w.dockWidgetArea(w.dock_draw), Qt::LeftDockWidgetArea);
        // No config.ini yet: every option is off, also those the form builds checked.
        QVERIFY(!eset.base_auto_pos && !eset.base_need_gray);
        QVERIFY(!w.tbar_auto_pos->isChecked() && !w.tbar_gray_color->isChecked());
        QVERIFY(!w.tbtn_undo->isEnabled() && !w.tbtn_redo->isEnabled());

        // Nothing is open yet: the zoom commands do nothing.
        w.action_zoomin->trigger();
        w.tbtn_width->click();
        // With no image open, zooming in and fit-to-width leave the ratio at 1.0.
        QCOMPARE(w.graphic_show->ratio, 1.0);
    }

    void opening_shows_exactly_the_file()
    {
        WorkDir wd;
        setting eset;
        mycv w(eset);
        const cv::Mat img = noise_bgr(31, 17);
        // The file name mixes non-ASCII characters and a space, so path handling is tested along
        // with decoding.
        const QString path = wd.path(QStringLiteral("第一页 scan.png"));
        QVERIFY(write_bytes(path, encode(img, ".png")));

        QVERIFY(w.open_img(path));
        QVERIFY(w.is_img_opened);
        QVERIFY(!w.is_taviked);
        QCOMPARE(w.sys_now_fn, path);
        // After a successful open, the title is a fixed prefix followed by the full path.
        QCOMPARE(w.windowTitle(), QStringLiteral("Morvane-Tavik-") + path);
        QVERIFY(same_pixels(w.img_src, img));
        QVERIFY(same_pixels(w.img_active, img));
        QVERIFY(same_pixels(w.graphic_show->QPixmapToCVImage(), img));

        // A gray file still opens as three channels.
        cv::Mat gray(8, 6, CV_8UC1, cv::Scalar(77));
        const QString gpath = wd.path("gray.png");
        QVERIFY(write_bytes(gpath, encode(gray, ".png")));
        QVERIFY(w.open_img(gpath));
        // Single-channel files are expanded to three equal channels.
        QCOMPARE(w.img_src.type(), CV_8UC3);
        QCOMPARE(w.img_src.at<cv::Vec3b>(3, 3), cv::Vec3b(77, 77, 77));
    }

    void failed_open_leaves_the_document_alone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // null: do not create the file
        const QByteArray png = encode(noise_bgr(40, 40), ".png");
        QTest::newRow("missing") << "missing.png" << QByteArray();
        QTest::newRow("not an image") << "notes.jpg" << QByteArray("plain text, not a picture");
        // `QByteArray("")` is empty but not null, so an empty file is created, unlike the missing
        // case.
        QTest::newRow("empty file") << "empty.png" << QByteArray("");
        QTest::newRow("truncated header") << "cut.png" << png.left(20);
        // This marker asks for a folder to be created under the image's name.
        QTest::newRow("a folder") << "folder.png" << QByteArray("<dir>");
    }
    void failed_open_leaves_the_document_alone()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        WorkDir wd;
        setting eset;
        mycv w(eset);
        const cv::Mat good = noise_bgr(20, 10);
        const QString good_path = wd.path("good.png");
        QVERIFY(write_bytes(good_path, encode(good, ".png")));
        QVERIFY(w.open_img(good_path));
        // The flag is set by hand so the test can check that a failed open does not clear it.
        w.is_taviked = true;
        const QString title = w.windowTitle();

        const QString bad = wd.path(name);
        if (bytes == "<dir>")
            QVERIFY(QDir().mkdir(bad));
        else if (!bytes.isNull())
            QVERIFY(write_bytes(bad, bytes));

        QVERIFY(!w.open_img(bad));
        QCOMPARE(w.sys_now_fn, good_path);
        QCOMPARE(w.windowTitle(), title);
        QVERIFY(w.is_taviked);
        QVERIFY(same_pixels(w.img_src, good));
        QVERIFY(same_pixels(w.img_active, good));
        QVERIFY(same_pixels(w.graphic_show->QPixmapToCVImage(), good));
        // The refusal is reported in the status bar with the failing path.
        QVERIFY(w.statusBar()->currentMessage().contains(bad));
    }

    void short_paths_are_ignored()
    {
        // Relative names in the working folder: five characters are too few, six are enough.
        WorkDir wd;
        setting eset;
        mycv w(eset);
        QVERIFY(write_bytes(wd.path("a.png"), encode(noise_bgr(4, 4), ".png")));
        QVERIFY(write_bytes(wd.path("ab.png"), encode(noise_bgr(5, 5), ".png")));
        // The five-character name is refused silently, with no document opened and no status
        // message.
        QVERIFY(!w.open_img("a.png"));
        QVERIFY(!w.is_img_opened);
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
        QVERIFY(w.open_img("ab.png"));
        QCOMPARE(w.img_src.cols, 5);
    }

    void restore_rereads_the_file()
    {
        WorkDir wd;
        setting eset;
        mycv w(eset);
        const QString path = wd.path("page.png");
        QVERIFY(write_bytes(path, encode(noise_bgr(10, 10), ".png")));
        QVERIFY(w.open_img(path));
        const cv::Mat changed = noise_bgr(12, 9);
        QVERIFY(write_bytes(path, encode(changed, ".png")));
        w.is_taviked = true;
        // Reset reads the file again from disk, so it picks up the new 12 × 9 content and clears
        // the processed flag.
        w.tbtn_reset_img->click();
        QVERIFY(same_pixels(w.img_src, changed));
        QVERIFY(!w.is_taviked);
    }

    void zoom_buttons_reach_the_canvas()
    {
        WorkDir wd;
        setting eset;
        mycv w(eset);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString path = wd.path("wide.png");
        QVERIFY(write_bytes(path, encode(noise_bgr(100, 10), ".png")));
        QVERIFY(w.open_img(path));
        const double vw = w.gv_ret->viewport()->width();
        w.action_zoom_width->trigger(); // through the layout's click on tbtn_width
        // Fit-to-width sets the ratio to the viewport width divided by the 100-pixel image width.
        QCOMPARE(w.graphic_show->ratio, vw / 100);
        w.action_zoom100->trigger();
        QCOMPARE(w.graphic_show->ratio, 1.0);
        w.action_zoomin->trigger();
        // Zoom steps add or subtract 0.1, so 1.0 goes to 1.1 and then, after two steps out, to
        // 0.9, within rounding.
        QVERIFY(qAbs(w.graphic_show->ratio - 1.1) < 1e-12);
        w.action_zoomout->trigger();
        w.action_zoomout->trigger();
        QVERIFY(qAbs(w.graphic_show->ratio - 0.9) < 1e-12);
        w.action_zoom_window->trigger();
        // Fit-to-window takes the smaller of the width ratio and the height ratio, so the whole
        // 100 × 10 image fits.
        QCOMPARE(w.graphic_show->ratio, std::min(vw / 100, w.gv_ret->viewport()->height() / 10.0));
    }

    void reset_moves_the_sliders_home()
    {
        WorkDir wd;
        setting eset;
        mycv w(eset);
        w.hs_gauss->setValue(150);
        w.hs_levels_light->setValue(200);
        w.hs_levels_mid->setValue(60);
        w.action_reset->trigger();
        // Reset returns the three sliders to 99, 225 and 25, whatever values they held.
        QCOMPARE(w.hs_gauss->value(), 99);
        QCOMPARE(w.hs_levels_light->value(), 225);
        QCOMPARE(w.hs_levels_mid->value(), 25);
    }

    void preferences_round_trip()
    {
        // The folder outlives both windows, so the second window reads the `config.ini` that the
        // first one wrote there.
        WorkDir wd;
        {
            setting eset;
            mycv w(eset);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.resize(1300, 820);
            w.dock_files->hide();
            w.action_revwheel->trigger();
            w.tbar_auto_pos->click();
            QVERIFY(w.actionAuto_Pos->isChecked()); // the layout keeps both in step
            QVERIFY(eset.mouse_wheel_x && eset.base_auto_pos);
            // The window is closed and destroyed at the end of this block, before the file is read
            // below.
            w.close();
        }
        QSettings ini(wd.path("config.ini"), QSettings::IniFormat);
        // Booleans are written as the lowercase strings "true" and "false".
        QCOMPARE(ini.value("USER_SET/X_WHEEL").toString(), QStringLiteral("true"));
        QCOMPARE(ini.value("USER_SET/AUTO_SAVE").toString(), QStringLiteral("false"));
        QVERIFY(ini.contains("UI/STATE") && ini.contains("UI/POS"));
        // Two keys are rewritten as "True" and "1". The reopened window is then expected to keep
        // gray mode and single click off.
        ini.setValue("USER_SET/X_COLOR", "True");
        ini.setValue("USER_SET/CLICK_SINGLE", "1");
        ini.sync();

        setting eset;
        mycv w(eset);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The size comes back as far as the screen allows (the test screen is smaller than the
        // window's minimum, which wins).
        const QSize screen = QGuiApplication::primaryScreen()->availableVirtualGeometry().size();
        // The saved size is limited to the screen and then raised to the window's minimum size
        // hint.
        QCOMPARE(w.size(), QSize(1300, 820).boundedTo(screen).expandedTo(w.minimumSizeHint()));
        QVERIFY(w.dock_files->isHidden());
        QVERIFY(w.dock_draw->isVisible());
        QVERIFY(eset.mouse_wheel_x && w.action_revwheel->isChecked());
        QVERIFY(eset.base_auto_pos && w.tbar_auto_pos->isChecked());
        QVERIFY(!eset.base_need_gray && !w.tbar_gray_color->isChecked());
        QVERIFY(!eset.sys_one_click);
    }

    void language_switch_sets_the_title_again()
    {
        WorkDir wd;
        setting eset;
        mycv w(eset);
        const QString path = wd.path("page.png");
        QVERIFY(write_bytes(path, encode(noise_bgr(10, 10), ".png")));
        QVERIFY(w.open_img(path));
        w.actionChinese->trigger();
        // Each language has its own fixed title, which replaces the file-path title that was set
        // on open.
        QCOMPARE(w.windowTitle(), QStringLiteral("Morvane-试卷背景清除工具(mvTavik)"));
        w.actionEnglish->trigger();
        // Switching to the language already shown must not change the result of switching back.
        w.actionEnglish->trigger();
        QCOMPARE(w.windowTitle(), QStringLiteral("Morvane-mvTavik"));
        w.actionChinese->trigger();
        QCOMPARE(w.windowTitle(), QStringLiteral("Morvane-试卷背景清除工具(mvTavik)"));
    }
};

QTEST_MAIN(TstMycv)
#include "tst_mycv.moc"
