#pragma once
// Lets pending window events run from inside a long run over lines, so that the
// abort button, the status timer and repainting answer. Throttled by elapsed
// time: a run over 100,000 lines must not spend its time in the event loop.

#include <QElapsedTimer>

#include <chrono>
#include <cstdint>

class MessagePump {
public:
    static MessagePump& instance();

    // Pumps when at least the interval has passed since the last pump.
    void pump();
    // True when the next pump() will let events run.
    bool due() const;
    // Pumps now, whatever the interval.
    void pumpNow();

    // Zero pumps at every call (tests use it to stop a run at a chosen line).
    void setInterval(std::chrono::milliseconds interval) { interval_ = interval; }
    std::chrono::milliseconds interval() const { return interval_; }

private:
    MessagePump();

    std::chrono::milliseconds interval_{20};
    QElapsedTimer sinceLast_;
    mutable uint32_t questions_ = 0;
};
