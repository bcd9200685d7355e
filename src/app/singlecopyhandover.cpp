// The later start's side of the single copy, the same on every system: it tries to hand
// its drawing over until the first copy answers, ends, or the time is up.
#include "singlecopy.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

SingleCopy::HandOff SingleCopy::handOver(const QString& drawing, std::chrono::milliseconds patience)
{
    // The first copy takes the lock at once but receives only once its windows exist.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (true) {
        if (const std::optional<HandOff> answer = deliver(drawing, deadline))
            return *answer;
        if (tryAcquire())
            return HandOff::FirstCopyEnded;
        if (std::chrono::steady_clock::now() >= deadline)
            return HandOff::Unanswered;
        QThread::msleep(100);
    }
}

bool SingleCopy::isHandedDrawing(const QString& path)
{
    const QFileInfo info(path);
    return !path.contains(QChar(0)) && info.isAbsolute() && info.isFile();
}
