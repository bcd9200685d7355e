#pragma once
// A stand-in for the main window as the host commands see it: plain lines and fields,
// a record of the run's protocol, and a hook that plays the user's part whenever the
// command lets events run.

#include "commands/commandwindow.h"
#include "texts/PelkoUnit.h"

#include <QStringList>

#include <functional>

class ScriptedWindow final : public CommandWindow {
public:
    QString line(int32_t index) const override { return index < lines.size() ? lines[index] : QString(); }
    int32_t lineCount() const override { return int32_t(lines.size()); }
    int32_t LastDataLineCount() const override
    {
        return ::LastDataLineCount(lineCount(), [this](int32_t i) { return line(i); });
    }
    void showFetchedLines(const QStringList& fetched) override { lines = fetched; }
    QString dXText() const override { return dX; }
    QString dYText() const override { return dY; }
    void proposeSpacing(const QString& x, const QString& y, bool) override
    {
        dX = x;
        dY = y;
    }
    void enableRecordCommands(bool, bool) override { }
    void startRecordRun() override
    {
        protocol.append(QStringLiteral("start"));
        stop = false;
    }
    void endRecordRun() override { protocol.append(QStringLiteral("end")); }
    void showProgress(const QString& text) override { protocol.append(text); }
    void ProcessMessages() override
    {
        if (beforeEvents)
            beforeEvents();
        if (duringEvents)
            duringEvents();
    }
    std::function<void()> SetBeforeEvents(std::function<void()> action) override
    {
        return std::exchange(beforeEvents, std::move(action));
    }
    bool stopRequested() const override { return stop; }

    QStringList lines;
    QString dX;
    QString dY;
    bool stop = false;
    QStringList protocol;                ///< start, each progress text shown, end
    std::function<void()> duringEvents;  ///< what the user does while events run
    std::function<void()> beforeEvents;
};
