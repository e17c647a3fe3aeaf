// The window's handlers of the Correct tab.
#include <QStatusBar>

#include "app/mycv.h"
#include "canvas/img_win.h"
#include "imaging/perspective.h"

namespace {
// Sizes are shown with one decimal place, as in 210.0.
QString one_decimal(double v) { return QString::number(v, 'f', 1); }
} // namespace

double mycv::to_unit(double x, const QString &from, const QString &to, bool is_width) const
{
    // Widths convert with the horizontal DPI and heights with the vertical, so a non-square pixel
    // grid still gives the right pixel size.
    return unit_to_unit(x, from, to, is_width ? logicalDpiX() : logicalDpiY());
}

void mycv::show_trans_size()
{
    tab_fix_o_txt_size_w->setText(one_decimal(eset.trans_o_size_w));
    tab_fix_o_txt_size_h->setText(one_decimal(eset.trans_o_size_h));
}

void mycv::ui_set_trans_linefix()
{
    eset.trans_o = tab_fix_cb_transform->isChecked();
    eset.trans_o_size_man = tab_fix_o_rb_size_man->isChecked();

    // Every change reloads the size from the list, in the unit in force.
    const int index = tab_fix_o_cb_size->currentIndex();
    // The list size is first converted from mm into the unit still in force; a change of unit then
    // converts it on. For example, A4 with mm switched to cm gives 210 mm, then 21.0 cm.
    if (index >= 0 && index < int(paper_sizes.size())) {
        eset.trans_o_size_w = to_unit(paper_sizes[index].width_mm, "mm", eset.trans_o_unit, true);
        eset.trans_o_size_h = to_unit(paper_sizes[index].height_mm, "mm", eset.trans_o_unit, false);
        show_trans_size();
    }
    const QString unit = tab_fix_o_cb_unit->currentText();
    if (unit != eset.trans_o_unit) {
        eset.trans_o_size_w = to_unit(eset.trans_o_size_w, eset.trans_o_unit, unit, true);
        eset.trans_o_size_h = to_unit(eset.trans_o_size_h, eset.trans_o_unit, unit, false);
        eset.trans_o_unit = unit;
        show_trans_size();
    }

    // The corner handles are added only when correction is on and they are not already shown, and
    // they are removed when correction is off.
    if (eset.trans_o && !graphic_show->on_4p)
        show_4p();
    else if (!eset.trans_o)
        graphic_show->del_4point_control();
}

void mycv::ui_set_trans_linefix_swap_wh()
{
    // Swaps only the stored values; the next call of ui_set_trans_linefix reloads the size from
    // the list and undoes the swap.
    std::swap(eset.trans_o_size_w, eset.trans_o_size_h);
    show_trans_size();
}

void mycv::show_4p()
{
    if (!is_img_opened)
        return;
    guarded(QStringLiteral("检测页面四角"), [&] {
        graphic_show->scene_view_to_window();
        // The corners are detected on the active image, and the detected points are also stored
        // for fix_transform.
        eset.trans_o_rect = get_four_point(img_active);
        graphic_show->add_4point_control(eset.trans_o_rect);
    });
}

bool mycv::fix_transform(const cv::Mat &source)
{
    graphic_show->scene_view_to_window();
    WarpRefusal refusal = WarpRefusal::None;
    cv::Mat result;
    if (eset.trans_o_size_man) {
        // A manual size is turned into pixels through the DPI; otherwise the output size follows
        // the corner points, passed here as 0 by 0.
        const int w = pixel_extent(to_unit(eset.trans_o_size_w, eset.trans_o_unit, "px", true));
        const int h = pixel_extent(to_unit(eset.trans_o_size_h, eset.trans_o_unit, "px", false));
        result = four_point_transform(source, eset.trans_o_rect, true, w, h, &refusal);
    } else {
        result = four_point_transform(source, eset.trans_o_rect, false, 0, 0, &refusal);
    }
    // On a refusal the active image and the corner handles are left as they were, and false is
    // returned.
    if (refusal != WarpRefusal::None) {
        refuse(warp_refusal_reason(refusal));
        return false;
    }
    show_on_canvas(result, true);
    img_active = result;
    graphic_show->on_4p = false;
    return true;
}

void mycv::wk_trans_linefix()
{
    if (!eset.trans_o || !is_img_opened)
        return;
    guarded(QStringLiteral("透视校正"), [&] {
        // img_active is processed here, and a success leaves img_src uncorrected.
        if (is_taviked) {
            // A processed page is corrected as the last step; the source stays uncorrected.
            fix_transform(img_active);
        } else if (fix_transform(img_src)) {
            // cv::Mat assignment shares pixel data, so the corrected page is cloned so that the
            // source does not change along with later edits to the active image.
            img_src = img_active.clone();
        }
    });
}
