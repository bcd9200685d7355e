// The editor shows full and half width apart: in the main window's editor a full-width
// form takes about twice the room of its half-width one, so that the user sees what a
// width conversion did. Measured where the editor lays the characters out.
#include "app/Rore23_PelkoUnit.h"

#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

class TestEditorFont : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    std::unique_ptr<TPelkoMainForm> form;

    // The room the editor gives each character of its first line, in pixels.
    QList<qreal> advances() const;

private Q_SLOTS:
    void init();
    void cleanup();
    void fullWidthTwiceAsWide_data();
    void fullWidthTwiceAsWide();
};

void TestEditorFont::init()
{
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
    form = std::make_unique<TPelkoMainForm>(dir.filePath("pelko.ini"));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestEditorFont::cleanup()
{
    form.reset();
}

QList<qreal> TestEditorFont::advances() const
{
    const QTextLayout* layout = form->Memo1->document()->firstBlock().layout();
    const QTextLine line = layout->lineAt(0);
    QList<qreal> result;
    for (int i = 0; i < form->Memo1->line(0).size(); ++i)
        result.append(line.cursorToX(i + 1) - line.cursorToX(i));
    return result;
}

void TestEditorFont::fullWidthTwiceAsWide_data()
{
    QTest::addColumn<QString>("half");
    QTest::addColumn<QString>("full");
    QTest::newRow("digit") << "0" << u"０"_qs;
    QTest::newRow("capital") << "A" << u"Ａ"_qs;
    QTest::newRow("small letter") << "a" << u"ａ"_qs;
    QTest::newRow("V") << "V" << u"Ｖ"_qs;
}

void TestEditorFont::fullWidthTwiceAsWide()
{
    QFETCH(QString, half);
    QFETCH(QString, full);
    form->Memo1->setText(half + full);
    QTest::qWait(0);
    const QList<qreal> widths = advances();
    const QString seen = QStringLiteral("%1 %2 px, %3 %4 px, drawn with %5")
                             .arg(half)
                             .arg(widths.value(0))
                             .arg(full)
                             .arg(widths.value(1))
                             .arg(QFontInfo(form->Memo1->font()).family());
    qInfo("%s", qPrintable(seen));
    QVERIFY2(widths.value(0) > 0 && widths.value(1) >= 1.8 * widths.value(0), qPrintable(seen));
}

QTEST_MAIN(TestEditorFont)
#include "tst_editorfont.moc"
