// The real program's two windows on a small screen, as the window manager (openbox)
// frames them: on a first start, and with remembered places that no longer fit, both
// frames lie on the screen's work area and neither covers the other. Runs on a display
// of its own whose size CTest gives (xvfb-run); reads the frames with xwininfo and xprop.
#include "common/testfiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The integers of an X property, as xprop prints them.
QList<int> propertyOf(const QStringList& window, const QString& property)
{
    const QString line = run("xprop", window + QStringList{"-notype", property});
    QList<int> values;
    for (const QRegularExpressionMatch& number :
         QRegularExpression(QStringLiteral("-?\\d+")).globalMatch(line.section(u'=', 1)))
        values.append(number.captured().toInt());
    return values;
}

// The frame of a top-level window as the window manager reports it: the window's
// place on the screen grown by its _NET_FRAME_EXTENTS (left, right, top, bottom).
QRect frameOf(const QString& window)
{
    const QString info = run("xwininfo", {"-id", window});
    const auto field = [&info](const char* name) {
        return QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(name)).match(info).captured(1).toInt();
    };
    const QRect client(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
    const QList<int> extents = propertyOf({"-id", window}, "_NET_FRAME_EXTENTS");
    if (extents.size() != 4)
        return QRect();
    return client.adjusted(-extents[0], -extents[2], extents[1], extents[3]);
}

// The screen's work area, as the window manager publishes it.
QRect workArea()
{
    const QList<int> area = propertyOf({"-root"}, "_NET_WORKAREA");
    return area.size() >= 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
}

// The window of process `pid` whose name starts with `name`, once it is framed.
QString windowOf(qint64 pid, const QString& name)
{
    const QDeadlineTimer deadline(60000);  // a loaded machine starts a program slowly
    while (!deadline.hasExpired()) {
        const QString tree = run("xwininfo", {"-root", "-tree"});
        const QRegularExpression windowLine(QStringLiteral("^\\s+(0x[0-9a-f]+) \"([^\"]*)\""),
                                            QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch& window : windowLine.globalMatch(tree)) {
            const QString id = window.captured(1);
            if (window.captured(2).startsWith(name) && propertyOf({"-id", id}, "_NET_WM_PID") == QList<int>{int(pid)}
                && propertyOf({"-id", id}, "_NET_FRAME_EXTENTS").size() == 4)
                return id;
        }
        QTest::qWait(200);
    }
    return QString();
}

}  // namespace

class TestWindowsOnScreen : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QProcess windowManager;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void bothWindowsOnTheScreen_data();
    void bothWindowsOnTheScreen();
};

void TestWindowsOnScreen::initTestCase()
{
    windowManager.start("openbox", {});
    QVERIFY2(windowManager.waitForStarted(), "openbox (scripts/install-deps) is needed");
    const QDeadlineTimer deadline(60000);  // a loaded machine starts a program slowly
    while (workArea().isEmpty() && !deadline.hasExpired())
        QTest::qWait(100);
    QVERIFY(!workArea().isEmpty());
    QVERIFY(QFile::copy(QStringLiteral(PELKO_SOURCE_DIR "/samples/sample.dxf"), dir.filePath("sample.dxf")));
}

void TestWindowsOnScreen::cleanupTestCase()
{
    windowManager.kill();
    windowManager.waitForFinished();
}

void TestWindowsOnScreen::bothWindowsOnTheScreen_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::newRow("first start") << QByteArray();
    QTest::newRow("remembered on a larger screen")
        << QByteArray("[RozevUduv]\nLeft=20\nTop=30\n[DrawingWindow]\nLeft=1500\nTop=900\nWidth=1200\nHeight=900\n");
    QTest::newRow("remembered over the main window")
        << QByteArray("[RozevUduv]\nLeft=20\nTop=30\n[DrawingWindow]\nLeft=0\nTop=0\nWidth=700\nHeight=500\n");
}

void TestWindowsOnScreen::bothWindowsOnTheScreen()
{
    QFETCH(QByteArray, ini);
    // The program in a folder of its own, so that its ini file beside it is the row's.
    const QString folder = dir.filePath(QTest::currentDataTag()).replace(u' ', u'-');
    QVERIFY(QDir().mkpath(folder));
    const QString program = folder + "/pelko";
    QVERIFY(QFile::copy(PELKO_EXE, program));
    if (!ini.isEmpty())
        writeFile(folder + "/pelko.ini", ini);
    QProcess pelko;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", folder);
    env.insert("XDG_CONFIG_HOME", folder);
    env.insert("QT_QPA_PLATFORM", "xcb");
    pelko.setProcessEnvironment(env);
    pelko.start(program, {dir.filePath("sample.dxf")});
    QVERIFY(pelko.waitForStarted());
    const QString main = windowOf(pelko.processId(), "Rore23_RozevUduv");
    const QString drawing = windowOf(pelko.processId(), "sample.dxf - ");
    QVERIFY(!main.isEmpty() && !drawing.isEmpty());

    // The drawing window places itself again once the window manager has framed both
    // windows, which under load can take a while: read the frames until they are in place.
    const QRect area = workArea();
    QRect mainFrame;
    QRect drawingFrame;
    const auto placed = [&] {
        return area.contains(mainFrame) && area.contains(drawingFrame) && !mainFrame.intersects(drawingFrame);
    };
    for (QDeadlineTimer deadline(20000); !placed() && !deadline.hasExpired(); QTest::qWait(200)) {
        mainFrame = frameOf(main);
        drawingFrame = frameOf(drawing);
    }
    const QString seen = QStringLiteral("work area %1,%2 %3x%4; main window %5,%6 %7x%8; drawing window %9,%10 %11x%12")
                             .arg(area.x())
                             .arg(area.y())
                             .arg(area.width())
                             .arg(area.height())
                             .arg(mainFrame.x())
                             .arg(mainFrame.y())
                             .arg(mainFrame.width())
                             .arg(mainFrame.height())
                             .arg(drawingFrame.x())
                             .arg(drawingFrame.y())
                             .arg(drawingFrame.width())
                             .arg(drawingFrame.height());
    qInfo("%s", qPrintable(seen));
    QVERIFY2(area.contains(mainFrame), qPrintable(seen));
    QVERIFY2(area.contains(drawingFrame), qPrintable(seen));
    QVERIFY2(!mainFrame.intersects(drawingFrame), qPrintable(seen));
    QVERIFY2(drawingFrame.width() >= 320 && drawingFrame.height() >= 240, qPrintable(seen));
    if (!ini.isEmpty())
        QCOMPARE(mainFrame.topLeft(), QPoint(20, 30));  // the main window's own place is kept
    pelko.kill();
    pelko.waitForFinished();
}

QTEST_MAIN(TestWindowsOnScreen)
#include "tst_windowsonscreen.moc"
