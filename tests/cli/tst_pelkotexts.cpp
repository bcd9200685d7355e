// pelko-texts list, apply and resave: output format and escapes, edits saved with a
// backup, and errors that name the file and line and write nothing: on a full disk too,
// and for inputs and outputs that are no regular files. Runs of the program side by side
// on one drawing lose no edit, and one killed at any moment leaves nothing wrong behind.

#include "ezdxfpeer.h"
#include "numberfield.h"
#include "textscommands.h"
#include "tsvfield.h"

#include "common/testfiles.h"
#include "dxf/drawinglock.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <chrono>
#include <thread>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#endif

using cli::runTexts;

namespace {

const QByteArray kDrawing =
    "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1009\r\n9\r\n$DWGCODEPAGE\r\n3\r\nANSI_932\r\n"
    "9\r\n$HANDSEED\r\n5\r\n30\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n"
    "0\r\nTEXT\r\n5\r\n2A\r\n8\r\nTAB\tLAYER\r\n10\r\n1.5\r\n20\r\n-2\r\n30\r\n0.0\r\n1\r\nback\\slash\ttab\r\n"
    "0\r\nTEXT\r\n5\r\n2B\r\n8\r\n0\r\n10\r\n0\r\n20\r\n0\r\n1\r\n\x95\x5c\r\n72\r\n1\r\n11\r\n1e3\r\n21\r\n0.25\r\n"
    "0\r\nTEXT\r\n5\r\n2C\r\n8\r\n0\r\n10\r\n7\r\n20\r\n8\r\n1\r\nodd\r\n72\r\n9\r\n"
    "0\r\nLINE\r\n5\r\n2D\r\n8\r\n0\r\n10\r\n0\r\n20\r\n0\r\n11\r\n1\r\n21\r\n1\r\n"
    "0\r\nENDSEC\r\n0\r\nEOF\r\n";

// Handles as the file writes them (small letters, leading zeros) and strings with control
// characters: raw CR and BEL, ESC in caret notation, a caret, a half surrogate pair.
const QByteArray kControls = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                             "0\nTEXT\n5\n2e\n8\n0\n10\n1\n20\n2\n1\nred\r^[[31m\x07"
                             "bell\n"
                             "0\nTEXT\n5\n00f1\n8\nL^Iayer\n10\n3\n20\n4\n1\n^ ^ caret \\U+D83D\\\n"
                             "0\nENDSEC\n0\nEOF\n";

// A drawing of `count` texts, handles 100 on, large enough that reading and saving it
// takes a while.
QByteArray manyTexts(int count)
{
    // The $HANDSEED of FFFFF lies above every handle used here: with 30000 texts the last handle
    // is 0x100 + 29999 = 762F. A much larger count would have to stay below the seed.
    QByteArray bytes = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$HANDSEED\n5\nFFFFF\n0\nENDSEC\n"
                       "0\nSECTION\n2\nENTITIES\n";
    // Handles are written in hexadecimal, so text 0 is 100 and text 1 is 101, the two that the
    // tests of parallel and killed runs edit. The file has no code page and ends its lines with a
    // bare line feed, which is why those tests search for "\nfirst edit\n" without a carriage
    // return.
    for (int i = 0; i < count; ++i)
        bytes += "0\nTEXT\n5\n" + QByteArray::number(0x100 + i, 16) + "\n8\n0\n10\n" + QByteArray::number(i)
            + "\n20\n0\n30\n0\n40\n2.5\n1\ntext " + QByteArray::number(i) + "\n";
    return bytes + "0\nENDSEC\n0\nEOF\n";
}

#ifdef Q_OS_UNIX
// Tells whether two paths are one file on the disk, as hard links are. A path that cannot be read
// gives 0, so two missing files would compare equal; the caller checks that the backup exists
// first.
ino_t inodeOf(const QString& path)
{
    struct stat status { };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}
#endif

}  // namespace

// Most tests call runTexts in this process, which is quick and gives the exit code, output and
// message as values. Those that need a real process, because it is killed, runs beside another,
// may hang or may run out of memory, start the built PELKO_TEXTS program instead. Both work on the
// same files in dir_, which init() sets up again.
class TestPelkoTexts : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole class, so whatever a test leaves in it is still there for the
    // next one, except for the files that init() resets. It goes when the test object is
    // destroyed.
    QTemporaryDir dir_;
    QString drawing_;
    QString edits_;

