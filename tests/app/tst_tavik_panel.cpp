#include <QtTest>

#include <QLabel>
#include <QSignalSpy>

#include "app/mycv.h"
#include "app/resources.h"
#include "canvas/img_win.h"
#include "imaging/tavik.h"
#include "test_support.h"

namespace {

// A page with writing on an unevenly lit gray background.
cv::Mat shaded_page(int w, int h)
{
    cv::Mat img(h, w, CV_8UC3);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const int light = 150 + (60 * c) / w + (30 * r) / h;
            img.at<cv::Vec3b>(r, c) = cv::Vec3b(uchar(light - 10), uchar(light), uchar(light + 5));
        }
    for (int line = 20; line < h - 10; line += 25)
        cv::line(img, {15, line}, {w - 15, line}, cv::Scalar(40, 30, 90), 2);
    return img;
}

struct Window {
    WorkDir wd;
    setting eset;
    mycv w{eset};
    cv::Mat page = shaded_page(240, 180);

    Window()
    {
        const QString path = wd.path("page.png");
        write_bytes(path, encode(page, ".png"));
        w.open_img(path);
    }
    cv::Mat shown() const { return w.graphic_show->QPixmapToCVImage(); }
};

cv::Mat as_bgr(const cv::Mat &m)
{
    if (m.channels() == 3)
        return m;
    cv::Mat out;
    cv::cvtColor(m, out, cv::COLOR_GRAY2BGR);
    return out;
}

} // namespace

class TstTavikPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { mv_init_resources(); }

    void button_cleans_the_shown_image_and_times_it()
    {
        Window t;
        t.w.tbar_gray_color->click(); // gray on
        t.w.tbtn_tavik->click();
        QVERIFY(t.w.is_taviked);
        const TavikResult expect = tavik(t.page, 99, false, 225, 0.25);
        QVERIFY(same_pixels(t.w.img_div, expect.div));
        QVERIFY(same_pixels(t.w.img_active, expect.gray));
        QVERIFY(same_pixels(t.w.img_active_color, expect.color));
        QVERIFY(same_pixels(t.shown(), as_bgr(expect.gray)));
        QVERIFY(QRegularExpression("^Tavik :\\d+\\.\\d\\ds$").match(t.w.sta_msg->text()).hasMatch());

        // A second press processes what is shown, not the source.
        t.w.tbtn_tavik->click();
        QVERIFY(same_pixels(t.w.img_active, tavik(expect.gray, 99, false, 225, 0.25).gray));
    }

    void automatic_white_point_moves_the_slider_quietly()
    {
        Window t;
        t.w.tbar_auto_pos->click();
        QVERIFY(t.eset.base_auto_pos);
        QSignalSpy moved(t.w.hs_levels_light, &QSlider::valueChanged);
        t.w.action_tavik->trigger(); // through the button, as Ctrl+X does
        const int white = auto_pos(gauss_div(t.page, 99));
        QCOMPARE(t.eset.base_levels_light, white);
        QCOMPARE(t.w.hs_levels_light->value(), white);
        QCOMPARE(moved.count(), 0);
        QVERIFY(same_pixels(t.w.img_active, tavik(t.page, 99, false, white, 0.25).color));
    }

    void sliders_and_gray_switch_recompute_live()
    {
        Window t; // gray off on a first start
        t.w.tbtn_tavik->click();
        const cv::Mat div = t.w.img_div.clone();

        // White point and midtone: the curve again on the kept quotient, colour stays colour.
        t.w.hs_levels_light->setValue(200);
        QCOMPARE(t.eset.base_levels_light, 200);
        QVERIFY(same_pixels(t.w.img_active, adjust_image(div, 0, 200, 0.25, 0, 255)));
        t.w.hs_levels_mid->setValue(60);
        QCOMPARE(t.eset.base_levels_mid, 0.6);
        const cv::Mat color = adjust_image(div, 0, 200, 0.6, 0, 255);
        QVERIFY(same_pixels(t.w.img_active, color));
        QCOMPARE(t.w.img_active.channels(), 3);

        // Gray switches to the copy of that last computation.
        t.w.tbar_gray_color->click();
        QVERIFY(t.eset.base_need_gray);
        QVERIFY(same_pixels(t.w.img_active, gray_copy(color)));
        QVERIFY(same_pixels(t.shown(), as_bgr(gray_copy(color))));

        // The window slider starts again from the source, and the result stays gray.
        t.w.tbtn_tavik->click(); // processes the processed image...
        t.w.hs_gauss->setValue(34); // ...but the window slider goes back to the source
        QCOMPARE(t.eset.base_gauss_v, 35);
        QVERIFY(same_pixels(t.w.img_guess, gauss_(t.page, 35)));
        const cv::Mat div35 = gauss_div(t.page, 35);
        QVERIFY(same_pixels(t.w.img_div, div35));
        QVERIFY(same_pixels(t.w.img_active, gray_copy(adjust_image(div35, 0, 200, 0.6, 0, 255))));
    }

    void ink_removal_is_live_and_undone_by_unticking()
    {
        Window t; // gray off on a first start
        cv::Mat written = t.page.clone();
        cv::line(written, {20, 40}, {220, 48}, cv::Scalar(170, 60, 30), 4, cv::LINE_AA);  // blue pen
        cv::line(written, {20, 140}, {220, 132}, cv::Scalar(40, 40, 200), 4, cv::LINE_AA); // red pen
        const QString path = t.wd.path("answered.png");
        write_bytes(path, encode(written, ".png"));
        QVERIFY(t.w.open_img(path));
        t.w.tbtn_tavik->click();
        const cv::Mat plain = t.w.img_active_color.clone();
        const cv::Mat div = t.w.img_div.clone(), blur = t.w.img_guess.clone();

        InkOptions ink;
        ink.remove = true;
        auto expect = [&](const InkOptions &o) {
            cv::Mat color, gray;
            levels_result(div, blur, 225, 0.25, o, color, gray);
            return color;
        };
        // Ticking re-applies on the kept quotient: no new blur.
        t.w.tbar_ink_remove->click();
        QVERIFY(t.eset.base_ink_remove);
        QVERIFY(same_pixels(t.w.img_guess, blur));
        QVERIFY(same_pixels(t.w.img_active, expect(ink)));
        QVERIFY(!same_pixels(t.w.img_active, plain));

        // The kind and the strength follow at once.
        t.w.tbar_ink_kind->setCurrentIndex(2);
        QCOMPARE(t.eset.base_ink_kind, INK_RED);
        ink.kind = INK_RED;
        QVERIFY(same_pixels(t.w.img_active, expect(ink)));
        t.w.hs_ink_strength->setValue(80);
        QCOMPARE(t.eset.base_ink_strength, 80);
        ink.strength = 80;
        QVERIFY(same_pixels(t.w.img_active, expect(ink)));

        // The gray copy loses the ink too; the next press of the button keeps the option.
        t.w.tbar_gray_color->click();
        QVERIFY(same_pixels(t.w.img_active, gray_copy(expect(ink))));
        t.w.action_reset->trigger(); // puts the strength back to its default
        QCOMPARE(t.eset.base_ink_strength, 50);

        t.w.tbar_ink_remove->click();
        QVERIFY(!t.eset.base_ink_remove);
        QVERIFY(same_pixels(t.w.img_active_color, plain));
    }

    void before_processing_the_controls_only_store()
    {
        Window t;
        const cv::Mat before = t.shown();
        t.w.hs_levels_light->setValue(180);
        t.w.hs_gauss->setValue(120);
        t.w.tbar_gray_color->click();
        QCOMPARE(t.eset.base_levels_light, 180);
        QCOMPARE(t.eset.base_gauss_v, 121);
        QVERIFY(t.eset.base_need_gray);
        QVERIFY(same_pixels(t.shown(), before));
        QVERIFY(t.w.img_div.empty());

        // Nothing open at all: the button only writes the timing label.
        WorkDir wd;
        setting eset;
        mycv empty(eset);
        empty.tbtn_tavik->click();
        QVERIFY(!empty.is_taviked);
        QVERIFY(empty.sta_msg->text().startsWith("Tavik :"));
    }

    void reset_runs_the_slider_handlers()
    {
        Window t;
        t.w.tbtn_tavik->click();
        t.w.hs_levels_light->setValue(170);
        t.w.hs_levels_mid->setValue(70);
        t.w.hs_gauss->setValue(151);
        t.w.action_reset->trigger(); // Ctrl+I
        QCOMPARE(t.eset.base_gauss_v, 99);
        QCOMPARE(t.eset.base_levels_light, 225);
        QCOMPARE(t.eset.base_levels_mid, 0.25);
        QVERIFY(same_pixels(t.w.img_active, tavik(t.page, 99, false, 225, 0.25).color));

        // Already at home: no handler runs, nothing changes.
        QSignalSpy spy(t.w.hs_gauss, &QSlider::valueChanged);
        t.w.action_reset->trigger();
        QCOMPARE(spy.count(), 0);
    }
};

QTEST_MAIN(TstTavikPanel)
#include "tst_tavik_panel.moc"
