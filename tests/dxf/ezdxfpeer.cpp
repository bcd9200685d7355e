/*
 * Runs Python scripts in a child process and turns their output into file paths or JSON for the
 * DXF tests. Both script calls go through one helper that aborts the test program on failure, so a
 * caller should ask available() first. Listing the shared drawings needs no Python.
 */
#include "ezdxfpeer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

namespace peer {

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

// A failed start, a crash, a non-zero exit code or a run over two minutes ends in qFatal, so
// callers only see the output of a script that succeeded.
QByteArray runScript(const QString& script, const QStringList& arguments)
{
    QProcess process;
    process.start(kPython, QStringList{QStringLiteral(PELKO_SOURCE_DIR "/tests/dxf/") + script} + arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(script), process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

}  // namespace

bool available()
{
    QProcess process;
    process.start(kPython, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QStringList makeFixtures(const QString& folder)
{
    QStringList paths;
    // The script prints one file name per line; trimming keeps the final newline from adding an
    // empty name.
    const QList<QByteArray> names = runScript(QStringLiteral("make_fixtures.py"), {folder}).trimmed().split('\n');
    for (const QByteArray& name : names)
        paths << QDir(folder).filePath(QString::fromUtf8(name));
    return paths;
}

QJsonObject readBack(const QStringList& files)
{
    return QJsonDocument::fromJson(runScript(QStringLiteral("read_back.py"), files)).object();
}

QStringList sharedDrawings()
{
    QStringList paths;
    for (const QString& folder : {QStringLiteral("samples"), QStringLiteral("corpus"), QStringLiteral("autocad")}) {
        const QDir dir(QStringLiteral(PELKO_SHARED_DIR "/dxf/") + folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name))
            paths << dir.filePath(name);
    }
    return paths;
}

}  // namespace peer
