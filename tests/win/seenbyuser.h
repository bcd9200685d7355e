#pragma once
// Writes what a test saw shown to the user to standard output, as UTF-8: Qt's
// test log on Windows turns Japanese into the system's code page.

#include <QString>

#include <cstdio>

inline void PrintSeen(const QString& what, const QString& text)
{
    std::fputs(QStringLiteral("# seen: %1: %2\n").arg(what, text).toUtf8().constData(), stdout);
    std::fflush(stdout);
}
