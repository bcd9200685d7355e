/*
 * Converts strings between a drawing's bytes and QString. The constructor settles on one codec;
 * decode then turns bytes into characters and resolves escapes after that, while encode escapes
 * first and makes bytes last. Text that does not survive the code page as a whole goes through
 * encodeCharacters, which falls back to \U+ escapes. The converters are mutable and shared by the
 * const methods, so they are reset before each use and two calls on one codec must not overlap.
 */
#include "dxfcodec.h"

#include "dxftag.h"
#include "dxfversion.h"

#include "common/hexdigits.h"

#include <algorithm>

namespace cad {

// Turns "AC1015" into 1015. Without the prefix or a readable number, or with a number below R12,
// the drawing counts as R12.
int dxfVersion(QByteArrayView acadVersion)
{
    const QByteArrayView text = trimBlanks(acadVersion);
    if (!text.startsWith("AC"))
        return kVersionR12;
    bool ok = false;
    const int number = text.sliced(2).toInt(&ok);
    return ok && number > kVersionR12 ? number : kVersionR12;
}

namespace {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// The code pages of \M+n escapes (multibyte interchange format).
QByteArray mifCodec(QChar selector)
{
    switch (selector.unicode()) {
    case '1':
        return "windows-31j";
    case '2':
        return "windows-950";
    case '3':
        return "windows-949";
    case '5':
        return "GBK";
    default:
        return {};  // 4 is Johab, which Qt lacks
    }
}

// Pads to four digits, as unescape reads exactly four for one unit: the backslash, 0x5C, gives
// \U+005C.
QString escapeUnit(char16_t unit)
{
    return QStringLiteral("\\U+%1").arg(uint(unit), 4, 16, QLatin1Char('0')).toUpper();
}

bool isCaretCode(QChar c)
{
    return c.unicode() >= 0x40 && c.unicode() <= 0x5F;  // @, A to Z, [ \\ ] ^ _
}

// What `text` stands for, decoded in one pass from the left so that what one escape or
// caret code gives never starts another.
QString unescape(const QString& text)
{
    QString result;
    result.reserve(text.size());
    // A branch that recognises a code appends its character, skips the whole code and continues.
    // Anything else falls through to the copy at the end, so a malformed escape stays in the text
    // as written.
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'^' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u' ' || isCaretCode(next)) {
                result += next == u' ' ? QChar(u'^') : QChar(char16_t(next.unicode() - 0x40));
                i += 2;
                continue;
            }
        } else if (c == u'\\' && i + 2 < text.size() && text[i + 2] == u'+') {
            const QChar kind = text[i + 1];
            if (kind == u'U' || kind == u'u') {
                // Eight digits are one writer's way for characters beyond the BMP.
                const std::optional<uint32_t> wide = hexNumber(QStringView(text).mid(i + 3), 8);
                // Outside this range only four digits belong to the escape: \U+00410042 would be
                // 0x410042, which is too large, and so reads as A followed by the text 0042.
                if (wide && *wide >= 0x10000 && *wide <= 0x10FFFF) {
                    const char32_t codePoint = char32_t(*wide);
                    result += QString::fromUcs4(&codePoint, 1);
                    i += 11;
                    continue;
                }
                const std::optional<uint32_t> unit = hexNumber(QStringView(text).mid(i + 3), 4);
                if (unit) {
                    result += QChar(char16_t(*unit));
                    i += 7;
                    continue;
                }
            } else if (kind == u'M' && i + 3 < text.size()) {
                // \M+182A0 has selector 1 and the bytes 82 A0, which windows-31j reads as あ. A
                // pair that does not give exactly one UTF-16 unit is left as text.
                const QByteArray codec = mifCodec(text[i + 3]);
                const std::optional<uint32_t> pair = hexNumber(QStringView(text).mid(i + 4), 4);
                if (!codec.isEmpty() && pair) {
                    const char bytes[2] = {char(*pair >> 8), char(*pair & 0xFF)};
                    CodePageDecoder mif(codec.constData());
                    const QString decoded = mif.decode(QByteArrayView(bytes, 2));
                    if (!mif.hasError() && decoded.size() == 1) {
                        result += decoded;
                        i += 8;
                        continue;
                    }
                }
            }
        }
        result += text[i++];
    }
    return result;
}

