#pragma once

#include <QPixmap>
#include <deque>
#include <optional>

// Undo/redo of whole canvas pictures. The two stacks are shared by every history object;
// each keeps at most five pictures and drops its oldest when a sixth arrives.
class myUndo
{
public:
    static constexpr std::size_t capacity = 5;

    myUndo();

    void RecUndo(const QPixmap &pixmap);
    void RecRedo(const QPixmap &pixmap);
    std::optional<QPixmap> Undo();
    std::optional<QPixmap> Redo();
    void myClearAll();
    void myClearAllFuture();

    bool CanUndo = false;
    bool CanRedo = false;

private:
    static std::deque<QPixmap> &_myHistory();
    static std::deque<QPixmap> &_myFuture();
};
