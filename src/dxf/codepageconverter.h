#pragma once
// Text in a code page, both ways, by Qt's name of the code page ("windows-31j").
// Qt's own converters know the code pages through ICU; Qt for Windows is built
// without ICU, so there the system converts (MultiByteToWideChar and
// WideCharToMultiByte), behind the part of Qt's interface that DxfCodec uses.

#include <QStringDecoder>
#include <QStringEncoder>

namespace cad {

#ifdef Q_OS_WIN
class CodePageDecoder {
public:
    CodePageDecoder() = default;
    explicit CodePageDecoder(const char* name, QStringConverter::Flags flags = {});
    bool isValid() const { return codePage_ != 0; }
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
    explicit CodePageEncoder(const char* name, QStringConverter::Flags flags = {});
    bool isValid() const { return codePage_ != 0; }
    bool hasError() const { return error_; }
    void resetState() { error_ = false; }
    QByteArray encode(QStringView text);

private:
    unsigned codePage_ = 0;
    bool error_ = false;
};
#else
using CodePageDecoder = QStringDecoder;
using CodePageEncoder = QStringEncoder;
#endif

}  // namespace cad
