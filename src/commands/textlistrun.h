#pragma once
// An update or align run over textList, from its start to its end on every
// path, errors included: the progress label stands in for "すべて選択", the
// abort button is live, and a wait for a busy CAD program ends with it.

#include <cstdint>
#include <functional>

class CommandWindow;

class TextListRun {
public:
    explicit TextListRun(CommandWindow& window);
    ~TextListRun();
    TextListRun(const TextListRun&) = delete;
    TextListRun& operator=(const TextListRun&) = delete;

    // "<index + 1> / <editor line count>", shown when events next run: setting the
    // label for every record would cost more than some records' work.
    void showProgress(int32_t index);
    // Lets pending events run; false once the run is to stop (the abort button).
    bool goOn();

    // Data lines that needed a new text and got none, and why; reported once the run ends
    // (reportLinesNotWritten), so that no line is dropped without a word.
    enum Reason { LockedLayer, NoText };
    void lineNotWritten(Reason reason);
    void linesNotWritten(int32_t firstLine, Reason reason);  ///< every data line from `firstLine` on
    void reportLinesNotWritten() const;

private:
    void showLabel();

    CommandWindow& window_;
    std::function<void()> outerBeforeEvents_;
    std::function<bool()> outerStopRequested_;
    int32_t index_ = -1;              ///< of the record in progress; -1 before the first
    int32_t notWritten_[2] = {0, 0};  ///< by Reason
};
