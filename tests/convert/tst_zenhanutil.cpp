#include "convert/zenHanUtil.h"

#include <QTest>

Q_DECLARE_METATYPE(TableConversion)

namespace {

QString Sides(ZenHanTable table, bool full)
{
    QString side;
    for (const ZenHanPair& pair : ZenHanPairs(table))
        side += (full ? pair.full : pair.half).toString();
    return side;
}

// Full-width forms of ASCII sit 0xFEE0 above them.
QString Widened(const QString& ascii)
{
    QString wide = ascii;
    for (QChar& c : wide)
        c = QChar(char16_t(c.unicode() + 0xFEE0));
    return wide;
}

}  // namespace

class TestZenHanUtil : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void digitAlphabetNumericTables();
    void symbolsTable();
    void katakanaTable();
    void convertByTable_data();
    void convertByTable();
    void afterPairRunsAfterEveryPair();
    void replaceAll_data();
    void replaceAll();
    void ignoreCaseMapsEveryGreekLetterWithIotaSubscript();
    void parenthesesToFull_data();
    void parenthesesToFull();
};

void TestZenHanUtil::digitAlphabetNumericTables()
{
    const QString digits = "0123456789";
    const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QCOMPARE(Sides(ZenHanTable::Digits, false), digits);
    QCOMPARE(Sides(ZenHanTable::Digits, true), Widened(digits));
    QCOMPARE(Sides(ZenHanTable::Alphabet, false), letters);
    QCOMPARE(Sides(ZenHanTable::Alphabet, true), Widened(letters));
    QCOMPARE(Sides(ZenHanTable::Numeric, false), digits + "+-.,");
    QCOMPARE(Sides(ZenHanTable::Numeric, true), Widened(digits + "+-.,"));
}

void TestZenHanUtil::symbolsTable()
{
    const QString half = "!\"#$%&' ()*+,-./:;<=>?@[]^_`{}|~\\";
    QCOMPARE(Sides(ZenHanTable::Symbols, false), half);
    // Quotes, space, grave accent and reverse solidus pair with Japanese forms.
    QString full = Widened(half);
    full[1] = QChar(0x201D);
    full[6] = QChar(0x2019);
    full[7] = QChar(0x3000);
    full[27] = QChar(0x2018);
    full[32] = QChar(0xFFE5);
    QCOMPARE(Sides(ZenHanTable::Symbols, true), full);
}

void TestZenHanUtil::katakanaTable()
{
    const std::span<const ZenHanPair> pairs = ZenHanPairs(ZenHanTable::Katakana);
    QCOMPARE(pairs.size(), std::size_t(84));

    // Pairs 1-26: ｳ, ｶ..ﾄ, ﾊ..ﾎ with the voiced mark, then ﾊ..ﾎ with the semi-voiced mark.
    QList<char16_t> bases{0xFF73};
    for (char16_t c = 0xFF76; c <= 0xFF84; ++c)
        bases.append(c);
    for (int round = 0; round < 2; ++round)
        for (char16_t c = 0xFF8A; c <= 0xFF8E; ++c)
            bases.append(c);
    for (int i = 0; i < 26; ++i) {
        const ZenHanPair& pair = pairs[i];
        QCOMPARE(pair.half.size(), 2);
        QCOMPARE(pair.half[0].unicode(), bases[i]);
        QCOMPARE(pair.half[1].unicode(), i < 21 ? char16_t(0xFF9E) : char16_t(0xFF9F));
        // The full-width side is the base kana with the matching combining mark.
        const QString widened = pair.half[0].decomposition() + pair.half[1].decomposition();
        QCOMPARE(pair.full.toString().normalized(QString::NormalizationForm_D), widened);
    }
    // Pairs 27-82 run through ｦ..ﾝ in code order; the corner brackets come last.
    QString rest;
    for (char16_t c = 0xFF66; c <= 0xFF9D; ++c)
        rest += QChar(c);
    rest += QChar(0xFF62);
    rest += QChar(0xFF63);
    QCOMPARE(Sides(ZenHanTable::Katakana, false).mid(52), rest);
    for (std::size_t i = 26; i < pairs.size(); ++i) {
        QCOMPARE(pairs[i].half[0].decompositionTag(), QChar::Narrow);
        QCOMPARE(pairs[i].half[0].decomposition(), pairs[i].full.toString());
    }
}

