#pragma once

#include <QColor>
#include <QGraphicsScene>
#include <QList>
#include <QPen>
#include <functional>

class GraphicItem;
class GraphicEdge;
class QGraphicsSceneMouseEvent;
class QGraphicsSceneWheelEvent;

// The canvas scene: a fixed dark grid behind the picture. Its mouse and wheel handling is
// replaced wholesale by the canvas (the hooks below), so Qt's item delivery, selection and
// dragging never run.
class GraphicScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit GraphicScene(QObject *parent = nullptr);

    std::function<void(QGraphicsSceneMouseEvent *)> press_hook;
    std::function<void(QGraphicsSceneMouseEvent *)> move_hook;
    std::function<void(QGraphicsSceneMouseEvent *)> release_hook;
    std::function<void(QGraphicsSceneWheelEvent *)> wheel_hook;

    const int grid_size = 20;
    const int grid_squares = 5;
    const QColor _color_background{"#363636"};
    const QColor _color_light{"#2f2f2f"};
    const QColor _color_dark{"#292929"};
    QPen _pen_light;
    QPen _pen_dark;

    // The corner handles and the lines between them. Removing deletes the item.
    QList<GraphicItem *> nodes;
    QList<GraphicEdge *> edges;
    void add_node(GraphicItem *node);
    void remove_node(GraphicItem *node);
    void add_edge(GraphicEdge *edge);
    void remove_edge(GraphicEdge *edge);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
};
