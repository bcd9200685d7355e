// pelko-texts: list, apply and resave the TEXT entities of a DXF drawing.

#include "textscommands.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const cli::CommandResult result = cli::runTexts(QCoreApplication::arguments().mid(1));
    std::fwrite(result.output.constData(), 1, size_t(result.output.size()), stdout);
    if (!result.message.isEmpty())
        std::fprintf(stderr, "pelko-texts: %s\n", result.message.toUtf8().constData());
    return result.exitCode;
}