void TestZenHanUtil::convertByTable_data()
{
    QTest::addColumn<TableConversion>("conversion");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("kana joins before its base converts") << KatakanaToFull << "ｶﾞｷﾟ" << "ガキﾟ";
    QTest::newRow("voiced, semi-voiced, vu") << KatakanaToFull << "ﾊﾟﾋﾞｳﾞﾎﾟｲﾝﾄ" << "パビヴポイント";
    QTest::newRow("mark after a kana without voiced form stays") << KatakanaToFull << "ﾞｱﾞｰ" << "ﾞアﾞー";
    QTest::newRow("voiced kana splits") << KatakanaToHalf << "ガ" << "ｶﾞ";
    QTest::newRow("small kana and brackets") << KatakanaToHalf << "「ヴァイオリン」" << "｢ｳﾞｧｲｵﾘﾝ｣";
    QTest::newRow("katakana to full leaves others") << KatakanaToFull << "ひらがな｡､･漢字" << "ひらがな｡､･漢字";
    QTest::newRow("katakana to half leaves others") << KatakanaToHalf << "ひらがなヶヰヱヵ。、・" << "ひらがなヶヰヱヵ。、・";
    QTest::newRow("symbols to full") << SymbolsToFull << " \"'`\\(~)" << "\u3000\u201D\u2019\u2018\uFFE5（～）";
    QTest::newRow("symbols to half") << SymbolsToHalf << "\u3000\u201D\u2019\u2018\uFFE5（～）" << " \"'`\\(~)";
    QTest::newRow("symbols leave FF02 FF07 FF3C") << SymbolsToHalf << "\uFF02\uFF07\uFF3C" << "\uFF02\uFF07\uFF3C";
    QTest::newRow("digits only") << DigitsToFull << "-1,234.5+6" << "-１,２３４.５+６";
    QTest::newRow("numeric with signs") << NumericToFull << "-1,234.5+6" << "－１，２３４．５＋６";
    QTest::newRow("digits to half") << DigitsToHalf << "－１，２３４．５" << "－1，234．5";
    QTest::newRow("numeric to half") << NumericToHalf << "－１，２３４．５" << "-1,234.5";
    QTest::newRow("alphabet keeps case") << AlphabetToFull << "aZ 1" << "ａＺ 1";
    QTest::newRow("alphabet to half") << AlphabetToHalf << "ａＺ１" << "aZ１";
    QTest::newRow("empty") << KatakanaToFull << "" << "";
}

void TestZenHanUtil::convertByTable()
{
    QFETCH(TableConversion, conversion);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    ConvertByTable(input, conversion);
    QCOMPARE(input, expected);
}

void TestZenHanUtil::afterPairRunsAfterEveryPair()
{
    QString text = "ｳﾞｳ";
    QStringList seen;
    ConvertByTable(text, KatakanaToFull, [&] { seen.append(text); });
    QCOMPARE(seen.size(), 84);
    QCOMPARE(seen.first(), "ヴｳ");  // the first pair has already been applied
    QCOMPARE(text, "ヴウ");

    QString empty;
    int calls = 0;
    ConvertByTable(empty, DigitsToHalf, [&] { ++calls; });
    QCOMPARE(calls, 10);
}

