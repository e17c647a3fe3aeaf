// The window's handlers of background removal: they copy the controls into the record, call
// the library and hand the result to the canvas.
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalBlocker>

#include "app/mycv.h"
#include "canvas/img_win.h"
#include "imaging/tavik.h"

void mycv::show_time(const QString &msg, const std::function<void()> &operation)
{
    QElapsedTimer timer;
    timer.start();
    operation();
    const double seconds = timer.nsecsElapsed() / 1e9;
    sta_msg->setText(msg + QStringLiteral(" :") + QString::number(seconds, 'f', 2) + QStringLiteral("s"));
}

void mycv::show_tavik_result(const cv::Mat &color, bool re_pos)
{
    img_active_color = color;
    img_active_gray = gray_copy(color);
    img_active = eset.base_need_gray ? img_active_gray : img_active_color;
    graphic_show->addScenes(img_active, re_pos);
}

void mycv::wk_tavik(bool re_pos)
{
    if (!is_img_opened)
        return;
    // The shown image, not the source: a second press processes the processed image again.
    img_div = gauss_div(img_active, eset.base_gauss_v);
    if (eset.base_auto_pos) {
        eset.base_levels_light = auto_pos(img_div);
        // Shown on the slider without running its handler, which would compute a second time.
        const QSignalBlocker quiet(hs_levels_light);
        hs_levels_light->setValue(eset.base_levels_light);
    }
    show_tavik_result(adjust_image(img_div, 0, eset.base_levels_light, eset.base_levels_mid, 0, 255), re_pos);
    is_taviked = true;
}

void mycv::set_levels_value()
{
    eset.base_levels_light = hs_levels_light->value();
    eset.base_levels_mid = hs_levels_mid->value() / 100.0;
    if (!is_img_opened || !is_taviked)
        return;
    show_tavik_result(adjust_image(img_div, 0, eset.base_levels_light, eset.base_levels_mid, 0, 255), false);
}

void mycv::wk_gauess_v()
{
    eset.base_gauss_v = odd_window(hs_gauss->value());
    if (!is_img_opened || !is_taviked)
        return;
    // From the unprocessed source, with the white point as it stands (no automatic search).
    img_guess = gauss_(img_src, eset.base_gauss_v);
    img_div = div_(img_src, img_guess);
    show_tavik_result(adjust_image(img_div, 0, eset.base_levels_light, eset.base_levels_mid, 0, 255), false);
}

void mycv::set_gray_color()
{
    eset.base_need_gray = tbar_gray_color->isChecked();
    if (!is_img_opened || !is_taviked)
        return;
    img_active = eset.base_need_gray ? img_active_gray : img_active_color;
    graphic_show->addScenes(img_active, false);
}
