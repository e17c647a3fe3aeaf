// The retouching tools. Everything is painted in image pixels on the canvas pixmap; the eraser
// and the pen keep their painter open for the whole stroke, the shapes redraw a preview from the
// copy taken at the press on every event.
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>

#include "img_win.h"

namespace {

void set_hints(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// From the press point to the pointer, each number made whole by dropping its fraction; a drag
// up or left gives the same rectangle as the mirror-image drag.
QRectF drag_rect(const QPointF &from, const QPointF &to)
{
    const int x = static_cast<int>(from.x()), y = static_cast<int>(from.y());
    const int w = static_cast<int>(to.x() - from.x()), h = static_cast<int>(to.y() - from.y());
    return QRectF(x, y, w, h).normalized();
}

} // namespace

void IMG_WIN::set_cur_pos(QGraphicsSceneMouseEvent *event)
{
    if (pixmapItem)
        cur_pos = pixmapItem->mapFromScene(event->scenePos());
}

// ---- eraser ----

void IMG_WIN::eraser_stamp()
{
    const int d = eset.tl_eraser_d;
    if (eset.tl_eraser_shape == myRect) {
        const int left = static_cast<int>(cur_pos.x() - d / 2.0);
        const int top = static_cast<int>(cur_pos.y() - d / 2.0);
        qpainter.drawRect(QRect(left, top, d, d));
    } else {
        const int r = d / 2;
        qpainter.drawEllipse(cur_pos, r, r);
    }
}

void IMG_WIN::tlEraser_Down(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    if (qpainter.isActive())
        qpainter.end();
    qpainter.begin(&pixmap);
    set_hints(qpainter);
    qpainter.setPen(QPen(QBrush(Qt::white), 1, Qt::SolidLine));
    qpainter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
}

void IMG_WIN::tlEraser_Move(QGraphicsSceneMouseEvent *event)
{
    if (!qpainter.isActive())
        return;
    set_cur_pos(event);
    eraser_stamp();
    redraw();
}

void IMG_WIN::tlEraser_Release(QGraphicsSceneMouseEvent *event)
{
    if (!qpainter.isActive())
        return;
    set_cur_pos(event);
    eraser_stamp();
    qpainter.end();
    redraw();
}

// ---- pen ----

void IMG_WIN::tlPen_Down(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    old_pos = cur_pos;
    if (qpainter.isActive())
        qpainter.end();
    qpainter.begin(&pixmap);
    set_hints(qpainter);
    qpainter.setPen(QPen(QBrush(eset.tl_pen_color), eset.tl_pen_w, Qt::SolidLine));
}

void IMG_WIN::tlPen_Move(QGraphicsSceneMouseEvent *event)
{
    if (!qpainter.isActive())
        return;
    set_cur_pos(event);
    qpainter.drawLine(old_pos, cur_pos);
    old_pos = cur_pos;
    redraw();
}

void IMG_WIN::tlPen_Release(QGraphicsSceneMouseEvent *event)
{
    if (!qpainter.isActive())
        return;
    set_cur_pos(event);
    qpainter.drawLine(old_pos, cur_pos);
    qpainter.end();
    redraw();
}

// ---- shapes: line, rectangle, ellipse, text ----

void IMG_WIN::preview_shape(MyTool tool, bool final)
{
    if (img_bk.isNull())
        return;
    pixmap = img_bk.copy();
    QPainter p(&pixmap);
    set_hints(p);
    switch (tool) {
    case myLine:
        p.setPen(QPen(QBrush(eset.tl_line_color), eset.tl_line_w, eset.tl_line_style));
        p.drawLine(old_pos, cur_pos);
        break;
    case myRect:
        p.setPen(QPen(QBrush(eset.tl_rect_line_color), eset.tl_rect_line_w, eset.tl_rect_line_style));
        p.setBrush(QBrush(eset.tl_rect_fill_color, eset.tl_rect_fill_style));
        p.drawRect(drag_rect(old_pos, cur_pos));
        break;
    case myCircle:
        p.setPen(QPen(QBrush(eset.tl_circle_line_color), eset.tl_circle_line_w, eset.tl_circle_line_style));
        p.setBrush(QBrush(eset.tl_circle_fill_color, eset.tl_circle_fill_style));
        p.drawEllipse(drag_rect(old_pos, cur_pos));
        break;
    case myText: {
        const QRectF box = drag_rect(old_pos, cur_pos);
        p.setPen(QPen(QBrush(eset.tl_text_color), 1));
        p.setFont(eset.tl_text_font);
        // The frame shows only while dragging; the release leaves the text alone.
        if (!final)
            p.drawRect(box);
        p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, eset.tl_text_content);
        break;
    }
    default:
        break;
    }
    p.end();
    redraw();
}

void IMG_WIN::tlLine_Down(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    old_pos = cur_pos;
    img_bk = pixmap.copy();
}
void IMG_WIN::tlLine_Move(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    preview_shape(myLine, false);
}
void IMG_WIN::tlLine_Release(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    preview_shape(myLine, true);
    img_bk = QPixmap();
}

void IMG_WIN::tlRect_Down(QGraphicsSceneMouseEvent *event) { tlLine_Down(event); }
void IMG_WIN::tlRect_Move(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    preview_shape(myRect, false);
}
void IMG_WIN::tlRect_Release(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    preview_shape(myRect, true);
    img_bk = QPixmap();
}

void IMG_WIN::tlCircle_Down(QGraphicsSceneMouseEvent *event) { tlLine_Down(event); }
void IMG_WIN::tlCircle_Move(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    preview_shape(myCircle, false);
}
void IMG_WIN::tlCircle_Release(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    preview_shape(myCircle, true);
    img_bk = QPixmap();
}

void IMG_WIN::tlText_Down(QGraphicsSceneMouseEvent *event) { tlLine_Down(event); }
void IMG_WIN::tlText_Move(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    preview_shape(myText, false);
}
void IMG_WIN::tlText_Release(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    preview_shape(myText, true);
    img_bk = QPixmap();
}
