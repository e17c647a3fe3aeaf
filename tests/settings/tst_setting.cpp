/*
 * Tests the defaults of the `setting` class: the file-dialog filter, the image-extension lists,
 * the OS name, and a CSS template holding one `#bg#` placeholder. It also checks the batch
 * label-to-token map, that a copy is independent of later changes to the original, and the object
 * names returned by `tui_name`.
 */
#include <QtTest>

#include "settings/mysetting.h"

class TstSetting : public QObject
{
    Q_OBJECT
private slots:
    void constants_and_lists()
    {
        const setting s;
        // Entries are split on ";;", the separator Qt file dialogs use between filters.
        QCOMPARE(s.sys_file_filter.split(";;").size(), 9);
        QCOMPARE(s.sys_file_filter.split(";;").first(), QStringLiteral("jpg文件(*.jpg)"));
        QCOMPARE(s.sys_file_filter.split(";;").last(), QStringLiteral("所有文件(*.*)"));
        // No four-letter TIFF extension and no JPEG spelling beyond .jpg/.jpeg: such files
        // count as no image for drops and saving.
        QVERIFY(s.sys_exts.contains(".tif"));
        QVERIFY(!s.sys_exts.contains(".tiff"));
        QVERIFY(!s.sys_exts.contains(".jpe"));
        // The two lists run in parallel; each file-tree pattern is "*" followed by the same
        // extension.
        QCOMPARE(s.sys_exts.size(), s.sys_exts_file_tree.size());
        for (int i = 0; i < s.sys_exts.size(); ++i)
            QCOMPARE(QString("*") + s.sys_exts[i], s.sys_exts_file_tree[i]);
        QCOMPARE(s.sys_os, QStringLiteral("Linux"));
        QCOMPARE(s.tl_lab_color_css.count("#bg#"), 1);
    }

    void batch_labels_map_to_tokens()
    {
        const setting s;
        const QStringList labels{"透视校正", "调整尺寸", "裁剪边缘", "旋转/翻转", "背景祛灰"};
        const QStringList tokens{"fix", "size", "crop", "rotate", "tavik"};
        // Exactly five entries, so no label is mapped beyond the ones checked.
        QCOMPARE(s.bat_do_list_local_sys.size(), 5);
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(s.bat_do_list_local_sys.value(labels[i]), tokens[i]);
    }

    void a_copy_is_independent()
    {
        // The batch worker runs on a copy: nothing the window changes afterwards may reach it.
        setting live;
        live.bat_files << "a.jpg";
        live.trans_o_rect[2] = cv::Point2f(3, 4);
        const setting copy = live;
        live.bat_files << "b.jpg";
        live.bat_do_list << "tavik";
        live.base_levels_light = 200;
        live.trans_o_rect[2] = cv::Point2f(9, 9);
        QCOMPARE(copy.bat_files, QStringList{"a.jpg"});
        QVERIFY(copy.bat_do_list.isEmpty());
        // 225 is the default, untouched by the later change to 200.
        QCOMPARE(copy.base_levels_light, 225);
        QVERIFY(copy.trans_o_rect[2] == cv::Point2f(3, 4));
    }

    void tui_strings()
    {
        QCOMPARE(QString(tui_name(Tui::ca_top)), QStringLiteral("cut_abs_top"));
        QCOMPARE(QString(tui_name(Tui::redo_menu)), QStringLiteral("actionRedo"));
    }
};

QTEST_GUILESS_MAIN(TstSetting)
#include "tst_setting.moc"
