#include "img_win.h"

#include <QAction>
#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QImage>
#include <QRubberBand>
#include <QScrollBar>

#include "display_buffer.h"

myUndo IMG_WIN::myundo;

IMG_WIN::IMG_WIN(QGraphicsView *graphicsView_, QRubberBand *rb, const QMap<Tui, QObject *> &uis, setting &eset_,
                 QWidget *parent)
    : QWidget(parent), graphicsView(graphicsView_), eset(eset_), rb_x(rb)
{
    graphicsView->setStyleSheet(QStringLiteral("padding: 0px; border: 0px;"));
    scene = new GraphicScene(this);

    // Top-left alignment puts the scene origin on the viewport's first pixel; with nothing to
    // scroll, scene coordinates stay viewport pixels for good. The scroll bars are switched off
    // so a window made smaller than the scene rectangle cannot start scrolling either.
    graphicsView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    graphicsView->setSceneRect(0, 0, graphicsView->viewport()->width(), graphicsView->height());
    graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graphicsView->setScene(scene);
    ui = uis;

    graphicsView->setRenderHint(QPainter::Antialiasing);
    graphicsView->setRenderHint(QPainter::SmoothPixmapTransform);
    graphicsView->setRenderHint(QPainter::TextAntialiasing);

    // Nothing may escape into Qt's event delivery. The page-sized allocations a handler makes
    // are refused where they happen, leaving the picture as it was; this only stops the rest.
    auto guarded = [](auto &&handler) {
        try {
            handler();
        } catch (...) {
        }
    };
    scene->press_hook = [this, guarded](QGraphicsSceneMouseEvent *e) { guarded([&] { scene_MousePressEvent(e); }); };
    scene->move_hook = [this, guarded](QGraphicsSceneMouseEvent *e) { guarded([&] { scene_mouseMoveEvent(e); }); };
    scene->release_hook = [this, guarded](QGraphicsSceneMouseEvent *e) {
        guarded([&] { scene_mouseReleaseEvent(e); });
    };
    scene->wheel_hook = [this, guarded](QGraphicsSceneWheelEvent *e) { guarded([&] { scene_wheelEvent(e); }); };

    // The view takes no drops: a file dropped on the picture goes on to the main window, which
    // opens it. (A view that accepts drops hands them to its scene, which refuses them.)
    graphicsView->setAcceptDrops(false);
    graphicsView->viewport()->setAcceptDrops(false);
}

IMG_WIN::~IMG_WIN()
{
    // The history outlives any one canvas; its pixmaps must not outlive the application.
    myundo.myClearAll();
}

QPointF IMG_WIN::item_pos() const { return pixmapItem ? pixmapItem->pos() : QPointF(0, 0); }

void IMG_WIN::show_page(const QPointF &pos)
{
    if (!pixmapItem) {
        pixmapItem = new PageItem(&pixmap);
        pixmapItem->setTransformOriginPoint(0, 0);
        scene->addItem(pixmapItem);
    } else {
        pixmapItem->page_replaced();
    }
    pixmapItem->setScale(ratio);
    pixmapItem->setPos(pos);
}

// Everything but the picture goes: the corner handles and their lines (`on_4p` stays, so they
// come back at the next wheel step or pan release) and a shape being previewed.
void IMG_WIN::remove_all_but_picture()
{
    if (pixmapItem)
        pixmapItem->clear_overlay();
    if (scene->items().size() > (pixmapItem ? 1 : 0)) {
        const QList<QGraphicsItem *> all = scene->items();
        for (QGraphicsItem *item : all) {
            if (item == pixmapItem || item->parentItem())
                continue;
            scene->removeItem(item);
            delete item;
        }
    }
    scene->nodes.clear();
    scene->edges.clear();
    p4_hash.clear();
    on_4p_active_point = nullptr;
}

// The newest step of each stack is valid against the picture now shown, which is about to be
// replaced: those two keep whole pictures from now on (the older steps build on them).
void IMG_WIN::keep_history_whole()
{
    HistoryStep *steps[] = {myundo.newest_undo(), myundo.newest_redo()};
    for (HistoryStep *step : steps) {
        if (step && !step->keep_whole(pixmap)) {
            // Out of memory: a history that cannot be kept right is dropped, never left wrong.
            myClearHistory();
            return;
        }
    }
}

