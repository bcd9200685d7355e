#pragma once
// What both fuzz targets do with a drawing: read it whole and through a device that gives
// a few bytes a read (as pipes and network file systems do), and make it larger than one
// read block when asked, so that inputs far beyond libFuzzer's usual lengths are read too.
// The last byte of an input is the mode, so that plain drawings make good seeds.

#include "common/trickledevice.h"
#include "dxf/dxfdocument.h"
#include "dxf/dxferror.h"
#include "dxf/dxfindex.h"

#include <cstdlib>

namespace fuzz {

// `mode` (one byte of the input): bit 7 grows the drawing by repeating what stands between
// its ENTITIES line and its last ENDSEC until it is past 300 KiB.
inline QByteArray drawingOf(QByteArray bytes, uint8_t mode)
{
    if (!(mode & 0x80))
        return bytes;
    const qsizetype from = bytes.indexOf("ENTITIES\n");
    const qsizetype to = bytes.lastIndexOf("0\nENDSEC");
    if (from < 0 || to <= from + 9)
        return bytes;
    const QByteArray body = bytes.mid(from + 9, to - from - 9);
    QByteArray grown = bytes.left(from + 9);
    while (grown.size() < 300 * 1024)
        grown += body;
    return grown + bytes.mid(to);
}

// Reads `bytes` as a document; the same file read through a device in pieces of 1 to 64
// bytes (bits 0-5 of `mode`) must give the same records and bytes, or the same refusal.
inline cad::DxfDocument readBothWays(const QByteArray& bytes, uint8_t mode)
{
    TrickleDevice device(bytes, 1 + (mode & 0x3F));
    bool pieceRead = false;
    try {
        cad::DxfIndex index;
        const cad::DxfFile file = cad::DxfFile::read(device, QStringLiteral("fuzz.dxf"), &index);
        pieceRead = true;
        if (file.toBytes() != bytes)
            std::abort();
    } catch (const cad::DxfError&) {
    }
    try {
        cad::DxfDocument document = cad::DxfDocument::fromBytes(bytes, QStringLiteral("fuzz.dxf"));
        if (!pieceRead || document.toBytes() != bytes)
            std::abort();
        return document;
    } catch (const cad::DxfError&) {
        if (pieceRead)
            std::abort();
        throw;
    }
}

}  // namespace fuzz
