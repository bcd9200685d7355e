#include "codepageconverter.h"

#include <windows.h>

namespace cad {

namespace {

constexpr unsigned kUtf8 = 65001;

// The Windows code page of a name DxfCodec uses; 0 when the system has none.
unsigned CodePageOf(QByteArrayView name)
{
    const QByteArray n = name.toByteArray().toUpper();
    unsigned page = 0;
    bool ok = false;
    if (n == "UTF-8")
        page = kUtf8;
    else if (n == "WINDOWS-31J")
        page = 932;
    else if (n == "GBK")
        page = 936;
    else if (n == "MACINTOSH")
        page = 10000;
    else if (n == "US-ASCII")
        page = 20127;
    else if (n.startsWith("WINDOWS-"))
        page = n.mid(8).toUInt(&ok);
    else if (n.startsWith("IBM"))
        page = n.mid(3).toUInt(&ok);
    else if (n.startsWith("ISO-8859-")) {
        page = n.mid(9).toUInt(&ok);
        page = ok ? 28590 + page : 0;
    }
    return page != 0 && IsValidCodePage(page) ? page : 0;
}

}  // namespace

CodePageDecoder::CodePageDecoder(const char* name, QStringConverter::Flags) : codePage_(CodePageOf(name)) {}

QString CodePageDecoder::decode(QByteArrayView bytes)
{
    if (bytes.isEmpty() || codePage_ == 0)
        return {};
    // Strict first, so that bytes the code page does not define are told; then as well as it goes.
    DWORD flags = MB_ERR_INVALID_CHARS;
    int length = MultiByteToWideChar(codePage_, flags, bytes.data(), int(bytes.size()), nullptr, 0);
    if (length == 0) {
        error_ = true;
        flags = 0;
        length = MultiByteToWideChar(codePage_, flags, bytes.data(), int(bytes.size()), nullptr, 0);
    }
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(codePage_, flags, bytes.data(), int(bytes.size()), reinterpret_cast<wchar_t*>(text.data()),
                        length);
    return text;
}

CodePageEncoder::CodePageEncoder(const char* name, QStringConverter::Flags) : codePage_(CodePageOf(name)) {}

QByteArray CodePageEncoder::encode(QStringView text)
{
    if (text.isEmpty() || codePage_ == 0)
        return {};
    const auto* units = reinterpret_cast<const wchar_t*>(text.utf16());
    // UTF-8 takes no default character; any other code page tells when it needed one.
    const DWORD flags = codePage_ == kUtf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* defaultUsed = codePage_ == kUtf8 ? nullptr : &usedDefault;
    const int length = WideCharToMultiByte(codePage_, flags, units, int(text.size()), nullptr, 0, nullptr, defaultUsed);
    QByteArray bytes(length, Qt::Uninitialized);
    WideCharToMultiByte(codePage_, flags, units, int(text.size()), bytes.data(), length, nullptr, defaultUsed);
    if (usedDefault || length == 0)
        error_ = true;
    return bytes;
}

}  // namespace cad