bool IMG_WIN::addScenes(const cv::Mat &img, bool re_pos)
{
    if (img.empty())
        return false;
    end_stroke();

    QPointF origin(0, 0);
    if (pixmapItem) {
        origin = pixmapItem->pos();
        if (re_pos) {
            if (origin.x() < 0)
                origin.setX(0);
            if (origin.y() < 0)
                origin.setY(0);
        }
    }
    if (!pixmap.isNull())
        keep_history_whole();
    // In place, in one pass, when the size is unchanged. Should memory run out, the previous
    // picture stays shown and nothing else changes.
    if (!display::convert_into(img, pixmap))
        return false;
    is_img_opened = true;
    remove_all_but_picture();
    show_page(origin);
    return true;
}

void IMG_WIN::redraw()
{
    remove_all_but_picture();
    if (pixmapItem) {
        pixmapItem->page_replaced();
        pixmapItem->setScale(ratio);
    }
}

cv::Mat IMG_WIN::QPixmapToCVImage() const { return display::to_bgr(pixmap); }

// ---- zoom commands ----

void IMG_WIN::scene_zoomin()
{
    ratio += zoom_step;
    if (ratio > zoom_max)
        ratio = zoom_max;
    if (pixmapItem)
        pixmapItem->setScale(ratio);
    mySetCursor();
}

void IMG_WIN::scene_zoomout()
{
    ratio -= zoom_step;
    if (ratio < zoom_min)
        ratio = zoom_min;
    if (pixmapItem)
        pixmapItem->setScale(ratio);
    mySetCursor();
}

void IMG_WIN::scene_zoom_value(double zoom_value)
{
    ratio = qBound(zoom_min, zoom_value, zoom_max);
    if (pixmapItem) {
        pixmapItem->setScale(ratio);
        pixmapItem->setPos(0, 0);
    }
    mySetCursor();
}

void IMG_WIN::scene_view_to_width()
{
    if (pixmap.isNull())
        return;
    ratio = double(graphicsView->viewport()->width()) / pixmap.width();
    if (pixmapItem) {
        pixmapItem->setScale(ratio);
        pixmapItem->setPos(0, 0);
    }
    mySetCursor();
}

void IMG_WIN::scene_view_to_height()
{
    if (pixmap.isNull())
        return;
    const double vw = graphicsView->viewport()->width();
    ratio = double(graphicsView->viewport()->height()) / pixmap.height();
    if (pixmapItem) {
        pixmapItem->setScale(ratio);
        pixmapItem->setPos((vw - pixmap.width() * ratio) / 2, 0);
    }
    mySetCursor();
}

void IMG_WIN::scene_view_to_window()
{
    if (pixmap.isNull())
        return;
    const double by_width = double(graphicsView->viewport()->width()) / pixmap.width();
    const double by_height = double(graphicsView->viewport()->height()) / pixmap.height();
    ratio = by_width > by_height ? by_height : by_width;
    if (pixmapItem) {
        pixmapItem->setScale(ratio);
        pixmapItem->setPos(0, 0);
    }
    mySetCursor();
}

// ---- wheel ----

void IMG_WIN::wheel_step(bool step_in, const QPointF &pointer)
{
    double new_ratio = step_in ? ratio + zoom_step : ratio - zoom_step;
    double old_ratio = step_in ? new_ratio - zoom_step : new_ratio + zoom_step;

    // A step past a limit goes only as far as the limit, about the same anchor as a full
    // step; at the limit itself it changes nothing. So `ratio` is always the scale shown.
    if (new_ratio > zoom_max || new_ratio < zoom_min) {
        new_ratio = step_in ? zoom_max : zoom_min;
        old_ratio = ratio;
        if (step_in ? old_ratio >= zoom_max : old_ratio <= zoom_min)
            return;
    }

    const double w = pixmap.width();
    const double h = pixmap.height();
    const QPointF pos = pixmapItem->pos();
    const double x1 = pos.x(), x2 = pos.x() + w * old_ratio;
    const double y1 = pos.y(), y2 = pos.y() + h * old_ratio;

    pixmapItem->setScale(new_ratio);
    if (x1 < pointer.x() && pointer.x() < x2 && y1 < pointer.y() && pointer.y() < y2) {
        // Keep the image point under the pointer where it is.
        pixmapItem->setPos(pos - (pointer - pos) * (new_ratio / old_ratio - 1));
    } else {
        // Beside the image: grow or shrink evenly about its centre.
        const double d = new_ratio - old_ratio;
        pixmapItem->setPos(pos - QPointF(w * d / 2, h * d / 2));
    }
    ratio = new_ratio;
}

