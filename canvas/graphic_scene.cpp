/*
 * Paints the canvas grid behind the picture and passes each mouse and wheel event to the hook the
 * canvas has set, falling back to QGraphicsScene's own handling only when that hook is empty. It
 * also holds the corner handles and their lines in two lists. Removing a node first removes every
 * edge that touches it, and each removal takes the item out of the scene and deletes it, so no
 * other pointer to a removed item may be kept.
 */
#include "graphic_scene.h"

#include "corner_handles.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QLine>
#include <QPainter>
#include <QVector>
#include <cmath>

GraphicScene::GraphicScene(QObject *parent) : QGraphicsScene(parent)
{
    _pen_light = QPen(_color_light);
    _pen_light.setWidth(1);
    _pen_dark = QPen(_color_dark);
    _pen_dark.setWidth(2);
    setSceneRect(0, 0, 500, 500);
    setBackgroundBrush(_color_background);
}

static int floor_to_grid(int v, int grid)
{
    // Toward minus infinity, so the grid stays put when the exposed area starts left of 0.
    int r = v % grid;
    // For v = -7 and grid 20, r is -7 and the result is -20, not 0; for v = 45 it is 40.
    return r < 0 ? v - r - grid : v - r;
}

void GraphicScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, backgroundBrush());

    const int left = static_cast<int>(std::floor(rect.left()));
    const int right = static_cast<int>(std::ceil(rect.right()));
    const int top = static_cast<int>(std::floor(rect.top()));
    const int bottom = static_cast<int>(std::ceil(rect.bottom()));
    // Lines therefore lie on multiples of grid_size in scene coordinates, so any exposed strip
    // repaints them in the same places.
    const int first_left = floor_to_grid(left, grid_size);
    const int first_top = floor_to_grid(top, grid_size);
    // With 20 and 5, each line on a multiple of 100 is dark: x = 100 and x = -100 are dark, x =
    // 120 is light.
    const int dark_every = grid_size * grid_squares;

    QVector<QLine> light, dark;
    for (int x = first_left; x < right; x += grid_size)
        (x % dark_every == 0 ? dark : light).append(QLine(x, top, x, bottom));
    for (int y = first_top; y < bottom; y += grid_size)
        (y % dark_every == 0 ? dark : light).append(QLine(left, y, right, y));

    // The light lines go first, so the dark ones are drawn over them where they cross.
    painter->setPen(_pen_light);
    painter->drawLines(light);
    painter->setPen(_pen_dark);
    painter->drawLines(dark);
}

void GraphicScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (press_hook) {
        event->accept();
        press_hook(event);
    } else {
        QGraphicsScene::mousePressEvent(event);
    }
}

void GraphicScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (move_hook) {
        event->accept();
        move_hook(event);
    } else {
        QGraphicsScene::mouseMoveEvent(event);
    }
}

void GraphicScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (release_hook) {
        event->accept();
        release_hook(event);
    } else {
        QGraphicsScene::mouseReleaseEvent(event);
    }
}

void GraphicScene::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    if (wheel_hook) {
        // Accepted, so the view never turns the wheel into a scroll.
        event->accept();
        wheel_hook(event);
    } else {
        QGraphicsScene::wheelEvent(event);
    }
}

void GraphicScene::add_node(GraphicItem *node)
{
    nodes.append(node);
    addItem(node);
}

void GraphicScene::remove_node(GraphicItem *node)
{
    nodes.removeAll(node);
    // Iterates over a copy because remove_edge takes entries out of edges during the loop.
    const QList<GraphicEdge *> all = edges;
    for (GraphicEdge *edge : all)
        if (edge->edge_wrap->start_item == node || edge->edge_wrap->end_item == node)
            remove_edge(edge);
    // Taken out of the scene before it is deleted, and only after its edges are gone, since each
    // edge's Edge still points at this node.
    removeItem(node);
    delete node;
}

void GraphicScene::add_edge(GraphicEdge *edge)
{
    edges.append(edge);
    addItem(edge);
}

void GraphicScene::remove_edge(GraphicEdge *edge)
{
    edges.removeAll(edge);
    removeItem(edge);
    delete edge;
}