private slots:
    // Qt Test runs this before each test function and again before each data row. The backup and
    // out.dxf have to go because several tests take their absence as proof that nothing was
    // written. edits_ keeps the content of an earlier test, so a test that applies it writes it
    // first.
    void init()
    {
        drawing_ = dir_.filePath(QStringLiteral("plan.dxf"));
        edits_ = dir_.filePath(QStringLiteral("edits.tsv"));
        QFile::remove(dir_.filePath(QStringLiteral("plan.bak")));
        QFile::remove(dir_.filePath(QStringLiteral("out.dxf")));
        writeFile(drawing_, kDrawing);
    }

    // Both directions are checked for each row, so the field column has to be the exact form that
    // escapeField writes, with capital hexadecimal digits. Spellings that are merely accepted on
    // reading belong in refusesBadEscapes.
    void escapesFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "表示"
                               << "表示";
        QTest::newRow("tab") << "a\tb"
                             << "a\\tb";
        QTest::newRow("line feed") << "a\nb"
                                   << "a\\nb";
        // The text looks like a DXF character code. Doubling its backslashes keeps it literal, so
        // reading the field back gives the same characters and not a decoded letter.
        QTest::newRow("backslash") << "\\U+0041\\"
                                   << "\\\\U+0041\\\\";
        QTest::newRow("carriage return") << "a\r"
                                         << "a\\r";
        QTest::newRow("terminal escape") << "\x1b]0;x\x07"
                                         << "\\u001B]0;x\\u0007";
        // The null is built from a QChar because a C string literal would end at it.
        QTest::newRow("null and delete") << QString(QChar(0)) + u'\x7f' << "\\u0000\\u007F";
        QTest::newRow("C1 control") << "\u009b2J"
                                    << "\\u009B2J";
        QTest::newRow("next line") << "a\u0085b"
                                   << "a\\u0085b";
        QTest::newRow("line and paragraph separators") << "a\u2028b\u2029c"
                                                       << "a\\u2028b\\u2029c";
        QTest::newRow("bidirectional embeddings and overrides") << "\u202a\u202b\u202c\u202d\u202eabc"
                                                                << "\\u202A\\u202B\\u202C\\u202D\\u202Eabc";
        QTest::newRow("bidirectional isolates") << "\u2066\u2067\u2068x\u2069"
                                                << "\\u2066\\u2067\\u2068x\\u2069";
        // Four of these sit right beside an escaped range: 2027 before 2028, 202F after 202E, 2065
        // before 2066 and 206A after 2069. They catch a range that is one too wide.
        QTest::newRow("neighbours kept") << "\u200d\u2027\u202f\u2065\u206a"
                                         << "\u200d\u2027\u202f\u2065\u206a";
        QTest::newRow("surrogate pair kept") << "😀"
                                             << "😀";
        QTest::newRow("half a surrogate pair") << QString(QChar(0xDE00)) + u'x' << "\\uDE00x";
    }
    void escapesFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(cli::escapeField(text), field);
        QCOMPARE(cli::unescapeField(field), text);
    }

    // Each UTF-16 unit between two letters: written as itself unless it is a control
    // character as Qt's Unicode tables class it, a separator or bidirectional control, a
    // backslash or half a surrogate pair; the escaped form reads back.
    void escapesEveryUnitByItsClass()
    {
        // The counter is wider than 16 bits on purpose: a char16_t could not exceed 0xFFFF, so the
        // condition would hold for ever.
        for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
            const QChar c{char16_t(unit)};
            const bool special = c.category() == QChar::Other_Control || c.isSurrogate() || c == u'\\' || unit == 0x2028
                || unit == 0x2029 || (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069);
            // The letters on both sides keep a surrogate from meeting a partner, so each one
            // counts as half a pair and must be escaped.
            const QString text = QStringLiteral("a") + c + u'b';
            const QString field = cli::escapeField(text);
            // The comparison is of two truth values, so it fails both when a special unit is left
            // as it is and when an ordinary one is escaped. The message gives the unit in
            // hexadecimal.
            QVERIFY2((field != text) == special, qPrintable(QString::number(unit, 16)));
            QCOMPARE(cli::unescapeField(field), text);
        }
    }

    // In turn: a backslash at the end, an unknown letter, too few digits, a character that is no
    // hexadecimal digit, and a sign, which a general number parser could accept as part of "+123".
    // The last line shows that small and capital digits are both read.
    void refusesBadEscapes()
    {
        QVERIFY(!cli::unescapeField(u"a\\"));
        QVERIFY(!cli::unescapeField(u"a\\x"));
        QVERIFY(!cli::unescapeField(u"\\u12"));
        QVERIFY(!cli::unescapeField(u"\\u12G4"));
        QVERIFY(!cli::unescapeField(u"\\u+123"));
        QCOMPARE(cli::unescapeField(u"\\u001b\\u00E9x"), QStringLiteral("\x1b\u00e9x"));
    }

    void listsHandlesAsWrittenAndEscapesControls()
    {
        writeFile(drawing_, kControls);
        const cli::CommandResult result = runTexts({QStringLiteral("list"), drawing_});
        QCOMPARE(result.message, QString());
        QCOMPARE(result.output,
                 QByteArray("2e\t0\t0\t1\t2\t0\tred\\r\\u001B[31m\\u0007bell\n"
                            "00f1\tL\\tayer\t0\t3\t4\t0\t^^caret \\uD83D\\\\\n"));
    }

    // What list gives, cut to handle and string, apply takes back without a change; the
    // same strings edited are written in the file's notation.
    void appliesWhatListGives()
    {
        writeFile(drawing_, kControls);
        const QList<QByteArray> lines = runTexts({QStringLiteral("list"), drawing_}).output.split('\n');
        QByteArray edits;
        for (const QByteArray& line : lines) {
            const QList<QByteArray> fields = line.split('\t');
            // Tabs inside a layer or string are escaped, so splitting at raw tabs gives exactly
            // seven fields per text. The empty piece after the last line feed has one field and is
            // dropped here.
            if (fields.size() == 7)
                edits += fields[0] + '\t' + fields[6] + '\n';
        }
        writeFile(edits_, edits);
        cli::CommandResult result = runTexts({QStringLiteral("apply"), drawing_, edits_});
        QCOMPARE(result.message, QString());
        // Strings equal to those in the drawing count as no edit: raw control bytes stay raw, and
        // no backup appears because nothing was saved.
        QCOMPARE(contentOf(drawing_), kControls);
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("plan.bak"))));

        // QByteArray::replace changes edits itself, and the changed copy is what goes to the file.
        writeFile(edits_, edits.replace("bell", "BELL").replace("caret", "CARET"));
        result = runTexts({QStringLiteral("apply"), drawing_, edits_});
        QCOMPARE(result.message, QString());
        QByteArray expected = kControls;
        // An edited string is written anew as a whole, so the raw carriage return and BEL of the
        // original become ^M and ^G although the edit touched only the word "bell". The half
        // surrogate goes back to its \U+D83D form and the final backslash stays single.
        expected
            .replace("red\r^[[31m\x07"
                     "bell",
                     "red^M^[[31m^GBELL")
            .replace("^ ^ caret \\U+D83D\\", "^ ^ CARET \\U+D83D\\");
        QCOMPARE(contentOf(drawing_), expected);
    }

    // The shared reference drawings, those saved by AutoCAD among them: list, apply of what
    // list gives (no change, no backup) and resave, byte for byte.
    void listsAndResavesTheSharedDrawings_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString& path : peer::sharedDrawings()) {
            // Binary DXF files begin with this text and are left out, since the rows are for
            // drawings in text form.
            if (!contentOf(path).startsWith("AutoCAD Binary DXF"))
                QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
        }
        if (peer::sharedDrawings().isEmpty())
            QSKIP("the shared drawings are not present");
    }
    void listsAndResavesTheSharedDrawings()
    {
        QFETCH(QString, path);
        const QByteArray original = contentOf(path);
        // The work is done on a copy, so the shared drawing itself is never written to.
        writeFile(drawing_, original);
        const cli::CommandResult list = runTexts({QStringLiteral("list"), drawing_});
        QCOMPARE(list.message, QString());
        QCOMPARE(list.exitCode, 0);
        QByteArray edits;
        for (const QByteArray& line : list.output.split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() == 7)
                edits += fields[0] + '\t' + fields[6] + '\n';
        }
        writeFile(edits_, edits);
        const cli::CommandResult apply = runTexts({QStringLiteral("apply"), drawing_, edits_});
        QCOMPARE(apply.message, QString());
        QCOMPARE(apply.exitCode, 0);
        // The apply step got the strings that list had just printed, so a difference here means
        // that some string did not survive being decoded, escaped and read back.
        QVERIFY(contentOf(drawing_) == original);
        const QString out = dir_.filePath(QStringLiteral("out.dxf"));
        const cli::CommandResult resave = runTexts({QStringLiteral("resave"), drawing_, out});
        QCOMPARE(resave.message, QString());
        QVERIFY(contentOf(out) == original);
    }

    // 2B has 72 set to 1 and is listed at its 11/21 point, so 1e3 and 0.25 give 1000 and 0.25 and
    // not the 0, 0 of its 10/20 point. 2C has a 72 value that is not known, shown as "?", and
    // keeps its 10/20 point of 7, 8.
    void listsTexts()
    {
        const cli::CommandResult result = runTexts({QStringLiteral("list"), drawing_});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(QString::fromUtf8(result.output),
                 QStringLiteral("2A\tTAB\\tLAYER\t0\t1.5\t-2\t0\tback\\\\slash\\ttab\n"
                                "2B\t0\t1\t1000\t0.25\t0\t表\n"
                                "2C\t0\t?\t7\t8\t0\todd\n"));
    }

    void appliesEditsWithABackup()
    {
        // The edits mix what a hand-made file may hold: a handle in small letters for 2B, a CRLF
        // line end, an empty line, and an order other than the drawing's. The carriage return of
        // the CRLF must not become part of the string.
        writeFile(edits_, "2b\t新しい\\t表\r\n\n2A\tsame\\\\\n");
        const cli::CommandResult result = runTexts({QStringLiteral("apply"), drawing_, edits_});
        QCOMPARE(result.message, QString());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(contentOf(dir_.filePath(QStringLiteral("plan.bak"))), kDrawing);
        QByteArray expected = kDrawing;
        // The new string is encoded in the drawing's code page, its tab becomes ^I, and the lines
        // keep their CRLF ends. Everything outside the two strings stays byte for byte.
        expected.replace("back\\slash\ttab", "same\\")
            .replace("1\r\n\x95\x5c\r\n", "1\r\n\x90\x56\x82\xb5\x82\xa2^I\x95\x5c\r\n");
        QCOMPARE(contentOf(drawing_), expected);
    }

    // Several rows put a valid edit for 2A before the bad line. As the drawing must stay
    // unchanged, this shows that edits are checked as a whole before any is saved.
    void refusesBadEdits_data()
    {
        QTest::addColumn<QByteArray>("edits");
        QTest::addColumn<QString>("message");  // after "<path>: "
        QTest::newRow("unknown handle") << QByteArray("2A\tx\n99\ty\n")
                                        << "edits.tsv: 2 行目: ハンドル 99 の図形は図面にありません。";
        QTest::newRow("no text") << QByteArray(
            "2D\tx\n") << "edits.tsv: 1 行目: ハンドル 2D: plan.dxf: 69 行目: 図形は TEXT ではなく LINE です。";
        QTest::newRow("no tab") << QByteArray("2A\tx\n2B x\n")
                                << "edits.tsv: 2 行目: 「ハンドル、タブ、新しい文字列」の形になっていません。";
        QTest::newRow("the seven columns of list")
            << QByteArray("2A\tTAB\\tLAYER\t0\t1.5\t-2\t0\tnew\n")
            << "edits.tsv: 1 行目: タブが 2 つ以上あります。1 "
               "行は「ハンドル、タブ、新しい文字列」で、文字列の中のタブは \\t と書きます。";
        QTest::newRow("raw control character")
            << QByteArray("2A\ta\rb\n")
            << "edits.tsv: 1 行目: 制御文字がそのまま書かれています。\\r や \\uXXXX の形で書いてください。";
        QTest::newRow("bad escape")
            << QByteArray("2A\ta\\b\n")
            << "edits.tsv: 1 行目: バックスラッシュで始まる書き方は \\t、\\n、\\r、\\\\、\\uXXXX だけです。";
        QTest::newRow("twice") << QByteArray("2A\tx\n2a\ty\n")
                               << "edits.tsv: 2 行目: ハンドル 2a の図形は 1 行目にも書かれています。";
        QTest::newRow("twice, spelled otherwise")
            << QByteArray("2B\tx\n\n02b\ty\n") << "edits.tsv: 3 行目: ハンドル 02b の図形は 1 行目にも書かれています。";
        // An overlong handle is cut to its first 40 characters and an ellipsis, so a damaged file
        // cannot flood the message.
        QTest::newRow("long handle") << QByteArray(5000, 'A') + "\tx\n"
                                     << "edits.tsv: 1 行目: ハンドル " + QString(40, u'A')
                + "… の図形は図面にありません。";
        QTest::newRow("escaped terminal control")
            << QByteArray("\\u001B[2J\tx\n") << "edits.tsv: 1 行目: ハンドル \\u001B[2J の図形は図面にありません。";
        // 95 cannot begin a character in UTF-8, so text saved in Shift-JIS is refused before any
        // line is looked at.
        QTest::newRow("not UTF-8") << QByteArray("2A\t\x95\x5c\n") << "edits.tsv: UTF-8 のテキストではありません。";
    }
    void refusesBadEdits()
    {
        QFETCH(QByteArray, edits);
        QFETCH(QString, message);
        writeFile(edits_, edits);
        cli::CommandResult result = runTexts({QStringLiteral("apply"), drawing_, edits_});
        QCOMPARE(result.exitCode, 1);
        // The folder's name is random, so it is removed wherever it occurs, including a second
        // path inside the same message.
        QCOMPARE(result.message.replace(dir_.path() + u'/', QString()), message);
        QCOMPARE(contentOf(drawing_), kDrawing);
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("plan.bak"))));
    }

    // The drawing holds numbers such as 1e3 and 0.0 that would look different if they were
    // formatted afresh, so equal bytes show that the original spelling is carried through.
    void resavesUnchanged()
    {
        const QString out = dir_.filePath(QStringLiteral("out.dxf"));
        QCOMPARE(runTexts({QStringLiteral("resave"), drawing_, out}).exitCode, 0);
        QCOMPARE(contentOf(out), kDrawing);
    }

    // Every magnitude, plain and with an exponent, integers, fractions and random bits.
    void formatsNumbersAsQtDoes()
    {
        // Values at the edges: both zeros, a sum that needs 17 digits, whole numbers around the
        // change from plain to exponent form, and the smallest subnormal, the largest and the
        // smallest normal double.
        std::vector<double> values{0.0,
                                   -0.0,
                                   1.0,
                                   -1.0,
                                   0.1 + 0.2,
                                   1e15,
                                   1e16,
                                   1e17,
                                   123456789012345680.0,
                                   5e-324,
                                   1.7976931348623157e308,
                                   2.2250738585072014e-308};
        for (int exponent = -30; exponent <= 30; ++exponent) {
            for (double mantissa : {1.0, 1.5, 2.5, 9.99, 123.456, 1234567.0, 3.0000000000000004})
                values.push_back(mantissa * std::pow(10.0, exponent));
        }
        for (int i = -20000; i <= 20000; ++i) {
            for (double divisor : {1.0, 10.0, 100.0, 7.0})
                values.push_back(i / divisor);
        }
        // A fixed seed gives the same numbers on every run, so a failure can be repeated. The
        // lists above make 160443 values; random bits fill up the rest to 400000.
        std::mt19937_64 random(7);
        while (values.size() < 400000) {
            const uint64_t bits = random();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            // Random bits with a full exponent are infinities or NaNs, which have no decimal form
            // to compare, so they are drawn again.
            if (std::isfinite(value))
                values.push_back(value);
        }
        for (double value : values) {
            // Minus zero equals zero here, so both are expected as a plain 0 without a sign.
            const QString expected = value == 0 ? QStringLiteral("0")
                                                : QString::number(value, 'g', QLocale::FloatingPointShortest);
            char text[cli::kNumberSize];
            // formatNumber returns the end of what it wrote, and the length comes from the
            // difference of the pointers, so no closing null is relied on.
            const QString formatted = QString::fromLatin1(text, cli::formatNumber(value, text) - text);
            if (formatted != expected)
                QCOMPARE(formatted, expected);  // names the value that differs
        }
    }

    // A drawing larger than the memory (a sparse file of 1 TiB): refused in words, nothing written.
    void refusesADrawingLargerThanMemory_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("list") << QStringList{"list", "huge.dxf"};
        QTest::newRow("resave") << QStringList{"resave", "huge.dxf", "out.dxf"};
    }
    void refusesADrawingLargerThanMemory()
    {
#ifdef __SANITIZE_ADDRESS__
        QSKIP("the sanitizer's allocator ends the program rather than fail an allocation");
#endif
        QFETCH(QStringList, arguments);
        const QString huge = dir_.filePath(QStringLiteral("huge.dxf"));
        {
            QFile file(huge);
            // The 1 is widened before the shift, as 1 << 40 does not fit an int. The file is
            // closed at the end of this block, before the program opens it.
            if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(1) << 40))
                QSKIP("no sparse file of 1 TiB here");
        }
        // A failed check returns from the function at once; the guard removes the file on that way
        // out too.
        const auto remove = qScopeGuard([&] { QFile::remove(huge); });
        for (qsizetype i = 1; i < arguments.size(); ++i)
            arguments[i] = dir_.filePath(arguments[i]);
        QProcess process;
        process.start(QStringLiteral(PELKO_TEXTS), arguments);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(process.readAllStandardOutput().isEmpty());
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 QStringLiteral("pelko-texts: %1: メモリが足りないため、図面を読み込めませんでした。\n").arg(huge));
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("out.dxf"))));
    }

    // Run as a program: a FIFO without a writer would hold an open for ever.
    void refusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("refused");
        QTest::newRow("drawing is a FIFO") << QStringList{"list", "pipe"} << "pipe";
        QTest::newRow("edits are a FIFO") << QStringList{"apply", "plan.dxf", "pipe"} << "pipe";
        QTest::newRow("output is a FIFO") << QStringList{"resave", "plan.dxf", "pipe"} << "pipe";
        QTest::newRow("drawing is a folder") << QStringList{"list", "folder"} << "folder";
        QTest::newRow("drawing is a device") << QStringList{"list", "/dev/zero"} << "/dev/zero";
    }
    void refusesWhatIsNoRegularFile()
    {
#ifdef Q_OS_UNIX
        QFETCH(QStringList, arguments);
        QFETCH(QString, refused);
        const QString pipe = dir_.filePath(QStringLiteral("pipe"));
        // The pipe of the previous row is still in the shared folder, and mkfifo fails if the name
        // exists. The folder below may stay, since the result of mkdir is not checked.
        QFile::remove(pipe);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        QDir(dir_.path()).mkdir(QStringLiteral("folder"));
        for (qsizetype i = 1; i < arguments.size(); ++i)
            arguments[i] = arguments[i].startsWith(u'/') ? arguments[i] : dir_.filePath(arguments[i]);
        QProcess process;
        process.start(QStringLiteral(PELKO_TEXTS), arguments);
        // A run that blocks on opening the FIFO would never end by itself, so after a minute it is
        // killed and waited for before the test fails.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            QFAIL("pelko-texts did not end");
        }
        QCOMPARE(process.exitCode(), 1);
        const QString path = refused.startsWith(u'/') ? refused : dir_.filePath(refused);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 QStringLiteral("pelko-texts: %1: 通常のファイルではありません（FIFO、デバイス、フォルダーなど）。\n")
                     .arg(path));
        // An output saved through a new file that is then renamed would turn the pipe into a
        // regular file; this check catches it.
        QVERIFY(!QFileInfo(pipe).isFile());
        QCOMPARE(contentOf(drawing_), kDrawing);
