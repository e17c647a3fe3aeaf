#pragma once

#include <QHash>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <array>

#include <opencv2/core.hpp>

#include "corner_handles.h"
#include "graphic_scene.h"
#include "my_undo.h"
#include "page_item.h"
#include "settings/mysetting.h"

class QGraphicsView;
class QGraphicsSceneMouseEvent;
class QGraphicsSceneWheelEvent;
class QRubberBand;

// The canvas over the image view. The view never scrolls: scene coordinates are viewport
// pixels, and panning and zooming move and scale the one picture item instead.
//
// The picture is one persistent buffer in the display format (display_buffer.h): a new image is
// converted into it in place, strokes paint into it and repaint only what they touched, and the
// history keeps only the tiles a stroke changed. So what an interaction costs follows what it
// changed, not the size of the page.
class IMG_WIN : public QWidget
{
    Q_OBJECT
public:
    IMG_WIN(QGraphicsView *graphicsView, QRubberBand *rb, const QMap<Tui, QObject *> &uis, setting &eset,
            QWidget *parent = nullptr);
    ~IMG_WIN() override;

    // False when the picture could not be shown (no memory for it): the previous one stays.
    bool addScenes(const cv::Mat &img, bool re_pos = true);
    void redraw();
    // The picture as 8-bit BGR; empty while there is none (or when memory runs out).
    cv::Mat QPixmapToCVImage() const;

    void scene_zoomin();
    void scene_zoomout();
    void scene_zoom_value(double zoom_value);
    void scene_view_to_width();
    void scene_view_to_height();
    void scene_view_to_window();

    void scene_MousePressEvent(QGraphicsSceneMouseEvent *event);
    void scene_mouseMoveEvent(QGraphicsSceneMouseEvent *event);
    void scene_mouseReleaseEvent(QGraphicsSceneMouseEvent *event);
    void scene_wheelEvent(QGraphicsSceneWheelEvent *event);

    void mySetCursor(bool blAuto = true, MyTool setTool = mySelect);

    // history; a record that fails for want of memory returns false and records nothing
    bool myRecordHistory();
    void myClearAllFucture();
    void myUndoX();
    void myRedoX();
    void myClearHistory();

    // panning (and, once shown, the corner handles)
    void MoveItem_Down(QGraphicsSceneMouseEvent *event);
    void MoveItem_Move(QGraphicsSceneMouseEvent *event);
    void MoveItem_Release(QGraphicsSceneMouseEvent *event);

    QGraphicsView *graphicsView;
    GraphicScene *scene;
    QMap<Tui, QObject *> ui;
    setting &eset;
    // The working picture, in the display format. Painted on in place; never shared, so that
    // painting never copies it.
    QImage pixmap;
    PageItem *pixmapItem = nullptr;
    double ratio = 1;
    double zoom_step = 0.1;
    double zoom_max = 8;
    double zoom_min = 0.1;
    bool is_img_opened = false;
    QPointF preMousePosition;

    // crop frame
    QRubberBand *rb_x;
    int x_s = 0;
    int y_s = 0;
    QPointF p1, p2;
    QRectF rect;

    // corner handles
    void add_4point_control(const std::array<cv::Point2f, 4> &rect);
    void del_4point_control();
    bool on_4p = false;
    GraphicItem *on_4p_active_point = nullptr;
    QHash<GraphicItem *, int> p4_hash;

    // retouching tools
    void tlEraser_Down(QGraphicsSceneMouseEvent *event);
    void tlEraser_Move(QGraphicsSceneMouseEvent *event);
    void tlEraser_Release(QGraphicsSceneMouseEvent *event);
    void tlPen_Down(QGraphicsSceneMouseEvent *event);
    void tlPen_Move(QGraphicsSceneMouseEvent *event);
    void tlPen_Release(QGraphicsSceneMouseEvent *event);
    void tlLine_Down(QGraphicsSceneMouseEvent *event);
    void tlLine_Move(QGraphicsSceneMouseEvent *event);
    void tlLine_Release(QGraphicsSceneMouseEvent *event);
    void tlRect_Down(QGraphicsSceneMouseEvent *event);
    void tlRect_Move(QGraphicsSceneMouseEvent *event);
    void tlRect_Release(QGraphicsSceneMouseEvent *event);
    void tlCircle_Down(QGraphicsSceneMouseEvent *event);
    void tlCircle_Move(QGraphicsSceneMouseEvent *event);
    void tlCircle_Release(QGraphicsSceneMouseEvent *event);
    void tlText_Down(QGraphicsSceneMouseEvent *event);
    void tlText_Move(QGraphicsSceneMouseEvent *event);
    void tlText_Release(QGraphicsSceneMouseEvent *event);
    QPointF cur_pos, old_pos;
    QPainter qpainter;

    // the right-button crop frame
    void crop_frame_down(QGraphicsSceneMouseEvent *event);
    void crop_frame_move(QGraphicsSceneMouseEvent *event);
    void crop_frame_release(QGraphicsSceneMouseEvent *event);

    static myUndo myundo;

private:
    QPointF item_pos() const;
    void show_page(const QPointF &pos);
    void set_control_enabled(Tui key, bool enabled);
    void follow_history();
    void remove_all_but_picture();
    void keep_history_whole();
    void wheel_step(bool step_in, const QPointF &pointer);

    // A stroke is run to its end by the tool that began it, even if the tool is switched while
    // the button is held; a move or release without its own press does nothing.
    void tool_down(MyTool tool, QGraphicsSceneMouseEvent *event);
    void tool_move(MyTool tool, QGraphicsSceneMouseEvent *event);
    void tool_release(MyTool tool, QGraphicsSceneMouseEvent *event);
    bool record_history();
    // Closes an open stroke before the picture is replaced under it.
    void end_stroke();
    void set_cur_pos(QGraphicsSceneMouseEvent *event);
    // Before painting may change `area` (image pixels): keeps what is there in the stroke's
    // history step and clips the painter to the kept tiles. False when memory ran out: then
    // nothing is painted and the picture stays as it was.
    bool prepare_paint(QPainter &p, const QRect &area);
    void painted(const QRect &area);
    void eraser_stamp();
    void pen_segment();
    void shape_move(MyTool tool);
    void shape_release(MyTool tool);
    void paint_shape(QPainter &p, MyTool tool, bool final) const;
    QRect shape_bounds(MyTool tool) const;
    bool shape_open = false;
    bool left_open = false;
    MyTool left_tool = mySelect;
    bool middle_open = false;
    MyTool middle_tool = mySelect;
};
