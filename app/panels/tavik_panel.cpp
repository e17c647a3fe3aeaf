// The window's handlers of background removal: they copy the controls into the record, call
// the library and hand the result to the canvas.
#include <QElapsedTimer>
#include <algorithm>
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

// The curve on the kept quotient, both copies, and the one chosen shown. The buffers of the
// previous result are reused: on a large page a fresh one costs more than the curve itself.
void mycv::show_tavik_result(bool re_pos)
{
    levels_result(img_div, img_guess, eset.base_levels_light, eset.base_levels_mid, ink_options(eset), img_active_color,
                  img_active_gray);
    img_active = eset.base_need_gray ? img_active_gray : img_active_color;
    show_on_canvas(img_active, re_pos);
}

void mycv::wk_tavik(bool re_pos)
{
    if (!is_img_opened)
        return;
    guarded(QStringLiteral("背景祛灰"), [&] { tavik_document(re_pos); });
}

void mycv::tavik_document(bool re_pos)
{
    // The shown image, not the source: a second press processes the processed image again.
    TavikResult work{img_guess, img_div, 0, img_active_color, img_active_gray};
    tavik(img_active, eset.base_gauss_v, eset.base_auto_pos, eset.base_levels_light, eset.base_levels_mid, work,
          ink_options(eset));
    img_guess = work.blur;
    img_div = work.div;
    img_active_color = work.color;
    img_active_gray = work.gray;
    if (eset.base_auto_pos) {
        eset.base_levels_light = work.white;
        // Shown on the slider without running its handler, which would compute a second time.
        const QSignalBlocker quiet(hs_levels_light);
        hs_levels_light->setValue(eset.base_levels_light);
    }
    img_active = eset.base_need_gray ? img_active_gray : img_active_color;
    show_on_canvas(img_active, re_pos);
    is_taviked = true;
}

void mycv::set_levels_value()
{
    eset.base_levels_light = hs_levels_light->value();
    eset.base_levels_mid = hs_levels_mid->value() / 100.0;
    if (!is_img_opened || !is_taviked)
        return;
    guarded(QStringLiteral("调整色阶"), [&] { show_tavik_result(false); });
}

void mycv::wk_gauess_v()
{
    eset.base_gauss_v = odd_window(hs_gauss->value());
    if (!is_img_opened || !is_taviked)
        return;
    // From the unprocessed source, with the white point as it stands (no automatic search).
    guarded(QStringLiteral("调整模糊窗口"), [&] {
        gauss_(img_src, eset.base_gauss_v, img_guess);
        div_(img_src, img_guess, img_div);
        show_tavik_result(false);
    });
}

void mycv::set_gray_color()
{
    eset.base_need_gray = tbar_gray_color->isChecked();
    if (!is_img_opened || !is_taviked)
        return;
    guarded(QStringLiteral("切换灰度"), [&] {
        img_active = eset.base_need_gray ? img_active_gray : img_active_color;
        show_on_canvas(img_active, false);
    });
}

void mycv::ui_set_ink()
{
    eset.base_ink_remove = tbar_ink_remove->isChecked();
    // The list's rows follow the kinds' values: any colour, blue, red.
    eset.base_ink_kind = mv_ink_kind(std::clamp(tbar_ink_kind->currentIndex(), int(INK_ANY), int(INK_RED)));
    eset.base_ink_strength = hs_ink_strength->value();
    if (!is_img_opened || !is_taviked)
        return;
    // Like the white-point slider: the curve again on the kept quotient, no new blur.
    show_tavik_result(false);
}
