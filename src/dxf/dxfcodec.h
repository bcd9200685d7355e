#pragma once
// Strings of a DXF file: UTF-8 from R2007 (AC1021) on, the code page named by
// $DWGCODEPAGE before (ANSI_1252 when it is missing). \U+XXXX and \M+nXXXX escapes are
// decoded on read in either case; characters the code page cannot hold are written as
// \U+XXXX. Bytes are always decoded before escapes are looked for: the second byte of
// a Shift-JIS character can be a backslash.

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
    QString unescape(QString text) const;
    QByteArray encodeCharacters(QStringView text) const;

    QByteArray name_;
    bool utf8_ = false;
    mutable CodePageDecoder decoder_;
    mutable CodePageEncoder encoder_;
};

}  // namespace cad
