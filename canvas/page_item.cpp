#include "page_item.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>

PageItem::PageItem(const QImage *page_) : page(page_), shown(QPointF(0, 0), QSizeF(page_->size())) {}

QRectF PageItem::boundingRect() const { return shown; }

void PageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (page->isNull())
        return;
    // As a pixmap item in smooth mode draws its pixmap: the same pixels on screen.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(QPointF(0, 0), *page);
    if (overlay) {
        painter->save();
        painter->setClipRect(shown, Qt::IntersectClip);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        overlay(*painter);
        painter->restore();
    }
}

void PageItem::page_replaced()
{
    const QRectF now(QPointF(0, 0), QSizeF(page->size()));
    if (now != shown) {
        prepareGeometryChange();
        shown = now;
    }
    update();
}

void PageItem::repaint_area(const QRectF &area)
{
    const QRectF clipped = area.intersected(shown);
    if (clipped.isEmpty() || !scene() || !isVisible())
        return;
    const QRectF on_scene = mapRectToScene(clipped);
    for (QGraphicsView *view : scene()->views()) {
        // Two rows more for the smoothing at the edge. Whole rows of the viewport: the smooth
        // scaling steps along each row from where it starts, so a repaint that began mid-row
        // could differ in the last bit from what painting the whole view shows.
        const QRect on_view = view->mapFromScene(on_scene).boundingRect().adjusted(0, -2, 0, 2);
        view->viewport()->update(QRect(0, on_view.top(), view->viewport()->width(), on_view.height()));
    }
}

void PageItem::page_changed(const QRect &area) { repaint_area(QRectF(area)); }

void PageItem::set_overlay(std::function<void(QPainter &)> paint, const QRect &bounds)
{
    overlay = std::move(paint);
    repaint_area(QRectF(overlay_bounds | bounds));
    overlay_bounds = bounds;
}

void PageItem::clear_overlay()
{
    if (!overlay)
        return;
    overlay = nullptr;
    overlay_bounds = QRect();
    update();
}
