/*
 * Checks how WindowSettings picks, reads and writes its INI file, and the two free functions that
 * derive the file's path and parse its integers. Data tables cover parsing and reading. The other
 * tests arrange folders in which writing beside the executable succeeds or fails, and follow the
 * settings into the user's configuration folder, which init() redirects to a temporary one.
 */
#include "app/windowsettings.h"
#include "common/testfiles.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Root may write any file: the checks of a read-only file run with the rights of an
// ordinary user (nobody) while this lives.
class AsOrdinaryUser {
public:
    // Only the effective user changes. The real user stays root, which is what allows the
    // destructor to switch back. For an ordinary user there is nothing to do and ok_ stays true.
    AsOrdinaryUser() : root_(geteuid() == 0) { ok_ = !root_ || seteuid(65534) == 0; }
    ~AsOrdinaryUser()
    {
        if (root_)
            (void)seteuid(0);
    }
    bool ok() const { return ok_; }

private:
    bool root_;
    bool ok_ = true;
};

constexpr QFile::Permissions everyoneReads = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
// A folder needs the execute bit before anybody can reach the files in it.
constexpr QFile::Permissions everyoneEnters = everyoneReads | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

}  // namespace

class TestWindowSettings : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, so a user copy written by one test is still there for the
    // next. A test that needs an empty folder brings its own.
    QTemporaryDir config;  // the user's configuration folder

    // A path whose folder cannot be made: it would lie inside a plain file.
    QString unwritablePath(const QTemporaryDir& dir, const QString& name)
    {
        // Opening for writing creates the file. A path through it fails for root too, which
        // missing write permission would not ensure.
        QFile blocker(dir.filePath("file"));
        blocker.open(QIODevice::WriteOnly);
        return dir.filePath("file/" + name);
    }

private Q_SLOTS:
    // Restores the shared folder after tests that point the variable elsewhere.
    void init() { qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit()); }

    void iniPath_data();
    void iniPath();
    void iniInteger_data();
    void iniInteger();
    void readInteger_data();
    void readInteger();
    void readText_data();
    void readText();
    void writeThenRead();
    void userCopyWhereTheExecutableFolderIsNotWritable();
    void readOnlyFileBesideReadUntilTheUserHasACopy();
    void nothingWritable();
};

void TestWindowSettings::iniPath_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("ini");
    QTest::newRow("no extension") << "/opt/pelko/pelko"
                                  << "/opt/pelko/pelko.ini";
    QTest::newRow("extension replaced") << "C:/Tools/Rore23.exe"
                                        << "C:/Tools/Rore23.ini";
    // Only the part after the last dot is replaced, so "x.y.z" keeps its "x.y".
    QTest::newRow("last dot of the name") << "/a/x.y.z"
                                          << "/a/x.y.ini";
    // A dot before the last slash belongs to a folder and is no extension; the name has none, so
    // ".ini" is added.
    QTest::newRow("dot in a folder only") << "/a/b.c/pelko"
                                          << "/a/b.c/pelko.ini";
}

void TestWindowSettings::iniPath()
{
    QFETCH(QString, executable);
    QFETCH(QString, ini);
    QCOMPARE(IniPathForExecutable(executable), ini);
}

