#include "AcadCtrl2016.h"
#include "tablemappings.h"

#include <QChar>
#include <QStringView>

#include <array>
#include <memory>

namespace {

constexpr char16_t kCombiningVoiced = 0x3099;
constexpr char16_t kCombiningSemiVoiced = 0x309A;
constexpr char16_t kSpacingVoiced = 0x309B;
constexpr char16_t kSpacingSemiVoiced = 0x309C;
constexpr char16_t kHalfVoiced = 0xFF9E;
constexpr char16_t kHalfSemiVoiced = 0xFF9F;

// The katakana block U+30A0..U+30FF, where the voiced kana live.
constexpr char16_t kKatakanaFirst = 0x30A0;
constexpr unsigned kKatakanaCount = 0x60;

// The one width form the Windows mapping leaves alone although Unicode pairs it: the
// full-width reverse solidus (Japanese text shows U+005C as the yen sign).
constexpr char16_t kLeftAlone = 0xFF3C;

struct WidthTables {
    std::array<char16_t, 0x10000> full;  // one-unit full-width form, the unit itself where none
    std::array<char16_t, 0x10000> half;  // one-unit half-width form (the base of a voiced kana)
    // Indexed from kKatakanaFirst:
    std::array<char16_t, kKatakanaCount> splitMark{};   // half-width mark after the base of a voiced kana
    std::array<char16_t, kKatakanaCount> voiced{};      // voiced kana of a base kana
    std::array<char16_t, kKatakanaCount> semiVoiced{};  // semi-voiced kana of a base kana
};

std::unique_ptr<const WidthTables> BuildTables()
{
    auto t = std::make_unique<WidthTables>();
    for (unsigned c = 0; c <= 0xFFFF; ++c)
        t->full[c] = t->half[c] = char16_t(c);

    const auto pair = [&](char16_t fullForm, char16_t halfForm) {
        t->full[halfForm] = fullForm;
        t->half[fullForm] = halfForm;
    };
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        const QChar unit{char16_t(c)};
        const QChar::Decomposition tag = unit.decompositionTag();
        if ((tag != QChar::Wide && tag != QChar::Narrow) || c == kLeftAlone)
            continue;
        const QString plain = unit.decomposition();
        if (plain.size() != 1)
            continue;
        if (tag == QChar::Wide)
            pair(char16_t(c), plain.front().unicode());
        else
            pair(plain.front().unicode(), char16_t(c));
    }

    // A lone half-width sound mark widens to the combining mark it decomposes to; the
    // spacing marks narrow like the combining ones, and typographic quotes narrow to
    // ASCII quotes.
    t->half[kSpacingVoiced] = kHalfVoiced;
    t->half[kSpacingSemiVoiced] = kHalfSemiVoiced;
    t->half[0x2018] = t->half[0x2019] = u'\'';
    t->half[0x201C] = t->half[0x201D] = u'"';

    // Voiced kana are a base kana plus a combining mark: they split into the
    // half-width base and mark where the base has a half-width form.
    for (unsigned i = 0; i < kKatakanaCount; ++i) {
        const QChar kana{char16_t(kKatakanaFirst + i)};
        if (kana.decompositionTag() != QChar::Canonical)
            continue;
        const QString parts = kana.decomposition();
        if (parts.size() != 2)
            continue;
        const char16_t base = parts[0].unicode();
        const char16_t mark = parts[1].unicode();
        const unsigned baseIndex = unsigned(base - kKatakanaFirst);
        if (baseIndex >= kKatakanaCount || (mark != kCombiningVoiced && mark != kCombiningSemiVoiced))
            continue;
        (mark == kCombiningVoiced ? t->voiced : t->semiVoiced)[baseIndex] = kana.unicode();
        if (t->half[base] != base) {
            t->half[kana.unicode()] = t->half[base];
            t->splitMark[i] = t->half[mark];
        }
    }
    return t;
}

const WidthTables& Tables()
{
    static const std::unique_ptr<const WidthTables> tables = BuildTables();
    return *tables;
}

// The kana that `fullForm` and a following sound mark (half-width or spacing)
// join into, or 0.
char16_t Joined(const WidthTables& t, char16_t fullForm, char16_t next)
{
    const unsigned index = unsigned(fullForm - kKatakanaFirst);
    if (index >= kKatakanaCount)
        return 0;
    if (next == kHalfVoiced || next == kSpacingVoiced)
        return t.voiced[index];
    if (next == kHalfSemiVoiced || next == kSpacingSemiVoiced)
        return t.semiVoiced[index];
    return 0;
}

char16_t* Units(QString& text)
{
    return reinterpret_cast<char16_t*>(text.data());
}

}  // namespace

void TableToFullWidth(QString& text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return;
    const WidthTables& t = Tables();
    const char16_t* const src = QStringView(text).utf16();

    // Joining only shortens, so the text's own length is enough.
    QString result(n, Qt::Uninitialized);
    char16_t* const out = Units(result);
    qsizetype w = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t fullForm = t.full[src[i]];
        if (i + 1 < n) {
            if (const char16_t joined = Joined(t, fullForm, src[i + 1])) {
                out[w++] = joined;
                ++i;
                continue;
            }
        }
        out[w++] = fullForm;
    }
    result.truncate(w);
    text = std::move(result);
}

void TableToHalfWidth(QString& text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return;
    const WidthTables& t = Tables();
    const char16_t* const src = QStringView(text).utf16();

    // A voiced kana splits in two, so the result has room for twice the text.
    QString result(2 * n, Qt::Uninitialized);
    char16_t* const out = Units(result);
    qsizetype w = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        out[w++] = t.half[c];
        const unsigned index = unsigned(c - kKatakanaFirst);
        if (index < kKatakanaCount && t.splitMark[index])
            out[w++] = t.splitMark[index];
    }
    result.truncate(w);
    text = std::move(result);
}
