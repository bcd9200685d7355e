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
    host::Point3 insertion{};
    host::Point3 alignmentPoint{};  ///< read as (0, 0, 0) while alignment is 0

    // The point that places the text: the insertion point for alignment 0, else the alignment point.
    host::Point3 placement() const { return alignment == 0 ? insertion : alignmentPoint; }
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
    std::u16string addText(const std::u16string& text, const host::Point3& point, int32_t alignment = 0,
                           const std::u16string& layer = u"0");
    std::u16string addText(const FakeText& text);
    std::u16string addLine(const std::u16string& layer = u"0");
    // Erases an entity as the user would in the host: not recorded as a write.
    void erase(const std::u16string& handle);

    // Inspecting it.
    bool contains(const std::u16string& handle) const;  ///< a known entity that is not erased
    FakeText text(const std::u16string& handle) const;  ///< throws std::out_of_range unless a live text
    std::vector<std::u16string> textHandles() const;    ///< live texts in the order they were made
    std::vector<std::u16string> selectionSetNames() const;  ///< in index order

    // Every change to the drawing through the interface, in call order: SetTextString,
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

    // What the next SelectOnScreen picks (handles of live entities; the filter still
    // applies); or a cancelled pick, which throws. A pick is used once; an unscripted
    // pick picks nothing. Throws std::invalid_argument for a handle that is not live.
    void scriptPick(const std::vector<std::u16string>& handles);
    void scriptCancelledPick();

    // Makes the interface member `member` (its name in the interface, e.g. u"Copy",
    // u"TextString", u"HandleToObject", u"Clear") throw HostError when called on
    // `object` (an entity's handle, the handle asked of HandleToObject, a selection
    // set's name; empty: on any object). The first `after` such calls still succeed.
    // Throws std::invalid_argument for a name that is no member of the interface.
    void failOn(const std::u16string& member, const std::u16string& object = {}, int32_t after = 0);
    void clearFailures();

    struct Model;  // the drawing's state, shared with the host objects; defined in the .cpp

private:
    std::shared_ptr<Model> model_;
    std::unique_ptr<host::HostConnector> connector_;
};
