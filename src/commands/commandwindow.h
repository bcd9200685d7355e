#pragma once
// What the host commands see of the main window, and all they see of it: the editor
// lines, the spacing fields dX and dY, the two buttons a fetch enables, and a run over
// the records (its progress label, the abort button, the events let run on the way).
// The main window implements it; a test may stand in for the window.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class CommandWindow {
public:
    // The editor lines; an index at or past the end reads as an empty line.
    virtual QString line(int32_t index) const = 0;
    virtual int32_t lineCount() const = 0;
    // Up to and including the last line that is not blank.
    virtual int32_t LastDataLineCount() const = 0;
    // The fetched strings become all of the lines, with the caret at the start; the undo
    // snapshot goes, as it belongs to other lines.
    virtual void showFetchedLines(const QStringList& lines) = 0;

    // The spacing fields as the user sees them (and may have edited them).
    virtual QString dXText() const = 0;
    virtual QString dYText() const = 0;
    // Shows a proposed spacing; in red when it is no step at all.
    virtual void proposeSpacing(const QString& dX, const QString& dY, bool zero) = 0;
    // The update and align buttons, which have nothing to work on before a fetch.
    virtual void enableRecordCommands(bool update, bool align) = 0;

    // A run over the records: the run flag up, the abort button live, and the progress
    // label standing where "すべて選択" was; undone, on every path, by endRecordRun.
    virtual void startRecordRun() = 0;
    virtual void endRecordRun() = 0;
    virtual void showProgress(const QString& text) = 0;
    // Lets pending events run (throttled); the abort button is served there.
    virtual void ProcessMessages() = 0;
    // What ProcessMessages does just before events run; returns the action it replaces.
    virtual std::function<void()> SetBeforeEvents(std::function<void()> action) = 0;
    // The abort button has been pressed (or another command asked the run to stop).
    virtual bool stopRequested() const = 0;

protected:
    ~CommandWindow() = default;
};
