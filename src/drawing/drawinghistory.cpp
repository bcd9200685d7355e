/*
 * Keeps undo steps in one list that done_ splits: steps below it stand, the rest can be redone.
 * The document records into open_, and seal moves that set onto the list and gives the document a
 * fresh one. Undo and redo shift done_ by one and swap the step's contents with the document.
 */
#include "drawinghistory.h"

namespace cad {

void DrawingHistory::attach(DxfDocument& document)
{
    detach();
    document_ = &document;
    open_ = std::make_unique<DxfChanges>();
    saved_ = 0;
    document_->recordChanges(open_.get());
}

void DrawingHistory::detach()
{
    if (document_)
        document_->recordChanges(nullptr);
    document_ = nullptr;
    steps_.clear();
    done_ = 0;
    saved_.reset();
    open_.reset();
}

void DrawingHistory::seal()
{
    if (!document_ || open_->isEmpty())
        return;
    steps_.resize(done_);
    // With five steps, saved_ 5 and done_ 3, the cut to three puts position 5 out of reach; a
    // saved_ of 2 stays valid.
    if (saved_ && *saved_ > done_)
        saved_.reset();  // the saved state lay among the steps dropped
    steps_.push_back(std::move(open_));
    ++done_;
    open_ = std::make_unique<DxfChanges>();
    document_->recordChanges(open_.get());
}

bool DrawingHistory::canUndo() const
{
    return document_ && (done_ > 0 || !open_->isEmpty());
}

bool DrawingHistory::canRedo() const
{
    return document_ && done_ < steps_.size() && open_->isEmpty();
}

std::vector<RecordId> DrawingHistory::undo()
{
    // Unsealed edits become the newest step first, so they are what gets undone.
    seal();
    if (!canUndo())
        return {};
    DxfChanges& step = *steps_[--done_];
    document_->swapChanges(step);
    return step.records();
}

std::vector<RecordId> DrawingHistory::redo()
{
    if (!canRedo())
        return {};
    DxfChanges& step = *steps_[done_++];
    document_->swapChanges(step);
    return step.records();
}

void DrawingHistory::markSaved()
{
    seal();
    saved_ = done_;
}

bool DrawingHistory::isModified() const
{
    // An empty saved_ compares unequal to any done_, so a lost saved state counts as modified.
    return document_ && (!open_->isEmpty() || saved_ != done_);
}

}  // namespace cad
