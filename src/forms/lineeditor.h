#pragma once
// A multi-line plain-text editor with the line access the commands need: lines
// by index, selection by character position, program edits that the editor's
// own undo does not record, and suspended redrawing around batches of changes.

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>

#include <cstdint>

class LineEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LineEditor(QWidget* parent = nullptr);

    // Lines as a line list counts them: an empty editor has none, and text that
    // ends with a line break has no empty line after it.
    int32_t lineCount() const;
    // Lines as the control counts them: at least one, and an empty one after a final break.
    int32_t controlLineCount() const;
    QString line(int32_t index) const;
    QStringList lines() const;
    QString text() const;

    // Program edits. They empty the editor's own undo, so that the Undo button
    // falls back to the program's snapshot.
    void setText(const QString& text);
    void setLines(const QStringList& lines);
    // Replaces the lines from `first` on by `lines`, in one edit.
    void replaceLines(int32_t first, const QStringList& lines);
    void insertLine(int32_t index, const QString& text);
    void appendLines(const QStringList& lines);
    void replaceSelection(const QString& text);
    // Empties the editor's own undo after a batch of program edits.
    void discardUndo();

    // Selection by character position; a line break counts one character.
    int32_t selStart() const;
    int32_t selLength() const;
    QString selText() const;  // line breaks as "\n"
    void setSelection(int32_t start, int32_t length = 0);
    int32_t lineOfPosition(int32_t position) const;
    bool startsLine(int32_t position) const;  ///< the position is the first of its line

    int32_t firstVisibleLine() const;
    void scrollToFirstVisibleLine(int32_t line);
    // Where the lines stand in the viewport: the top of the first visible line, and the
    // height of a line (one font, no wrapping: every line is as high).
    qreal firstVisibleLineTop() const;
    qreal lineHeight() const;
    bool canUndo() const;

    // Suspends redrawing until the matching endUpdate; calls nest.
    void beginUpdate();
    void endUpdate();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    template <class Edit> void programEdit(Edit&& edit);

    QTextBlock blockOf(int32_t index) const;

    int updateDepth_ = 0;
    // The block read last, so that reading neighbouring lines costs no search.
    // Forgotten whenever the text changes.
    mutable QTextBlock lastRead_;
    mutable int32_t lastReadNumber_ = -1;
};
