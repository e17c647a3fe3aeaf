// The retouching tools. Everything is painted in image pixels straight into the canvas picture.
// The eraser and the pen keep their painter open for the whole stroke and repaint only the piece
// each event adds; the shapes are drawn over the picture while they are dragged and painted into
// it once, at the release. Before anything is painted, the tiles it may touch are kept in the
// stroke's history step, so undo is exact and costs what the stroke covered.
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>

#include <cmath>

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

// Whole pixels around `r` that antialiased painting with a pen of width `pen_w` can reach: half
// the pen on each side, a square cap's corner (up to 0.71 of the width) beyond a line's end, and
// the antialiased fringe. Generous on purpose: the area only decides which tiles are kept.
QRect reach(const QRectF &r, double pen_w)
{
    const double m = std::max(pen_w, 1.0) + 3;
    const QRectF grown = r.normalized().adjusted(-m, -m, m, m);
    return QRect(QPoint(int(std::floor(grown.left())), int(std::floor(grown.top()))),
                 QPoint(int(std::ceil(grown.right())), int(std::ceil(grown.bottom()))));
}

} // namespace

void IMG_WIN::set_cur_pos(QGraphicsSceneMouseEvent *event)
{
    if (pixmapItem)
        cur_pos = pixmapItem->mapFromScene(event->scenePos());
}

bool IMG_WIN::prepare_paint(QPainter &p, const QRect &area)
{
    QRect cover = area.intersected(pixmap.rect());
    if (cover.isEmpty())
        return false; // nothing of it would land on the picture
    HistoryStep *step = myundo.newest_undo();
    // A stroke always records first; a step that already holds its whole picture needs nothing.
    if (step && step->page.isNull() && !step->delta.keep(pixmap, area, &cover))
        return false;
    // Painting can then never reach beyond what the step kept, so its undo is exact.
    p.setClipRect(cover);
    return true;
}

// What `redraw` does after each event of a stroke, for the touched rectangle only (nothing may
// have been painted there: an area beside the picture, or memory ran out).
void IMG_WIN::painted(const QRect &area)
{
    if (!scene->nodes.isEmpty() || !scene->edges.isEmpty())
        remove_all_but_picture();
    if (pixmapItem)
        pixmapItem->page_changed(area);
}

// ---- eraser ----

void IMG_WIN::eraser_stamp()
{
    const int d = eset.tl_eraser_d;
    const int r = d / 2;
    const bool square = eset.tl_eraser_shape == myRect;
    const QRect square_stamp(static_cast<int>(cur_pos.x() - d / 2.0), static_cast<int>(cur_pos.y() - d / 2.0), d, d);
    const QRect area = square ? reach(QRectF(square_stamp), 1)
                              : reach(QRectF(cur_pos.x() - r, cur_pos.y() - r, 2.0 * r, 2.0 * r), 1);
    if (prepare_paint(qpainter, area)) {
        if (square)
            qpainter.drawRect(square_stamp);
        else
            qpainter.drawEllipse(cur_pos, r, r);
    }
    painted(area);
}

void IMG_WIN::tlEraser_Down(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    if (qpainter.isActive())
        qpainter.end();
    if (pixmap.isNull() || !qpainter.begin(&pixmap))
        return;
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
}

void IMG_WIN::tlEraser_Release(QGraphicsSceneMouseEvent *event)
{
    if (!qpainter.isActive())
        return;
    set_cur_pos(event);
    eraser_stamp();
    qpainter.end();
}

// ---- pen ----

void IMG_WIN::pen_segment()
{
    const QRect area = reach(QRectF(old_pos, cur_pos), eset.tl_pen_w);
    if (prepare_paint(qpainter, area))
        qpainter.drawLine(old_pos, cur_pos);
    painted(area);
    old_pos = cur_pos;
}

