// The window's handlers of the Size tab, and the publishing of the image size to the panels.

#include <algorithm>

#include "app/mycv.h"
#include "imaging/resize.h"

void mycv::ui_set_scale()
{
    QObject *from = sender();
    if (from == tab_scale_rb_no_scale || from == tab_scale_rb_abs || from == tab_scale_rb_scale) {
        eset.scale_style = tab_scale_rb_abs->isChecked()     ? SCALE_ABS
                           : tab_scale_rb_scale->isChecked() ? SCALE_SCALE
                                                             : SCALE_NOT;
    } else if (from == tab_scale_abs_cb_width || from == tab_scale_abs_cb_height || from == tab_scale_abs_cb_xbig ||
               from == tab_scale_abs_cb_xsmall || from == tab_scale_abs_width || from == tab_scale_abs_height) {
        eset.scale_abs_w = tab_scale_abs_cb_width->isChecked();
        eset.scale_abs_h = tab_scale_abs_cb_height->isChecked();
        eset.scale_abs_xbig = tab_scale_abs_cb_xbig->isChecked();
        eset.scale_abs_xsmall = tab_scale_abs_cb_xsmall->isChecked();
        eset.scale_abs_w_v = tab_scale_abs_width->value();
        eset.scale_abs_h_v = tab_scale_abs_height->value();
    } else if (from == tab_scale_scale_cb_width || from == tab_scale_scale_cb_height ||
               from == tab_scale_scale_width || from == tab_scale_scale_height) {
        eset.scale_scale_w = tab_scale_scale_cb_width->isChecked();
        eset.scale_scale_h = tab_scale_scale_cb_height->isChecked();
        eset.scale_scale_w_v = tab_scale_scale_width->value() / 100.0;
        eset.scale_scale_h_v = tab_scale_scale_height->value() / 100.0;
    } else if (from == tab_scale_speedmode || from == tab_scale_cb_lock_wh) {
        static const int modes[] = {cv::INTER_CUBIC, cv::INTER_LINEAR, cv::INTER_NEAREST};
        eset.scale_speed_mode = modes[qBound(0, tab_scale_speedmode->value(), 2)];
        eset.scale_lock_wh = tab_scale_cb_lock_wh->isChecked();
    }
}

void mycv::ui_set_scale_wh()
{
    // The follow-up edit of the other box runs its own ui_set_scale but must not come back here.
    if (scale_wh_following || !is_img_opened || !eset.scale_lock_wh)
        return;
    const double W = img_active.cols, H = img_active.rows;
    QObject *from = sender();
    QSpinBox *other = nullptr;
    int value = 0;
    if (from == tab_scale_abs_width) {
        other = tab_scale_abs_height;
        value = static_cast<int>(H * (eset.scale_abs_w_v / W));
    } else if (from == tab_scale_abs_height) {
        other = tab_scale_abs_width;
        value = static_cast<int>(W * (eset.scale_abs_h_v / H));
    } else if (from == tab_scale_scale_width) {
        other = tab_scale_scale_height;
        value = tab_scale_scale_width->value();
    } else if (from == tab_scale_scale_height) {
        other = tab_scale_scale_width;
        value = tab_scale_scale_height->value();
    }
    if (!other)
        return;
    scale_wh_following = true;
    other->setValue(value);
    scale_wh_following = false;
}

void mycv::img_info_to_ui(const cv::Mat &)
{
    const int W = img_active.cols, H = img_active.rows;
    tab_scale_abs_height->setMaximum(H * eset.scale_max_v);
    tab_scale_abs_width->setMaximum(W * eset.scale_max_v);
    tab_scale_abs_width->setValue(W);
    tab_scale_abs_height->setValue(H);
    // A maximum below the minimum would drag the minimum down with it: no margin is negative.
    for (QSpinBox *box : {tab_cut_abs_bottom, tab_cut_abs_top})
        box->setRange(0, std::max(0, H - 2));
    for (QSpinBox *box : {tab_cut_abs_right, tab_cut_abs_left})
        box->setRange(0, std::max(0, W - 2));
}

void mycv::wk_resize()
{
    if (!is_img_opened)
        return;
    guarded(QStringLiteral("调整尺寸"), [&] {
        QString refusal;
        const cv::Mat result = scale_img(img_src, eset, &refusal);
        show_geometry_result(result, refusal);
    });
}
