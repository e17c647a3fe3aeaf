// The right-button frame that fills the four pixel margins of the crop panel.
#include <QGraphicsSceneMouseEvent>
#include <QRubberBand>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "img_win.h"

namespace {

// Truncated toward zero once the rounding noise of a stepped zoom is gone: ten steps of 0.1 make
// a ratio of 2.000000000000001, which would turn an exact 15 into 14.999999999999993.
int whole_pixels(double v)
{
    return static_cast<int>(std::round(v * 1e6) / 1e6);
}

} // namespace

void IMG_WIN::crop_frame_down(QGraphicsSceneMouseEvent *event)
{
    x_s = static_cast<int>(event->scenePos().x());
    y_s = static_cast<int>(event->scenePos().y());
    rb_x->setGeometry(QRect(x_s, y_s, 0, 0));
    rb_x->show();
}

void IMG_WIN::crop_frame_move(QGraphicsSceneMouseEvent *event)
{
    if (!rb_x->isVisible())
        return;
    const QPointF p = event->scenePos();
    const int w = static_cast<int>(p.x() - x_s), h = static_cast<int>(p.y() - y_s);
    // Normalised by hand: QRect::normalized() would make a drag up or left one pixel larger
    // than the mirror-image drag.
    rb_x->setGeometry(QRect(std::min(x_s, x_s + w), std::min(y_s, y_s + h), std::abs(w), std::abs(h)));
}

void IMG_WIN::crop_frame_release(QGraphicsSceneMouseEvent *)
{
    if (on_4p)
        del_4point_control();
    if (!rb_x->isVisible() || !pixmapItem)
        return;
    rect = rb_x->geometry();
    p1 = pixmapItem->mapFromScene(QPointF(rect.x(), rect.y()));
    p2 = pixmapItem->mapFromScene(QPointF(rect.x() + rect.width(), rect.y() + rect.height()));
    // Top, left, bottom, right in this order: with paired margins the later of a pair decides.
    const std::pair<Tui, double> margins[] = {
        {Tui::ca_top, p1.y()},
        {Tui::ca_left, p1.x()},
        {Tui::ca_bottom, pixmap.height() - p2.y()},
        {Tui::ca_right, pixmap.width() - p2.x()},
    };
    for (const auto &[key, value] : margins)
        if (auto *box = qobject_cast<QSpinBox *>(ui.value(key, nullptr)))
            box->setValue(whole_pixels(value));
    rb_x->hide();
}
