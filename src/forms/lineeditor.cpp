#include "lineeditor.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// One line break character inside the editor's text; pasted text may bring CR LF,
// lone CRs or Unicode separators, which would otherwise split or join lines unseen.
QString normalizedBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

}  // namespace

LineEditor::LineEditor(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(document(), &QTextDocument::contentsChanged, this, [this] { lastReadNumber_ = -1; });
}

template <class Edit> void LineEditor::programEdit(Edit&& edit)
{
    QTextDocument* doc = document();
    doc->setUndoRedoEnabled(false);
    edit();
    doc->setUndoRedoEnabled(true);
    discardUndo();
}

int32_t LineEditor::lineCount() const
{
    int32_t n = document()->blockCount();
    if (document()->lastBlock().length() == 1)  // an empty last line is no line
        --n;
    return n;
}

int32_t LineEditor::controlLineCount() const
{
    return document()->blockCount();
}

QString LineEditor::line(int32_t index) const
{
    return blockOf(index).text();
}

QTextBlock LineEditor::blockOf(int32_t index) const
{
    QTextBlock block;
    if (lastReadNumber_ >= 0) {
        if (index == lastReadNumber_)
            block = lastRead_;
        else if (index == lastReadNumber_ + 1)
            block = lastRead_.next();
        else if (index == lastReadNumber_ - 1)
            block = lastRead_.previous();
    }
    if (!block.isValid())
        block = document()->findBlockByNumber(index);
    lastRead_ = block;
    lastReadNumber_ = block.isValid() ? index : -1;
    return block;
}

QStringList LineEditor::lines() const
{
    const int32_t n = lineCount();
    QStringList result;
    result.reserve(n);
    QTextBlock block = document()->firstBlock();
    for (int32_t i = 0; i < n; ++i, block = block.next())
        result.append(block.text());
    return result;
}

QString LineEditor::text() const
{
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    return raw;
}

void LineEditor::setText(const QString& text)
{
    programEdit([&] { setPlainText(normalizedBreaks(text)); });
}

void LineEditor::setLines(const QStringList& lines)
{
    const int32_t caret = selStart();
    const int32_t top = firstVisibleLine();
    setText(lines.join(u'\n'));
    setSelection(std::min(caret, int32_t(document()->characterCount() - 1)));
    scrollToFirstVisibleLine(top);
}

void LineEditor::replaceLines(int32_t first, const QStringList& lines)
{
    const QTextBlock firstBlock = document()->findBlockByNumber(first);
    const QTextBlock lastBlock = document()->findBlockByNumber(first + int32_t(lines.size()) - 1);
    if (lines.isEmpty() || !firstBlock.isValid() || !lastBlock.isValid())
        return;
    if (first == 0 && lastBlock == document()->lastBlock()) {
        setLines(lines);  // the whole text: loading it afresh is faster than an edit
        return;
    }
    programEdit([&] {
        // One replacement for the whole range: the editor lays it out once.
        QTextCursor cursor(document());
        cursor.setPosition(firstBlock.position());
        cursor.setPosition(lastBlock.position() + lastBlock.length() - 1, QTextCursor::KeepAnchor);
        cursor.insertText(normalizedBreaks(lines.join(u'\n')));
    });
}

void LineEditor::insertLine(int32_t index, const QString& text)
{
    if (index >= lineCount()) {
        appendLines({text});
        return;
    }
    programEdit([&] {
        QTextCursor cursor(document()->findBlockByNumber(index));
        cursor.insertText(normalizedBreaks(text) + u'\n');
    });
}

void LineEditor::appendLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    programEdit([&] {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        // Text that ends with a line break already has its empty last line.
        const bool needBreak = lineCount() > 0 && document()->lastBlock().length() > 1;
        cursor.insertText((needBreak ? QStringLiteral("\n") : QString()) + normalizedBreaks(lines.join(u'\n')));
    });
}

void LineEditor::replaceSelection(const QString& text)
{
    programEdit([&] {
        QTextCursor cursor = textCursor();
        cursor.insertText(normalizedBreaks(text));
        setTextCursor(cursor);
    });
}

void LineEditor::discardUndo()
{
    document()->clearUndoRedoStacks();
}

int32_t LineEditor::selStart() const
{
    return textCursor().selectionStart();
}

int32_t LineEditor::selLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

QString LineEditor::selText() const
{
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void LineEditor::setSelection(int32_t start, int32_t length)
{
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

int32_t LineEditor::lineOfPosition(int32_t position) const
{
    return document()->findBlock(position).blockNumber();
}

bool LineEditor::startsLine(int32_t position) const
{
    return document()->findBlock(position).position() == position;
}

int32_t LineEditor::firstVisibleLine() const
{
    // Without word wrap the vertical scroll bar counts lines.
    return verticalScrollBar()->value();
}

void LineEditor::scrollToFirstVisibleLine(int32_t line)
{
    verticalScrollBar()->setValue(line);
}

qreal LineEditor::firstVisibleLineTop() const
{
    return blockBoundingGeometry(firstVisibleBlock()).translated(contentOffset()).top();
}

qreal LineEditor::lineHeight() const
{
    return blockBoundingRect(document()->firstBlock()).height();
}

bool LineEditor::canUndo() const
{
    return document()->isUndoAvailable();
}

void LineEditor::beginUpdate()
{
    if (updateDepth_++ == 0)
        viewport()->setUpdatesEnabled(false);
}

void LineEditor::endUpdate()
{
    if (updateDepth_ > 0 && --updateDepth_ == 0) {
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    }
}

void LineEditor::keyPressEvent(QKeyEvent* event)
{
    // Shift+Enter would put a soft break inside a line; every break ends a line here.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), event->count());
        QPlainTextEdit::keyPressEvent(&plain);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LineEditor::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        insertPlainText(normalizedBreaks(source->text()));
}
