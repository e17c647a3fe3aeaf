/*
 * Gives each canvas widget key its string name, picks the operating system's name for the drop
 * handling, and fills the parts of the settings record that its in-class initializers leave unset:
 * the map from batch row labels to operation tokens, the text tool's prompt and swatch style, and
 * the file dialog filter and extension lists.
 */
#include "mysetting.h"

#include <QSysInfo>

const char *tui_name(Tui key)
{
    switch (key) {
    case Tui::ca_top: return "cut_abs_top";
    case Tui::ca_bottom: return "cut_abs_bottom";
    case Tui::ca_left: return "cut_abs_left";
    case Tui::ca_right: return "cut_abs_right";
    case Tui::tl_line_w: return "dk_draw_sbox_line_w";
    case Tui::tl_pen_w: return "dk_draw_pen_w";
    case Tui::tl_eraser_d: return "dk_draw_eraser_d";
    case Tui::undo: return "tbtn_undo";
    case Tui::redo: return "tbtn_redo";
    case Tui::undo_menu: return "actionUndo";
    case Tui::redo_menu: return "actionRedo";
    }
    // Reached only for a value that matches no enumerator, such as one cast from an integer,
    // because each of the eleven enumerators returns inside the switch.
    return "";
}

QString system_os_name()
{
    const QString type = QSysInfo::productType();
    // Windows is recognised by product type and Linux by kernel type, so every Linux distribution
    // reports "Linux" whatever its product name; other systems get the full readable product name.
    if (type == QLatin1String("windows"))
        return QStringLiteral("Windows");
    if (QSysInfo::kernelType() == QLatin1String("linux"))
        return QStringLiteral("Linux");
    return QSysInfo::prettyProductName();
}

setting::setting()
{
    // The labels are the untranslated row labels of the batch operation list.
    bat_do_list_local_sys.insert(QStringLiteral("透视校正"), QStringLiteral("fix"));
    bat_do_list_local_sys.insert(QStringLiteral("调整尺寸"), QStringLiteral("size"));
    bat_do_list_local_sys.insert(QStringLiteral("裁剪边缘"), QStringLiteral("crop"));
    bat_do_list_local_sys.insert(QStringLiteral("旋转/翻转"), QStringLiteral("rotate"));
    bat_do_list_local_sys.insert(QStringLiteral("背景祛灰"), QStringLiteral("tavik"));

    tl_text_content = QStringLiteral("请在这里输入文本后在图上点击并拖动");
    // The swatch labels' style; #bg# marks where a colour goes, and the draw panel test finds
    // background-color: #ff0000; on a swatch after red is picked.
    tl_lab_color_css = QStringLiteral("border-radius: 5px; border: 1px solid #222222; background-color: #bg#;");

    sys_file_filter = QStringLiteral(
        "jpg文件(*.jpg);;jpeg文件(*.jpeg);;png文件(*.png);;bmp文件(*.bmp);;gif文件(*.gif);;"
        "jfif文件(*.jfif);;tif文件(*.tif);;webp文件(*.webp);;所有文件(*.*)");
    // The same eight extensions in the same order as the wildcard list below, one as plain
    // suffixes and one as file tree patterns.
    sys_exts = QStringList{".jpg", ".jpeg", ".bmp", ".gif", ".png", ".jfif", ".tif", ".webp"};
    sys_exts_file_tree = QStringList{"*.jpg", "*.jpeg", "*.bmp", "*.gif", "*.png", "*.jfif", "*.tif", "*.webp"};
    sys_os = system_os_name();
}
