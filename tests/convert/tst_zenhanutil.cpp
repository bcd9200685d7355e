/*
 * Checks the width tables and the functions that use them: ConvertByTable, ReplaceAll and
 * ParenthesesToFull. The tables are compared with strings and Unicode properties worked out here.
 * ConvertByTable is then tried on chosen texts and against PairByPair, a slow reference that calls
 * ReplaceAll once for each pair of the table. That comparison is only as good as ReplaceAll, which
 * has rows of its own for overlap, empty arguments and case folding. ConvertByTable and
 * ParenthesesToFull change their argument in place, while the tests of ReplaceAll use its return
 * value.
 */
#include "convert/zenHanUtil.h"

#include <QTest>

#include <random>

// Lets a TableConversion be a column of test data, since addColumn and QFETCH pass values through
// Qt's meta type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TableConversion)

namespace {

// Joins one side of a table in table order, so that one string comparison checks both content and
// order. A side may hold more than one unit per pair: ｶﾞ adds two to the half-width string and ガ
// one to the full-width string.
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
    // For example, A is 0x41 and becomes 0xFF21. The sum fits the printable characters from 0x21
    // to 0x7E; a space would give 0xFF00 instead of the ideographic space U+3000, so symbolsTable
    // puts that one in by hand.
    QString wide = ascii;
    for (QChar& c : wide)
        c = QChar(char16_t(c.unicode() + 0xFEE0));
    return wide;
}

// The conversion as replacing pair after pair over the whole text, in table order: what
// the one-pass conversion must equal.
QString PairByPair(QString text, TableConversion conversion)
{
    // Table order decides the result. The pair for ｶﾞ comes before the one for ｶ; the other way
    // round, ｶ would already be カ when the search for ｶﾞ began, and ﾞ would be left behind.
    const bool toFull = conversion.direction == WidthDirection::ToFull;
    for (const ZenHanPair& pair : ZenHanPairs(conversion.table))
        text = ReplaceAll(text, toFull ? pair.half : pair.full, toFull ? pair.full : pair.half, false);
    return text;
}

// Both directions of all five tables; each becomes a row of onePassEqualsPairByPair.
const TableConversion kConversions[] = {KatakanaToFull, KatakanaToHalf, DigitsToFull,   DigitsToHalf,  NumericToFull,
                                        NumericToHalf,  AlphabetToFull, AlphabetToHalf, SymbolsToFull, SymbolsToHalf};

// Every unit of the tables given, both sides, the two sound marks, and units next to
// the tables that are in none (ヰ ヵ ヶ ヷ, hiragana, the half-width full stop, comma and
// middle dot, a kanji, a control and a surrogate).
QString UnitsOf(std::initializer_list<ZenHanTable> tables)
{
    QString units;
    for (char16_t unit : {0xFF9E, 0xFF9F, 0x30F0, 0x30F5, 0x30F6, 0x30F7, 0x304C, 0x3042, 0xFF61, 0xFF64, 0xFF65,
                          0x6F22, 0x0000, 0xD83D})
        units += QChar(unit);
    for (ZenHanTable table : tables)
        units += Sides(table, true) + Sides(table, false);
    // The tables overlap: the digits are in both Digits and Numeric, and + - . , are in both
    // Numeric and Symbols. Keeping the first of each unit saves work, because the callers loop
    // over every pair of units.
    QString unique;
    for (QChar c : std::as_const(units)) {
        if (!unique.contains(c))
            unique += c;
    }
    return unique;
}

// Passes the length explicitly, so that a U+0000 among the units is kept as text and does not end
// the string.
QString Units(std::initializer_list<QChar> units)
{
    return QString(units.begin(), qsizetype(units.size()));
}

