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
    return interval_.count() <= 0 || sinceLast_.elapsed() >= interval_.count();
}

void MessagePump::pumpNow()
{
    QCoreApplication::processEvents();
    sinceLast_.restart();
}
