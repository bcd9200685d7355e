// Drawing texts as editor lines: line breaks shown as stand-ins that map back.

#include "texts/editorline.h"

#include <QtTest>

class TestEditorLine : public QObject {
    Q_OBJECT

private slots:
    void mapsBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("back");  // what the line stands for
        QTest::newRow("plain") << "表 a\t"
                               << "表 a\t"
                               << "表 a\t";
        QTest::newRow("breaks") << "a\r\nb\u2028c\u2029"
                                << "a\u240D\u240Ab\u2424c\u204B"
                                << "a\r\nb\u2028c\u2029";
        QTest::newRow("editor's own markers") << "a\uFDD0b\uFDD1"
                                              << "a\uFFFDb\uFFFD"
                                              << "a\uFFFDb\uFFFD";
        QTest::newRow("stand-in in the text") << "\u240A"
                                              << "\u240A"
                                              << "\n";
    }
    void mapsBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(LineOfText(text), line);
        QTEST(TextOfLine(line), "back");
        QCOMPARE(LineOfText(TextOfLine(line)), line);
    }
};

QTEST_GUILESS_MAIN(TestEditorLine)
#include "tst_editorline.moc"
