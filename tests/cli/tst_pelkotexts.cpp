// pelko-texts list, apply and resave: output format and escapes, edits saved with a
// backup, and errors that name the file and line and write nothing.

#include "textscommands.h"
#include "tsvfield.h"

#include <QtTest>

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

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

}  // namespace

class TestPelkoTexts : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString drawing_;
    QString edits_;

private slots:
    void init()
    {
        drawing_ = dir_.filePath(QStringLiteral("plan.dxf"));
        edits_ = dir_.filePath(QStringLiteral("edits.tsv"));
        QFile::remove(dir_.filePath(QStringLiteral("plan.bak")));
        QFile::remove(dir_.filePath(QStringLiteral("out.dxf")));
        writeFile(drawing_, kDrawing);
    }

    void escapesFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "表示" << "表示";
        QTest::newRow("tab") << "a\tb" << "a\\tb";
        QTest::newRow("line feed") << "a\nb" << "a\\nb";
        QTest::newRow("backslash") << "\\U+0041\\" << "\\\\U+0041\\\\";
    }
    void escapesFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(cli::escapeField(text), field);
        QCOMPARE(cli::unescapeField(field), text);
    }

    void refusesBadEscapes()
    {
        QVERIFY(!cli::unescapeField(u"a\\"));
        QVERIFY(!cli::unescapeField(u"a\\x"));
    }

    void listsTexts()
    {
        const cli::CommandResult result = runTexts({QStringLiteral("list"), drawing_});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(QString::fromUtf8(result.output), QStringLiteral("2A\tTAB\\tLAYER\t0\t1.5\t-2\t0\tback\\\\slash\\ttab\n"
                                                                  "2B\t0\t1\t1000\t0.25\t0\t表\n"
                                                                  "2C\t0\t?\t7\t8\t0\todd\n"));
    }

    void appliesEditsWithABackup()
    {
        writeFile(edits_, "2b\t新しい\\t表\r\n\n2A\tsame\\\\\n");
        const cli::CommandResult result = runTexts({QStringLiteral("apply"), drawing_, edits_});
        QCOMPARE(result.message, QString());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(contentOf(dir_.filePath(QStringLiteral("plan.bak"))), kDrawing);
        QByteArray expected = kDrawing;
        expected.replace("back\\slash\ttab", "same\\").replace("1\r\n\x95\x5c\r\n", "1\r\n\x90\x56\x82\xb5\x82\xa2\t\x95\x5c\r\n");
        QCOMPARE(contentOf(drawing_), expected);
    }

    void refusesBadEdits_data()
    {
        QTest::addColumn<QByteArray>("edits");
        QTest::addColumn<QString>("message");  // after "<path>: "
        QTest::newRow("unknown handle") << QByteArray("2A\tx\n99\ty\n") << "plan.dxf: ハンドル 99 の図形はありません。";
        QTest::newRow("no text") << QByteArray("2D\tx\n") << "ハンドル 2D: plan.dxf: 69 行目: 図形は TEXT ではなく LINE です。";
        QTest::newRow("line break") << QByteArray("2A\ta\\nb\n") << "ハンドル 2A: plan.dxf: TEXT は 1 行の文字なので、改行を含められません。";
        QTest::newRow("no tab") << QByteArray("2A\tx\n2B x\n") << "edits.tsv: 2 行目: 「ハンドル、タブ、新しい文字列」の形になっていません。";
        QTest::newRow("bad escape") << QByteArray("2A\ta\\b\n") << "edits.tsv: 1 行目: バックスラッシュで始まる書き方は \\t、\\n、\\\\ だけです。";
        QTest::newRow("twice") << QByteArray("2A\tx\n2a\ty\n") << "edits.tsv: 2 行目: ハンドル 2a が 2 回書かれています。";
        QTest::newRow("not UTF-8") << QByteArray("2A\t\x95\x5c\n") << "edits.tsv: UTF-8 のテキストではありません。";
    }
    void refusesBadEdits()
    {
        QFETCH(QByteArray, edits);
        QFETCH(QString, message);
        writeFile(edits_, edits);
        cli::CommandResult result = runTexts({QStringLiteral("apply"), drawing_, edits_});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.message.replace(dir_.path() + u'/', QString()), message);
        QCOMPARE(contentOf(drawing_), kDrawing);
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("plan.bak"))));
    }

    void resavesUnchanged()
    {
        const QString out = dir_.filePath(QStringLiteral("out.dxf"));
        QCOMPARE(runTexts({QStringLiteral("resave"), drawing_, out}).exitCode, 0);
        QCOMPARE(contentOf(out), kDrawing);
    }

    void refusesUnreadableDrawings_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("list") << QStringList{"list", "broken.dxf"} << 1
                              << "broken.dxf: 3 行目: 「oops」はグループコードではありません。DXF ファイルでないか、壊れています。";
        QTest::newRow("resave") << QStringList{"resave", "broken.dxf", "out.dxf"} << 1
                                << "broken.dxf: 3 行目: 「oops」はグループコードではありません。DXF ファイルでないか、壊れています。";
        QTest::newRow("apply") << QStringList{"apply", "missing.dxf", "edits.tsv"} << 1
                               << "missing.dxf: ファイルを開けません（No such file or directory）。";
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
        const QString error = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(error.startsWith(QStringLiteral("pelko-texts: %1: ファイルを開けません（").arg(dir_.filePath(QStringLiteral("none.dxf")))),
                 qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestPelkoTexts)
#include "tst_pelkotexts.moc"