void TestWindowSettings::iniInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "120" << true << 120;
    QTest::newRow("plus sign") << "+7" << true << 7;
    QTest::newRow("minus sign") << "-8" << true << -8;
    QTest::newRow("lowest") << "-2147483648" << true << int(INT32_MIN);
    QTest::newRow("0x") << "0x64" << true << 100;
    QTest::newRow("0X") << "0X64" << true << 100;
    QTest::newRow("dollar") << "$64" << true << 100;
    // Hexadecimal digits are taken as a 32-bit pattern, so FFFFFFFF becomes -1. Decimal text has
    // to fit the signed range: 2147483648 is refused below.
    QTest::newRow("32-bit pattern") << "$FFFFFFFF" << true << -1;
    QTest::newRow("bare x") << "x64" << false << 0;
    QTest::newRow("bare X") << "X64" << false << 0;
    QTest::newRow("sign before 0x") << "-0x10" << false << 0;
    QTest::newRow("sign before dollar") << "+$10" << false << 0;
    QTest::newRow("prefix alone") << "0x" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    // The parser itself accepts no blanks; those around a value in a file are gone before it sees
    // the text, as readInteger_data() shows.
    QTest::newRow("leading blank") << " 5" << false << 0;
    QTest::newRow("trailing blank") << "5 " << false << 0;
    QTest::newRow("fraction") << "1.5" << false << 0;
    QTest::newRow("beyond 32 bits") << "2147483648" << false << 0;
    // This is 2 to the power of 32, one more than 32 bits can hold.
    QTest::newRow("nine hexadecimal digits") << "$100000000" << false << 0;
    // Unicode counts these characters as digits, so a test for digits in general would let them
    // through.
    QTest::newRow("full-width digits") << "１２" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
}

void TestWindowSettings::iniInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<int32_t> read = ReadIniInteger(text);
    QCOMPARE(read.has_value(), valid);
    // The value column of an invalid row is only a filler.
    if (valid)
        QCOMPARE(*read, value);
}

void TestWindowSettings::readInteger_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("left");
    QTest::newRow("decimal") << QByteArray("[RozevUduv]\nLeft=120\n") << 120;
    QTest::newRow("blanks around the value") << QByteArray("[RozevUduv]\nLeft = 0x64 \n") << 100;
    QTest::newRow("bare x") << QByteArray("[RozevUduv]\nLeft=x64\n") << -1;
    QTest::newRow("garbage") << QByteArray("[RozevUduv]\nLeft=abc\n") << -1;
    // QSettings splits an unquoted value at commas into a list, which is not an integer.
    QTest::newRow("a list") << QByteArray("[RozevUduv]\nLeft=1,2\n") << -1;
    QTest::newRow("other section") << QByteArray("[Other]\nLeft=5\n") << -1;
    // Empty content stands for no file: the test then writes none.
    QTest::newRow("no file") << QByteArray() << -1;
}

void TestWindowSettings::readInteger()
{
    QFETCH(QByteArray, content);
    QFETCH(int, left);
    QTemporaryDir dir;
    const QString path = dir.filePath("pelko.ini");
    if (!content.isEmpty())
        writeFile(path, content);
    // Here -1 stands for "no value", so no row may use it as a real setting.
    QCOMPARE(WindowSettings(path).readInteger("RozevUduv", "Left").value_or(-1), left);
}

void TestWindowSettings::readText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("progId");
    QTest::newRow("another CAD program") << QByteArray("[Host]\nProgID=ZWCAD.Application\n") << "ZWCAD.Application";
    QTest::newRow("beside the window places")
        << QByteArray("[RozevUduv]\nLeft=10\nTop=20\n\n[Host]\nProgID=GCAD.Application\n") << "GCAD.Application";
    // A missing key and a missing file both give an empty text, so a caller cannot tell them
    // apart.
    QTest::newRow("not set") << QByteArray("[RozevUduv]\nLeft=10\n") << "";
    QTest::newRow("no file") << QByteArray() << "";
}

void TestWindowSettings::readText()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, progId);
    QTemporaryDir dir;
    const QString path = dir.filePath("pelko.ini");
    if (!content.isEmpty())
        writeFile(path, content);
    QCOMPARE(WindowSettings(path).readText("Host", "ProgID"), progId);
}

void TestWindowSettings::writeThenRead()
{
    QTemporaryDir dir;
    const WindowSettings settings(dir.filePath("pelko.ini"));
    QCOMPARE(settings.path(), dir.filePath("pelko.ini"));
    QVERIFY(settings.writeIntegers("RozevUduv", {{"Left", -20}, {"Top", 345}}));
    QCOMPARE(settings.readInteger("RozevUduv", "Left"), std::optional<int32_t>(-20));
    QCOMPARE(settings.readInteger("RozevUduv", "Top"), std::optional<int32_t>(345));
    // Compares the exact bytes: no blanks around the equals sign, and a line end after the last
    // value.
    QCOMPARE(contentOf(settings.path()), QByteArray("[RozevUduv]\nLeft=-20\nTop=345\n"));
}

