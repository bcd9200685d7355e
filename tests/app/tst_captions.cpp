// The captions as the window system shows them to the user. Runs on a display of its
// own (xvfb-run, the xcb platform) and reads the windows' names back with xprop.
#include "app/Rore23_PelkoUnit.h"
#include "dialogs/PelkoKasanUnit.h"
#include "dialogs/PelkoRenbanUnit.h"
#include "dialogs/PelkoTikanUnit.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");  // names as UTF-8, not escaped
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The name the window manager shows for a window (_NET_WM_NAME), unquoted.
QString captionOf(const QString& window)
{
    const QString line = run("xprop", {"-id", window, "-notype", "_NET_WM_NAME"}).trimmed();
    const QRegularExpressionMatch quoted = QRegularExpression(QStringLiteral("= \"(.*)\"$")).match(line);
    if (!quoted.hasMatch())
        return QString();
    return quoted.captured(1)
        .replace(QStringLiteral("\\\""), QStringLiteral("\""))
        .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}

QString idOf(const QWidget& window)
{
    return QStringLiteral("0x%1").arg(window.winId(), 0, 16);
}

// The top-level windows of process `pid`.
QStringList windowsOf(qint64 pid)
{
    QStringList windows;
    const QString tree = run("xwininfo", {"-root", "-children"});
    const QRegularExpression windowLine(QStringLiteral("^\\s+(0x[0-9a-f]+) "), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& window : windowLine.globalMatch(tree)) {
        const QString id = window.captured(1);
        if (run("xprop", {"-id", id, "-notype", "_NET_WM_PID"}).trimmed()
            == QStringLiteral("_NET_WM_PID = %1").arg(pid))
            windows.append(id);
    }
    return windows;
}

// The captions of the top-level windows of process `pid`.
QStringList captionsOf(qint64 pid)
{
    QStringList captions;
    for (const QString& window : windowsOf(pid))
        captions.append(captionOf(window));
    captions.removeAll(QString());
    captions.sort();
    return captions;
}

// The sizes of the icon the window system shows for a window (_NET_WM_ICON), as "WxH".
QStringList iconSizesOf(const QString& window)
{
    const QString icon = run("xprop", {"-len", "100000000", "-id", window, "-notype", "_NET_WM_ICON"});
    QStringList sizes;
    const QRegularExpression header(QStringLiteral("Icon \\((\\d+) x (\\d+)\\)"));
    for (const QRegularExpressionMatch& size : header.globalMatch(icon))
        sizes.append(size.captured(1) + u'x' + size.captured(2));
    return sizes;
}

// Reads `captions` again until they are `expected` or some seconds have passed: the window
// system names a window a little after it is shown, and the drawing window takes its file's
// name only once the file has been read.
QStringList awaited(const std::function<QStringList()>& captions, const QStringList& expected)
{
    const QDeadlineTimer deadline(20000);
    QStringList read = captions();
    while (read != expected && !deadline.hasExpired()) {
        QTest::qWait(100);
        read = captions();
    }
    return read;
}

}  // namespace

class TestCaptions : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;

private Q_SLOTS:
    void programWindows();
    void dialogs_data();
    void dialogs();
};

void TestCaptions::programWindows()
{
    const QString drawing = dir.filePath("sample.dxf");
    QVERIFY(QFile::copy(QStringLiteral(PELKO_SOURCE_DIR "/samples/sample.dxf"), drawing));
    QProcess pelko;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("XDG_CONFIG_HOME", dir.path());
    pelko.setProcessEnvironment(env);
    pelko.start(PELKO_EXE, {drawing});
    QVERIFY(pelko.waitForStarted());
    const QStringList expected = {"Rore23_RozevUduv ('23.2.11)", "sample.dxf - 図面"};
    QCOMPARE(awaited([&] { return captionsOf(pelko.processId()); }, expected), expected);
    // Both windows show Pelko's icon, drawn at each of its sizes.
    const QStringList iconSizes = {"16x16", "24x24", "32x32", "48x48", "64x64", "256x256"};
    for (const QString& window : windowsOf(pelko.processId())) {
        if (captionOf(window).isEmpty())
            continue;
        QStringList sizes = iconSizesOf(window);
        const auto width = [](const QString& size) { return size.section(u'x', 0, 0).toInt(); };
        std::sort(sizes.begin(), sizes.end(), [&](const QString& a, const QString& b) { return width(a) < width(b); });
        QCOMPARE(sizes, iconSizes);
    }
    pelko.kill();
    pelko.waitForFinished();
}

void TestCaptions::dialogs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("main window") << "PelkoMainForm"
                                 << "Rore23_RozevUduv ('23.2.11)";
    QTest::newRow("replace") << "PelkoTikanForm"
                             << "文字列置換";
    QTest::newRow("addition") << "PelkoKasanForm"
                              << "加算";
    QTest::newRow("numbering") << "PelkoRenbanForm"
                               << "連作成番";
}

void TestCaptions::dialogs()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    TPelkoMainForm form(dir.filePath("pelko.ini"));
    form.show();
    QWidget* window = form.objectName() == name ? &form : form.findChild<QWidget*>(name);
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QStringList captions = awaited(
        [&] { return QStringList{captionOf(idOf(*window))}.filter(QRegularExpression(".")); }, {caption});
    QCOMPARE(captions, QStringList{caption});
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
