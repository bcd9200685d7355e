#pragma once
// Strings of a DXF file: UTF-8 from R2007 (AC1021) on, the code page named by
// $DWGCODEPAGE before (ANSI_1252 when it is missing). \U+XXXX (\u+ too) and \M+nXXXX
// escapes are decoded on read in either case; characters the code page cannot hold are
// written as \U+XXXX. Control characters are written in caret notation (^I is a tab, ^J a
// line feed, ^@ to ^_ stand for U+0000 to U+001F) and a caret itself as "^ "; both are
// decoded on read, where a caret before anything else stays as it is. A backslash that
// would start an escape is written as \U+005C, so that every string reads back as it was
// written. Bytes are always decoded before escapes are looked for: the second byte of a
// Shift-JIS character can be a backslash or a caret.

#include "codepageconverter.h"

#include <QByteArray>
#include <QString>

namespace cad {

class DxfCodec {
public:
    // `version`: $ACADVER ("AC1015"); `codePage`: $DWGCODEPAGE ("ANSI_932"), may be empty.
    DxfCodec(QByteArrayView version, QByteArrayView codePage);

    QString decode(QByteArrayView bytes) const;
    QByteArray encode(QStringView text) const;

    const QByteArray& codecName() const { return name_; }  ///< as Qt knows it: "UTF-8", "windows-31j" ...

private:
    QByteArray encodeCharacters(QStringView text) const;

    QByteArray name_;
    mutable CodePageDecoder decoder_;
    mutable CodePageEncoder encoder_;
};

}  // namespace cad
