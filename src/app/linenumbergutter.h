#pragma once
// The line-number gutter beside the editor: the numbers 1 to lineCount(), one a line,
// right-aligned, each beside the editor line of that number. It keeps only how many
// numbers it shows: an editor control holding 100,000 number lines costs some 50 MB.

#include <QFrame>
#include <QStringList>

#include <cstdint>

class LineEditor;

class LineNumberGutter : public QFrame {
    Q_OBJECT
public:
    LineNumberGutter(const LineEditor& editor, QWidget* parent);

    int32_t lineCount() const { return count_; }
    QStringList lines() const;  ///< "1" to the count
    void setLineCount(int32_t count);
    // More numbers, up to `last`; the gutter never gets fewer.
    void appendNumbersTo(int32_t last);

    int32_t firstVisibleLine() const { return first_; }
    void scrollToFirstVisibleLine(int32_t line);
    // Where the number of `line` (0-based) stands, in the gutter's coordinates.
    QRect rowRect(int32_t line) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const LineEditor& editor_;
    int32_t count_ = 0;
    int32_t first_ = 0;
};