void TestZenHanUtil::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no overlap") << "aaa" << "aa" << "b" << false << "ba";
    QTest::newRow("inserted text not searched") << "aaa" << "a" << "aa" << false << "aaaaaa";
    QTest::newRow("empty search") << "aaa" << "" << "x" << false << "aaa";
    QTest::newRow("empty search, ignore case") << "aaa" << "" << "x" << true << "aaa";
    QTest::newRow("empty text") << "" << "a" << "x" << false << "";
    QTest::newRow("no match") << "abc" << "d" << "x" << false << "abc";
    QTest::newRow("empty replacement deletes") << "a-b-c-" << "-" << "" << false << "abc";
    QTest::newRow("whole text") << "abc" << "abc" << "" << false << "";
    QTest::newRow("case off") << "Abc ABC abc" << "abc" << "x" << false << "Abc ABC x";
    QTest::newRow("case on") << "Abc ABC abc" << "abc" << "x" << true << "x x x";
    QTest::newRow("case on, upper search") << "ABC Abc abc" << "ABC" << "xyz" << true << "xyz xyz xyz";
    QTest::newRow("case kept outside matches") << "aBcDe" << "CD" << "-" << true << "aB-e";
    QTest::newRow("replacement not searched, ignore case") << "aA" << "a" << "Aa" << true << "AaAa";
    QTest::newRow("accented letters fold") << "Ärger ärger" << "ä" << "ae" << true << "aerger aerger";
    QTest::newRow("full-width letters fold") << "ＡＢｃ" << "ａｂＣ" << "x" << true << "x";
    QTest::newRow("full-width is not ASCII") << "ＡＢＣ" << "abc" << "x" << true << "ＡＢＣ";
    QTest::newRow("micro sign not folded") << "\u00B5" << "\u039C" << "x" << true << "\u00B5";
    QTest::newRow("dotless i not folded") << "\u0131" << "I" << "x" << true << "\u0131";
    QTest::newRow("I does not match dotless i") << "I" << "\u0131" << "x" << true << "I";
    QTest::newRow("long s not folded") << "\u017F" << "S" << "x" << true << "\u017F";
    QTest::newRow("final sigma not folded") << "\u03C2" << "\u03A3" << "x" << true << "\u03C2";
    QTest::newRow("final sigma is not sigma") << "\u03C2" << "\u03C3" << "x" << true << "\u03C2";
    QTest::newRow("sigma folds") << "\u03C3" << "\u03A3" << "x" << true << "x";
    QTest::newRow("kana unaffected") << "ガｶﾞ" << "ｶﾞ" << "ガ" << true << "ガガ";
    QTest::newRow("iota subscript with psili") << "\u1F80\u1F88" << "\u1F80" << "x" << true << "xx";
    QTest::newRow("iota subscript, upper search") << "\u1F97\u1FA7" << "\u1F9F\u1FAF" << "x" << true << "x";
    QTest::newRow("alpha, eta, omega with iota subscript") << "\u1FB3\u1FC3\u1FF3" << "\u1FBC\u1FCC\u1FFC"
                                                           << "x" << true << "x";
    QTest::newRow("iota subscript, case off") << "\u1FB3" << "\u1FBC" << "x" << false << "\u1FB3";
    QTest::newRow("no single upper case: stays") << "\u1FB2\u00DF" << "\u1FB2\u00DF" << "x" << true << "x";
}

void TestZenHanUtil::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(bool, ignoreCase);
    QFETCH(QString, expected);
    QCOMPARE(ReplaceAll(text, search, replacement, ignoreCase), expected);
}

// The 27 lower-case letters whose full upper case is two letters each match their
// one-letter upper case (the title case form) when case is ignored.
void TestZenHanUtil::ignoreCaseMapsEveryGreekLetterWithIotaSubscript()
{
    int matched = 0;
    for (char16_t lower = 0x1F80; lower <= 0x1FF3; ++lower) {
        const QString letter(QChar{lower});
        const QString upper(QChar(QChar::toTitleCase(char32_t(lower))));
        if (QChar::toUpper(char32_t(lower)) != lower || upper == letter)
            continue;
        QCOMPARE(ReplaceAll(letter, upper, u"x", true), QStringLiteral("x"));
        QCOMPARE(ReplaceAll(upper, letter, u"x", true), QStringLiteral("x"));
        ++matched;
    }
    QCOMPARE(matched, 27);
}

void TestZenHanUtil::parenthesesToFull_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("closing only") << ")" << "）";
    QTest::newRow("pairs") << "f(a(b)) + (c)" << "f（a（b）） + （c）";
    QTest::newRow("other brackets untouched") << "[{<a>}]「」" << "[{<a>}]「」";
    QTest::newRow("already full width") << "（)" << "（）";
    QTest::newRow("empty") << "" << "";
}

void TestZenHanUtil::parenthesesToFull()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    ParenthesesToFull(line);
    QCOMPARE(line, expected);
}

QTEST_APPLESS_MAIN(TestZenHanUtil)
#include "tst_zenhanutil.moc"
