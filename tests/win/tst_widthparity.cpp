// The width and case tables that other systems use, compared with what Windows
// itself does (LCMapStringW, CharUpperBuffW) over every BMP unit and the kana
// sequences whose sound marks join. Each difference is listed; the list is for
// reading, not a failure: the tables follow Unicode, the platform its own data.
#include "convert/AcadCtrl2016.h"
#include "convert/tablemappings.h"
#include "seenbyuser.h"

#include <QTest>

#include <functional>

namespace {

using Mapping = std::function<QString(QString)>;

QString Units(const QString& text)
{
    QStringList units;
    for (QChar c : text)
        units.append(QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper());
    return units.join(u' ');
}

// Prints every input where the two mappings differ; returns how many did.
int ListDifferences(const QString& name, const QList<QString>& inputs, const Mapping& table, const Mapping& platform)
{
    int differences = 0;
    for (const QString& input : inputs) {
        const QString a = table(input);
        const QString b = platform(input);
        if (a == b)
            continue;
        ++differences;
        PrintSeen(name, QStringLiteral("%1: table %2, Windows %3").arg(Units(input), Units(a), Units(b)));
    }
    PrintSeen(name, QStringLiteral("%1 of %2 inputs differ").arg(differences).arg(inputs.size()));
    return differences;
}

QList<QString> EveryBmpUnit()
{
    QList<QString> inputs;
    for (unsigned u = 0; u <= 0xFFFF; ++u)
        inputs.append(QString(QChar(char16_t(u))));
    return inputs;
}

// Each kana followed by each sound mark: half-width kana with the half-width marks,
// full-width katakana with the half-width, spacing and combining marks.
QList<QString> KanaSequences()
{
    QList<QString> inputs;
    for (char16_t kana = 0xFF66; kana <= 0xFF9D; ++kana) {
        for (char16_t mark : {u'\uFF9E', u'\uFF9F'})
            inputs.append(QString(QChar(kana)) + QChar(mark));
    }
    for (char16_t kana = 0x30A1; kana <= 0x30FA; ++kana) {
        for (char16_t mark : {u'\uFF9E', u'\uFF9F', u'\u309B', u'\u309C', u'\u3099', u'\u309A'})
            inputs.append(QString(QChar(kana)) + QChar(mark));
    }
    return inputs;
}

Mapping Width(void (*map)(QString&))
{
    return [map](QString text) {
        map(text);
        return text;
    };
}

}  // namespace

class TestWidthParity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void platformIsCalled();
    void listDifferences();
};

void TestWidthParity::platformIsCalled()
{
    QString text = QStringLiteral("ABC 123 ｶﾞ");
    ToFullWidth(text);
    QCOMPARE(text, QStringLiteral("ＡＢＣ　１２３　ガ"));
    ToHalfWidth(text);
    QCOMPARE(text, QStringLiteral("ABC 123 ｶﾞ"));
    QCOMPARE(UpperUnits(u"abc\u00E9\u03C3"), QStringLiteral("ABC\u00C9\u03A3"));
}

void TestWidthParity::listDifferences()
{
    const QList<QString> units = EveryBmpUnit();
    const QList<QString> kana = KanaSequences();
    ListDifferences(QStringLiteral("full width"), units, Width(TableToFullWidth), Width(ToFullWidth));
    ListDifferences(QStringLiteral("half width"), units, Width(TableToHalfWidth), Width(ToHalfWidth));
    ListDifferences(
        QStringLiteral("upper case"), units, [](QString t) { return TableUpperUnits(t); },
        [](QString t) { return UpperUnits(t); });
    ListDifferences(QStringLiteral("kana to full width"), kana, Width(TableToFullWidth), Width(ToFullWidth));
    ListDifferences(QStringLiteral("kana to half width"), kana, Width(TableToHalfWidth), Width(ToHalfWidth));
}

QTEST_GUILESS_MAIN(TestWidthParity)
#include "tst_widthparity.moc"