QString Name(TableConversion conversion)
{
    // Indexed by the value of the enumerator, so the names must stand in the order of ZenHanTable,
    // and a new table needs a name here.
    static const char* const tables[] = {"Katakana", "Digits", "Numeric", "Alphabet", "Symbols"};
    return QString::fromLatin1(tables[int(conversion.table)])
        + (conversion.direction == WidthDirection::ToFull ? QStringLiteral("ToFull") : QStringLiteral("ToHalf"));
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
    void onePassEqualsPairByPair_data();
    void onePassEqualsPairByPair();
    void replaceAll_data();
    void replaceAll();
    void ignoreCaseMapsEveryGreekLetterWithIotaSubscript();
    void parenthesesToFull_data();
    void parenthesesToFull();
};

// Each pair of these tables has one unit on either side, so equal positions in the two strings
// belong to the same pair. Numeric is the digits followed by four signs, in that order.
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
    // The indexes count from 0 in the string above: 1 is the double quote, 6 the apostrophe, 7 the
    // space, 27 the grave accent and 32 the reverse solidus. Inserting a symbol into that string
    // shifts the ones after it.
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
    // Fifteen bases, ｶ to ﾄ. With ｳ before them and ﾊ to ﾎ added twice below, the list has 1 + 15
    // + 5 + 5 = 26 entries, one for each pair with a sound mark.
    for (char16_t c = 0xFF76; c <= 0xFF84; ++c)
        bases.append(c);
    for (int round = 0; round < 2; ++round)
        for (char16_t c = 0xFF8A; c <= 0xFF8E; ++c)
            bases.append(c);
    for (int i = 0; i < 26; ++i) {
        const ZenHanPair& pair = pairs[i];
        QCOMPARE(pair.half.size(), 2);
        QCOMPARE(pair.half[0].unicode(), bases[i]);
        // The first 1 + 15 + 5 = 21 pairs take the voiced mark and the last five the semi-voiced
        // one.
        QCOMPARE(pair.half[1].unicode(), i < 21 ? char16_t(0xFF9E) : char16_t(0xFF9F));
        // The full-width side is the base kana with the matching combining mark.
        const QString widened = pair.half[0].decomposition() + pair.half[1].decomposition();
        // Unicode maps ｶ to カ and ﾞ to the combining U+3099. The canonical decomposition of ガ is
        // those same two units, so the table is checked without a second list of kana.
        QCOMPARE(pair.full.toString().normalized(QString::NormalizationForm_D), widened);
    }
    // Pairs 27-82 run through ｦ..ﾝ in code order; the corner brackets come last.
    QString rest;
    for (char16_t c = 0xFF66; c <= 0xFF9D; ++c)
        rest += QChar(c);
    rest += QChar(0xFF62);
    rest += QChar(0xFF63);
    // The 26 pairs with a mark take two units each, so the single kana begin at unit 52.
    QCOMPARE(Sides(ZenHanTable::Katakana, false).mid(52), rest);
    // Index 26 is pair 27. From here on each half-width side is a single unit whose Unicode
    // decomposition is tagged as narrow and names the full-width partner, and this covers the two
    // corner brackets as well.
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

    // ｶﾞ must be tried before ｶ. ｷ has no semi-voiced form and no pair holds a mark alone, so ﾟ
    // stays half width, whereas ToFullWidth would make it U+309A.
    QTest::newRow("kana joins before its base converts") << KatakanaToFull << "ｶﾞｷﾟ"
                                                         << "ガキﾟ";
    QTest::newRow("voiced, semi-voiced, vu") << KatakanaToFull << "ﾊﾟﾋﾞｳﾞﾎﾟｲﾝﾄ"
                                             << "パビヴポイント";
    QTest::newRow("mark after a kana without voiced form stays") << KatakanaToFull << "ﾞｱﾞｰ"
                                                                 << "ﾞアﾞー";
    QTest::newRow("voiced kana splits") << KatakanaToHalf << "ガ"
                                        << "ｶﾞ";
    QTest::newRow("small kana and brackets") << KatakanaToHalf << "「ヴァイオリン」"
                                             << "｢ｳﾞｧｲｵﾘﾝ｣";
    // The half-width full stop, comma and middle dot are in no pair of this table and stay,
    // although they look like part of the katakana block.
    QTest::newRow("katakana to full leaves others") << KatakanaToFull << "ひらがな｡､･漢字"
                                                    << "ひらがな｡､･漢字";
    QTest::newRow("katakana to half leaves others") << KatakanaToHalf << "ひらがなヶヰヱヵ。、・"
                                                    << "ひらがなヶヰヱヵ。、・";
    // Quotes and grave accent become Japanese quotation marks and the reverse solidus becomes the
    // full-width yen sign, not the forms 0xFEE0 above them. The next row takes the same text back.
    QTest::newRow("symbols to full") << SymbolsToFull << " \"'`\\(~)"
                                     << "\u3000\u201D\u2019\u2018\uFFE5（～）";
    QTest::newRow("symbols to half") << SymbolsToHalf << "\u3000\u201D\u2019\u2018\uFFE5（～）"
                                     << " \"'`\\(~)";
    // These are the units 0xFEE0 above the quote, the apostrophe and the reverse solidus. The
    // table pairs those three with other forms, so nothing matches here.
    QTest::newRow("symbols leave FF02 FF07 FF3C") << SymbolsToHalf << "\uFF02\uFF07\uFF3C"
                                                  << "\uFF02\uFF07\uFF3C";
    // Digits leaves sign, comma and full stop narrow; the next row has the same input with
    // Numeric, which widens them too.
    QTest::newRow("digits only") << DigitsToFull << "-1,234.5+6"
                                 << "-１,２３４.５+６";
    QTest::newRow("numeric with signs") << NumericToFull << "-1,234.5+6"
                                        << "－１，２３４．５＋６";
    QTest::newRow("digits to half") << DigitsToHalf << "－１，２３４．５"
                                    << "－1，234．5";
    QTest::newRow("numeric to half") << NumericToHalf << "－１，２３４．５"
                                     << "-1,234.5";
    QTest::newRow("alphabet keeps case") << AlphabetToFull << "aZ 1"
                                         << "ａＺ 1";
    QTest::newRow("alphabet to half") << AlphabetToHalf << "ａＺ１"
                                      << "aZ１";
    QTest::newRow("empty") << KatakanaToFull << ""
                           << "";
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
    // The callback reads the very string that is being converted, so each entry of seen shows the
    // text as it stood at that call.
    ConvertByTable(text, KatakanaToFull, [&] { seen.append(text); });
    QCOMPARE(seen.size(), 84);
    QCOMPARE(seen.first(), "ヴウ");  // converted in one pass before the first call
    QCOMPARE(text, "ヴウ");

    QString empty;
    int calls = 0;
    // The number of calls follows the number of pairs, not the matches: an empty text still gives
    // ten calls, one for each digit.
    ConvertByTable(empty, DigitsToHalf, [&] { ++calls; });
    QCOMPARE(calls, 10);
}

