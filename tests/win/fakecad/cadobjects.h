#pragma once
// The fake CAD program's automation objects (application, its state, documents,
// layers, selection sets, selection set, entity, text) over an in-memory drawing
// (FakeDrawing: several documents, one active), and the control object through which
// tests build that drawing, script the user's picks, make members fail, make the
// program busy and read the drawing back.

#include <windows.h>

#include <functional>
#include <memory>

class FakeDrawing;

namespace fakecad {

struct Identity;

class FakeCad {
public:
    // `identity`: the program it stands in for; `window`: its main window (HWND).
    FakeCad(const Identity& identity, HWND window);
    ~FakeCad();

    // New objects, each with one reference for the caller.
    IDispatch* newApplication();
    IDispatch* newControl(std::function<void()> quit);

    FakeDrawing& drawing() { return *drawing_; }
    HWND window() const { return window_; }
    const IID& textIid() const;  ///< the interface a text answers besides IDispatch
    void reset();

    bool pickedInForeground = false;  ///< the CAD window was in front at the last pick
    int picks = 0;                    ///< SelectOnScreen calls on this drawing
    int rejections = 0;               ///< incoming calls still to turn away (BusyProgram)
    int rejected = 0;                 ///< calls turned away since the reset

private:
    const Identity& identity_;
    std::unique_ptr<FakeDrawing> drawing_;
    HWND window_;
};

}  // namespace fakecad
