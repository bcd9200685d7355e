// The later start's side of the single copy, the same on every system: it tries to hand
// its drawing over until the first copy takes it, ends, or the time is up.
#include "singlecopy.h"

#include <QDeadlineTimer>
#include <QThread>

SingleCopy::HandOff SingleCopy::handOver(const QString& drawing, std::chrono::milliseconds patience)
{
    // The first copy takes the lock at once but receives only once its windows exist.
    const QDeadlineTimer deadline(patience);
    while (true) {
        if (deliver(drawing))
            return HandOff::Delivered;
        if (tryAcquire())
            return HandOff::FirstCopyEnded;
        if (deadline.hasExpired())
            return HandOff::Unanswered;
        QThread::msleep(100);
    }
}