void TestZenHanUtil::onePassEqualsPairByPair_data()
{
    QTest::addColumn<TableConversion>("conversion");
    for (TableConversion conversion : kConversions)
        QTest::newRow(qPrintable(Name(conversion))) << conversion;
}

// Every sequence of two units of all tables (each conversion meets the others' units
// too), every unit pair before a sound mark for the katakana, and random strings.
void TestZenHanUtil::onePassEqualsPairByPair()
{
    QFETCH(TableConversion, conversion);
    const auto check = [&](const QString& input) {
        QString converted = input;
        ConvertByTable(converted, conversion);
        // The plain comparison comes first so that QCOMPARE runs only for an input that differs. A
        // failing QCOMPARE returns from this lambda alone, which is why the callers ask
        // currentTestFailed afterwards and stop there.
        if (converted != PairByPair(input, conversion))
            QCOMPARE(converted, PairByPair(input, conversion));  // names the input that differs
    };

    const QString all = UnitsOf({ZenHanTable::Katakana, ZenHanTable::Digits, ZenHanTable::Numeric,
                                 ZenHanTable::Alphabet, ZenHanTable::Symbols});
    for (QChar a : all) {
        for (QChar b : all) {
            check(Units({a, b}));
            QVERIFY(!QTest::currentTestFailed());
        }
    }
    // A kana with its mark is two units, so three are needed to see what surrounds it: a unit
    // before the pair, as in ｱｶﾞ, and a unit after it, as in ｶﾞｱ. The marks are among the units
    // too, so doubled marks occur as well.
    if (conversion.table == ZenHanTable::Katakana) {
        const QString kana = UnitsOf({ZenHanTable::Katakana});
        for (QChar a : kana) {
            for (QChar b : kana) {
                for (QChar mark : {QChar(0xFF9E), QChar(0xFF9F)}) {
                    check(Units({a, b, mark}));
                    check(Units({a, mark, b}));
                }
                QVERIFY(!QTest::currentTestFailed());
            }
        }
    }

    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(19);
    // Both bounds are inclusive, hence size() - 1. The length may be 0, so empty texts are tried
    // as well.
    std::uniform_int_distribution<qsizetype> pick(0, all.size() - 1);
    std::uniform_int_distribution<int> length(0, 60);
    std::uniform_int_distribution<int> anyUnit(0, 0xFFFF);
    for (int i = 0; i < 20000; ++i) {
        QString input;
        // Where the countdown is a multiple of 7 the unit may be anything from 0 to 0xFFFF, lone
        // surrogates included. The other units come from the tables and their neighbours, so that
        // matches are frequent.
        for (int n = length(random); n > 0; --n)
            input += n % 7 == 0 ? QChar(char16_t(anyUnit(random))) : all[pick(random)];
        check(input);
        QVERIFY(!QTest::currentTestFailed());
    }
}

