#pragma once
// The automation interface over the running CAD program's own automation objects:
// found by its identifier ("BricscadApp.AcadApplication", or that of another
// AutoCAD-compatible program) in the running object table and called late-bound
// through IDispatch by member name, so no vendor header or type library is needed.
// The objects of one command form one graph that is released with the last of them,
// when the command ends.

#include "host/automation.h"
#include "win/comresources.h"
#include "win/messagefilter.h"

#include <memory>
#include <string>

namespace win {

inline constexpr char16_t kDefaultProgId[] = u"BricscadApp.AcadApplication";

class ComHostConnector final : public host::HostConnector {
public:
    explicit ComHostConnector(std::u16string progId = kDefaultProgId);

    // False when the identifier is known but no CAD program runs; an unknown
    // identifier throws (the CAD program is not installed).
    bool IsHostRunning() override;
    std::shared_ptr<host::AcadApplication> Connect() override;

private:
    std::u16string progId_;
    ComApartment apartment_;
    MessageFilterRegistration filter_;  ///< on the apartment's thread, while it lasts
};

}  // namespace win
