#include "zenHanUtil.h"
#include "tablemappings.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

template <std::size_t N, std::size_t M>
constexpr std::array<ZenHanPair, N + M> Joined(const std::array<ZenHanPair, N>& first,
                                               const std::array<ZenHanPair, M>& second)
{
    std::array<ZenHanPair, N + M> pairs{};
    std::copy(second.begin(), second.end(), std::copy(first.begin(), first.end(), pairs.begin()));
    return pairs;
}

constexpr std::array<ZenHanPair, 10> kDigits{{
    {u"０", u"0"},
    {u"１", u"1"},
    {u"２", u"2"},
    {u"３", u"3"},
    {u"４", u"4"},
    {u"５", u"5"},
    {u"６", u"6"},
    {u"７", u"7"},
    {u"８", u"8"},
    {u"９", u"9"},
}};

constexpr std::array<ZenHanPair, 52> kAlphabet{{
    {u"Ａ", u"A"}, {u"Ｂ", u"B"}, {u"Ｃ", u"C"}, {u"Ｄ", u"D"}, {u"Ｅ", u"E"}, {u"Ｆ", u"F"}, {u"Ｇ", u"G"},
    {u"Ｈ", u"H"}, {u"Ｉ", u"I"}, {u"Ｊ", u"J"}, {u"Ｋ", u"K"}, {u"Ｌ", u"L"}, {u"Ｍ", u"M"}, {u"Ｎ", u"N"},
    {u"Ｏ", u"O"}, {u"Ｐ", u"P"}, {u"Ｑ", u"Q"}, {u"Ｒ", u"R"}, {u"Ｓ", u"S"}, {u"Ｔ", u"T"}, {u"Ｕ", u"U"},
    {u"Ｖ", u"V"}, {u"Ｗ", u"W"}, {u"Ｘ", u"X"}, {u"Ｙ", u"Y"}, {u"Ｚ", u"Z"}, {u"ａ", u"a"}, {u"ｂ", u"b"},
    {u"ｃ", u"c"}, {u"ｄ", u"d"}, {u"ｅ", u"e"}, {u"ｆ", u"f"}, {u"ｇ", u"g"}, {u"ｈ", u"h"}, {u"ｉ", u"i"},
    {u"ｊ", u"j"}, {u"ｋ", u"k"}, {u"ｌ", u"l"}, {u"ｍ", u"m"}, {u"ｎ", u"n"}, {u"ｏ", u"o"}, {u"ｐ", u"p"},
    {u"ｑ", u"q"}, {u"ｒ", u"r"}, {u"ｓ", u"s"}, {u"ｔ", u"t"}, {u"ｕ", u"u"}, {u"ｖ", u"v"}, {u"ｗ", u"w"},
    {u"ｘ", u"x"}, {u"ｙ", u"y"}, {u"ｚ", u"z"},
}};

constexpr std::array<ZenHanPair, 14> kNumeric = Joined(
    kDigits, std::array<ZenHanPair, 4>{{{u"＋", u"+"}, {u"－", u"-"}, {u"．", u"."}, {u"，", u","}}});

// The quotation marks pair with the typographic quotes and the reverse solidus
// with the yen sign, as Japanese text shows them.
constexpr std::array<ZenHanPair, 33> kSymbols{{
    {u"！", u"!"},     {u"\u201D", u"\""}, {u"＃", u"#"},      {u"＄", u"$"},     {u"％", u"%"}, {u"＆", u"&"},
    {u"\u2019", u"'"}, {u"\u3000", u" "},  {u"（", u"("},      {u"）", u")"},     {u"＊", u"*"}, {u"＋", u"+"},
    {u"，", u","},     {u"－", u"-"},      {u"．", u"."},      {u"／", u"/"},     {u"：", u":"}, {u"；", u";"},
    {u"＜", u"<"},     {u"＝", u"="},      {u"＞", u">"},      {u"？", u"?"},     {u"＠", u"@"}, {u"［", u"["},
    {u"］", u"]"},     {u"＾", u"^"},      {u"＿", u"_"},      {u"\u2018", u"`"}, {u"｛", u"{"}, {u"｝", u"}"},
    {u"｜", u"|"},     {u"～", u"~"},      {u"\uFFE5", u"\\"},
}};