void TestZenHanUtil::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<QString>("expected");

    // The search goes from left to right and goes on behind a match: the first two letters become
    // b, and the one left is too short to match.
    QTest::newRow("no overlap") << "aaa"
                                << "aa"
                                << "b" << false << "ba";
    QTest::newRow("inserted text not searched") << "aaa"
                                                << "a"
                                                << "aa" << false << "aaaaaa";
    // An empty search text would match at every position, so the rule is that it changes nothing,
    // with case ignored or not.
    QTest::newRow("empty search") << "aaa"
                                  << ""
                                  << "x" << false << "aaa";
    QTest::newRow("empty search, ignore case") << "aaa"
                                               << ""
                                               << "x" << true << "aaa";
    QTest::newRow("empty text") << ""
                                << "a"
                                << "x" << false << "";
    QTest::newRow("no match") << "abc"
                              << "d"
                              << "x" << false << "abc";
    QTest::newRow("empty replacement deletes") << "a-b-c-"
                                               << "-"
                                               << "" << false << "abc";
    QTest::newRow("whole text") << "abc"
                                << "abc"
                                << "" << false << "";
    QTest::newRow("case off") << "Abc ABC abc"
                              << "abc"
                              << "x" << false << "Abc ABC x";
    QTest::newRow("case on") << "Abc ABC abc"
                             << "abc"
                             << "x" << true << "x x x";
    QTest::newRow("case on, upper search") << "ABC Abc abc"
                                           << "ABC"
                                           << "xyz" << true << "xyz xyz xyz";
    // Folding serves the comparison only. The letters outside the match keep their own case: cD is
    // replaced, aB and e are not touched.
    QTest::newRow("case kept outside matches") << "aBcDe"
                                               << "CD"
                                               << "-" << true << "aB-e";
    QTest::newRow("replacement not searched, ignore case") << "aA"
                                                           << "a"
                                                           << "Aa" << true << "AaAa";
    QTest::newRow("accented letters fold") << "Ärger ärger"
                                           << "ä"
                                           << "ae" << true << "aerger aerger";
    QTest::newRow("full-width letters fold") << "ＡＢｃ"
                                             << "ａｂＣ"
                                             << "x" << true << "x";
    QTest::newRow("full-width is not ASCII") << "ＡＢＣ"
                                             << "abc"
                                             << "x" << true << "ＡＢＣ";
    // Unicode's upper case of the micro sign is U+039C, yet the two must not match. Dotless i,
    // long s and final sigma below are of the same kind, so comparing the upper case of both sides
    // would be wrong for all of them.
    QTest::newRow("micro sign not folded") << "\u00B5"
                                           << "\u039C"
                                           << "x" << true << "\u00B5";
    QTest::newRow("dotless i not folded") << "\u0131"
                                          << "I"
                                          << "x" << true << "\u0131";
    // The exclusion holds the other way round too, with the special letter in the search text.
    QTest::newRow("I does not match dotless i") << "I"
                                                << "\u0131"
                                                << "x" << true << "I";
    QTest::newRow("long s not folded") << "\u017F"
                                       << "S"
                                       << "x" << true << "\u017F";
    QTest::newRow("final sigma not folded") << "\u03C2"
                                            << "\u03A3"
                                            << "x" << true << "\u03C2";
    QTest::newRow("final sigma is not sigma") << "\u03C2"
                                              << "\u03C3"
                                              << "x" << true << "\u03C2";
    QTest::newRow("sigma folds") << "\u03C3"
                                 << "\u03A3"
                                 << "x" << true << "x";
    QTest::newRow("kana unaffected") << "ガｶﾞ"
                                     << "ｶﾞ"
                                     << "ガ" << true << "ガガ";
    // U+1F88 is the one-letter capital of U+1F80. Both units match the lower-case search, giving
    // two replacements.
    QTest::newRow("iota subscript with psili") << "\u1F80\u1F88"
                                               << "\u1F80"
                                               << "x" << true << "xx";
    QTest::newRow("iota subscript, upper search") << "\u1F97\u1FA7"
                                                  << "\u1F9F\u1FAF"
                                                  << "x" << true << "x";
    QTest::newRow("alpha, eta, omega with iota subscript") << "\u1FB3\u1FC3\u1FF3"
                                                           << "\u1FBC\u1FCC\u1FFC"
                                                           << "x" << true << "x";
    QTest::newRow("iota subscript, case off") << "\u1FB3"
                                              << "\u1FBC"
                                              << "x" << false << "\u1FB3";
    // Neither letter has a capital of one unit. Each must still match itself, so the text is
    // replaced as a whole.
    QTest::newRow("no single upper case: stays") << "\u1FB2\u00DF"
                                                 << "\u1FB2\u00DF"
                                                 << "x" << true << "x";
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
        // Picks the letters that toUpper returns unchanged but toTitleCase turns into another
        // single letter. Capitals, and letters such as U+1FB2 without a one-letter form, are
        // skipped because both functions return them as they are.
        const QString letter(QChar{lower});
        const QString upper(QChar(QChar::toTitleCase(char32_t(lower))));
        if (QChar::toUpper(char32_t(lower)) != lower || upper == letter)
            continue;
        QCOMPARE(ReplaceAll(letter, upper, u"x", true), QStringLiteral("x"));
        QCOMPARE(ReplaceAll(upper, letter, u"x", true), QStringLiteral("x"));
        ++matched;
    }
    // Three runs of eight, from U+1F80, U+1F90 and U+1FA0, plus U+1FB3, U+1FC3 and U+1FF3. The
    // count also fails if the filter skips everything and no comparison ran.
    QCOMPARE(matched, 27);
}

void TestZenHanUtil::parenthesesToFull_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    // Each parenthesis is converted by itself; no partner is needed.
    QTest::newRow("closing only") << ")"
                                  << "）";
    // Only the parentheses widen. Letters, spaces and the plus sign keep their width, unlike in a
    // conversion with the Symbols table.
    QTest::newRow("pairs") << "f(a(b)) + (c)"
                           << "f（a（b）） + （c）";
    QTest::newRow("other brackets untouched") << "[{<a>}]「」"
                                              << "[{<a>}]「」";
    QTest::newRow("already full width") << "（)"
                                        << "（）";
    QTest::newRow("empty") << ""
                           << "";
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
