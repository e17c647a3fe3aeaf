#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <functional>

// The scene item that shows the canvas picture. It draws the canvas's own buffer where it lies,
// so painting on the picture never copies it, and a change repaints only the rectangle it
// touched. A shape being dragged is drawn over the picture (`overlay`, in image pixels, clipped
// to the picture) without touching it.
class PageItem : public QGraphicsItem
{
public:
    explicit PageItem(const QImage *page);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The picture was replaced, possibly by one of another size.
    void page_replaced();
    // Pixels within `area` (image pixels) changed.
    void page_changed(const QRect &area);

    void set_overlay(std::function<void(QPainter &)> paint);
    void clear_overlay();

private:
    const QImage *page;
    QRectF shown; // the picture's rectangle as the scene knows it
    std::function<void(QPainter &)> overlay;
};
