#pragma once
// The automation interface over the running CAD program's own automation objects:
// found by "BricscadApp.AcadApplication" in the running object table and called
// late-bound through IDispatch by member name, so no vendor header or type library
// is needed. The objects of one command form one graph that is released with the
// last of them, when the command ends.

#include "host/automation.h"
#include "win/comresources.h"

#include <memory>

namespace win {

class ComHostConnector final : public host::HostConnector {
public:
    ComHostConnector() = default;

    // False when the identifier is known but no CAD program runs; an unknown
    // identifier throws (the CAD program is not installed).
    bool IsHostRunning() override;
    std::shared_ptr<host::AcadApplication> Connect() override;

private:
    ComApartment apartment_;
};

}  // namespace win
