/* Writes Windows' mapping of every code page a drawing's $DWGCODEPAGE can name to one
 * binary file, for Pelko's code-page converter off Windows (src/dxf/codepagetable.*).
 * Built with mingw-w64 and run under Wine by scripts/make-code-page-tables.
 *
 * Little-endian, per code page:
 *   u16 page, u16 default character (what a lone lead byte or an undefined pair reads as),
 *   u8 lead byte count, the lead bytes,
 *   u16 x 256 what each byte reads as, 32 bytes: bit set where that is a defined character,
 *   per lead byte: u16 x 256 what the pair with each trail byte reads as, 32 bytes as above,
 *   u16 override count, per override: u16 character, u16 bytes (a pair as lead * 256 + trail):
 *   the characters whose bytes are not the first ones (in byte order) that read as them.
 * The file ends with a page of number 0. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static FILE* out;

static void u8(unsigned v) { fputc((int)(v & 0xFF), out); }
static void u16(unsigned v) { u8(v); u8(v >> 8); }

static WCHAR readAs(unsigned page, const char* bytes, int count, int* defined)
{
    WCHAR text[4] = {0};
    *defined = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes, count, text, 4) == 1;
    MultiByteToWideChar(page, 0, bytes, count, text, 4);
    return text[0];
}

static void table(unsigned page, const char* prefix, int count, WCHAR* values)
{
    unsigned char bits[32] = {0};
    for (int i = 0; i < 256; ++i) {
        char bytes[2] = {prefix ? *prefix : (char)i, (char)i};
        int defined = 0;
        values[i] = readAs(page, prefix ? bytes : bytes + 1, count, &defined);
        if (defined)
            bits[i / 8] |= (unsigned char)(1u << (i % 8));
        u16(values[i]);
    }
    fwrite(bits, 1, sizeof bits, out);
}

static void dump(unsigned page)
{
    static WCHAR single[256], pairs[256][256];
    static unsigned first[65536];
    unsigned char leads[256];
    int leadCount = 0;
    for (int b = 0; b < 256; ++b) {
        if (IsDBCSLeadByteEx(page, (BYTE)b))
            leads[leadCount++] = (unsigned char)b;
    }
    char lone = leadCount ? (char)leads[0] : 0;
    int defined = 0;
    const WCHAR fallback = leadCount ? readAs(page, &lone, 1, &defined) : 0;
    u16(page);
    u16(fallback);
    u8(leadCount);
    fwrite(leads, 1, leadCount, out);
    table(page, NULL, 1, single);
    for (int l = 0; l < leadCount; ++l)
        table(page, (const char*)&leads[l], 2, pairs[l]);

    /* The first bytes in byte order that read as each character, then what Windows writes. */
    memset(first, 0xFF, sizeof first);
    /* Bytes that read as the default character only because they are undefined count not. */
    for (int b = 0; b < 256; ++b) {
        char c = (char)b;
        readAs(page, &c, 1, &defined);
        if (!IsDBCSLeadByteEx(page, (BYTE)b) && first[single[b]] == 0xFFFFFFFFu && (defined || !leadCount || single[b] != fallback))
            first[single[b]] = (unsigned)b;
    }
    for (int l = 0; l < leadCount; ++l) {
        for (int t = 1; t < 256; ++t) {  /* a lead byte before 00 reads as two characters */
            char bytes[2] = {(char)leads[l], (char)t};
            readAs(page, bytes, 2, &defined);
            if (first[pairs[l][t]] == 0xFFFFFFFFu && (defined || pairs[l][t] != fallback))
                first[pairs[l][t]] = leads[l] * 256u + (unsigned)t;
        }
    }
    static unsigned overrides[65536][2];
    int overrideCount = 0;
    for (unsigned u = 0; u < 0x10000; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        WCHAR w = (WCHAR)u;
        char bytes[8];
        BOOL usedDefault = FALSE;
        const int n = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, &w, 1, bytes, sizeof bytes, NULL, &usedDefault);
        WCHAR back[4] = {0};
        const int k = n > 0 && !usedDefault ? MultiByteToWideChar(page, 0, bytes, n, back, 4) : 0;
        unsigned written = 0xFFFFFFFFu;
        if (k == 1 && back[0] == w)
            written = n == 1 ? (unsigned char)bytes[0] : (unsigned char)bytes[0] * 256u + (unsigned char)bytes[1];
        if (written != first[u]) {
            overrides[overrideCount][0] = u;
            overrides[overrideCount][1] = written;
            ++overrideCount;
        }
    }
    u16((unsigned)overrideCount);
    for (int i = 0; i < overrideCount; ++i) {
        u16(overrides[i][0]);
        u16(overrides[i][1]);  /* 0xFFFF: none (no code page writes FF FF) */
    }
}

int main(int argc, char** argv)
{
    /* ANSI_*, DOS*, ISO8859-*, MAC-ROMAN and ASCII as Windows knows them. */
    static const unsigned pages[] = {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258,
                                     437, 850, 852, 855, 857, 860, 861, 862, 863, 864, 865, 866, 869,
                                     28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599, 28603, 28605,
                                     10000, 20127};
    if (argc != 2) {
        fprintf(stderr, "usage: code-page-tables OUTPUT\n");
        return 2;
    }
    out = fopen(argv[1], "wb");
    if (!out)
        return 1;
    for (size_t i = 0; i < sizeof pages / sizeof pages[0]; ++i) {
        if (IsValidCodePage(pages[i]))
            dump(pages[i]);
    }
    u16(0);
    return fclose(out) == 0 ? 0 : 1;
}