void IMG_WIN::tlPen_Down(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    old_pos = cur_pos;
    if (qpainter.isActive())
        qpainter.end();
    if (pixmap.isNull() || !qpainter.begin(&pixmap))
        return;
    set_hints(qpainter);
    qpainter.setPen(QPen(QBrush(eset.tl_pen_color), eset.tl_pen_w, Qt::SolidLine));
}

void IMG_WIN::tlPen_Move(QGraphicsSceneMouseEvent *event)
{
    if (!qpainter.isActive())
        return;
    set_cur_pos(event);
    pen_segment();
}

void IMG_WIN::tlPen_Release(QGraphicsSceneMouseEvent *event)
{
    if (!qpainter.isActive())
        return;
    set_cur_pos(event);
    pen_segment();
    qpainter.end();
}

// ---- shapes: line, rectangle, ellipse, text ----

// The whole shape from the press point to `cur_pos`; the same calls draw the preview over the
// picture and, at the release, the shape into it.
void IMG_WIN::paint_shape(QPainter &p, MyTool tool, bool final) const
{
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
}

// Where the finished shape can paint, in image pixels.
QRect IMG_WIN::shape_bounds(MyTool tool) const
{
    switch (tool) {
    case myLine:
        return reach(QRectF(old_pos, cur_pos), eset.tl_line_w);
    case myRect:
        return reach(drag_rect(old_pos, cur_pos), eset.tl_rect_line_w);
    case myCircle:
        return reach(drag_rect(old_pos, cur_pos), eset.tl_circle_line_w);
    case myText: {
        // Text that does not fit spills out of its box; glyphs reach a little past their advance.
        const QRectF box = drag_rect(old_pos, cur_pos);
        const QFontMetricsF fm(eset.tl_text_font, &pixmap);
        const QRectF laid = fm.boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, eset.tl_text_content);
        return reach(box | laid, fm.height());
    }
    default:
        return QRect();
    }
}

void IMG_WIN::shape_move(MyTool tool)
{
    if (!shape_open || !pixmapItem)
        return;
    if (!scene->nodes.isEmpty() || !scene->edges.isEmpty())
        remove_all_but_picture();
    pixmapItem->set_overlay([this, tool](QPainter &p) { paint_shape(p, tool, false); }, shape_bounds(tool));
}

void IMG_WIN::shape_release(MyTool tool)
{
    if (!shape_open)
        return;
    shape_open = false;
    if (pixmapItem)
        pixmapItem->clear_overlay();
    const QRect area = shape_bounds(tool);
    QPainter p;
    if (!pixmap.isNull() && p.begin(&pixmap)) {
        set_hints(p);
        if (prepare_paint(p, area))
            paint_shape(p, tool, true);
        p.end();
    }
    painted(area);
}

void IMG_WIN::tlLine_Down(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    old_pos = cur_pos;
    shape_open = !pixmap.isNull();
}
void IMG_WIN::tlLine_Move(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    shape_move(myLine);
}
void IMG_WIN::tlLine_Release(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    shape_release(myLine);
}

void IMG_WIN::tlRect_Down(QGraphicsSceneMouseEvent *event) { tlLine_Down(event); }
void IMG_WIN::tlRect_Move(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    shape_move(myRect);
}
void IMG_WIN::tlRect_Release(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    shape_release(myRect);
}

void IMG_WIN::tlCircle_Down(QGraphicsSceneMouseEvent *event) { tlLine_Down(event); }
void IMG_WIN::tlCircle_Move(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    shape_move(myCircle);
}
void IMG_WIN::tlCircle_Release(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    shape_release(myCircle);
}

void IMG_WIN::tlText_Down(QGraphicsSceneMouseEvent *event) { tlLine_Down(event); }
void IMG_WIN::tlText_Move(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    shape_move(myText);
}
void IMG_WIN::tlText_Release(QGraphicsSceneMouseEvent *event)
{
    set_cur_pos(event);
    shape_release(myText);
}
