#include "consoleoutput.h"

namespace cli {

void writeOutput(std::FILE* stream, const QByteArray& utf8)
{
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stream);
}

}  // namespace cli
