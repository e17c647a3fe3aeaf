#include "page_item.h"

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

void PageItem::page_changed(const QRect &area) { update(QRectF(area)); }

void PageItem::set_overlay(std::function<void(QPainter &)> paint)
{
    overlay = std::move(paint);
    update();
}

void PageItem::clear_overlay()
{
    if (!overlay)
        return;
    overlay = nullptr;
    update();
}
