#pragma once
// Platform window services that only record what they were asked, in call order.

#include "host/automation.h"

#include <cstdint>
#include <vector>

class FakePlatformWindows final : public host::PlatformWindows {
public:
    void ForceForeground(host::WindowId window) override { foregrounds.push_back(window); }
    void Wait(int32_t milliseconds) override { waits.push_back(milliseconds); }

    std::vector<host::WindowId> foregrounds;  ///< windows brought to the front
    std::vector<int32_t> waits;               ///< pauses in milliseconds
};
