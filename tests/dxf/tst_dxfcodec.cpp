// Strings of DXF files: code pages by version and $DWGCODEPAGE, \U+ and \M+ escapes and
// caret codes on read; \U+XXXX for what the code page cannot hold and caret codes for
// control characters on write.

#include "dxf/dxfcodec.h"

#include <QtTest>

using namespace cad;

// Table-driven checks of DxfCodec: how it picks a codec, how bytes become text, and how text
// becomes bytes again. A slot ending in _data fills the rows, and the slot of the same base name
// runs once for each row. In the decoding and encoding tables an empty code page makes the test
// build an AC1032 codec, which means UTF-8, while a named page goes with AC1015. The encoding test
// also decodes its own output, so a row added there must survive the round trip. The last slot
// reuses one codec to show that a failed character leaves no state behind.
class TestDxfCodec : public QObject {
    Q_OBJECT

private slots:
    // The version is weighed before the code page. The AC1021 and AC1032 rows expect UTF-8
    // although their header names another page, and the older versions follow the page, with
    // windows-1252 when it is absent or not known.
    void choosesTheCodec_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QByteArray>("codec");
        // ANSI_932 here and dos932 in the next row must both lead to windows-31j, so neither the
        // prefix nor its letter case may decide the result.
        QTest::newRow("R12 Japanese") << QByteArray("AC1009") << QByteArray("ANSI_932") << QByteArray("windows-31j");
        QTest::newRow("R13 DOS Japanese") << QByteArray("AC1012") << QByteArray("dos932") << QByteArray("windows-31j");
        QTest::newRow("R2004 Cyrillic") << QByteArray("AC1018") << QByteArray("ANSI_1251")
                                        << QByteArray("windows-1251");
        QTest::newRow("R13 DOS Western") << QByteArray("AC1012") << QByteArray("dos850") << QByteArray("IBM850");
        QTest::newRow("missing code page") << QByteArray("AC1015") << QByteArray() << QByteArray("windows-1252");
        QTest::newRow("unknown code page")
            << QByteArray("AC1015") << QByteArray("ANSI_9999") << QByteArray("windows-1252");
        // An empty version counts as an old drawing and gets windows-1252, not UTF-8.
        QTest::newRow("no header") << QByteArray() << QByteArray() << QByteArray("windows-1252");
        QTest::newRow("R2007 is UTF-8") << QByteArray("AC1021") << QByteArray("ANSI_932") << QByteArray("UTF-8");
        QTest::newRow("R2018 is UTF-8") << QByteArray("AC1032") << QByteArray("ANSI_1252") << QByteArray("UTF-8");
    }
    void choosesTheCodec()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, codePage);
        QTEST(DxfCodec(version, codePage).codecName(), "codec");
    }

    void decodes_data()
    {
        QTest::addColumn<QByteArray>("codePage");  // empty: an R2018 (UTF-8) file
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("Shift-JIS") << QByteArray("ANSI_932") << QByteArray("\x93\xfa\x96\x7b\x8c\xea")
                                   << QStringLiteral("日本語");
        // The second byte of 表 and ソ is a backslash: no escape may start there.
        QTest::newRow("0x5C trap") << QByteArray("ANSI_932") << QByteArray("\x95\x5cU+0041\x83\x5c")
                                   << QStringLiteral("表U+0041ソ");
        // The first 0x5C belongs to 表 (95 5C), the second is a real backslash. The scan therefore
        // has to step over whole double-byte characters before it looks for an escape.
        QTest::newRow("escape in Shift-JIS")
            << QByteArray("ANSI_932") << QByteArray("\x95\x5c\\U+20AC") << QStringLiteral("表€");
        QTest::newRow("lower-case escape")
            << QByteArray("ANSI_1252") << QByteArray("\\U+65e5\\U+672C") << QStringLiteral("日本");
        QTest::newRow("escape beyond the BMP, eight digits")
            << QByteArray("ANSI_1252") << QByteArray("\\U+0001f600!") << QStringLiteral("😀!");
        // Two escapes each give half of a UTF-16 pair: D83D and DE00 combine as 0x10000 + 0xF400 +
        // 0x200 = 0x1F600.
        QTest::newRow("surrogate pair") << QByteArray("ANSI_1252") << QByteArray("\\U+D83D\\U+DE00")
                                        << QStringLiteral("😀");
        // Eight hex digits count as one character only inside the Unicode range. 0041BCDE is
        // beyond 10FFFF, so the first four digits give A and BCDE stays as text.
        QTest::newRow("eight digits out of range")
            << QByteArray("ANSI_1252") << QByteArray("\\U+0041BCDE") << QStringLiteral("ABCDE");
        // The digit after \M+ chooses the encoding and the next four digits are the byte pair.
        // With 1, 93FA is read as Shift-JIS although the file itself is in ANSI_1252.
        QTest::newRow("MIF Japanese") << QByteArray("ANSI_1252") << QByteArray("\\M+193FA") << QStringLiteral("日");
        QTest::newRow("MIF GB") << QByteArray("ANSI_1252") << QByteArray("\\M+5BFAA\\M+5B9D8")
                                << QStringLiteral("开关");
        QTest::newRow("MIF Johab stays") << QByteArray("ANSI_1252") << QByteArray("\\M+48861")
                                         << QStringLiteral("\\M+48861");
        QTest::newRow("lower-case u") << QByteArray("ANSI_1252") << QByteArray("\\u+65e5\\u+672C \\u+0001f600")
                                      << QStringLiteral("日本 😀");
        // Too few digits, a digit that is not hexadecimal, or an encoding number the codec does
        // not take leaves the escape in the text as written, with no error.
        QTest::newRow("incomplete escapes stay")
            << QByteArray("ANSI_1252") << QByteArray("\\U+12 \\U+ \\u+00g1 \\M+9ABCD")
            << QStringLiteral("\\U+12 \\U+ \\u+00g1 \\M+9ABCD");
        QTest::newRow("percent codes raw")
            << QByteArray("ANSI_1252") << QByteArray("%%c25 %%d") << QStringLiteral("%%c25 %%d");
        QTest::newRow("caret codes") << QByteArray("ANSI_1252") << QByteArray("a^Ib^Jc^M^@^[^\\^]^^^_^G")
                                     << QString::fromLatin1("a\tb\nc\r\0\x1b\x1c\x1d\x1e\x1f\x07", 13);
        QTest::newRow("caret space is a caret")
            << QByteArray("ANSI_1252") << QByteArray("^ ^ x^ ") << QStringLiteral("^^x^");
        // Lower-case letters, digits, a question mark and a caret at the end of the string form no
        // code, and the caret stays.
        QTest::newRow("other carets stay")
            << QByteArray("ANSI_1252") << QByteArray("^a ^1 ^? ^") << QStringLiteral("^a ^1 ^? ^");
        // Decoded characters are not scanned a second time. \U+005E gives a caret, but the J
        // behind it must not turn the two into a line feed.
        QTest::newRow("escaped caret is no code")
            << QByteArray("ANSI_1252") << QByteArray("\\U+005EJ") << QStringLiteral("^J");
        QTest::newRow("caret of a code is no escape")
            << QByteArray("ANSI_1252") << QByteArray("\\^ U+0041") << QStringLiteral("\\^U+0041");
        // The second byte of タ is a caret: no code may start there.
        QTest::newRow("caret trap in Shift-JIS")
            << QByteArray("ANSI_932") << QByteArray("\x83\x5eI^I") << QStringLiteral("タI\t");
        QTest::newRow("caret in UTF-8") << QByteArray() << QByteArray("\xe8\xa1\xa8^J^ ") << QStringLiteral("表\n^");
        QTest::newRow("Latin-1") << QByteArray("ANSI_1252") << QByteArray("caf\xe9 \x80") << QStringLiteral("café €");
        QTest::newRow("UTF-8 with escape") << QByteArray() << QByteArray("\xc3\xbc \\U+00FC") << QStringLiteral("ü ü");
        // As Windows reads code pages: 00-7F are ASCII everywhere, beside Japanese too.
        QTest::newRow("control bytes in cp932") << QByteArray("ANSI_932") << QByteArray("\x1a\x1c\x7f\x93\xfa\x7f")
                                                << QStringLiteral("\u001a\u001c\u007f日\u007f");
        QTest::newRow("control bytes in cp437")
            << QByteArray("DOS437") << QByteArray("\x1a\x1c\x7f\xe6") << QStringLiteral("\u001a\u001c\u007fµ");
        // Single bytes that cp932 does not assign still get distinct characters: 80 becomes
        // U+0080, and A0, FD, FE and FF become U+F8F0 to U+F8F3.
        QTest::newRow("bytes cp932 leaves undefined") << QByteArray("ANSI_932") << QByteArray("\x80\xa0\xfd\xfe\xff")
                                                      << QStringLiteral("\u0080\uf8f0\uf8f1\uf8f2\uf8f3");
        // Unassigned pairs and stray lead bytes become ・. The lead byte 81 before the NUL must not
        // swallow it, so the NUL is expected in the text, and the length of 6 keeps it in the
        // input.
        QTest::newRow("undefined pair, lead byte before NUL and at the end")
            << QByteArray("ANSI_932") << QByteArray("\x85\x40\x81\0a\x81", 6)
            << QStringLiteral("・・%1a・").arg(QChar(0));
        // Both byte pairs of such a character read as the same text: FA40 and EEEF give ⅰ, 81E0
        // and 8790 give ≒.
        QTest::newRow("both pairs of a duplicated character")
            << QByteArray("ANSI_932") << QByteArray("\xfa\x40\xee\xef\x81\xe0\x87\x90") << QStringLiteral("ⅰⅰ≒≒");
    }
    void decodes()
    {
        QFETCH(QByteArray, codePage);
        QFETCH(QByteArray, bytes);
        const DxfCodec codec(codePage.isEmpty() ? "AC1032" : "AC1015", codePage);
        QTEST(codec.decode(bytes), "text");
    }

    void encodes_data()
    {
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Shift-JIS") << QByteArray("ANSI_932") << QStringLiteral("表①～ﾊﾝ")
                                   << QByteArray("\x95\x5c\x87\x40\x81\x60\xca\xdd");
        QTest::newRow("outside cp932") << QByteArray("ANSI_932") << QStringLiteral("a€é")
                                       << QByteArray("a\\U+20AC\\U+00E9");
        // A character beyond the BMP is written as two four-digit escapes, one per surrogate, and
        // not in the eight-digit form that decoding accepts too.
        QTest::newRow("beyond the BMP") << QByteArray("ANSI_932") << QStringLiteral("😀")
                                        << QByteArray("\\U+D83D\\U+DE00");
        // The choice falls per character: 日 is escaped, while é and € have the bytes E9 and 80 in
        // this page and are written directly.
        QTest::newRow("outside cp1252") << QByteArray("ANSI_1252") << QStringLiteral("日é€")
                                        << QByteArray("\\U+65E5\xe9\x80");
        QTest::newRow("Cyrillic") << QByteArray("ANSI_1251") << QStringLiteral("Привет")
                                  << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2");
        QTest::newRow("UTF-8") << QByteArray() << QStringLiteral("日😀") << QByteArray("\xe6\x97\xa5\xf0\x9f\x98\x80");
        QTest::newRow("ASCII") << QByteArray("ANSI_932") << QStringLiteral("%%c \\P") << QByteArray("%%c \\P");
        // A plain caret is written as caret and space, since it could otherwise form a code with
        // the character after it. In the middle of the result the second space is the text's own.
        QTest::newRow("caret") << QByteArray("ANSI_932") << QStringLiteral("^^ x^") << QByteArray("^ ^  x^ ");
        // Characters below 0x20 become caret codes, but DEL (0x7F) goes out as a raw byte. The
        // length of 10 keeps the NUL in the text.
        QTest::newRow("control characters")
            << QByteArray("ANSI_1252") << QString::fromLatin1("a\tb\nc\rd\x1b\0\x7f", 10)
            << QByteArray("a^Ib^Jc^Md^[^@\x7f");
        QTest::newRow("control characters in UTF-8")
            << QByteArray() << QStringLiteral("表\t^") << QByteArray("\xe8\xa1\xa8^I^ ");
        // A backslash that would start an escape is written as one itself.
        QTest::newRow("backslash of an escape")
            << QByteArray("ANSI_932") << QStringLiteral("\\U+0041 \\u+0041 \\M+193FA \\")
            << QByteArray("\\U+005CU+0041 \\U+005Cu+0041 \\U+005CM+193FA \\");
        QTest::newRow("backslash of an escape in UTF-8")
            << QByteArray() << QStringLiteral("\\U+00FC") << QByteArray("\\U+005CU+00FC");
        // Half a surrogate pair has no encoding of its own, so it is escaped. The ordinary
        // characters behind it must still come out as usual, € as byte 80.
        QTest::newRow("lone surrogate in a code page")
            << QByteArray("ANSI_1252") << QString(QChar(0xD800)) + QStringLiteral("ab€表")
            << QByteArray("\\U+D800ab\x80\\U+8868");
        QTest::newRow("lone surrogate in UTF-8")
            << QByteArray() << QString(QChar(0xD83D)) + u'x' << QByteArray("\\U+D83Dx");
        QTest::newRow("DEL beside Japanese")
            << QByteArray("ANSI_932") << QStringLiteral("日\u007f") << QByteArray("\x93\xfa\x7f");
        // U+FFFD in the text is treated like other characters the page lacks and is escaped, not
        // mistaken for a failed conversion.
        QTest::newRow("replacement character")
            << QByteArray("ANSI_932") << QStringLiteral("\ufffd") << QByteArray("\\U+FFFD");
        // Reading accepts both pairs of a duplicated character but writing has to settle on one,
        // so text read from EEEF goes out as FA40.
        QTest::newRow("Windows' pair of a duplicated character")
            << QByteArray("ANSI_932") << QStringLiteral("ⅰ≒") << QByteArray("\xfa\x40\x81\xe0");
        QTest::newRow("Windows' pair in Big5")
            << QByteArray("ANSI_950") << QStringLiteral("═") << QByteArray("\xf9\xf9");
        QTest::newRow("control codes in cp437")
            << QByteArray("DOS437") << QStringLiteral("\u007fµ") << QByteArray("\x7f\xe6");
    }
    void encodes()
    {
        QFETCH(QByteArray, codePage);
        QFETCH(QString, text);
        const DxfCodec codec(codePage.isEmpty() ? "AC1032" : "AC1015", codePage);
        const QByteArray bytes = codec.encode(text);
        QTEST(bytes, "bytes");
        // Reading the output back proves the escaping complete: a caret or backslash left bare by
        // mistake would come back as a different text.
        QCOMPARE(codec.decode(bytes), text);
    }

    // One codec writes many strings: a character one of them cannot hold changes nothing
    // for the next.
    void encodesOnAfterACharacterTheCodePageCannotHold()
    {
        const DxfCodec codec("AC1015", "ANSI_1252");
        // 日 has to be escaped here, which exercises the failure path just before the same codec
        // object is used again.
        QCOMPARE(codec.encode(QStringLiteral("日é")), QByteArray("\\U+65E5\xe9"));
        QCOMPARE(codec.encode(QStringLiteral("é")), QByteArray("\xe9"));
    }
};

QTEST_GUILESS_MAIN(TestDxfCodec)
#include "tst_dxfcodec.moc"
