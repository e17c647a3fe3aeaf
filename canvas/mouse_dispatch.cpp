// Which canvas operation a mouse event runs: by the buttons held (press, move) or the button
// released, and the tool in force when the stroke began.
#include <QGraphicsSceneMouseEvent>

#include "img_win.h"

// Every stroke begins with these two calls in this order. The result is myRecordHistory's, so
// false means nothing was recorded, and the caller then does not start the stroke.
bool IMG_WIN::record_history()
{
    myClearAllFucture();
    return myRecordHistory();
}

void IMG_WIN::scene_MousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // With no picture, presses set no open flag, so the moves and releases that follow are ignored
    // as well.
    if (!is_img_opened)
        return;
    // The buttons are compared exactly, so a press made while another button is already down
    // matches no branch. For example, with left held, a right press gives LeftButton|RightButton
    // and is ignored.
    const Qt::MouseButtons held = event->buttons();
    if (held == Qt::LeftButton) {
        left_open = true;
        // The tool is captured at the press, so switching tools while the button is held does not
        // change which handlers receive the move and release.
        left_tool = eset.tl_now;
        if (left_tool == mySelect) {
            MoveItem_Down(event);
        } else {
            // A stroke whose step could not be recorded (no memory) does not start.
            left_open = record_history();
            if (left_open)
                tool_down(left_tool, event);
        }
    } else if (held == Qt::MiddleButton) {
        middle_open = true;
        middle_tool = eset.tl_now;
        if (middle_tool == mySelect) {
            // The select tool's quick eraser.
            middle_open = record_history();
            if (middle_open) {
                // The eraser cursor is shown only while the middle button erases; the release puts
                // the select cursor back.
                mySetCursor(false, myEraser);
                tlEraser_Down(event);
            }
        } else {
            // The middle button pans under any drawing tool; mySetCursor() at release restores the
            // tool's own cursor.
            mySetCursor(false, mySelect);
            MoveItem_Down(event);
        }
    } else if (held == Qt::RightButton) {
        crop_frame_down(event);
    }
}

void IMG_WIN::scene_mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!is_img_opened)
        return;
    const Qt::MouseButtons held = event->buttons();
    // The open flag drops moves that have no accepted press, such as after a press whose history
    // step failed or after end_stroke.
    if (held == Qt::LeftButton && left_open) {
        if (left_tool == mySelect)
            MoveItem_Move(event);
        else
            tool_move(left_tool, event);
    } else if (held == Qt::MiddleButton && middle_open) {
        if (middle_tool == mySelect)
            tlEraser_Move(event);
        else
            MoveItem_Move(event);
    } else if (held == Qt::RightButton) {
        // The crop frame keeps no open flag; each right-button event reaches its handler.
        crop_frame_move(event);
    }
}

void IMG_WIN::scene_mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!is_img_opened)
        return;
    // At release, buttons() no longer includes the released button, so button() is the one that
    // tells which stroke ended.
    const Qt::MouseButton released = event->button();
    if (released == Qt::LeftButton && left_open) {
        // The flag is cleared before the handler runs, so the stroke counts as closed whatever the
        // handler does.
        left_open = false;
        if (left_tool == mySelect)
            MoveItem_Release(event);
        else
            tool_release(left_tool, event);
    } else if (released == Qt::MiddleButton && middle_open) {
        middle_open = false;
        if (middle_tool == mySelect) {
            tlEraser_Release(event);
            mySetCursor(false, mySelect);
        } else {
            MoveItem_Release(event);
            mySetCursor();
        }
    } else if (released == Qt::RightButton) {
        crop_frame_release(event);
    }
}

void IMG_WIN::tool_down(MyTool tool, QGraphicsSceneMouseEvent *event)
{
    // mySelect never gets here from a press, because select strokes go to MoveItem_*; its case
    // only keeps the switch exhaustive.
    switch (tool) {
    case myEraser: tlEraser_Down(event); break;
    case myPen: tlPen_Down(event); break;
    case myLine: tlLine_Down(event); break;
    case myRect: tlRect_Down(event); break;
    case myCircle: tlCircle_Down(event); break;
    case myText: tlText_Down(event); break;
    case mySelect: break;
    }
}

void IMG_WIN::tool_move(MyTool tool, QGraphicsSceneMouseEvent *event)
{
    switch (tool) {
    case myEraser: tlEraser_Move(event); break;
    case myPen: tlPen_Move(event); break;
    case myLine: tlLine_Move(event); break;
    case myRect: tlRect_Move(event); break;
    case myCircle: tlCircle_Move(event); break;
    case myText: tlText_Move(event); break;
    case mySelect: break;
    }
}

void IMG_WIN::tool_release(MyTool tool, QGraphicsSceneMouseEvent *event)
{
    switch (tool) {
    case myEraser: tlEraser_Release(event); break;
    case myPen: tlPen_Release(event); break;
    case myLine: tlLine_Release(event); break;
    case myRect: tlRect_Release(event); break;
    case myCircle: tlCircle_Release(event); break;
    case myText: tlText_Release(event); break;
    case mySelect: break;
    }
}

// Ends the painter a stroke left active, closes every open stroke so that its later moves and
// releases are ignored, and removes any shape preview drawn over the page.
void IMG_WIN::end_stroke()
{
    if (qpainter.isActive())
        qpainter.end();
    left_open = false;
    middle_open = false;
    shape_open = false;
    if (pixmapItem)
        pixmapItem->clear_overlay();
}