#else
        QSKIP("no FIFOs here");
#endif
    }

    // A real full disk: a small file system of its own, in a mount namespace of this
    // process's own so that nothing outlives the test. Needs the right to mount.
    void changesNothingOnAFullDisk_data()
    {
        // The amounts let the save fail at different points. Even the largest, 20 KiB or 20480
        // bytes, is less than the drawing, whose added texts alone take 24560 bytes.
        QTest::addColumn<int>("freeKiB");
        for (int kib : {0, 4, 8, 12, 16, 20})
            QTest::newRow(qPrintable(QStringLiteral("%1 KiB free").arg(kib))) << kib;
    }
    void changesNothingOnAFullDisk()
    {
#ifdef Q_OS_LINUX
        QFETCH(int, freeKiB);
        // Being static, this runs once and its result serves all rows. The private remount must
        // follow unshare: without it, mounts made here could still spread to the rest of the
        // system where the root is shared.
        static const bool mountable = ::unshare(CLONE_NEWNS) == 0
            && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (!mountable)
            QSKIP("no right to mount a file system");
        QTemporaryDir mountPoint;
        const QByteArray where = QFile::encodeName(mountPoint.path());
        QCOMPARE(::mount("tmpfs", where.constData(), "tmpfs", 0, "size=512k"), 0);
        // The guard is declared after mountPoint and so runs before it is destroyed, which leaves
        // the temporary folder free to be removed. MNT_DETACH lets the unmount succeed even if a
        // file is still open.
        const auto unmount = qScopeGuard([&] { ::umount2(where.constData(), MNT_DETACH); });
        // A drawing of about 24 KB, its backup, and a filler that takes all space but what is left.
        QByteArray texts;
        for (int i = 0; i < 420; ++i)
            texts += QByteArray("0\r\nTEXT\r\n5\r\n") + QByteArray::number(0x100 + i, 16)
                + "\r\n8\r\n0\r\n10\r\n0\r\n20\r\n" + QByteArray::number(i) + "\r\n1\r\nText number "
                + QByteArray::number(i) + "\r\n";
        QByteArray bytes = kDrawing;
        // The header section ends with ENDSEC too. Searching for it together with EOF finds the
        // end of the entities, where the texts belong.
        bytes.insert(bytes.indexOf("0\r\nENDSEC\r\n0\r\nEOF"), texts);
        const QString drawing = mountPoint.filePath(QStringLiteral("plan.dxf"));
        const QString backup = mountPoint.filePath(QStringLiteral("plan.bak"));
        writeFile(drawing, bytes);
        writeFile(backup, "old backup");
        writeFile(edits_, "2A\tchanged\n");
        {
            QFile filler(mountPoint.filePath(QStringLiteral("filler")));
            // Without a buffer a write reaches the disk at once, so the loop below sees a short or
            // failed write as soon as the space is used up.
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size()) { }
            // The disk is full at this point; cutting the filler back frees the row's amount and
            // no more.
            filler.resize(std::max<qint64>(0, filler.size() - 1024 * freeKiB));
        }
        cli::CommandResult result = runTexts({QStringLiteral("apply"), drawing, edits_});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.message,
                 drawing
                     + QStringLiteral(": ディスクに空きがないため保存できませんでした。ファイルは元のままです。（No "
                                      "space left on device）"));
        QVERIFY(contentOf(drawing) == bytes);
        // The old backup must survive as well, so it may not be given up before the new drawing is
        // safely written. The listing after it shows that no half-written or lock file stays
        // beside the drawing.
        QCOMPARE(contentOf(backup), QByteArray("old backup"));
        QCOMPARE(QDir(mountPoint.path()).entryList(QDir::Files), (QStringList{"filler", "plan.bak", "plan.dxf"}));
