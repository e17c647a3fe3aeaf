// The drawing dock: the page chooses the tool, the controls set the tool fields of the record.
#include <QColorDialog>
#include <QFontDialog>
#include <QTextCursor>
#include <QTextEdit>

#include "app/mycv.h"
#include "canvas/img_win.h"

namespace {

// The order matches the tool box pages: page i selects page_tools[i], and the ui_action*_clicked
// handlers pick pages 0 to 6 in this order.
const MyTool page_tools[] = {mySelect, myEraser, myPen, myLine, myRect, myCircle, myText};

// Indexed by the line-style combo's current index, so the entries must stay in the combo's order.
const Qt::PenStyle line_styles[] = {Qt::NoPen, Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                    Qt::DashDotDotLine};

// Indexed by the fill-style combo's current index in the same way, from no fill to the diagonal
// cross.
const Qt::BrushStyle fill_styles[] = {
    Qt::NoBrush,         Qt::SolidPattern,    Qt::Dense1Pattern, Qt::Dense2Pattern,  Qt::Dense3Pattern,
    Qt::Dense4Pattern,   Qt::Dense5Pattern,   Qt::Dense6Pattern, Qt::Dense7Pattern,  Qt::HorPattern,
    Qt::VerPattern,      Qt::CrossPattern,    Qt::BDiagPattern,  Qt::FDiagPattern,   Qt::DiagCrossPattern,
};

} // namespace

// Any index outside the table, such as -1 for an empty combo, gives a solid line.
Qt::PenStyle mycv::GetLineStyleFrom_Comb(const QComboBox *combo) const
{
    const int i = combo->currentIndex();
    return i >= 0 && i < int(std::size(line_styles)) ? line_styles[i] : Qt::SolidLine;
}

// Any index outside the table gives no fill.
Qt::BrushStyle mycv::GetFillStyleFrom_Comb(const QComboBox *combo) const
{
    const int i = combo->currentIndex();
    return i >= 0 && i < int(std::size(fill_styles)) ? fill_styles[i] : Qt::NoBrush;
}

// Opens the colour picker starting at white, then shows the chosen colour on the label and returns
// it for storage.
QColor mycv::GetColorFrom_Lab(QLabel *label)
{
    QColor color = pick_color(QColor(Qt::white));
    // A cancelled dialog counts as black.
    if (!color.isValid())
        color = QColor(Qt::black);
    // The style sheet template is copied, because replace changes the string in place; the "#bg#"
    // mark is replaced in the copy only, with a name such as "#ff0000".
    QString css = eset.tl_lab_color_css;
    label->setStyleSheet(css.replace(QStringLiteral("#bg#"), color.name()));
    return color;
}

void mycv::ui_draw_tool_change(int index)
{
    // An index outside the table leaves the tool unchanged, but the cursor is still refreshed.
    if (index >= 0 && index < int(std::size(page_tools)))
        eset.tl_now = page_tools[index];
    graphic_show->mySetCursor();
}

void mycv::ui_draw_eraser_d_change(int value)
{
    eset.tl_eraser_d = value;
    graphic_show->mySetCursor();
}

void mycv::ui_draw_eraser_shape_change()
{
    // The shape comes from the clicking button's object name, so a call without a sender picks the
    // rectangle. Both buttons are then set by hand, so exactly one of them stays checked.
    const bool circle = sender() && sender()->objectName() == QLatin1String("dk_draw_eraser_circle");
    eset.tl_eraser_shape = circle ? myCircle : myRect;
    dk_draw_eraser_circle->setChecked(circle);
    dk_draw_eraser_rect->setChecked(!circle);
    graphic_show->mySetCursor();
}

void mycv::ui_draw_pen_w_change(int value) { eset.tl_pen_w = value; }
// The picker handlers store whatever GetColorFrom_Lab returns, so a cancelled pick stores black.
void mycv::ui_draw_pen_color_change() { eset.tl_pen_color = GetColorFrom_Lab(dk_draw_lab_pen_color); }
void mycv::ui_draw_line_w_change(int value) { eset.tl_line_w = value; }
// The style handlers ignore the combo's new index and read the combo again through
// GetLineStyleFrom_Comb or GetFillStyleFrom_Comb.
void mycv::ui_draw_line_style_change() { eset.tl_line_style = GetLineStyleFrom_Comb(dk_draw_comb_line_style); }
void mycv::ui_draw_line_color_change() { eset.tl_line_color = GetColorFrom_Lab(dk_draw_lab_line_color); }
void mycv::ui_draw_rect_line_w_change(int value) { eset.tl_rect_line_w = value; }
void mycv::ui_draw_rect_line_style_change()
{
    eset.tl_rect_line_style = GetLineStyleFrom_Comb(dk_draw_comb_rect_line_style);
}
void mycv::ui_draw_rect_line_color_change()
{
    eset.tl_rect_line_color = GetColorFrom_Lab(dk_draw_lab_rect_line_color);
}
void mycv::ui_draw_rect_fill_style_change()
{
    eset.tl_rect_fill_style = GetFillStyleFrom_Comb(dk_draw_comb_rect_fill_style);
}
void mycv::ui_draw_rect_fill_color_change()
{
    eset.tl_rect_fill_color = GetColorFrom_Lab(dk_draw_lab_rect_fill_color);
}
void mycv::ui_draw_circle_line_w_change(int value) { eset.tl_circle_line_w = value; }
void mycv::ui_draw_circle_line_style_change()
{
    eset.tl_circle_line_style = GetLineStyleFrom_Comb(dk_draw_comb_circle_line_style);
}
void mycv::ui_draw_circle_line_color_change()
{
    eset.tl_circle_line_color = GetColorFrom_Lab(dk_draw_lab_circle_line_color);
}
void mycv::ui_draw_circle_fill_style_change()
{
    eset.tl_circle_fill_style = GetFillStyleFrom_Comb(dk_draw_comb_circle_fill_style);
}
void mycv::ui_draw_circle_fill_color_change()
{
    eset.tl_circle_fill_color = GetColorFrom_Lab(dk_draw_lab_circle_fill_color);
}

