#pragma once
// The CAD application's automation object model, as far as Pelko uses it.
// Standard C++ only: the embedded drawing host and a COM layer implement it.
// Every failing call throws HostError.

#include "common/point.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

using WindowId = std::uintptr_t;  ///< opaque id of a top-level window (HWND on Windows)

class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The call did not reach the CAD program: it stayed busy, or it has gone away.
class HostUnreachable : public HostError {
public:
    using HostError::HostError;
};

class AcadText;

// An object of the drawing database (entity members included).
class AcadEntity {
public:
    virtual ~AcadEntity() = default;

    virtual std::u16string EntityName() const = 0;  ///< "AcDbText" for a single-line text
    virtual std::u16string Handle() const = 0;      ///< finds the entity again through HandleToObject
    virtual std::u16string Layer() const = 0;
    virtual std::shared_ptr<AcadEntity> Copy() = 0;  ///< a new equal entity with its own handle
    virtual void Update() = 0;                       ///< redraws the entity
    virtual void Delete() = 0;                       ///< erases it; later calls on it throw

    // The entity as a text; throws HostError when it is none.
    virtual std::shared_ptr<AcadText> AsText() = 0;
};

class AcadText : public AcadEntity {
public:
    virtual std::u16string TextString() const = 0;
    virtual void SetTextString(const std::u16string& text) = 0;
    virtual int32_t Alignment() const = 0;  ///< 0 = left, 1..14 as the host numbers them
    virtual void SetAlignment(int32_t alignment) = 0;
    // Alignment 0 places a text by its insertion point alone; the alignment point reads
    // (0, 0, 0) and cannot be put. Aligned (3) and Fit (5) run from the insertion point (start
    // of the baseline) to the alignment point (its end): a put moves that end only. Every other
    // alignment places the text by its alignment point; the insertion point follows and cannot
    // be put.
    virtual Point InsertionPoint() const = 0;
    virtual void SetInsertionPoint(const Point& point) = 0;
    virtual Point TextAlignmentPoint() const = 0;
    virtual void SetTextAlignmentPoint(const Point& point) = 0;
};

enum TextAlignments : int32_t { acAlignmentLeft = 0, acAlignmentAligned = 3, acAlignmentFit = 5 };

class AcadSelectionSet {
public:
    virtual ~AcadSelectionSet() = default;

    virtual std::u16string Name() const = 0;
    virtual int32_t Count() const = 0;
    virtual std::shared_ptr<AcadEntity> Item(int32_t index) const = 0;
    virtual void Clear() = 0;   ///< empties the set
    virtual void Delete() = 0;  ///< removes the set from the document
    // Lets the user pick entities that pass the filter (group codes and values)
    // and adds them; throws when the pick is cancelled.
    virtual void SelectOnScreen(const std::vector<int16_t>& filterCodes,
                                const std::vector<std::u16string>& filterValues) = 0;
};

class AcadSelectionSets {
public:
    virtual ~AcadSelectionSets() = default;

    virtual int32_t Count() const = 0;
    virtual std::shared_ptr<AcadSelectionSet> Item(int32_t index) const = 0;
    virtual std::shared_ptr<AcadSelectionSet> Add(const std::u16string& name) = 0;
};

// Entities on a locked layer cannot be changed or erased; new ones can still be added to it
// (a copy of a text on it lands there, and the next put on the copy fails).
class AcadLayer {
public:
    virtual ~AcadLayer() = default;

    virtual bool Lock() const = 0;
};

class AcadLayers {
public:
    virtual ~AcadLayers() = default;

    virtual std::shared_ptr<AcadLayer> Item(const std::u16string& name) const = 0;  ///< throws for an unknown layer
};

class AcadDocument {
public:
    virtual ~AcadDocument() = default;

    virtual std::u16string FullName() const = 0;  ///< the drawing's path; empty for a drawing never saved
    virtual std::u16string Name() const = 0;      ///< its file name ("Drawing1.dwg" before a first save)
    virtual std::shared_ptr<AcadSelectionSets> SelectionSets() = 0;
    virtual std::shared_ptr<AcadLayers> Layers() = 0;
    // The entity of `handle` in this drawing; throws when it is erased or unknown. Handles
    // are unique within one drawing only: every drawing numbers them from the same seed.
    virtual std::shared_ptr<AcadEntity> HandleToObject(const std::u16string& handle) = 0;
    virtual void Regen(int32_t which) = 0;  ///< 0: the active viewport
};

class AcadState {
public:
    virtual ~AcadState() = default;

    virtual bool IsQuiescent() const = 0;  ///< no command, dialog or regeneration is under way
};

enum WindowStates : int32_t { acNormal = 1, acMin = 2, acMax = 3 };

class AcadApplication {
public:
    virtual ~AcadApplication() = default;

    virtual std::shared_ptr<AcadDocument> ActiveDocument() = 0;  ///< the drawing the user works in now
    // Null where the program offers no state.
    virtual std::shared_ptr<AcadState> GetAcadState() = 0;
    virtual int32_t WindowState() const = 0;
    virtual void SetWindowState(int32_t state) = 0;
    virtual WindowId HWND() const = 0;
};

// Finds the running host application.
class HostConnector {
public:
    virtual ~HostConnector() = default;

    virtual bool IsHostRunning() = 0;
    virtual std::shared_ptr<AcadApplication> Connect() = 0;  ///< throws when none runs
};

// Window services of the platform that the host commands need.
class PlatformWindows {
public:
    virtual ~PlatformWindows() = default;

    // Makes the window the foreground window and raises it to the top.
    virtual void ForceForeground(WindowId window) = 0;
    // Waits, keeping the caller's window alive (after restoring a minimised host).
    virtual void Wait(int32_t milliseconds) = 0;
};

// The selection set named "ssTemp": the first of that name, cleared, or a new one.
std::shared_ptr<AcadSelectionSet> GetTempSelectionSet(AcadDocument& document);

}  // namespace host
