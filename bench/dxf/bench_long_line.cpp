// Reading a drawing with one very long line against the same number of bytes in short
// lines: both take time in proportion to their size. Writes the two files into FOLDER,
// opens each three times and prints the best time of each.
// Usage: bench_long_line FOLDER [MiB]   (MiB: default 256)

#include "dxf/dxfdocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

const QByteArray kHead = "0\nSECTION\n2\nENTITIES\n";
const QByteArray kTail = "0\nENDSEC\n0\nEOF\n";

// One comment of `size` bytes in all, or comments of about 1 KiB that add up to as much.
bool writeDrawing(const QString& path, qsizetype size, bool oneLine)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(kHead);
    qsizetype left = size - kHead.size() - kTail.size();
    const QByteArray block(1 << 20, 'x');
    while (left > 0) {
        const qsizetype line = oneLine ? left : std::min<qsizetype>(left, 1024);
        file.write("999\n");
        for (qsizetype body = line - 5; body > 0; body -= block.size())
            file.write(block.constData(), std::min<qsizetype>(body, block.size()));
        file.write("\n");
        left -= line;
    }
    file.write(kTail);
    return file.size() == size;
}

double bestOpenSeconds(const QString& path)
{
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const cad::DxfDocument document = cad::DxfDocument::open(path);
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: bench_long_line FOLDER [MiB]\n");
        return 2;
    }
    const qsizetype size = qsizetype(arguments.value(2, QStringLiteral("256")).toLongLong()) << 20;
    const QDir folder(arguments[1]);
    const QString longLine = folder.filePath(QStringLiteral("one-line.dxf"));
    const QString shortLines = folder.filePath(QStringLiteral("short-lines.dxf"));
    try {
        if (!writeDrawing(longLine, size, true) || !writeDrawing(shortLines, size, false)) {
            std::fprintf(stderr, "cannot write the drawings into %s\n", qPrintable(folder.path()));
            return 1;
        }
        const double one = bestOpenSeconds(longLine);
        const double many = bestOpenSeconds(shortLines);
        std::printf("read %lld MiB: one line %.3f s, lines of 1 KiB %.3f s (best of 3 each)\n", qlonglong(size >> 20),
                    one, many);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    QFile::remove(longLine);
    QFile::remove(shortLines);
    return 0;
}
