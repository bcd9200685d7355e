#include "consoleoutput.h"

#include <QString>

#include <io.h>
#include <windows.h>

#include <algorithm>

namespace cli {

bool writeToConsole(void* console, QStringView text)
{
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode))
        return false;
    // In pieces, as older consoles refuse large writes; never between the halves of a pair.
    constexpr qsizetype kPiece = 8192;
    while (!text.isEmpty()) {
        qsizetype length = std::min(kPiece, text.size());
        if (length < text.size() && text[length - 1].isHighSurrogate())
            --length;
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data(), DWORD(length), &written, nullptr) || written == 0)
            break;
        text = text.sliced(written);
    }
    return true;
}

void writeOutput(std::FILE* stream, const QByteArray& utf8)
{
    void* handle = reinterpret_cast<void*>(_get_osfhandle(_fileno(stream)));
    std::fflush(stream);
    if (!writeToConsole(handle, QString::fromUtf8(utf8)))
        std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stream);
}

}  // namespace cli
