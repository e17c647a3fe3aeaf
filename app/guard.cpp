// Handlers never let a failure of the libraries end the program or leave a half-changed document.
#include <QStatusBar>

#include <new>

#include <opencv2/core.hpp>

#include "app/mycv.h"
#include "canvas/img_win.h"

void mycv::show_on_canvas(const cv::Mat &img, bool re_pos)
{
    if (!graphic_show->addScenes(img, re_pos))
        throw std::bad_alloc();
}

void mycv::refuse(const QString &why)
{
    statusBar()->showMessage(why + QStringLiteral("，图片未改变。"));
}

bool mycv::guarded(const QString &what, const std::function<void()> &work)
{
    // Matrix headers share their pixels, so keeping the document costs no copy.
    const cv::Mat src = img_src, active = img_active, div = img_div, gray = img_active_gray,
                  color = img_active_color, guess = img_guess;
    const QString fn = sys_now_fn;
    const bool opened = is_img_opened, taviked = is_taviked;
    QString failure;
    try {
        work();
        return true;
    } catch (const std::bad_alloc &) {
        failure = QStringLiteral("内存不足");
    } catch (const cv::Exception &e) {
        failure = QString::fromStdString(e.err);
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("未知错误");
    }
    img_src = src;
    img_active = active;
    img_div = div;
    img_active_gray = gray;
    img_active_color = color;
    img_guess = guess;
    sys_now_fn = fn;
    is_img_opened = opened;
    is_taviked = taviked;
    refuse(what + QStringLiteral("失败（") + failure + QStringLiteral("）"));
    return false;
}
