#pragma once
// An in-memory drawing that serves the automation interface, for tests that
// drive the host commands. Tests build the drawing, script what the user picks,
// inject failures, then read back the texts and the record of every write.
//
//     FakeDrawing d;
//     auto h = d.addText(u"A1", {10, 20, 0}, /*alignment*/ 0, u"LAYER");
//     d.scriptPick({h});
//     ... run a command with d.connector() ...
//     QCOMPARE(d.text(h).text, u"B1");
//     QCOMPARE(d.writes(), (std::vector<FakeWrite>{{u"SetTextString", h}, {u"Regen", u""}}));
//
// Host objects handed out by the interface are views on the drawing: they hold
// no state of their own, so every object of an entity sees its changes and its
// deletion at once.
//
// It is as strict as the CAD program's documented object model: the points a text
// of each alignment takes, handles that repeat between drawings, locked layers, a
// program that turns calls away while it is busy.

#include "host/automation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDebug;

// The state of one text.
struct FakeText {
    std::u16string text;
    std::u16string layer = u"0";
    int32_t alignment = 0;
    Point insertion{};
    Point alignmentPoint{};  ///< read as (0, 0, 0) while alignment is 0

    // The point that places the text: the insertion point for alignment 0, else the alignment point.
    Point placement() const { return alignment == 0 ? insertion : alignmentPoint; }
    // The baseline's run from the insertion point to the alignment point (Aligned and Fit).
    Point baseline() const
    {
        return {alignmentPoint[0] - insertion[0], alignmentPoint[1] - insertion[1], alignmentPoint[2] - insertion[2]};
    }
};

// One call that changed the drawing: the interface member and the handle of the
// entity it was called on (empty for Regen).
struct FakeWrite {
    std::u16string member;
    std::u16string handle;

    bool operator==(const FakeWrite&) const = default;
};
QDebug operator<<(QDebug debug, const FakeWrite& write);  // readable QCOMPARE failures

class FakeDrawing {
public:
    FakeDrawing();
    ~FakeDrawing();
    FakeDrawing(const FakeDrawing&) = delete;
    FakeDrawing& operator=(const FakeDrawing&) = delete;

    // Building the drawing; each call returns the new entity's handle.
    // A text of alignment other than 0 is placed by `point` as its alignment point,
    // and gets its insertion point 10 units to the left, as a real text's lies apart.
    std::u16string addText(const std::u16string& text, const Point& point, int32_t alignment = 0,
                           const std::u16string& layer = u"0");
    std::u16string addText(const FakeText& text);
    std::u16string addLine(const std::u16string& layer = u"0");
    // Erases an entity as the user would in the host: not recorded as a write.
    void erase(const std::u16string& handle);
    // Changes a text as the user would in the host (its justification, say): not recorded.
    void change(const std::u16string& handle, const FakeText& text);
    // Locks or unlocks a layer, as the user would.
    void lockLayer(const std::u16string& layer, bool locked = true);

    // Drawings. The first one, "Drawing1.dwg", was never saved (its FullName is empty).
    // Another one opens empty and becomes the active one; it numbers its handles from the
    // same seed, so they repeat the first one's. Building and inspecting work on the
    // active drawing.
    void openDrawing(const std::u16string& fullName);
    void activateDrawing(int32_t index);  ///< in the order they were opened

    // Inspecting it.
    bool contains(const std::u16string& handle) const;      ///< a known entity that is not erased
    FakeText text(const std::u16string& handle) const;      ///< throws std::out_of_range unless a live text
    std::vector<std::u16string> textHandles() const;        ///< live texts in the order they were made
    std::vector<std::u16string> selectionSetNames() const;  ///< in index order

    // Every change to the drawing through the interface, in call order (in any drawing): SetTextString,
    // SetAlignment, SetInsertionPoint, SetTextAlignmentPoint, Copy, Update, Delete (entity
    // members, with the entity's handle; Copy with the source's) and Regen. Recorded as
    // called, also when the call changes nothing.
    const std::vector<FakeWrite>& writes() const;
    void clearWrites();

    // The running host.
    host::HostConnector& connector();
    void setHostRunning(bool running);  ///< when off, IsHostRunning is false and Connect throws
    int32_t windowState() const;
    void setWindowState(int32_t state);  ///< e.g. host::acMin to start minimised
    host::WindowId hwnd() const;

    // A busy program: the next `calls` calls are turned away, and the client calls again
    // after a pause (host::CallWhenFree), as the COM layer does with a real program.
    void rejectCalls(int32_t calls);
    int32_t rejectedCalls() const;  ///< since the drawing was made
    // GetAcadState answers not quiescent for the next `polls` asks of IsQuiescent.
    void stayBusyFor(int32_t polls);
    int32_t busyPollsLeft() const;

    // What the next SelectOnScreen picks (handles of live entities; the filter still
    // applies); or a cancelled pick, which throws. A pick is used once; an unscripted
    // pick picks nothing. Throws std::invalid_argument for a handle that is not live.
    void scriptPick(const std::vector<std::u16string>& handles);
    void scriptCancelledPick();

    // Makes the interface member `member` (its name in the interface, e.g. u"Copy",
    // u"TextString", u"HandleToObject", u"Clear") throw HostError when called on
    // `object` (an entity's handle, the handle asked of HandleToObject, a selection
    // set's name, a layer's name; empty: on any object). The first `after` such calls
    // still succeed. A member made to fail with `busy` throws host::HostBusy, as a
    // program that stayed busy beyond the client's limit.
    // Throws std::invalid_argument for a name that is no member of the interface.
    void failOn(const std::u16string& member, const std::u16string& object = {}, int32_t after = 0, bool busy = false);
    void clearFailures();

    struct Model;  // the drawing's state, shared with the host objects; defined in the .cpp

private:
    std::shared_ptr<Model> model_;
    std::unique_ptr<host::HostConnector> connector_;
};
