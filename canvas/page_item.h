#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <functional>

// The scene item that shows the canvas picture. It draws the canvas's own buffer where it lies,
// so painting on the picture never copies it, and a change repaints only the rectangle it
// touched. A shape being dragged is drawn over the picture (`overlay`, in image pixels, clipped
// to the picture) without touching it.
//
// The view repaints its whole viewport for every change that goes through the scene. A stroke
// changes a few pixels per mouse event, so for those the views are told the touched rectangle
// directly: the repaint then costs what the stroke covers on screen, whatever the page size.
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

    // Draws `paint` over the picture from now on; it reaches no further than `bounds`.
    void set_overlay(std::function<void(QPainter &)> paint, const QRect &bounds);
    void clear_overlay();

private:
    void repaint_area(const QRectF &area);

    const QImage *page;
    QRectF shown; // the picture's rectangle as the scene knows it
    std::function<void(QPainter &)> overlay;
    QRect overlay_bounds;
};
