#pragma once

#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QPen>
#include <QPointF>

class GraphicScene;
class GraphicEdge;

// A draggable corner handle: a 24 x 24 disc whose centre is its local point (12, 12). Drawn at
// screen size whatever the zoom, since it is not a child of the picture.
class GraphicItem : public QGraphicsPixmapItem
{
public:
    explicit GraphicItem(QGraphicsItem *parent = nullptr);
    QPixmap pix;
    const int width = 24;
    const int height = 24;
};

// The line between two handles, drawn from one disc's centre to the other's.
class Edge
{
public:
    Edge(GraphicScene *scene, GraphicItem *start_item, GraphicItem *end_item);
    void store();
    void update_positions();

    GraphicScene *scene;
    GraphicItem *start_item;
    GraphicItem *end_item;
    GraphicEdge *gr_edge; // owned by the scene once stored; it owns this Edge in turn
};

class GraphicEdge : public QGraphicsPathItem
{
public:
    explicit GraphicEdge(Edge *edge_wrap, QGraphicsItem *parent = nullptr);
    ~GraphicEdge() override;

    void set_src(double x, double y);
    void set_dst(double x, double y);
    QPainterPath calc_path() const;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    Edge *edge_wrap;
    const double width = 3.0;
    QPointF pos_src{0, 0};
    QPointF pos_dst{0, 0};
    QPen _pen;
};
