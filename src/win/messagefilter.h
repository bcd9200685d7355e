#pragma once
// The COM message filter of Pelko's COM thread: a call that the busy CAD program turned
// away is made again after a pause while the wait (host::busyWaiting) lasts, and
// Pelko's windows keep being painted while a call is under way.

#include <objbase.h>

namespace win {

// Registers the filter on this thread for the life of the object and puts back the
// one that was there before. Does nothing on a thread without a single-threaded apartment.
class MessageFilterRegistration {
public:
    MessageFilterRegistration();
    MessageFilterRegistration(const MessageFilterRegistration&) = delete;
    MessageFilterRegistration& operator=(const MessageFilterRegistration&) = delete;
    ~MessageFilterRegistration();

    // How often COM has asked this process's filters whether to retry a call.
    static int retryQuestions();

private:
    IMessageFilter* filter_;
    IMessageFilter* previous_ = nullptr;
    bool registered_ = false;
};

}  // namespace win
