#include "codepageconverter.h"

#include <windows.h>

namespace cad {

namespace {

constexpr unsigned kUtf8 = 65001;

}  // namespace

bool convertsCodePage(unsigned page)
{
    return IsValidCodePage(page);
}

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
