#pragma once
// Text in a code page, both ways, by the name DxfCodec gives it ("windows-31j", "UTF-8"),
// exactly as Windows converts it. On Windows the system converts (MultiByteToWideChar and
// WideCharToMultiByte); elsewhere the tables Windows gave do (codepagetable.h), for ICU's
// tables (Qt's) differ from Windows' in control characters, undefined bytes and what a
// code page cannot hold; UTF-8 is Qt's own there.

#include <QByteArray>
#include <QString>

namespace cad {

// Windows' number of a code page name (932 for "windows-31j"); 0 when there is no such
// code page or this system cannot convert it.
unsigned codePageNumber(QByteArrayView name);
// Whether this system converts Windows code page `page`.
bool convertsCodePage(unsigned page);

class CodePageDecoder {
public:
    CodePageDecoder() = default;
    explicit CodePageDecoder(const char* name) : codePage_(codePageNumber(name)) { }
    bool isValid() const { return codePage_ != 0; }
    // Since the last resetState: some bytes were no character of the code page.
    bool hasError() const { return error_; }
    void resetState() { error_ = false; }
    QString decode(QByteArrayView bytes);

private:
    unsigned codePage_ = 0;
    bool error_ = false;
};

class CodePageEncoder {
public:
    CodePageEncoder() = default;
    explicit CodePageEncoder(const char* name) : codePage_(codePageNumber(name)) { }
    bool isValid() const { return codePage_ != 0; }
    // Since the last resetState: some characters have no bytes in the code page.
    bool hasError() const { return error_; }
    void resetState() { error_ = false; }
    QByteArray encode(QStringView text);

private:
    unsigned codePage_ = 0;
    bool error_ = false;
};

}  // namespace cad