void IMG_WIN::scene_wheelEvent(QGraphicsSceneWheelEvent *event)
{
    if (!is_img_opened || !pixmapItem)
        return;
    int sign = event->delta() > 0 ? 1 : (event->delta() < 0 ? -1 : 0);
    if (eset.mouse_wheel_x)
        sign = -sign;
    wheel_step(sign > 0, event->scenePos());

    if (eset.tl_now == myEraser)
        mySetCursor();
    if (on_4p) {
        // A handle dragged while the wheel turns is taken over by its re-created twin.
        const int dragged = on_4p_active_point ? p4_hash.value(on_4p_active_point, -1) : -1;
        add_4point_control(eset.trans_o_rect);
        if (dragged >= 0)
            on_4p_active_point = p4_hash.key(dragged, nullptr);
    }
}

// ---- corner handles and panning ----

void IMG_WIN::add_4point_control(const std::array<cv::Point2f, 4> &rect)
{
    if (on_4p)
        del_4point_control();
    if (!pixmapItem)
        return;
    const double half = 12;
    // Outline order: top-left, top-right, bottom-right, bottom-left.
    const int order[4] = {0, 2, 3, 1};
    scene->nodes.clear();
    p4_hash.clear();
    for (int index : order) {
        // Whole image pixels first, then onto the scene through the picture item.
        const QPointF image_point(static_cast<int>(rect[index].x), static_cast<int>(rect[index].y));
        const QPointF centre = pixmapItem->mapToScene(image_point);
        auto *handle = new GraphicItem;
        handle->setPos(centre - QPointF(half, half));
        handle->setZValue(9);
        p4_hash.insert(handle, index);
        scene->add_node(handle);
    }
    scene->edges.clear();
    for (int i = 0; i < 4; ++i) {
        auto *edge = new Edge(scene, scene->nodes[i], scene->nodes[(i + 1) % 4]);
        edge->store();
    }
    on_4p = true;
}

void IMG_WIN::del_4point_control()
{
    if (on_4p) {
        const QList<GraphicItem *> shown = scene->nodes;
        for (GraphicItem *node : shown)
            scene->remove_node(node);
        scene->nodes.clear();
        scene->edges.clear();
        p4_hash.clear();
        on_4p_active_point = nullptr;
    }
    on_4p = false;
}

void IMG_WIN::MoveItem_Down(QGraphicsSceneMouseEvent *event)
{
    preMousePosition = event->scenePos();
    if (!on_4p)
        return;
    QGraphicsItem *top = scene->itemAt(event->scenePos(), QTransform());
    if (!top)
        return;
    auto *handle = dynamic_cast<GraphicItem *>(top);
    if (handle && p4_hash.contains(handle)) {
        on_4p_active_point = handle;
        handle->setSelected(true);
    } else {
        on_4p_active_point = nullptr;
    }
}

void IMG_WIN::MoveItem_Move(QGraphicsSceneMouseEvent *event)
{
    const QPointF now = event->scenePos();
    if (on_4p && on_4p_active_point) {
        on_4p_active_point->setPos(now - QPointF(12, 12));
        for (GraphicEdge *edge : scene->edges)
            edge->edge_wrap->update_positions();
        return;
    }
    if (!pixmapItem)
        return;
    pixmapItem->setPos(pixmapItem->pos() + (now - preMousePosition));
    preMousePosition = now;
}