// `text` with its carets and control characters in caret notation, and backslashes that
// would start an escape escaped themselves: what the code page then has to hold.
QString escaped(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x20) {
            result += u'^';
            result += QChar(char16_t(c.unicode() + 0x40));
        } else if (c == u'^') {
            result += QLatin1String("^ ");
        } else if (c == u'\\' && i + 2 < text.size() && text[i + 2] == u'+'
                   && (text[i + 1] == u'U' || text[i + 1] == u'u' || text[i + 1] == u'M')) {
            // Escaping the backslash alone is enough: the text \U+0041 becomes \U+005CU+0041, and
            // unescape goes on behind the first escape, where U+0041 no longer starts one.
            result += escapeUnit(u'\\');
        } else {
            result += c;
        }
    }
    return result;
}

// Qt's name of a DXF code page ("ANSI_932" -> "windows-31j"); empty when none fits.
QByteArray codecForCodePage(QByteArrayView codePage)
{
    const QByteArray page = trimBlanks(codePage).toByteArray().toUpper();
    QByteArray name;
    if (page == "ANSI_932" || page == "DOS932")
        name = "windows-31j";
    else if (page == "ANSI_936" || page == "GB2312")
        name = "GBK";
    else if (page == "ANSI_949" || page == "KSC5601")
        name = "windows-949";
    else if (page == "ANSI_950" || page == "BIG5")
        name = "windows-950";
    else if (page.startsWith("ANSI_"))
        name = "windows-" + page.mid(5);
    else if (page.startsWith("DOS"))
        name = "IBM" + page.mid(3);
    else if (page.startsWith("ISO8859-"))
        name = "ISO-8859-" + page.mid(8);
    else if (page == "MAC-ROMAN")
        name = "macintosh";
    else if (page == "ASCII")
        name = "US-ASCII";
    // A name put together from the file's own digits may be unknown to Qt, so a trial decoder
    // decides: ANSI_1252 gives windows-1252, an unknown page an empty name.
    return !name.isEmpty() && CodePageDecoder(name.constData()).isValid() ? name : QByteArray();
}

}  // namespace

// From R2007 on the code page is ignored, whatever it says. Before that, one that codecForCodePage
// cannot place is treated like a missing one.
DxfCodec::DxfCodec(QByteArrayView version, QByteArrayView codePage)
{
    if (dxfVersion(version) >= kVersionR2007) {
        name_ = "UTF-8";
    } else {
        name_ = codecForCodePage(codePage);
        if (name_.isEmpty())
            name_ = "windows-1252";
    }
    decoder_ = CodePageDecoder(name_.constData());
    encoder_ = CodePageEncoder(name_.constData());
}

QString DxfCodec::decode(QByteArrayView bytes) const
{
    // The common case, plain ASCII with nothing to unescape, needs no converter.
    if (isAscii(bytes) && !bytes.contains('\\') && !bytes.contains('^'))
        return QString::fromLatin1(bytes);
    decoder_.resetState();
    QString text = decoder_.decode(bytes);
    if (!text.contains(u'\\') && !text.contains(u'^'))
        return text;  // nothing to unescape
    return unescape(text);
}

QByteArray DxfCodec::encode(QStringView text) const
{
    const QString plain = escaped(text);
    // A half surrogate pair has no bytes in any code page: such strings go character by
    // character, the halves never reaching the encoder.
    if (plain.isValidUtf16()) {
        encoder_.resetState();
        QByteArray bytes = encoder_.encode(plain);
        if (!encoder_.hasError()) {
            decoder_.resetState();
            // Decoded again as a check, because an encoder may put in a similar character without
            // reporting an error.
            if (decoder_.decode(bytes) == plain)
                return bytes;
        }
    }
    return encodeCharacters(plain);
}

// Takes text that has been through escaped already; doing that again here would change its carets
// twice. Characters are tried one at a time, so that one the code page lacks does not turn its
// neighbours into escapes. U+1F600, where it does not fit, comes out as \U+D83D\U+DE00, and
// unescape puts the two halves side by side again.
QByteArray DxfCodec::encodeCharacters(QStringView text) const
{
    QByteArray result;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                                                  : 1;
        const QStringView character = text.sliced(i, length);
        QByteArray bytes;
        if (!character.front().isSurrogate() || length == 2) {
            encoder_.resetState();
            bytes = encoder_.encode(character);
        }
        decoder_.resetState();
        if (!bytes.isEmpty() && !encoder_.hasError() && decoder_.decode(bytes) == character) {
            result += bytes;
        } else {
            // One escape per UTF-16 unit: characters beyond the BMP become a surrogate pair.
            for (QChar unit : character)
                result += escapeUnit(unit.unicode()).toLatin1();
        }
        i += length;
    }
    return result;
}

}  // namespace cad
