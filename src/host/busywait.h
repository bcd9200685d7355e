#pragma once
// A CAD program that is busy (a command or a dialog open, a regeneration running, its
// window just restored) rejects calls from other programs. Its clients wait and call
// again, keeping their own windows live, up to a limit for the whole call.

#include "host/automation.h"

#include <chrono>
#include <functional>
#include <string_view>

namespace host {

// The CAD program did not answer within the limit, or the user stopped the wait.
class HostBusy : public HostUnreachable {
public:
    using HostUnreachable::HostUnreachable;
};

// How this process waits for a busy program; set once by the program, and by tests.
struct BusyWaiting {
    std::chrono::milliseconds limit{30000};  ///< for one call, all attempts together
    std::chrono::milliseconds step{100};     ///< between attempts
    // Lets the caller's windows paint and its abort button work for `pause`; sleeps when unset.
    std::function<void(std::chrono::milliseconds pause)> keepAlive;
    std::function<bool()> stopRequested;  ///< the user asked the command to stop
};
BusyWaiting& busyWaiting();

// Calls `attempt` until the program takes the call (`attempt` returns true) and returns;
// throws HostBusy naming `member` (an ASCII member name) once the limit has passed or a
// stop was requested.
void CallWhenFree(std::string_view member, const std::function<bool()>& attempt);

// Waits until the application is idle, where it tells its state; throws HostBusy as above.
void WaitUntilQuiescent(AcadApplication& application);

}  // namespace host