void IMG_WIN::MoveItem_Release(QGraphicsSceneMouseEvent *)
{
    if (on_4p_active_point) {
        const int index = p4_hash.value(on_4p_active_point, -1);
        if (index >= 0 && pixmapItem) {
            const QPointF centre = on_4p_active_point->mapToScene(QPointF(12, 12));
            const QPointF image_point = pixmapItem->mapFromScene(centre);
            eset.trans_o_rect[index] = cv::Point2f(float(image_point.x()), float(image_point.y()));
        }
        on_4p_active_point->setSelected(false);
        on_4p_active_point = nullptr;
    } else if (on_4p) {
        // After a pan the handles return to the corners of the moved picture.
        add_4point_control(eset.trans_o_rect);
    }
}

// ---- cursor ----

void IMG_WIN::mySetCursor(bool blAuto, MyTool setTool)
{
    const MyTool tool = blAuto ? eset.tl_now : setTool;
    QCursor cursor(Qt::ArrowCursor);
    if (tool == myEraser) {
        const double d = eset.tl_eraser_d * ratio;
        const int side = static_cast<int>(d);
        if (side >= 1) {
            QPixmap shape(side, side);
            shape.fill(Qt::transparent);
            QPainter p(&shape);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
            const double c = d / 2;
            p.drawLine(int(c - 5), int(c), int(c + 5), int(c));
            p.drawLine(int(c), int(c - 5), int(c), int(c + 5));
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            if (eset.tl_eraser_shape == myRect)
                p.drawRect(QRectF(0, 0, d, d));
            else
                p.drawEllipse(QRectF(0, 0, d, d));
            p.end();
            cursor = QCursor(shape, side / 2, side / 2);
        }
    } else if (tool != mySelect) {
        cursor = QCursor(Qt::CrossCursor);
    }
    graphicsView->viewport()->setCursor(cursor);
}

// ---- history ----

void IMG_WIN::set_control_enabled(Tui key, bool enabled)
{
    QObject *o = ui.value(key, nullptr);
    if (auto *w = qobject_cast<QWidget *>(o))
        w->setEnabled(enabled);
    else if (auto *a = qobject_cast<QAction *>(o))
        a->setEnabled(enabled);
}

void IMG_WIN::follow_history()
{
    set_control_enabled(Tui::undo, myundo.CanUndo);
    set_control_enabled(Tui::undo_menu, myundo.CanUndo);
    set_control_enabled(Tui::redo, myundo.CanRedo);
    set_control_enabled(Tui::redo_menu, myundo.CanRedo);
}

// The picture from before a stroke is recorded lazily: the step starts empty, and the stroke
// keeps each tile in it just before it first paints there.
bool IMG_WIN::myRecordHistory()
{
    bool recorded = true;
    try {
        auto step = std::make_unique<HistoryStep>();
        step->delta = PageDelta(pixmap.size());
        myundo.RecUndo(std::move(step));
    } catch (...) {
        recorded = false;
    }
    follow_history();
    return recorded;
}

void IMG_WIN::myClearAllFucture()
{
    myundo.myClearAllFuture();
    set_control_enabled(Tui::redo, false);
    set_control_enabled(Tui::redo_menu, false);
}

// Undo and redo move one step between the stacks and trade pictures with it; neither copies a
// page nor allocates, so neither can fail halfway.
void IMG_WIN::myUndoX()
{
    if (!myundo.CanUndo)
        return;
    end_stroke();
    myUndo::Step step = myundo.Undo();
    if (step && step->take(pixmap))
        myundo.RecRedo(std::move(step));
    redraw();
    follow_history();
}

void IMG_WIN::myRedoX()
{
    if (!myundo.CanRedo)
        return;
    end_stroke();
    myUndo::Step step = myundo.Redo();
    if (step && step->take(pixmap))
        myundo.RecUndo(std::move(step));
    redraw();
    follow_history();
}

void IMG_WIN::myClearHistory()
{
    myundo.myClearAll();
    for (Tui key : {Tui::undo, Tui::redo, Tui::undo_menu, Tui::redo_menu})
        set_control_enabled(key, false);
}
