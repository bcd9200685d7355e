#pragma once
// The fake CAD program turns calls away while it is busy, as the CAD program does
// with a command or a dialog open: its COM message filter rejects incoming calls to
// its automation objects while FakeCad::rejections is above 0. Calls to the control
// object, and COM's own reference counting, are always taken.

#include <objbase.h>

namespace fakecad {

class FakeCad;

// Registered on the serving thread for the life of the object.
class BusyProgram {
public:
    BusyProgram(FakeCad& cad, IDispatch* control);
    BusyProgram(const BusyProgram&) = delete;
    BusyProgram& operator=(const BusyProgram&) = delete;
    ~BusyProgram();

private:
    IMessageFilter* filter_;
};

}  // namespace fakecad
