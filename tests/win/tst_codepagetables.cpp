// Windows' code-page tables (src/dxf/codepages/windows.bin, what converts code pages off
// Windows) against the system that gave them: every byte, every pair after each lead byte
// and every UTF-16 unit, both ways, for every code page drawings can name.

#include "dxf/codepagetable.h"

#include <QtTest>

#include <windows.h>

using namespace cad;

namespace {

const unsigned kPages[] = {874,   932,   936,   949,   950,   1250,  1251,  1252,  1253,  1254,
                           1255,  1256,  1257,  1258,  437,   850,   852,   855,   857,   860,
                           861,   862,   863,   864,   865,   866,   869,   28591, 28592, 28593,
                           28594, 28595, 28596, 28597, 28598, 28599, 28603, 28605, 10000, 20127};

}  // namespace

class TestCodePageTables : public QObject {
    Q_OBJECT

private slots:
    void readAndWriteAsTheSystem_data()
    {
        QTest::addColumn<unsigned>("page");
        // Each page is a data row of its own, named by its number, so a page that fails leaves the
        // rows after it to run and the log tells which one it was.
        for (unsigned page : kPages)
            QTest::newRow(qPrintable(QString::number(page))) << page;
    }
    void readAndWriteAsTheSystem()
    {
        QFETCH(unsigned, page);
        // A page this system doesn't have stops its row here. Otherwise its conversions would all
        // return 0 and be compared as if they were answers.
        QVERIFY(IsValidCodePage(page));
        const CodePageTable* table = CodePageTable::find(page);
        QVERIFY(table);
        QStringList differences;
        int sequences = 0;
        // Asks Windows twice about one sequence: the strict call only tells whether the bytes are
        // defined, the lenient one gives the text, with whatever stands in for undefined bytes.
        // The table must match both, the text and the flag. Sizes are passed explicitly because
        // byte 00 is tested too.
        const auto read = [&](QByteArray bytes) {
            ++sequences;
            wchar_t strict[4];
            wchar_t lenient[4];
            const int size = int(bytes.size());
            const bool defined = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size, strict, 4) > 0;
            const QString theirs = QString::fromWCharArray(
                lenient, MultiByteToWideChar(page, 0, bytes.data(), size, lenient, 4));
            bool ours = true;
            if (table->decode(bytes, ours) != theirs || ours != defined)
                differences << QStringLiteral("%1 reads as %2")
                                   .arg(QString::fromLatin1(bytes.toHex()),
                                        QString::fromLatin1(theirs.toUtf8().toHex()));
        };
        for (int b = 0; b < 256; ++b) {
            read(QByteArray(1, char(b)));
            // A lead byte has already been read alone above; here it is followed by all 256 second
            // bytes, valid or not. A page without lead bytes thus gives 256 sequences, and each
            // lead byte adds 256 more.
            if (IsDBCSLeadByteEx(page, BYTE(b))) {
                for (int t = 0; t < 256; ++t) {
                    const char pair[2] = {char(b), char(t)};
                    read(QByteArray(pair, 2));
                }
            }
        }
        // The counter is wider than 16 bits so that it can reach 0x10000 and end the loop.
        // Surrogates are tried as well, each as a lone unit.
        for (unsigned u = 0; u < 0x10000; ++u) {
            const wchar_t unit = wchar_t(u);
            char bytes[8];
            BOOL usedDefault = FALSE;
            // Without WC_NO_BEST_FIT_CHARS Windows could write a similar character instead and
            // leave usedDefault unset.
            const int size = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, &unit, 1, bytes, 8, nullptr, &usedDefault);
            // What DXF strings may hold: bytes that read back as the character.
            wchar_t back[4];
            const bool held = size > 0 && !usedDefault && MultiByteToWideChar(page, 0, bytes, size, back, 4) == 1
                && back[0] == unit;
            const QByteArray theirs = held ? QByteArray(bytes, size) : QByteArray();
            bool complete = true;
            const QChar c = QChar(char16_t(u));
            const QByteArray ours = table->encode(QStringView(&c, 1), complete);
            // A unit that can't be written counts as empty on both sides, so bytes the table
            // returns along with complete == false are not compared.
            if ((complete ? ours : QByteArray()) != theirs)
                differences << QStringLiteral("U+%1 writes %2")
                                   .arg(u, 4, 16, QLatin1Char('0'))
                                   .arg(QString::fromLatin1(theirs.toHex()));
        }
        qInfo("code page %u: %d byte sequences and 65536 UTF-16 units compared, %lld differ", page, sequences,
              differences.size());
        // Checked only after every sequence and unit has been tried: the line above gives the full
        // count, the failure message the first eight differences.
        QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 8).join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestCodePageTables)
#include "tst_codepagetables.moc"
