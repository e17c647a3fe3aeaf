/*
 * Drives the window's retouching tools through the real widgets and view. It covers the tool pages
 * and menu actions that set the current tool and cursor; the eraser shape, colour, style and width
 * controls; and the font dialog and text box. It also covers pen strokes drawn with the mouse,
 * then saved and undone, the history after a cancelled open, and the crop frame drawn with the
 * right button. Each test opens a white 300 by 200 page at zoom 1 in a fresh working folder, with
 * the dialogs replaced through the window's pick_ callbacks.
 */
#include <QtTest>

#include <QGraphicsView>

#include "app/mycv.h"
#include "app/resources.h"
#include "canvas/img_win.h"
#include "imaging/image_io.h"
#include "support/mouse.h"
#include "test_support.h"

namespace {

struct Window {
    WorkDir wd;
    setting eset;
    mycv w{eset};
    QString path = wd.path("page.png");

    Window()
    {
        w.show();
        (void)QTest::qWaitForWindowExposed(&w);
        write_bytes(path, encode(cv::Mat(200, 300, CV_8UC3, cv::Scalar(255, 255, 255)), ".png"));
        w.open_img(path);
        // At zoom 1 the drag coordinates below are page pixels.
        w.graphic_show->scene_zoom_value(1);
    }
    QWidget *viewport() const { return w.gv_ret->viewport(); }
};

} // namespace

class TstDrawPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { mv_init_resources(); }

    void pages_and_menu_choose_the_tool()
    {
        Window t;
        t.w.actionText->trigger(); // Ctrl+7
        // Text is page 6 of the tool box; choosing a tool from the menu also turns the page.
        QCOMPARE(t.w.tbox_fix->currentIndex(), 6);
        QCOMPARE(t.eset.tl_now, myText);
        QCOMPARE(t.viewport()->cursor().shape(), Qt::CrossCursor);
        t.w.actionSelect->trigger(); // Ctrl+1
        QCOMPARE(t.eset.tl_now, mySelect);
        QCOMPARE(t.viewport()->cursor().shape(), Qt::ArrowCursor);
        t.w.tbox_fix->setCurrentIndex(1);
        QCOMPARE(t.eset.tl_now, myEraser);
        // The eraser cursor is a pixmap as wide as the eraser diameter, 48 by default, and follows
        // the spin box.
        QCOMPARE(t.viewport()->cursor().pixmap().size(), QSize(48, 48));
        t.w.dk_draw_eraser_d->setValue(30);
        QCOMPARE(t.eset.tl_eraser_d, 30);
        QCOMPARE(t.viewport()->cursor().pixmap().size(), QSize(30, 30));
        // The page index decides tl_now: select, eraser, pen, line, rect, circle, text.
        const QStringList pages{"pg_sel", "pg_Eraser", "pg_Pen", "pg_Line", "pg_Rect", "pg_Circle", "pg_Text"};
        const MyTool tools[] = {mySelect, myEraser, myPen, myLine, myRect, myCircle, myText};
        for (int i = 0; i < 7; ++i) {
            t.w.tbox_fix->setCurrentIndex(i);
            QCOMPARE(t.w.tbox_fix->currentWidget()->objectName(), pages[i]);
            QCOMPARE(t.eset.tl_now, tools[i]);
        }
    }

    void eraser_shape_buttons()
    {
        Window t;
        t.w.dk_draw_eraser_circle->click(); // already checked: stays checked and round
        QVERIFY(t.w.dk_draw_eraser_circle->isChecked());
        QCOMPARE(t.eset.tl_eraser_shape, myCircle);
        t.w.dk_draw_eraser_rect->click();
        QCOMPARE(t.eset.tl_eraser_shape, myRect);
        QVERIFY(t.w.dk_draw_eraser_rect->isChecked() && !t.w.dk_draw_eraser_circle->isChecked());
    }

    void colours_styles_and_widths()
    {
        Window t;
        QColor answer(Qt::red);
        t.w.pick_color = [&](const QColor &initial) {
            // QCOMPARE can only return void on failure, so it runs in an inner lambda; the dialog
            // is opened with white as the initial colour.
            [&] { QCOMPARE(initial, QColor(Qt::white)); }();
            return answer;
        };
        t.w.dk_draw_btn_rect_line_color->click();
        QCOMPARE(t.eset.tl_rect_line_color, QColor(Qt::red));
        QVERIFY(t.w.dk_draw_lab_rect_line_color->styleSheet().contains("background-color: #ff0000;"));
        answer = QColor(); // cancelled
        t.w.dk_draw_btn_rect_line_color->click();
        // A cancel returns an invalid colour; the rect line colour then becomes black, not the
        // earlier red, and the swatch shows #000000.
        QCOMPARE(t.eset.tl_rect_line_color, QColor(Qt::black));
        QVERIFY(t.w.dk_draw_lab_rect_line_color->styleSheet().contains("#000000"));

        // A cancelled text colour changes nothing.
        t.w.dk_draw_btn_text_color->click();
        // Unlike the line colour, the text colour keeps its old value on cancel.
        QCOMPARE(t.eset.tl_text_color, QColor(Qt::black));
        answer = QColor(Qt::blue);
        t.w.dk_draw_btn_text_color->click();
        QCOMPARE(t.eset.tl_text_color, QColor(Qt::blue));

        t.w.dk_draw_comb_circle_fill_style->setCurrentIndex(1);
        QCOMPARE(t.eset.tl_circle_fill_style, Qt::SolidPattern);
        t.w.dk_draw_comb_circle_fill_style->setCurrentIndex(0);
        QCOMPARE(t.eset.tl_circle_fill_style, Qt::NoBrush);
        t.w.dk_draw_comb_line_style->setCurrentIndex(0);
        // Each style box's index equals the Qt enum value: 0 is NoPen, 5 DashDotDotLine, 14
        // DiagCrossPattern.
        QCOMPARE(t.eset.tl_line_style, Qt::NoPen);
        t.w.dk_draw_comb_rect_line_style->setCurrentIndex(5);
        QCOMPARE(t.eset.tl_rect_line_style, Qt::DashDotDotLine);
        t.w.dk_draw_comb_rect_fill_style->setCurrentIndex(14);
        QCOMPARE(t.eset.tl_rect_fill_style, Qt::DiagCrossPattern);
        t.w.dk_draw_sbox_circle_line_w->setValue(7);
        QCOMPARE(t.eset.tl_circle_line_w, 7);
        t.w.dk_draw_pen_w->setValue(4);
        QCOMPARE(t.eset.tl_pen_w, 4);
    }

    void font_and_text()
    {
        Window t;
        QFont chosen("DejaVu Serif", 21);
        bool accept = false;
        t.w.pick_font = [&](bool *ok, const QFont &) {
            *ok = accept;
            return chosen;
        };
        const QFont before = t.eset.tl_text_font;
        t.w.dk_draw_btn_font->click();
        QCOMPARE(t.eset.tl_text_font, before);
        accept = true;
        t.w.dk_draw_btn_font->click();
        QCOMPARE(t.eset.tl_text_font, chosen);

        QCOMPARE(t.eset.tl_text_content, QStringLiteral("请在这里输入文本后在图上点击并拖动"));
        t.w.dk_draw_te_textview->setPlainText("第一题");
        QCOMPARE(t.eset.tl_text_content, QStringLiteral("第一题"));
        t.w.actionChinese->trigger(); // a language switch puts the prompt back
        // The language switch replaces the typed text with the prompt.
        QCOMPARE(t.eset.tl_text_content, QStringLiteral("请在这里输入文本后在图上点击并拖动"));
    }

    void strokes_through_the_view_are_saved_and_undone()
    {
        Window t;
        t.w.actionPen->trigger();
        t.eset.tl_pen_w = 5;
        MouseDrag mouse{t.viewport()};
        // A horizontal stroke along row 100; at pen width 5 it covers pixel (150, 100).
        mouse.drag(Qt::LeftButton, {QPoint(20, 100), QPoint(150, 100), QPoint(280, 100)});
        QVERIFY(t.w.tbtn_undo->isEnabled() && t.w.actionUndo->isEnabled());
        QVERIFY(t.w.wk_save());
        const cv::Mat saved = image_io::load_color(t.path);
        // A dark blue channel at the stroke's middle shows that the stroke reached the saved file.
        QVERIFY(saved.at<cv::Vec3b>(100, 150)[0] < 60);

        t.w.actionUndo->trigger();
        // Undo brings back the white pixel on the canvas.
        QCOMPARE(t.w.graphic_show->QPixmapToCVImage().at<cv::Vec3b>(100, 150), cv::Vec3b(255, 255, 255));
        QVERIFY(t.w.tbtn_redo->isEnabled());
        t.w.tbtn_redo->click();
        QVERIFY(t.w.graphic_show->QPixmapToCVImage().at<cv::Vec3b>(100, 150)[0] < 60);
    }

    void a_cancelled_open_empties_the_history()
    {
        Window t;
        t.w.actionEraser->trigger();
        MouseDrag mouse{t.viewport()};
        mouse.drag(Qt::LeftButton, {QPoint(50, 50), QPoint(60, 60)});
        QVERIFY(t.w.tbtn_undo->isEnabled());
        t.w.pick_image_file = [] { return QString(); };
        t.w.tbtn_Open->click();
        // Even a cancelled open clears undo and redo on both the buttons and the menu.
        QVERIFY(!t.w.tbtn_undo->isEnabled() && !t.w.tbtn_redo->isEnabled());
        QVERIFY(!t.w.actionUndo->isEnabled() && !t.w.actionRedo->isEnabled());
        QCOMPARE(t.w.sys_now_fn, t.path); // the picture stays
    }

    void crop_frame_with_paired_margins()
    {
        Window t; // 300 x 200 at zoom 1, at (0, 0)
        t.w.tab_cut_rb_abs->click();
        t.w.tab_cut_cb_tb->click();
        MouseDrag mouse{t.viewport()};
        mouse.drag(Qt::RightButton, {QPoint(100, 50), QPoint(250, 120)});
        // top 50 is set first, then bottom 80 overwrites the pair
        QCOMPARE(t.w.tab_cut_abs_top->value(), 80);
        QCOMPARE(t.w.tab_cut_abs_bottom->value(), 80);
        // Left is the start x, 100; right is 300 minus the end x of 250, so 50; bottom is 200
        // minus 120, so 80.
        QCOMPARE(t.w.tab_cut_abs_left->value(), 100);
        QCOMPARE(t.w.tab_cut_abs_right->value(), 50);
        QCOMPARE(t.eset.cut_abs_top, 80);
        QCOMPARE(t.eset.cut_abs_right, 50);
        QCOMPARE(t.eset.cut_style, CUT_ABS);
    }
};

QTEST_MAIN(TstDrawPanel)
#include "tst_draw_panel.moc"
