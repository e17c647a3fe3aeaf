/*
 * Keeps the edit history as two bounded stacks of steps, where undo and redo both apply a step by
 * trading picture contents with it. A step holds either a whole picture, which is swapped in, or a
 * tile delta, which is exchanged in place. keep_whole turns a delta step into a whole one before
 * the current picture is replaced. The stacks are function-local statics shared by all myUndo
 * objects and reserved at capacity + 1, so pushing and popping never allocate.
 */
#include "my_undo.h"

bool HistoryStep::take(QImage &current) noexcept
{
    // After the swap the step holds the picture that was current, so taking the step again
    // restores it.
    if (!page.isNull()) {
        current.swap(page);
        return true;
    }
    return delta.exchange(current);
}

bool HistoryStep::keep_whole(const QImage &current) noexcept
{
    if (!page.isNull())
        return true;
    try {
        // The delta is exchanged into a copy, so the copy becomes the picture the step returns to
        // while `current` stays untouched; a null copy means allocation failed.
        QImage whole = current.copy();
        if (whole.isNull() || !delta.exchange(whole))
            return false;
        page.swap(whole);
        // The tiles now live in `page`, so the step becomes a whole-picture step.
        delta = PageDelta();
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

// Room for one more than the capacity is reserved once, so pushing never allocates.
std::vector<myUndo::Step> reserved_stack()
{
    std::vector<myUndo::Step> stack;
    stack.reserve(myUndo::capacity + 1);
    return stack;
}

void push_bounded(std::vector<myUndo::Step> &stack, myUndo::Step step) noexcept
{
    // With 5 steps held, the oldest at the front is erased before the push, so the size stays at
    // most 5 and the reserved room of 6 is never exceeded.
    if (stack.size() >= myUndo::capacity)
        stack.erase(stack.begin());
    stack.push_back(std::move(step));
}

myUndo::Step pop_newest(std::vector<myUndo::Step> &stack) noexcept
{
    if (stack.empty())
        return nullptr;
    myUndo::Step top = std::move(stack.back());
    stack.pop_back();
    return top;
}

} // namespace

std::vector<myUndo::Step> &myUndo::_myHistory()
{
    static std::vector<Step> stack = reserved_stack();
    return stack;
}

std::vector<myUndo::Step> &myUndo::_myFuture()
{
    static std::vector<Step> stack = reserved_stack();
    return stack;
}

myUndo::myUndo() { myClearAll(); }

void myUndo::RecUndo(Step step) noexcept
{
    push_bounded(_myHistory(), std::move(step));
    CanUndo = true;
}

void myUndo::RecRedo(Step step) noexcept
{
    push_bounded(_myFuture(), std::move(step));
    CanRedo = true;
}

myUndo::Step myUndo::Undo() noexcept
{
    if (!CanUndo)
        return nullptr;
    Step entry = pop_newest(_myHistory());
    // The flag follows the stack, so undo stays possible until the last step is popped.
    CanUndo = !_myHistory().empty();
    return entry;
}

myUndo::Step myUndo::Redo() noexcept
{
    if (!CanRedo)
        return nullptr;
    Step entry = pop_newest(_myFuture());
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

HistoryStep *myUndo::newest_undo() const { return _myHistory().empty() ? nullptr : _myHistory().back().get(); }

HistoryStep *myUndo::newest_redo() const { return _myFuture().empty() ? nullptr : _myFuture().back().get(); }

std::size_t myUndo::bytes() const
{
    std::size_t n = 0;
    // Whole-picture steps count their image bytes; a null page adds 0.
    for (const auto *stack : {&_myHistory(), &_myFuture()})
        for (const Step &s : *stack)
            n += s->delta.bytes() + std::size_t(s->page.sizeInBytes());
    return n;
}