// The 26 voiced and semi-voiced kana come first so that a half-width kana and
// its sound mark join before the base kana is converted on its own.
constexpr std::array<ZenHanPair, 84> kKatakana{{
    {u"ヴ", u"ｳﾞ"}, {u"ガ", u"ｶﾞ"}, {u"ギ", u"ｷﾞ"}, {u"グ", u"ｸﾞ"}, {u"ゲ", u"ｹﾞ"}, {u"ゴ", u"ｺﾞ"}, {u"ザ", u"ｻﾞ"},
    {u"ジ", u"ｼﾞ"}, {u"ズ", u"ｽﾞ"}, {u"ゼ", u"ｾﾞ"}, {u"ゾ", u"ｿﾞ"}, {u"ダ", u"ﾀﾞ"}, {u"ヂ", u"ﾁﾞ"}, {u"ヅ", u"ﾂﾞ"},
    {u"デ", u"ﾃﾞ"}, {u"ド", u"ﾄﾞ"}, {u"バ", u"ﾊﾞ"}, {u"ビ", u"ﾋﾞ"}, {u"ブ", u"ﾌﾞ"}, {u"ベ", u"ﾍﾞ"}, {u"ボ", u"ﾎﾞ"},
    {u"パ", u"ﾊﾟ"}, {u"ピ", u"ﾋﾟ"}, {u"プ", u"ﾌﾟ"}, {u"ペ", u"ﾍﾟ"}, {u"ポ", u"ﾎﾟ"}, {u"ヲ", u"ｦ"},  {u"ァ", u"ｧ"},
    {u"ィ", u"ｨ"},  {u"ゥ", u"ｩ"},  {u"ェ", u"ｪ"},  {u"ォ", u"ｫ"},  {u"ャ", u"ｬ"},  {u"ュ", u"ｭ"},  {u"ョ", u"ｮ"},
    {u"ッ", u"ｯ"},  {u"ー", u"ｰ"},  {u"ア", u"ｱ"},  {u"イ", u"ｲ"},  {u"ウ", u"ｳ"},  {u"エ", u"ｴ"},  {u"オ", u"ｵ"},
    {u"カ", u"ｶ"},  {u"キ", u"ｷ"},  {u"ク", u"ｸ"},  {u"ケ", u"ｹ"},  {u"コ", u"ｺ"},  {u"サ", u"ｻ"},  {u"シ", u"ｼ"},
    {u"ス", u"ｽ"},  {u"セ", u"ｾ"},  {u"ソ", u"ｿ"},  {u"タ", u"ﾀ"},  {u"チ", u"ﾁ"},  {u"ツ", u"ﾂ"},  {u"テ", u"ﾃ"},
    {u"ト", u"ﾄ"},  {u"ナ", u"ﾅ"},  {u"ニ", u"ﾆ"},  {u"ヌ", u"ﾇ"},  {u"ネ", u"ﾈ"},  {u"ノ", u"ﾉ"},  {u"ハ", u"ﾊ"},
    {u"ヒ", u"ﾋ"},  {u"フ", u"ﾌ"},  {u"ヘ", u"ﾍ"},  {u"ホ", u"ﾎ"},  {u"マ", u"ﾏ"},  {u"ミ", u"ﾐ"},  {u"ム", u"ﾑ"},
    {u"メ", u"ﾒ"},  {u"モ", u"ﾓ"},  {u"ヤ", u"ﾔ"},  {u"ユ", u"ﾕ"},  {u"ヨ", u"ﾖ"},  {u"ラ", u"ﾗ"},  {u"リ", u"ﾘ"},
    {u"ル", u"ﾙ"},  {u"レ", u"ﾚ"},  {u"ロ", u"ﾛ"},  {u"ワ", u"ﾜ"},  {u"ン", u"ﾝ"},  {u"「", u"｢"},  {u"」", u"｣"},
}};

// The unit-for-unit upper-case mapping used to ignore case: the simple upper case of
// the Unicode data, as the Windows mapping has it. Qt gives no single upper case to a
// letter whose full upper case is longer: the Greek letters with iota subscript (ᾳ
// becomes ΑΙ in full), whose simple upper case is their title case (ᾼ). Like the
// Windows mapping it leaves a letter alone when its upper case does not map back to
// it (micro sign, dotless i, long s, final sigma, ...).
char16_t UpperUnit(char16_t unit)
{
    char32_t upper = QChar::toUpper(char32_t(unit));
    if (upper == unit)
        upper = QChar::toTitleCase(char32_t(unit));
    if (upper == unit || upper > 0xFFFF || QChar::toLower(upper) != unit)
        return unit;
    return char16_t(upper);
}

}  // namespace

QString TableUpperUnits(QStringView text)
{
    QString upper(text.size(), Qt::Uninitialized);
    std::transform(text.utf16(), text.utf16() + text.size(), reinterpret_cast<char16_t*>(upper.data()), UpperUnit);
    return upper;
}

std::span<const ZenHanPair> ZenHanPairs(ZenHanTable table)
{
    switch (table) {
    case ZenHanTable::Katakana:
        return kKatakana;
    case ZenHanTable::Digits:
        return kDigits;
    case ZenHanTable::Numeric:
        return kNumeric;
    case ZenHanTable::Alphabet:
        return kAlphabet;
    case ZenHanTable::Symbols:
        return kSymbols;
    }
    return {};
}

