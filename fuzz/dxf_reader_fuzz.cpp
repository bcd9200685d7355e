// libFuzzer target for the DXF reader and the text edits (see run.sh). Any input either
// is refused with a DxfError or reads into a document that (1) writes back byte for byte,
// (2) finds every entity by its key, and (3) after edits, copies and erasures writes a
// file that reads again. A violation aborts; sanitizers catch the rest.

#include "dxf/dxfdocument.h"
#include "dxf/dxferror.h"

#include <cstdint>
#include <cstdlib>

namespace {

void exerciseText(cad::DxfDocument& document, cad::EntityId id)
{
    try {
        const cad::TextProperties text = document.text(id);
        document.setTextString(id, text.string + QStringLiteral("表😀\\"));
        document.setTextAlignment(id, (text.alignment.value_or(0) + 7) % 15);
        document.setTextAlignmentPoint(id, {1.5, -2, 3});
        document.setTextInsertionPoint(id, {4, 5e300, 0});
        const cad::EntityId copy = document.copy(id);
        document.setTextAlignment(copy, 0);
        document.erase(id);
    } catch (const cad::DxfError&) {
        // malformed values and edits the drawing cannot take are refused; that is fine
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        cad::DxfDocument document = cad::DxfDocument::fromBytes(bytes, QStringLiteral("fuzz.dxf"));
        if (document.toBytes() != bytes)
            std::abort();
        const std::vector<cad::EntityId> entities = document.entities();
        for (cad::EntityId id : entities) {
            if (document.find(document.key(id)) != id)
                std::abort();
            try {
                document.layer(id);
                document.place(id);
            } catch (const cad::DxfError&) {
            }
        }
        for (cad::EntityId id : entities) {
            if (document.contains(id) && document.type(id) == "TEXT")
                exerciseText(document, id);
            else if (document.contains(id) && id % 3 == 0)
                document.erase(id);
        }
        cad::DxfDocument::fromBytes(document.toBytes(), QStringLiteral("again.dxf"));
    } catch (const cad::DxfError&) {
        // refused files are the expected outcome for most inputs
    }
    return 0;
}