void mycv::ui_draw_text_font_change()
{
    bool ok = false;
    const QFont font = pick_font(&ok, QApplication::font());
    // A cancelled font dialog changes nothing.
    if (!ok)
        return;
    eset.tl_text_font = font;
    // The box previews the font; the text tool uses only the plain text.
    dk_draw_te_textview->selectAll();
    dk_draw_te_textview->setCurrentFont(font);
}

void mycv::ui_draw_text_color_change()
{
    const QColor color = pick_color(QColor(Qt::white));
    // Unlike the shape colours, a cancelled pick here changes nothing instead of storing black.
    if (!color.isValid())
        return;
    eset.tl_text_color = color;
    dk_draw_te_textview->selectAll();
    dk_draw_te_textview->setTextColor(color);
}

void mycv::ui_draw_text_content_change() { eset.tl_text_content = dk_draw_te_textview->toPlainText(); }

// The toolbar actions only switch the tool box page; the page's currentChanged signal then sets
// the tool through ui_draw_tool_change.
void mycv::ui_actionSelect_clicked() { tbox_fix->setCurrentIndex(0); }
void mycv::ui_actionEraser_clicked() { tbox_fix->setCurrentIndex(1); }
void mycv::ui_actionPen_clicked() { tbox_fix->setCurrentIndex(2); }
void mycv::ui_actionLine_clicked() { tbox_fix->setCurrentIndex(3); }
void mycv::ui_actionRect_clicked() { tbox_fix->setCurrentIndex(4); }
void mycv::ui_actionCircle_clicked() { tbox_fix->setCurrentIndex(5); }
void mycv::ui_actionText_clicked() { tbox_fix->setCurrentIndex(6); }

void mycv::connect_draw_panel()
{
    connect(tbox_fix, &QToolBox::currentChanged, this, &mycv::ui_draw_tool_change);
    connect(dk_draw_eraser_d, &QSlider::valueChanged, this, &mycv::ui_draw_eraser_d_change);
    // Spin box and combo box signals are overloaded, so the int overload is chosen explicitly.
    connect(dk_draw_pen_w, QOverload<int>::of(&QSpinBox::valueChanged), this, &mycv::ui_draw_pen_w_change);
    connect(dk_draw_sbox_line_w, QOverload<int>::of(&QSpinBox::valueChanged), this, &mycv::ui_draw_line_w_change);
    connect(dk_draw_sbox_rect_line_w, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &mycv::ui_draw_rect_line_w_change);
    connect(dk_draw_sbox_circle_line_w, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &mycv::ui_draw_circle_line_w_change);
    connect(dk_draw_eraser_circle, &QToolButton::clicked, this, &mycv::ui_draw_eraser_shape_change);
    connect(dk_draw_eraser_rect, &QToolButton::clicked, this, &mycv::ui_draw_eraser_shape_change);
    connect(dk_draw_btn_pen_color, &QPushButton::clicked, this, &mycv::ui_draw_pen_color_change);
    connect(dk_draw_btn_line_color, &QPushButton::clicked, this, &mycv::ui_draw_line_color_change);
    connect(dk_draw_btn_rect_line_color, &QPushButton::clicked, this, &mycv::ui_draw_rect_line_color_change);
    connect(dk_draw_btn_rect_fill_color, &QPushButton::clicked, this, &mycv::ui_draw_rect_fill_color_change);
    connect(dk_draw_btn_circle_line_color, &QPushButton::clicked, this, &mycv::ui_draw_circle_line_color_change);
    connect(dk_draw_btn_circle_fill_color, &QPushButton::clicked, this, &mycv::ui_draw_circle_fill_color_change);
    connect(dk_draw_btn_font, &QToolButton::clicked, this, &mycv::ui_draw_text_font_change);
    connect(dk_draw_btn_text_color, &QToolButton::clicked, this, &mycv::ui_draw_text_color_change);
    const auto index_changed = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(dk_draw_comb_line_style, index_changed, this, &mycv::ui_draw_line_style_change);
    connect(dk_draw_comb_rect_line_style, index_changed, this, &mycv::ui_draw_rect_line_style_change);
    connect(dk_draw_comb_rect_fill_style, index_changed, this, &mycv::ui_draw_rect_fill_style_change);
    connect(dk_draw_comb_circle_line_style, index_changed, this, &mycv::ui_draw_circle_line_style_change);
    connect(dk_draw_comb_circle_fill_style, index_changed, this, &mycv::ui_draw_circle_fill_style_change);
    // The plain text is stored again on every edit, so the text tool always has the current
    // content.
    connect(dk_draw_te_textview, &QTextEdit::textChanged, this, &mycv::ui_draw_text_content_change);
}
