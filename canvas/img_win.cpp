#include "img_win.h"

#include <QAction>
#include <QCursor>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QImage>
#include <QRubberBand>
#include <QScrollBar>

#include <opencv2/imgproc.hpp>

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

    scene->press_hook = [this](QGraphicsSceneMouseEvent *e) { scene_MousePressEvent(e); };
    scene->move_hook = [this](QGraphicsSceneMouseEvent *e) { scene_mouseMoveEvent(e); };
    scene->release_hook = [this](QGraphicsSceneMouseEvent *e) { scene_mouseReleaseEvent(e); };
    scene->wheel_hook = [this](QGraphicsSceneWheelEvent *e) { scene_wheelEvent(e); };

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

void IMG_WIN::place_item(const QPointF &pos)
{
    pixmapItem = scene->addPixmap(pixmap);
    pixmapItem->setTransformationMode(Qt::SmoothTransformation);
    pixmapItem->setTransformOriginPoint(0, 0);
    pixmapItem->setScale(ratio);
    pixmapItem->setPos(pos);
}

void IMG_WIN::remove_all_items()
{
    scene->clear();
    pixmapItem = nullptr;
    scene->nodes.clear();
    scene->edges.clear();
    p4_hash.clear();
    on_4p_active_point = nullptr;
}

void IMG_WIN::addScenes(const cv::Mat &img, bool re_pos)
{
    if (img.empty())
        return;
    end_stroke();
    is_img_opened = true;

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
    remove_all_items();

    cv::Mat rgb;
    if (img.channels() == 1)
        cv::cvtColor(img, rgb, cv::COLOR_GRAY2RGB);
    else if (img.channels() == 4)
        cv::cvtColor(img, rgb, cv::COLOR_BGRA2RGB);
    else
        cv::cvtColor(img, rgb, cv::COLOR_BGR2RGB);
    const QImage view(rgb.data, rgb.cols, rgb.rows, static_cast<int>(rgb.step), QImage::Format_RGB888);
    pixmap = QPixmap::fromImage(view.copy());

    place_item(origin);
}

void IMG_WIN::redraw()
{
    const QPointF pos = item_pos();
    remove_all_items();
    place_item(pos);
}

cv::Mat IMG_WIN::QPixmapToCVImage() const
{
    const QImage img = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    if (img.isNull() || img.depth() == 0)
        return cv::Mat(); // no picture on the canvas
    // Each 32-bit pixel lies in memory as B, G, R, 255: dropping the fourth byte gives BGR.
    const int words_per_line = img.bytesPerLine() * 8 / img.depth();
    const cv::Mat bgra(img.height(), words_per_line, CV_8UC4, const_cast<uchar *>(img.constBits()),
                       static_cast<size_t>(img.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(bgra(cv::Rect(0, 0, img.width(), img.height())), bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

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

void IMG_WIN::myRecordHistory()
{
    myundo.RecUndo(pixmap.copy());
    set_control_enabled(Tui::undo, myundo.CanUndo);
    set_control_enabled(Tui::undo_menu, myundo.CanUndo);
    set_control_enabled(Tui::redo, myundo.CanRedo);
    set_control_enabled(Tui::redo_menu, myundo.CanRedo);
}

void IMG_WIN::myClearAllFucture()
{
    myundo.myClearAllFuture();
    set_control_enabled(Tui::redo, false);
    set_control_enabled(Tui::redo_menu, false);
}

void IMG_WIN::myUndoX()
{
    if (!myundo.CanUndo)
        return;
    end_stroke();
    myundo.RecRedo(pixmap.copy());
    if (auto entry = myundo.Undo())
        pixmap = *entry;
    redraw();
    set_control_enabled(Tui::undo, myundo.CanUndo);
    set_control_enabled(Tui::undo_menu, myundo.CanUndo);
    set_control_enabled(Tui::redo, true);
    set_control_enabled(Tui::redo_menu, true);
}

void IMG_WIN::myRedoX()
{
    if (!myundo.CanRedo)
        return;
    end_stroke();
    myundo.RecUndo(pixmap.copy());
    if (auto entry = myundo.Redo())
        pixmap = *entry;
    redraw();
    set_control_enabled(Tui::undo, true);
    set_control_enabled(Tui::undo_menu, true);
    set_control_enabled(Tui::redo, myundo.CanRedo);
    set_control_enabled(Tui::redo_menu, myundo.CanRedo);
}

void IMG_WIN::myClearHistory()
{
    myundo.myClearAll();
    for (Tui key : {Tui::undo, Tui::redo, Tui::undo_menu, Tui::redo_menu})
        set_control_enabled(key, false);
}
