#include "messagepump.h"

#include <QCoreApplication>

MessagePump& MessagePump::instance()
{
    static MessagePump pump;
    return pump;
}

MessagePump::MessagePump()
{
    sinceLast_.start();
}

void MessagePump::pump()
{
    if (due())
        pumpNow();
}

bool MessagePump::due() const
{
    if (interval_.count() <= 0)
        return true;
    // Runs ask after every line or table pair; the clock is read on every 8th question only.
    if (++questions_ % 8 != 0)
        return false;
    return sinceLast_.elapsed() >= interval_.count();
}

void MessagePump::pumpNow()
{
    QCoreApplication::processEvents();
    sinceLast_.restart();
}
