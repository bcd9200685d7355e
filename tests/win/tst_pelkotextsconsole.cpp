// pelko-texts.exe as a user runs it in a console window: its listing, its usage and its
// error messages come out as Japanese, also for a file named outside the code page, read
// back from the console's own character buffer; redirected to a file, the same text is
// UTF-8. And the writer itself on a console screen buffer.
#include "cli/consoleoutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

#include <string>

namespace {

// One text, in a drawing that keeps UTF-8 strings (R2018).
const QByteArray kDrawing = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                            "0\nTEXT\n5\n2A\n8\n0\n10\n1\n20\n2\n1\n\xe9\x83\xa8\xe5\xb1\x8b\xef\xbc\x91\n"
                            "0\nENDSEC\n0\nEOF\n";
const QString kText = u"部屋１"_qs;
// Hangul is outside code page 932: a name the narrow command line would garble.
const QString kName = u"図面-한글.dxf"_qs;

constexpr DWORD kWait = 60000;  // a slow machine's Wine, not a measure of speed

struct Handle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~Handle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};

// A new screen buffer of this process's console, which child processes may inherit.
HANDLE NewScreenBuffer()
{
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                     CONSOLE_TEXTMODE_BUFFER, nullptr);
}

// The characters of a console screen buffer up to its cursor, each row without the
// blanks at its end, the rows joined by line feeds.
QString ConsoleText(HANDLE console)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console, &info))
        return QStringLiteral("<no console>");
    QStringList rows;
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        std::wstring row(size_t(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(console, row.data(), DWORD(row.size()), COORD{0, y}, &read);
        QString text = QString::fromStdWString(row.substr(0, read));
        while (text.endsWith(u' '))
            text.chop(1);
        rows.append(text);
    }
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows.join(u'\n');
}

// Runs pelko-texts.exe with `arguments` (each quoted), its standard output and error
// going to `output`; its exit code.
DWORD RunPelkoTexts(const QStringList& arguments, HANDLE output)
{
    std::wstring line = L"\""
        + QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/pelko-texts.exe").toStdWString() + L"\"";
    for (const QString& argument : arguments)
        line += L" \"" + QDir::toNativeSeparators(argument).toStdWString() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return DWORD(-1);
    WaitForSingleObject(process.hProcess, kWait);
    DWORD status = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

}  // namespace

class TestPelkoTextsConsole : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString drawing;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void writerOnAScreenBuffer();
    void writerOnAFile();
    void programInAConsole_data();
    void programInAConsole();
    void programRedirectedToAFile();
};

void TestPelkoTextsConsole::initTestCase()
{
    // A console of the test's own, as cmd.exe gives the programs it starts; the test log
    // keeps going where it went.
    FreeConsole();
    QVERIFY(AllocConsole());
    QVERIFY(SetConsoleOutputCP(932));  // Japanese Windows' code page, in which UTF-8 bytes are garbled
    drawing = dir.filePath(kName);
    QFile file(drawing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kDrawing);
}

void TestPelkoTextsConsole::cleanupTestCase()
{
    FreeConsole();
}

void TestPelkoTextsConsole::writerOnAScreenBuffer()
{
    Handle console{NewScreenBuffer()};
    QVERIFY(console.handle != INVALID_HANDLE_VALUE);
    QVERIFY(cli::writeToConsole(console.handle, QStringLiteral("2A\t%1\n\U0001F600 ＡＢ").arg(kText)));
    const QString seen = ConsoleText(console.handle);
    QVERIFY2(seen.contains(kText) && seen.contains(u"ＡＢ"_qs), qPrintable(seen.toUtf8().toHex(' ')));
}

void TestPelkoTextsConsole::writerOnAFile()
{
    const QString path = dir.filePath("file.txt");
    Handle file{CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr)};
    QVERIFY(!cli::writeToConsole(file.handle, kText));
}

void TestPelkoTextsConsole::programInAConsole_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shown");
    QTest::newRow("list") << QStringList{"list", drawing} << 0 << kText;
    QTest::newRow("usage") << QStringList{"list"} << 2 << u"使用法: pelko-texts list 図面.dxf"_qs;
    QTest::newRow("error naming the file")
        << QStringList{"list", dir.filePath(u"無い-한글.dxf"_qs)} << 1 << u"無い-한글.dxf"_qs;
}

void TestPelkoTextsConsole::programInAConsole()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, shown);
    Handle console{NewScreenBuffer()};
    QVERIFY(console.handle != INVALID_HANDLE_VALUE);
    QCOMPARE(int(RunPelkoTexts(arguments, console.handle)), status);
    const QString seen = ConsoleText(console.handle);
    QVERIFY2(seen.contains(shown), qPrintable(QStringLiteral("console: %1").arg(QString(seen.toUtf8().toHex(' ')))));
}

void TestPelkoTextsConsole::programRedirectedToAFile()
{
    const QString path = dir.filePath("listing.txt");
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle file{CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    QVERIFY(file.handle != INVALID_HANDLE_VALUE);
    QCOMPARE(int(RunPelkoTexts({"list", drawing}, file.handle)), 0);
    CloseHandle(file.handle);
    file.handle = INVALID_HANDLE_VALUE;
    QFile listing(path);
    QVERIFY(listing.open(QIODevice::ReadOnly));
    // Bytes, the lines ended as Windows text files end them.
    QCOMPARE(listing.readAll(), QByteArray("2A\t0\t0\t1\t2\t0\t") + kText.toUtf8() + "\r\n");
}

QTEST_GUILESS_MAIN(TestPelkoTextsConsole)
#include "tst_pelkotextsconsole.moc"
