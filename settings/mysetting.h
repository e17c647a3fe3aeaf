#pragma once

#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>

#include <opencv2/imgproc.hpp>

enum mv_scale_style { SCALE_NOT = 0, SCALE_ABS = 1, SCALE_SCALE = 2 };
enum mv_cut_style { CUT_NO = 0, CUT_ABS = 1, CUT_SCALE = 2 };
// Which pen colours the removal of handwriting takes (background removal).
enum mv_ink_kind { INK_ANY = 0, INK_BLUE = 1, INK_RED = 2 };
enum MyTool { mySelect = 1, myPen = 2, myLine = 3, myRect = 4, myCircle = 5, myText = 6, myEraser = 7 };

// Keys of the widget map the window hands to the canvas. Only the identity of a key
// matters; tui_name() gives the string each one stands for.
enum class Tui {
    ca_top,
    ca_bottom,
    ca_left,
    ca_right,
    tl_line_w,
    tl_pen_w,
    tl_eraser_d,
    undo,
    redo,
    undo_menu,
    redo_menu,
};
const char *tui_name(Tui key);

// The one record of processing parameters, tool settings, options and constants.
// A plain copyable value: the batch worker runs on a copy taken when a batch starts.
struct setting {
    setting();

    // resize
    mv_scale_style scale_style = SCALE_NOT;
    bool scale_lock_wh = true;
    bool scale_abs_w = false;
    int scale_abs_w_v = 0;
    bool scale_abs_h = false;
    int scale_abs_h_v = 0;
    bool scale_abs_xbig = false;
    bool scale_abs_xsmall = false;
    bool scale_scale_w = false;
    double scale_scale_w_v = 0.5;
    bool scale_scale_h = false;
    double scale_scale_h_v = 0.5;
    int scale_speed_mode = cv::INTER_LINEAR;
    int scale_max_v = 4;

    // edge crop
    mv_cut_style cut_style = CUT_NO;
    int cut_abs_top = 0;
    int cut_abs_bottom = 0;
    int cut_abs_left = 0;
    int cut_abs_right = 0;
    int cut_scale_top = 5;
    int cut_scale_bottom = 5;
    int cut_scale_left = 5;
    int cut_scale_right = 5;
    bool cut_left_right = false;
    bool cut_top_bottom = false;

    // rotate and flip
    bool rotate_h = false;
    bool rotate_v = false;
    bool rotate_rotate = false;
    bool rotate_rotate_90 = false;
    bool rotate_rotate_x90 = false;
    bool rotate_rotate_180 = false;
    bool rotate_rotate_x = false;
    int rotate_rotate_drg = 0;

    // perspective correction; corners in the order left-top, left-bottom, right-top, right-bottom,
    // single precision as the warp's size rule expects
    bool trans_o = false;
    bool trans_o_size_man = false;
    double trans_o_size_w = 0;
    double trans_o_size_h = 0;
    std::array<cv::Point2f, 4> trans_o_rect{};
    QString trans_o_unit = QStringLiteral("mm");

    // batch
    QStringList bat_files;
    QMap<QString, QString> bat_do_list_local_sys;
    QStringList bat_do_list;
    QString bat_output_path = QStringLiteral("./output/");
    // one PDF of the written results besides them, in the output folder
    bool bat_pdf = false;
    QString bat_pdf_name = QStringLiteral("pages.pdf");

    // retouching tools
    MyTool tl_now = mySelect;
    int tl_eraser_d = 48;
    MyTool tl_eraser_shape = myCircle;
    int tl_pen_w = 1;
    QColor tl_pen_color = QColor(Qt::black);
    int tl_line_w = 1;
    QColor tl_line_color = QColor(Qt::black);
    Qt::PenStyle tl_line_style = Qt::SolidLine;
    int tl_rect_line_w = 1;
    QColor tl_rect_line_color = QColor(Qt::black);
    Qt::PenStyle tl_rect_line_style = Qt::SolidLine;
    Qt::BrushStyle tl_rect_fill_style = Qt::NoBrush;
    QColor tl_rect_fill_color = QColor(Qt::white);
    int tl_circle_line_w = 1;
    QColor tl_circle_line_color = QColor(Qt::black);
    Qt::PenStyle tl_circle_line_style = Qt::SolidLine;
    Qt::BrushStyle tl_circle_fill_style = Qt::NoBrush;
    QColor tl_circle_fill_color = QColor(Qt::white);
    QColor tl_text_color = QColor(Qt::black);
    QFont tl_text_font;
    QString tl_text_content;
    QString tl_lab_color_css;

    // background removal
    bool base_need_gray = true;
    int base_levels_light = 225;
    double base_levels_mid = 0.25;
    int base_gauss_v = 99;
    bool base_auto_pos = true;
    // coloured handwriting taken off the result of background removal
    bool base_ink_remove = false;
    mv_ink_kind base_ink_kind = INK_ANY;
    int base_ink_strength = 50; // 0..100

    // user options and constants
    bool mouse_wheel_x = false;
    bool sys_one_click = false;
    bool sys_save_on_load_image = false;
    int sys_pdf_paper = 4; // the paper of every PDF: an entry of the size list (A4)
    QString appname = QStringLiteral("mvtavik");
    QString appver = QStringLiteral("20211215");
    QString sys_file_filter;
    QStringList sys_exts;
    QStringList sys_exts_file_tree;
    QString sys_os;
};

// The operating system's name as the drop handling expects it: "Windows", "Linux", or another name.
QString system_os_name();