namespace {

// A table applied in one direction in a single pass over the text. At each unit the
// pairs whose source side starts with it are tried in table order, and the first that
// matches is replaced; the text goes on behind it. This gives what replacing pair after
// pair over the whole text gives, because no target side holds a source side, and the
// only source sides that share a unit are a half-width kana alone and with a sound
// mark, its two-unit forms coming first in the table.
class OnePass {
public:
    OnePass() = default;
    OnePass(std::span<const ZenHanPair> pairs, WidthDirection direction)
    {
        const bool toFull = direction == WidthDirection::ToFull;
        for (const ZenHanPair& pair : pairs) {
            const QStringView source = toFull ? pair.half : pair.full;
            const QStringView target = toFull ? pair.full : pair.half;
            longestTarget_ = std::max(longestTarget_, target.size());
            const char16_t first = source.front().unicode();
            uint8_t& page = pageOf_[first >> 8];
            if (page == 0) {
                page = uint8_t(pages_.size());
                pages_.emplace_back();
            }
            uint8_t& group = pages_[page][first & 0xFF];
            if (group == 0) {
                group = uint8_t(groups_.size());
                groups_.emplace_back();
            }
            groups_[group].push_back({source, target});
        }
    }

    void apply(QString& text) const
    {
        const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
        const qsizetype unchanged = std::find_if(units, units + text.size(), [this](char16_t u) { return groupOf(u); })
            - units;
        if (unchanged == text.size())
            return;  // nothing to replace: the text is not even detached
        // Where no target is longer than its source the text is rewritten in place, the
        // writing never passing the reading; otherwise into room for the longest result.
        const bool inPlace = longestTarget_ == 1;
        QString grown;
        if (!inPlace)
            grown = QString(unchanged + (text.size() - unchanged) * longestTarget_, Qt::Uninitialized);
        QString& result = inPlace ? text : grown;
        char16_t* const out = reinterpret_cast<char16_t*>(result.data());  // detaches the text first
        units = reinterpret_cast<const char16_t*>(text.constData());
        if (!inPlace)
            std::copy_n(units, unchanged, out);
        char16_t* write = out + unchanged;
        const char16_t* read = units + unchanged;
        const char16_t* const end = units + text.size();
        while (read < end) {
            const Candidate* match = nullptr;
            if (const uint8_t group = groupOf(*read)) {
                for (const Candidate& candidate : groups_[group]) {
                    if (candidate.source.size() <= end - read
                        && std::equal(candidate.source.begin() + 1, candidate.source.end(), read + 1)) {
                        match = &candidate;
                        break;
                    }
                }
            }
            if (!match) {
                *write++ = *read++;
                continue;
            }
            write = std::copy(match->target.utf16(), match->target.utf16() + match->target.size(), write);
            read += match->source.size();
        }
        result.truncate(write - out);
        if (!inPlace) {
            grown.squeeze();
            text = std::move(grown);
        }
    }

private:
    struct Candidate {
        QStringView source;
        QStringView target;
    };

    // 0: no source side starts with the unit.
    uint8_t groupOf(char16_t unit) const { return pages_[pageOf_[unit >> 8]][unit & 0xFF]; }

    std::array<uint8_t, 256> pageOf_{};                                           ///< by high byte; page 0 is all zero
    std::vector<std::array<uint8_t, 256>> pages_{1, std::array<uint8_t, 256>{}};  ///< by low byte: group
    std::vector<std::vector<Candidate>> groups_{1};                               ///< group 0 is none
    qsizetype longestTarget_ = 1;                                                 ///< in units
};

}  // namespace

void ConvertByTable(QString& text, TableConversion conversion, const std::function<void()>& afterPair)
{
    static const std::array<OnePass, 10> passes = [] {
        std::array<OnePass, 10> built;
        for (int table = 0; table < 5; ++table) {
            for (int direction = 0; direction < 2; ++direction)
                built[size_t(table * 2 + direction)] = OnePass(ZenHanPairs(ZenHanTable(table)),
                                                               WidthDirection(direction));
        }
        return built;
    }();
    passes[size_t(int(conversion.table) * 2 + int(conversion.direction))].apply(text);
    if (afterPair) {
        for (size_t i = 0; i < ZenHanPairs(conversion.table).size(); ++i)
            afterPair();
    }
}

QString ReplaceAll(const QString& text, QStringView search, QStringView replacement, bool ignoreCase)
{
    if (search.isEmpty() || text.isEmpty())
        return text;

    // Matching runs on upper-case copies whose positions are those of the text.
    const QString upperText = ignoreCase ? UpperUnits(text) : QString();
    const QString upperSearch = ignoreCase ? UpperUnits(search) : QString();
    const QStringView haystack = ignoreCase ? QStringView(upperText) : QStringView(text);
    const QStringView needle = ignoreCase ? QStringView(upperSearch) : search;

    qsizetype at = haystack.indexOf(needle);
    if (at < 0)
        return text;

    const QStringView source(text);
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    do {
        result.append(source.sliced(from, at - from)).append(replacement);
        from = at + needle.size();
        at = haystack.indexOf(needle, from);
    } while (at >= 0);
    result.append(source.sliced(from));
    return result;
}

void ParenthesesToFull(QString& line)
{
    line = ReplaceAll(line, u"(", u"\uFF08", false);
    line = ReplaceAll(line, u")", u"\uFF09", false);
}