void TestWindowSettings::userCopyWhereTheExecutableFolderIsNotWritable()
{
    QTemporaryDir dir;
    const QString beside = unwritablePath(dir, "pelko.ini");
    const WindowSettings settings(beside);
    // The user's copy is chosen before anything is written, and its folder carries the
    // application's name.
    QCOMPARE(settings.path(), config.filePath(QCoreApplication::applicationName() + "/pelko.ini"));
    QVERIFY(settings.writeIntegers("RozevUduv", {{"Left", 7}}));
    // A new object given the same path beside the executable must find the copy by itself.
    QCOMPARE(WindowSettings(beside).readInteger("RozevUduv", "Left"), std::optional<int32_t>(7));
}

// A program installed for all users, its settings file beside it read-only to the user.
void TestWindowSettings::readOnlyFileBesideReadUntilTheUserHasACopy()
{
    QTemporaryDir dir;
    const QString beside = dir.filePath("pelko.ini");
    const QByteArray original("[RozevUduv]\nLeft=120\nTop=30\n[Host]\nProgID=Other.Application\n");
    writeFile(beside, original);
    QVERIFY(QFile::setPermissions(beside, everyoneReads));
    // QTemporaryDir makes folders for their owner only. Without this, the ordinary user could not
    // even enter it to read the file.
    QVERIFY(QFile::setPermissions(dir.path(), everyoneEnters | QFile::WriteOwner));
    // The shared folder would not do: when the tests run as root, it belongs to root and the
    // ordinary user cannot write there.
    QTemporaryDir userConfig;  // the user's own, so writable by them
    QVERIFY(QFile::setPermissions(userConfig.path(),
                                  everyoneEnters | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    qputenv("XDG_CONFIG_HOME", userConfig.path().toLocal8Bit());
    const QString userCopy = userConfig.filePath(QCoreApplication::applicationName() + "/pelko.ini");
    {
        const AsOrdinaryUser user;
        QVERIFY(user.ok());
        const WindowSettings settings(beside);
        QCOMPARE(settings.path(), userCopy);
        // No user copy exists yet, so the values come from the read-only file although path()
        // already names the copy.
        QCOMPARE(settings.readInteger("RozevUduv", "Left"), std::optional<int32_t>(120));
        QCOMPARE(settings.readInteger("RozevUduv", "Top"), std::optional<int32_t>(30));

        QVERIFY(settings.writeIntegers("RozevUduv", {{"Left", 7}}));
        QCOMPARE(WindowSettings(beside).readInteger("RozevUduv", "Left"), std::optional<int32_t>(7));
        // Only Left was written. Top still reads 30, so the first write must not hide the other
        // settings of the original.
        QCOMPARE(WindowSettings(beside).readInteger("RozevUduv", "Top"), std::optional<int32_t>(30));
    }
    // Read with plain QSettings, which looks at the copy alone: the untouched Host section must
    // have been carried over as well.
    QSettings copy(userCopy, QSettings::IniFormat);
    QCOMPARE(copy.value("Host/ProgID").toString(), QStringLiteral("Other.Application"));
    QCOMPARE(contentOf(beside), original);  // the read-only file is left as it was
}

void TestWindowSettings::nothingWritable()
{
    QTemporaryDir dir;
    QTemporaryDir home;
    // Blocks the second choice too, so neither the executable's folder nor the user's can take the
    // file, and the write has to report failure.
    qputenv("XDG_CONFIG_HOME", unwritablePath(home, "config").toLocal8Bit());
    QVERIFY(!WindowSettings(unwritablePath(dir, "pelko.ini")).writeIntegers("RozevUduv", {{"Left", 1}}));
}

// No windows are needed, but the application object supplies the name used in the user copy's
// path.
QTEST_GUILESS_MAIN(TestWindowSettings)
#include "tst_windowsettings.moc"
