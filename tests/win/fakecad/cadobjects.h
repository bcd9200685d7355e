#pragma once
// The fake CAD program's automation objects (application, document, selection
// sets, selection set, entity, text) over an in-memory drawing, and the control
// object through which tests build that drawing, script the user's picks, make
// members fail and read the drawing back.

#include <windows.h>

#include <functional>
#include <memory>

class FakeDrawing;

namespace fakecad {

class FakeCad {
public:
    // `window`: the CAD program's main window (HWND).
    explicit FakeCad(HWND window);
    ~FakeCad();

    // New objects, each with one reference for the caller.
    IDispatch* newApplication();
    IDispatch* newControl(std::function<void()> quit);

    FakeDrawing& drawing() { return *drawing_; }
    HWND window() const { return window_; }
    void reset();

    bool pickedInForeground = false;  ///< the CAD window was in front at the last pick
    int picks = 0;                    ///< SelectOnScreen calls on this drawing

private:
    std::unique_ptr<FakeDrawing> drawing_;
    HWND window_;
};

}  // namespace fakecad
