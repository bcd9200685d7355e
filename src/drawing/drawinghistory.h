#pragma once
// Undo and redo of whole steps of an open drawing. The document records every change
// while it is attached; `seal` closes the changes made since the last seal into one
// step (the session seals when a command starts and when it ends, so edits made outside
// a command are a step of their own). A step keeps only what it changed (DxfChanges),
// and undoing or redoing it costs time in proportion to it.

#include "dxf/dxfchanges.h"
#include "dxf/dxfdocument.h"

#include <memory>
#include <optional>
#include <vector>

namespace cad {

class DrawingHistory {
public:
    DrawingHistory() = default;
    DrawingHistory(const DrawingHistory&) = delete;
    DrawingHistory& operator=(const DrawingHistory&) = delete;
    ~DrawingHistory() { detach(); }

    // Starts with no steps and the document as saved; `document` records into this
    // history until it is detached, which must happen before the document goes.
    void attach(DxfDocument& document);
    void detach();

    // The changes since the last seal become a step, unless there were none. A new step
    // drops the steps that were undone.
    void seal();

    bool canUndo() const;
    bool canRedo() const;
    // Undoes (redoes) the last step undone (done); the records it changed, none when
    // there was nothing to undo (redo).
    std::vector<RecordId> undo();
    std::vector<RecordId> redo();

    void markSaved();  ///< the drawing as it stands now is what its file holds
    bool isModified() const;

private:
    DxfDocument* document_ = nullptr;
    std::vector<std::unique_ptr<DxfChanges>> steps_;
    size_t done_ = 0;                   ///< steps_[0, done_) stand; the rest were undone
    std::optional<size_t> saved_;       ///< done_ when the file was saved; none when out of reach
    std::unique_ptr<DxfChanges> open_;  ///< what the document records into now
};

}  // namespace cad
