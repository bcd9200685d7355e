#pragma once
// Where pelko-texts writes: a Windows console gets the text through its wide-character
// interface, so that Japanese shows whatever the console's code page is; files, pipes and
// terminals elsewhere get the UTF-8 bytes.

#include <QByteArray>
#include <QStringView>

#include <cstdio>

namespace cli {

// Writes `utf8` to `stream` (stdout or stderr).
void writeOutput(std::FILE* stream, const QByteArray& utf8);

#ifdef _WIN32
// Writes `text` to `console` (a console screen buffer's HANDLE); false when it is none,
// and nothing is written.
bool writeToConsole(void* console, QStringView text);
#endif

}  // namespace cli