#else
        QSKIP("a small file system is made on Linux only");
#endif
    }

    // Exit code 1 stands for a command that failed on its files and 2 for a wrong call, which is
    // answered with the usage text. Only the start of the message is compared, as the usage goes
    // on after it.
    void refusesUnreadableDrawings_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("list")
            << QStringList{"list", "broken.dxf"} << 1
            << "broken.dxf: 3 行目: 「oops」はグループコードではありません。DXF ファイルでないか、壊れています。";
        QTest::newRow("resave")
            << QStringList{"resave", "broken.dxf", "out.dxf"} << 1
            << "broken.dxf: 3 行目: 「oops」はグループコードではありません。DXF ファイルでないか、壊れています。";
        QTest::newRow("apply")
            << QStringList{"apply", "missing.dxf", "edits.tsv"} << 1
            << "missing.dxf: ファイルかフォルダーがないため開けませんでした。（No such file or directory）";
        QTest::newRow("no command") << QStringList{} << 2 << "使用法: pelko-texts";
        QTest::newRow("unknown command") << QStringList{"show", "plan.dxf"} << 2 << "使用法: pelko-texts";
        QTest::newRow("missing argument") << QStringList{"apply", "plan.dxf"} << 2 << "使用法: pelko-texts";
    }
    void refusesUnreadableDrawings()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        writeFile(dir_.filePath(QStringLiteral("broken.dxf")), "0\nSECTION\noops\n");
        writeFile(edits_, "2A\tx\n");
        // The first argument is the command and stays as it is. The index is signed, so the row
        // without arguments skips the loop.
        for (qsizetype i = 1; i < arguments.size(); ++i)
            arguments[i] = dir_.filePath(arguments[i]);
        cli::CommandResult result = runTexts(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY(result.output.isEmpty());
        QVERIFY2(result.message.replace(dir_.path() + u'/', QString()).startsWith(message), qPrintable(result.message));
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("out.dxf"))));
    }

    void runsAsAProgram()
    {
        QProcess process;
        process.start(QStringLiteral(PELKO_TEXTS), {QStringLiteral("list"), drawing_});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(process.readAllStandardOutput().startsWith("2A\tTAB\\tLAYER"));
        process.start(QStringLiteral(PELKO_TEXTS), {QStringLiteral("list"), dir_.filePath(QStringLiteral("none.dxf"))});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(process.readAllStandardOutput().isEmpty());
        // The program puts its own name before the message that runTexts returns and sends it to
        // standard error, so the output stays empty for whoever reads the list.
        const QString error = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(error.startsWith(QStringLiteral("pelko-texts: %1: ファイルかフォルダーがないため開けませんでした。（")
                                      .arg(dir_.filePath(QStringLiteral("none.dxf")))),
                 qPrintable(error));
    }

    void appliesAtOnceLoseNoEdit()
    {
        // Two runs started together on one drawing: the second waits for the first and
        // reads what it saved.
        const QString first = dir_.filePath(QStringLiteral("first.tsv"));
        const QString second = dir_.filePath(QStringLiteral("second.tsv"));
        writeFile(first, "100\tfirst edit\n");
        writeFile(second, "101\tsecond edit\n");
        // Which run gets the lock first is up to the system, so the race is repeated on a fresh
        // drawing.
        for (int round = 0; round < 8; ++round) {
            writeFile(drawing_, manyTexts(20000));
            QProcess one;
            QProcess two;
            one.start(QStringLiteral(PELKO_TEXTS), {QStringLiteral("apply"), drawing_, first});
            two.start(QStringLiteral(PELKO_TEXTS), {QStringLiteral("apply"), drawing_, second});
            QVERIFY(one.waitForFinished(60000) && two.waitForFinished(60000));
            QCOMPARE(one.exitCode(), 0);
            QCOMPARE(two.exitCode(), 0);
            const QByteArray saved = contentOf(drawing_);
            QVERIFY2(saved.contains("\nfirst edit\n") && saved.contains("\nsecond edit\n"),
                     qPrintable(QString::number(round)));
            const QByteArray backup = contentOf(dir_.filePath(QStringLiteral("plan.bak")));
            // For two truth values, != means exactly one. The later run backs up what the earlier
            // one saved, so the backup holds one edit; none would mean that it was taken from the
            // drawing as it was before both.
            QVERIFY(backup.contains("\nfirst edit\n") != backup.contains("\nsecond edit\n"));
        }
    }

    void applyWaitsForTheDrawingsLock()
    {
        writeFile(edits_, "2A\tafter the lock\n");
        QProcess process;
        {
            // The lock lasts as long as this object, so the closing brace of the block is what
            // lets the waiting program go on.
            const cad::DrawingLock lock(drawing_, std::chrono::milliseconds(0));
            process.start(QStringLiteral(PELKO_TEXTS), {QStringLiteral("apply"), drawing_, edits_});
            QVERIFY(process.waitForStarted());
            // Here the timeout is the expected result: after 1.5 seconds the program must still be
            // waiting, with the drawing unchanged.
            QVERIFY(!process.waitForFinished(1500));
            QVERIFY(contentOf(drawing_) == kDrawing);
        }
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(contentOf(drawing_).contains("\r\nafter the lock\r\n"));
    }

    // Both locks are asked for in this one process, so the lock also holds between two users
    // within a program. The second gives up after 200 ms and throws.
    void lockHeldElsewhereIsReportedInJapanese()
    {
        const cad::DrawingLock lock(drawing_, std::chrono::milliseconds(0));
        try {
            const cad::DrawingLock second(drawing_, std::chrono::milliseconds(200));
            QFAIL("locked twice");
        } catch (const cad::DxfError& error) {
            QCOMPARE(
                error.message(),
                drawing_
                    + QStringLiteral(": 図面は他の Pelko（pelko-texts apply か図面ウィンドウの保存）が使っています。"
                                     "ファイルは元のままです。終わってからもう一度実行してください。"));
        }
    }

    void emptyLockFileOfAKilledRunIsTakenOver()
    {
        // Killed between making the lock file and writing its process id into it.
        const QString lock = drawing_ + QStringLiteral(".lock");
        writeFile(lock, {});
        QFile file(lock);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The file is made to look 10 seconds old, so that it counts as left behind and not as one
        // whose owner is just about to write its id. The time can be set only while the file is
        // open.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-10), QFileDevice::FileModificationTime));
        file.close();
        writeFile(edits_, "2A\tafter a killed run\n");
        QProcess process;
        process.start(QStringLiteral(PELKO_TEXTS), {QStringLiteral("apply"), drawing_, edits_});
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        QVERIFY(contentOf(drawing_).contains("\r\nafter a killed run\r\n"));
        QVERIFY(!QFile::exists(lock));
    }

    void killedApplyLeavesNothingWrong()
    {
#ifdef Q_OS_UNIX
        // Killed at moments spread over a whole run: the drawing is the old or the new one,
        // its backup never the same file as it, and the next save leaves no file of the
        // killed run behind.
        const QByteArray before = manyTexts(30000);
        writeFile(edits_, "100\tnew\n");
        writeFile(drawing_, before);
        QProcess process;
        QElapsedTimer clock;
        // The clock includes starting the program, as the delays below are counted from the start
        // as well.
        clock.start();
        process.start(QStringLiteral(PELKO_TEXTS), {QStringLiteral("apply"), drawing_, edits_});
        QVERIFY(process.waitForFinished(60000));
        const qint64 run = clock.nsecsElapsed();
        QCOMPARE(process.exitCode(), 0);
        const QByteArray after = contentOf(drawing_);
        QVERIFY(after != before);
        const QString backup = dir_.filePath(QStringLiteral("plan.bak"));
        constexpr int kills = 24;
        for (int kill = 0; kill < kills; ++kill) {
            writeFile(drawing_, before);
            // With the old backup gone, one that exists after the kill was made by the killed run.
            QFile::remove(backup);
            process.start(QStringLiteral(PELKO_TEXTS), {QStringLiteral("apply"), drawing_, edits_});
            QVERIFY(process.waitForStarted());
            // Dividing by 20 while kill runs from 0 to 23 spreads the delays from 0 to 115 percent
            // of the measured time. For example, kill 10 waits half a run, and the last ones come
            // about when the run ends or after it, so a slower run is still covered near its end.
            std::this_thread::sleep_for(std::chrono::nanoseconds(run * kill / (kills - 4)));
            process.kill();
            QVERIFY(process.waitForFinished(60000));
            const QByteArray now = contentOf(drawing_);
            QVERIFY2(now == before || now == after, qPrintable(QString::number(kill)));
            // A backup made as a hard link would share its inode with the drawing until the
            // drawing is replaced, and writing into one would then change the other.
            QVERIFY2(!QFile::exists(backup) || inodeOf(backup) != inodeOf(drawing_), qPrintable(QString::number(kill)));
            // The drawing is saved onto itself, which needs the lock that the killed run may have
            // left and makes a backup even if that run made none. That is why both files are
            // expected in every round, and a leftover plan.dxf.lock would show up in the listing.
            const cli::CommandResult resaved = runTexts({QStringLiteral("resave"), drawing_, drawing_});
            QVERIFY2(resaved.exitCode == 0, qPrintable(resaved.message));
            QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("plan.*")}, QDir::Files | QDir::Hidden),
                     (QStringList{"plan.bak", "plan.dxf"}));
        }
#else
        QSKIP("a kill that cannot be caught");
#endif
    }
};

// The tests open no window, so this main makes a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestPelkoTexts)
#include "tst_pelkotexts.moc"
