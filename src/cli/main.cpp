// pelko-texts: list, apply and resave the TEXT entities of a DXF drawing.

#include "consoleoutput.h"
#include "textscommands.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    // The arguments as the system gives them, UTF-16 on Windows: file names outside the
    // code page stay whole.
    QCoreApplication application(argc, argv);
    const cli::CommandResult result = cli::runTexts(QCoreApplication::arguments().mid(1));
    cli::writeOutput(stdout, result.output);
    if (!result.message.isEmpty())
        cli::writeOutput(stderr, QStringLiteral("pelko-texts: %1\n").arg(result.message).toUtf8());
    return result.exitCode;
}
