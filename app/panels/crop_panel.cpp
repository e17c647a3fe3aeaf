// The window's handlers of the Crop tab.
#include <QSignalBlocker>

#include "app/mycv.h"
#include "imaging/crop.h"

// One slot serves every Crop control, and sender() decides which setting the call changes.
void mycv::ui_set_crop()
{
    QObject *from = sender();
    if (from == tab_cut_rb_nocut || from == tab_cut_rb_abs || from == tab_cut_rb_scale) {
        // A style radio sets the style from whichever button is checked; with neither Abs nor
        // Scale checked, the style is CUT_NO.
        eset.cut_style = tab_cut_rb_abs->isChecked()     ? CUT_ABS
                         : tab_cut_rb_scale->isChecked() ? CUT_SCALE
                                                         : CUT_NO;
        return;
    }
    if (from == tab_cut_cb_rl || from == tab_cut_cb_tb) {
        // Switching a pair on does not equalise it; the next edit does.
        eset.cut_left_right = tab_cut_cb_rl->isChecked();
        eset.cut_top_bottom = tab_cut_cb_tb->isChecked();
        return;
    }

    // One table row per margin box, holding the box, its settings field and the opposite box and
    // field on the same axis.
    struct Margin {
        QSpinBox *box;
        int *field;
        QSpinBox *opposite;
        int *opposite_field;
        bool paired;
    };
    // The paired flags are read on every call, so a pair switched on only takes effect from its
    // next edit.
    const Margin margins[] = {
        {tab_cut_abs_top, &eset.cut_abs_top, tab_cut_abs_bottom, &eset.cut_abs_bottom, eset.cut_top_bottom},
        {tab_cut_abs_bottom, &eset.cut_abs_bottom, tab_cut_abs_top, &eset.cut_abs_top, eset.cut_top_bottom},
        {tab_cut_abs_left, &eset.cut_abs_left, tab_cut_abs_right, &eset.cut_abs_right, eset.cut_left_right},
        {tab_cut_abs_right, &eset.cut_abs_right, tab_cut_abs_left, &eset.cut_abs_left, eset.cut_left_right},
        {tab_cut_scale_top, &eset.cut_scale_top, tab_cut_scale_bottom, &eset.cut_scale_bottom, eset.cut_top_bottom},
        {tab_cut_scale_bottom, &eset.cut_scale_bottom, tab_cut_scale_top, &eset.cut_scale_top, eset.cut_top_bottom},
        {tab_cut_scale_left, &eset.cut_scale_left, tab_cut_scale_right, &eset.cut_scale_right, eset.cut_left_right},
        {tab_cut_scale_right, &eset.cut_scale_right, tab_cut_scale_left, &eset.cut_scale_left, eset.cut_left_right},
    };
    for (const Margin &m : margins) {
        if (from != m.box)
            continue;
        *m.field = m.box->value();
        // For example, with top and bottom paired, setting top to 12 also sets the bottom field
        // and the bottom box to 12.
        if (m.paired) {
            *m.opposite_field = *m.field;
            // The opposite box only shows the value; its change must not come back here.
            const QSignalBlocker quiet(m.opposite);
            m.opposite->setValue(*m.field);
        }
        return;
    }
}

void mycv::wk_crop()
{
    // Without an opened image, cropping is skipped.
    if (!is_img_opened)
        return;
    guarded(QStringLiteral("裁剪"), [&] {
        QString refusal;
        // Cropping always starts from img_src, not from the active image; a refusal reason, if
        // any, goes to show_geometry_result together with the result.
        const cv::Mat result = crop_img(img_src, eset, &refusal);
        show_geometry_result(result, refusal);
    });
}
