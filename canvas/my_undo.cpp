#include "my_undo.h"

namespace {
void push_bounded(std::deque<QPixmap> &stack, const QPixmap &pixmap)
{
    stack.push_back(pixmap);
    while (stack.size() > myUndo::capacity)
        stack.pop_front();
}

std::optional<QPixmap> pop_newest(std::deque<QPixmap> &stack)
{
    if (stack.empty())
        return std::nullopt;
    QPixmap top = stack.back();
    stack.pop_back();
    return top;
}
} // namespace

std::deque<QPixmap> &myUndo::_myHistory()
{
    static std::deque<QPixmap> stack;
    return stack;
}

std::deque<QPixmap> &myUndo::_myFuture()
{
    static std::deque<QPixmap> stack;
    return stack;
}

myUndo::myUndo() { myClearAll(); }

void myUndo::RecUndo(const QPixmap &pixmap)
{
    push_bounded(_myHistory(), pixmap);
    CanUndo = true;
}

void myUndo::RecRedo(const QPixmap &pixmap)
{
    push_bounded(_myFuture(), pixmap);
    CanRedo = true;
}

std::optional<QPixmap> myUndo::Undo()
{
    if (!CanUndo)
        return std::nullopt;
    auto entry = pop_newest(_myHistory());
    CanUndo = !_myHistory().empty();
    return entry;
}

std::optional<QPixmap> myUndo::Redo()
{
    if (!CanRedo)
        return std::nullopt;
    auto entry = pop_newest(_myFuture());
    CanRedo = !_myFuture().empty();
    return entry;
}

void myUndo::myClearAll()
{
    _myHistory().clear();
    _myFuture().clear();
    CanUndo = false;
    CanRedo = false;
}

void myUndo::myClearAllFuture()
{
    _myFuture().clear();
    CanRedo = false;
}
