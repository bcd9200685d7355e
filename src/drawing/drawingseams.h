#pragma once
// What the drawing window does for the embedded host: let the user pick entities, and
// report its state and id and redraw. The window implements these; until one is set,
// the host runs headless (HeadlessWindow, and a pick that cannot happen).

#include "dxf/dxfdocument.h"

#include "host/automation.h"

#include <optional>
#include <vector>

namespace cad {

// The entities a pick may take: a selection filter of entity types (group code 0).
class PickFilter {
public:
    // Throws host::HostError for any other group code or when codes and values differ in number.
    PickFilter(const std::vector<int16_t>& codes, const std::vector<std::u16string>& values);

    bool accepts(const DxfDocument& document, EntityId id) const;

private:
    std::vector<QByteArray> types_;  ///< all must match; none: every entity passes
};

class DrawingPicker {
public:
    virtual ~DrawingPicker() = default;

    // Lets the user pick entities of `document` that `filter` accepts; nullopt when the
    // user cancels.
    virtual std::optional<std::vector<EntityId>> pick(const DxfDocument& document, const PickFilter& filter) = 0;
};

class DrawingWindow {
public:
    virtual ~DrawingWindow() = default;

    virtual int32_t windowState() const = 0;  ///< host::WindowStates
    virtual void setWindowState(int32_t state) = 0;
    virtual host::WindowId windowId() const = 0;
    virtual void entityChanged(EntityId id) = 0;  ///< redraw one entity (Update)
    virtual void regenerate() = 0;                ///< redraw the drawing (Regen)
    // A command started or ended, or a step was undone or redone: what may be undone,
    // saved or shown as modified has changed; `changed` are the records to redraw.
    virtual void historyChanged(const std::vector<RecordId>& changed) = 0;
};

// A host without a window: the state is remembered, there is no window id, nothing is drawn.
class HeadlessWindow final : public DrawingWindow {
public:
    int32_t windowState() const override { return state_; }
    void setWindowState(int32_t state) override { state_ = state; }
    host::WindowId windowId() const override { return 0; }
    void entityChanged(EntityId) override { }
    void regenerate() override { }
    void historyChanged(const std::vector<RecordId>&) override { }

private:
    int32_t state_ = host::acNormal;
};

}  // namespace cad
