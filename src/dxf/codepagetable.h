#pragma once
// Windows' own mapping of its code pages, as Windows gave it (codepages/windows.bin,
// written by scripts/make-code-page-tables under Wine): converts as MultiByteToWideChar
// and WideCharToMultiByte with WC_NO_BEST_FIT_CHARS do, on any system.

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace cad {

class CodePageTable {
public:
    // The table of Windows code page `page` (932, 1252 ...); null when there is none.
    static const CodePageTable* find(unsigned page);

    // What `bytes` read as. `defined` turns false where a byte or pair is no character of
    // the page (it reads as Windows reads it then: a stand-in character).
    QString decode(QByteArrayView bytes, bool& defined) const;
    // The bytes of `text`. `complete` turns false where a character has none (Windows'
    // default character is written then).
    QByteArray encode(QStringView text, bool& complete) const;

private:
    CodePageTable() = default;

    char16_t fallback_ = 0;                 ///< what a lone lead byte or an undefined pair reads as
    std::array<int16_t, 256> leadIndex_{};  ///< per byte: its row of pairs; -1 for a single byte
    std::vector<char16_t> readAs_;          ///< 256 single bytes, then 256 pairs per lead byte
    std::vector<bool> defined_;             ///< the same places: a character of the page
    std::vector<uint16_t> bytesOf_;         ///< per UTF-16 unit: a byte, or lead * 256 + trail; 0xFFFF: none
};

}  // namespace cad
