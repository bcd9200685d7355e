/*
 * Checks ToFullWidth and ToHalfWidth, which change a QString in place between full-width and
 * half-width forms. Rows of input and expected text cover each direction, symbol pairs must map
 * both ways, and half-width texts must survive the trip to full width and back. Qt Test runs a
 * test function once for each row that its _data slot adds. The two directions are not exact
 * inverses: several quotes and sound marks fall together in half width, so a round trip that began
 * with full-width text could lose a difference.
 */
#include "convert/AcadCtrl2016.h"

#include <QTest>

class TestAcadCtrl2016 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toFullWidth_data();
    void toFullWidth();
    void toHalfWidth_data();
    void toHalfWidth();
    void pairedSymbols_data();
    void pairedSymbols();
    void roundTrips_data();
    void roundTrips();
};

void TestAcadCtrl2016::toFullWidth_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ASCII") << "Az09!~{}"
                           << "Ａｚ０９！～｛｝";
    QTest::newRow("space") << "a b"
                           << "ａ\u3000ｂ";
    QTest::newRow("ASCII quotes") << "\"'`"
                                  << "\uFF02\uFF07\uFF40";
    QTest::newRow("reverse solidus stays") << "\\"
                                           << "\\";
    QTest::newRow("yen and other signs") << "\u00A5\u00A2\u00A3\u00AC\u00AF\u00A6\u20A9"
                                         << "\uFFE5\uFFE0\uFFE1\uFFE2\uFFE3\uFFE4\uFFE6";
    // ｶ and ﾞ join into the single unit ガ. ｷ has no semi-voiced form, so it widens alone and ﾟ
    // becomes the combining U+309A rather than the spacing U+309C.
    QTest::newRow("kana joins, lone mark combines") << "ｶﾞｷﾟ"
                                                    << "ガキ\u309A";
    QTest::newRow("semi-voiced and vu") << "ﾊﾟﾌﾟｳﾞ"
                                        << "パプヴ";
    QTest::newRow("wa and wo voiced") << "ﾜﾞｦﾞ"
                                      << "ヷヺ";
    // The first ﾞ has no base before it and ア takes neither mark, so these marks stay separate. In
    // ｶﾞﾞ the first mark is used up by ガ and the second is left over as U+3099.
    QTest::newRow("lone marks") << "ﾞｱﾞﾟｶﾞﾞ"
                                << "\u3099ア\u3099\u309Aガ\u3099";
    QTest::newRow("plain kana") << "ｱｲｳｴｵｧｯｰﾝ"
                                << "アイウエオァッーン";
    QTest::newRow("punctuation") << "｡｢｣､･"
                                 << "。「」、・";
    // The base may already be full width, and the spacing marks U+309B and U+309C join just as ﾞ
    // does. Hiragana は with U+309B, in the next row, does not join.
    QTest::newRow("full-width kana with marks joins") << "ハ\u309Bハ\u309Cカﾞ"
                                                      << "バパガ";
    QTest::newRow("hiragana and kanji stay") << "ひらがな、は\u309B漢字"
                                             << "ひらがな、は\u309B漢字";
    // Unlike ﾞ, a combining mark in the input is not joined: ｶ widens alone and the result stays
    // two units, which a comparison by units tells apart from ガ.
    QTest::newRow("combining mark stays") << "ｶ\u3099"
                                          << "カ\u3099";
    QTest::newRow("hangul") << "\uFFA0\uFFA1\uFFC2\uFFDC"
                            << "\u3164\u3131\u314F\u3163";
    QTest::newRow("already full width") << "Ａ　ガ。"
                                        << "Ａ　ガ。";
    QTest::newRow("surrogate pair stays") << "\U0001F600a"
                                          << "\U0001F600ａ";
    QTest::newRow("empty") << ""
                           << "";
}

void TestAcadCtrl2016::toFullWidth()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // Works on the fetched copy, so the same variable holds the input before the call and the
    // result after it.
    ToFullWidth(input);
    QCOMPARE(input, expected);
}

