// Code pages off Windows: Windows' own tables; UTF-8 through Qt.
#include "codepageconverter.h"
#include "codepagetable.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace cad {

namespace {

constexpr unsigned kUtf8 = 65001;

}  // namespace

bool convertsCodePage(unsigned page)
{
    // UTF-8 has no table to look up, as Qt converts it.
    return page == kUtf8 || CodePageTable::find(page);
}

QString CodePageDecoder::decode(QByteArrayView bytes)
{
    if (codePage_ == kUtf8) {
        // Stateless, so each call stands alone: a character cut off at the end of the bytes is not
        // carried into the next call.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8.decode(bytes);
        // Errors add up over calls: after one bad decode, a good one still leaves hasError true
        // until resetState.
        error_ = error_ || utf8.hasError();
        return text;
    }
    const CodePageTable* table = CodePageTable::find(codePage_);
    // A converter without a valid page, number 0, finds no table and returns empty text with
    // error_ unchanged; isValid is what tells this case.
    if (!table)
        return {};
    bool defined = true;
    QString text = table->decode(bytes, defined);
    error_ = error_ || !defined;
    return text;
}

QByteArray CodePageEncoder::encode(QStringView text)
{
    if (codePage_ == kUtf8) {
        QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QByteArray bytes = utf8.encode(text);
        error_ = error_ || utf8.hasError();
        return bytes;
    }
    const CodePageTable* table = CodePageTable::find(codePage_);
    if (!table)
        return {};
    // The table only ever clears this flag, so it has to start as true. A character without bytes
    // is replaced, and the result is still returned in full.
    bool complete = true;
    QByteArray bytes = table->encode(text, complete);
    error_ = error_ || !complete;
    return bytes;
}

}  // namespace cad
