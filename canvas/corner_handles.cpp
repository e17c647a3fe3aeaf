/*
 * Builds the corner handles and the lines between them. Each Edge creates a GraphicEdge path item,
 * and update_positions reads both handles' positions and pushes their centres into that item, so
 * every Edge must be updated after a handle moves. Once stored in the scene, the GraphicEdge owns
 * its Edge and deletes it with itself.
 */
#include "corner_handles.h"

#include <QPainter>

#include "graphic_scene.h"

GraphicItem::GraphicItem(QGraphicsItem *parent) : QGraphicsPixmapItem(parent)
{
    pix = QPixmap(QStringLiteral(":/tbtn/dot.png"));
    setPixmap(pix);
    setFlag(QGraphicsItem::ItemIsSelectable);
    setFlag(QGraphicsItem::ItemIsMovable);
}

Edge::Edge(GraphicScene *scene_, GraphicItem *start, GraphicItem *end)
    : scene(scene_), start_item(start), end_item(end), gr_edge(new GraphicEdge(this))
{
    update_positions();
}

void Edge::store() { scene->add_edge(gr_edge); }

void Edge::update_positions()
{
    // A handle's pos is its top-left corner, and half the 24-pixel width reaches the disc's
    // centre: pos (100, 50) gives (112, 62). The same half serves both axes because the handle is
    // square.
    const double half = start_item->width / 2.0;
    const QPointF src = start_item->pos() + QPointF(half, half);
    const QPointF dst = end_item->pos() + QPointF(half, half);
    gr_edge->set_src(src.x(), src.y());
    gr_edge->set_dst(dst.x(), dst.y());
    gr_edge->update();
}

GraphicEdge::GraphicEdge(Edge *edge, QGraphicsItem *parent) : QGraphicsPathItem(parent), edge_wrap(edge)
{
    _pen = QPen(QColor("#8888ff"));
    _pen.setWidthF(width);
    setFlag(QGraphicsItem::ItemIsSelectable);
    setZValue(8);
}

// Deleting the path item deletes its Edge too, so an Edge is never deleted on its own once stored.
GraphicEdge::~GraphicEdge() { delete edge_wrap; }

void GraphicEdge::set_src(double x, double y)
{
    pos_src = QPointF(x, y);
    // Keep the item's bounds in step so the view repaints where the line now lies.
    setPath(calc_path());
}

void GraphicEdge::set_dst(double x, double y)
{
    pos_dst = QPointF(x, y);
    setPath(calc_path());
}

QPainterPath GraphicEdge::calc_path() const
{
    QPainterPath path(pos_src);
    path.lineTo(pos_dst);
    return path;
}

void GraphicEdge::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    setPath(calc_path());
    painter->setPen(_pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path());
}