void TestAcadCtrl2016::toHalfWidth_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ASCII") << "Ａｚ０９！～｛｝"
                           << "Az09!~{}";
    QTest::newRow("ideographic space") << "\u3000"
                                       << " ";
    // Full-width, left and right quotes all narrow to the plain ASCII quote, so widening the
    // result cannot tell which one it was.
    QTest::newRow("quotes") << "\uFF02\uFF07\u2018\u2019\u201C\u201D\uFF40"
                            << "\"'''\"\"`";
    QTest::newRow("full-width reverse solidus stays") << "\uFF3C"
                                                      << "\uFF3C";
    QTest::newRow("yen and other signs") << "\uFFE5\uFFE0\uFFE1\uFFE2\uFFE3\uFFE4\uFFE6"
                                         << "\u00A5\u00A2\u00A3\u00AC\u00AF\u00A6\u20A9";
    QTest::newRow("voiced kana splits") << "ガ"
                                        << "ｶﾞ";
    QTest::newRow("semi-voiced, vu, va, vo") << "パヴヷヺ"
                                             << "ﾊﾟｳﾞﾜﾞｦﾞ";
    // ヸ is ヰ with a voiced mark, and ヰ has no half-width form. Splitting it would leave a
    // full-width base with a half-width mark, so the unit stays whole.
    QTest::newRow("vi without a half-width base stays") << "ヸヾ"
                                                        << "ヸヾ";
    QTest::newRow("plain kana") << "アイウエオァッーン"
                                << "ｱｲｳｴｵｧｯｰﾝ";
    QTest::newRow("punctuation") << "。「」、・"
                                 << "｡｢｣､･";
    // Spacing and combining marks give the same half-width unit.
    QTest::newRow("sound marks") << "\u309B\u309C\u3099\u309A"
                                 << "ﾞﾟﾞﾟ";
    QTest::newRow("kana without half-width form") << "ヶヵヰヱ"
                                                  << "ヶヵヰヱ";
    QTest::newRow("hiragana and kanji stay") << "がひらがな漢字"
                                             << "がひらがな漢字";
    QTest::newRow("hangul") << "\u3164\u3131\u314F\u3163"
                            << "\uFFA0\uFFA1\uFFC2\uFFDC";
    QTest::newRow("already half width") << "a ｶﾞ｡"
                                        << "a ｶﾞ｡";
    // Each ガ turns into two units, so 2000 units of input give 3000 of output. The result may not
    // be assumed to fit in the space of the input.
    QTest::newRow("text grows") << QString("aガ").repeated(1000) << QString("aｶﾞ").repeated(1000);
    // Growth that starts only after 1000 units of unchanged length: the result has 1004 units
    // where the input had 1002.
    QTest::newRow("grows late in the text")
        << QString("a").repeated(1000) + "ガパ" << QString("a").repeated(1000) + "ｶﾞﾊﾟ";
    QTest::newRow("empty") << ""
                           << "";
}

void TestAcadCtrl2016::toHalfWidth()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    ToHalfWidth(input);
    QCOMPARE(input, expected);
}

void TestAcadCtrl2016::pairedSymbols_data()
{
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("half");
    QTest::newRow("white parenthesis left") << "\uFF5F"
                                            << "\u2985";
    QTest::newRow("white parenthesis right") << "\uFF60"
                                             << "\u2986";
    QTest::newRow("box line") << "\u2502"
                              << "\uFFE8";
    QTest::newRow("arrow left") << "\u2190"
                                << "\uFFE9";
    QTest::newRow("arrow up") << "\u2191"
                              << "\uFFEA";
    QTest::newRow("arrow right") << "\u2192"
                                 << "\uFFEB";
    QTest::newRow("arrow down") << "\u2193"
                                << "\uFFEC";
    QTest::newRow("square") << "\u25A0"
                            << "\uFFED";
    QTest::newRow("circle") << "\u25CB"
                            << "\uFFEE";
}

// Symbols whose width forms Unicode pairs and Windows maps: both ways, each left
// alone by the mapping towards its own width.
void TestAcadCtrl2016::pairedSymbols()
{
    QFETCH(QString, full);
    QFETCH(QString, half);
    QString widened = half;
    ToFullWidth(widened);
    QCOMPARE(widened, full);
    QString narrowed = full;
    ToHalfWidth(narrowed);
    QCOMPARE(narrowed, half);
    // A symbol that already has the wanted width must come through unchanged.
    ToFullWidth(full);
    QCOMPARE(full, widened);
    ToHalfWidth(half);
    QCOMPARE(half, narrowed);
}

void TestAcadCtrl2016::roundTrips_data()
{
    QTest::addColumn<QString>("half");

    QString ascii;
    // ToFullWidth leaves the reverse solidus alone, so it has no wide form to come back from; the
    // other 94 printable characters stay in.
    for (char16_t c = 0x20; c < 0x7F; ++c)
        if (c != u'\\')
            ascii += QChar(c);
    QTest::newRow("printable ASCII but reverse solidus") << ascii;

    QString kana;
    // The run ends with ﾝ, ﾞ, ﾟ. ﾝ takes no mark, so both marks travel as lone combining marks and
    // must come back as ﾞ and ﾟ.
    for (char16_t c = 0xFF61; c <= 0xFF9F; ++c)
        kana += QChar(c);
    QTest::newRow("half-width katakana") << kana;
    QTest::newRow("voiced kana") << "ｶﾞｷﾞｸﾞｹﾞｺﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞﾜﾞｦﾞ";
    QTest::newRow("mixed") << "ｺﾝﾋﾟｭｰﾀ 123 \"CAD\"";
    QTest::newRow("lone sound marks") << "ﾞｱﾟﾟ";
    QTest::newRow("paired symbols") << "\u2985\u2986\uFFE8\uFFE9\uFFEA\uFFEB\uFFEC\uFFED\uFFEE";
}

// Half width to full width and back gives the text again.
void TestAcadCtrl2016::roundTrips()
{
    QFETCH(QString, half);
    QString text = half;
    ToFullWidth(text);
    // Without this check, two conversions that did nothing would pass the round trip.
    QVERIFY(text != half);
    ToHalfWidth(text);
    QCOMPARE(text, half);
}

QTEST_APPLESS_MAIN(TestAcadCtrl2016)
#include "tst_acadctrl2016.moc"
