// The window's handlers of the rotate and flip buttons and of the Rotate/Flip tab.
#include "app/mycv.h"
#include "imaging/rotate.h"

void mycv::ui_set_ratio()
{
    QObject *from = sender();
    if (from == tab_rr_cb_z_h)
        eset.rotate_h = tab_rr_cb_z_h->isChecked();
    else if (from == tab_rr_cb_z_v)
        eset.rotate_v = tab_rr_cb_z_v->isChecked();
    else if (from == tab_rr_cb_r)
        eset.rotate_rotate = tab_rr_cb_r->isChecked();
    eset.rotate_rotate_90 = tab_rr_rb_s90->isChecked();
    eset.rotate_rotate_x90 = tab_rr_rb_n90->isChecked();
    eset.rotate_rotate_180 = tab_rr_rb_180->isChecked();
    eset.rotate_rotate_x = tab_rr_rb_man->isChecked();
    eset.rotate_rotate_drg = tab_rr_man_value->value();
}

void mycv::ui_rotate_90() { wk_rotate(QStringLiteral("90")); }
void mycv::ui_rotate_x90() { wk_rotate(QStringLiteral("x90")); }
void mycv::ui_rotate_180() { wk_rotate(QStringLiteral("180")); }
void mycv::ui_rev_h() { wk_rotate(QStringLiteral("rev_h")); }
void mycv::ui_rev_v() { wk_rotate(QStringLiteral("rev_v")); }

void mycv::wk_rotate(const QString &style)
{
    if (!is_img_opened)
        return;
    guarded(QStringLiteral("旋转/翻转"), [&] {
        QString refusal;
        const cv::Mat result = wk_rotate_img(img_src, style, eset, &refusal);
        show_geometry_result(result, refusal);
    });
}
