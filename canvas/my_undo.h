#pragma once

#include <QImage>
#include <memory>
#include <vector>

#include "page_delta.h"

// One step of the edit history: the picture that taking the step returns to. A stroke's step
// holds only the tiles the stroke changed, valid against the picture that is current whenever
// the step is the newest of its stack; a step whose picture was replaced by a new one in the
// meantime holds its whole picture instead.
struct HistoryStep {
    QImage page;      // the whole picture, or null
    PageDelta delta;  // otherwise the tiles that differ from the current picture

    // Makes `current` the step's picture and the step `current`'s, so that the same step taken
    // again goes back: undo and redo alike. Allocates nothing; false, nothing changed, when the
    // step does not belong to `current`.
    bool take(QImage &current) noexcept;
    // Keeps the whole picture the step returns to, before `current` is replaced by something the
    // history did not make. False when memory runs out.
    bool keep_whole(const QImage &current) noexcept;
};

// Undo/redo of the canvas picture. The two stacks are shared by every history object; each keeps
// at most five steps and drops its oldest when a sixth arrives. Moving a step from one stack to
// the other never allocates, so undo and redo cannot fail halfway.
class myUndo
{
public:
    static constexpr std::size_t capacity = 5;
    using Step = std::unique_ptr<HistoryStep>;

    myUndo();

    void RecUndo(Step step) noexcept;
    void RecRedo(Step step) noexcept;
    Step Undo() noexcept;
    Step Redo() noexcept;
    void myClearAll();
    void myClearAllFuture();

    // The newest step of each stack, or null.
    HistoryStep *newest_undo() const;
    HistoryStep *newest_redo() const;
    // Memory held by all steps, in bytes.
    std::size_t bytes() const;

    bool CanUndo = false;
    bool CanRedo = false;

private:
    static std::vector<Step> &_myHistory();
    static std::vector<Step> &_myFuture();
};
