// libFuzzer target for the DXF reader and the text edits (see run.sh). The last byte
// chooses how the input is read (fuzzinput.h). Any input either is refused with a DxfError
// or reads into a document that (1) writes back byte for byte, whole or read in pieces,
// (2) finds every entity by its key, (3) reads back every string it was given, and
// (4) after edits, copies and erasures writes a file that reads again with those strings.
// A violation aborts; sanitizers catch the rest.

#include "fuzzinput.h"

#include "dxf/dxferror.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void requireString(const cad::DxfDocument& document, cad::EntityId id, const QString& string)
{
    if (document.text(id).string != string)
        std::abort();
}

// Edits the text; the strings set are kept in `strings` to be found again after a save.
void exerciseText(cad::DxfDocument& document, cad::EntityId id, std::vector<std::pair<cad::EntityId, QString>>& strings)
{
    try {
        const cad::TextProperties text = document.text(id);
        const QString string = text.string + QStringLiteral("表😀\\U+0041^\t\r\n") + QChar(0xD800);
        document.setTextString(id, string);
        requireString(document, id, string);
        document.setTextAlignment(id, (text.alignment.value_or(0) + 7) % 15);
        document.setTextAlignmentPoint(id, {1.5, -2, 3});
        document.setTextInsertionPoint(id, {4, 5e300, 0});
        const cad::EntityId copy = document.copy(id);
        document.setTextAlignment(copy, 0);
        requireString(document, copy, string);
        strings.emplace_back(copy, string);
        document.erase(id);
    } catch (const cad::DxfError&) {
        // malformed values and edits the drawing cannot take are refused; that is fine
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[size - 1];
    const QByteArray bytes = fuzz::drawingOf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), mode);
    try {
        cad::DxfDocument document = fuzz::readBothWays(bytes, mode);
        const std::vector<cad::EntityId> entities = document.entities();
        for (cad::EntityId id : entities) {
            if (document.find(document.key(id)) != id || document.find(document.key(id).toLower()) != id)
                std::abort();
            try {
                document.layer(id);
                document.place(id);
            } catch (const cad::DxfError&) {
            }
        }
        std::vector<std::pair<cad::EntityId, QString>> strings;
        for (cad::EntityId id : entities) {
            if (document.contains(id) && document.type(id) == "TEXT")
                exerciseText(document, id, strings);
            else if (document.contains(id) && id % 3 == 0)
                document.erase(id);
        }
        const cad::DxfDocument again = cad::DxfDocument::fromBytes(document.toBytes(), QStringLiteral("again.dxf"));
        for (const auto& [id, string] : strings) {
            // A key with # names a place in the file, which the edits have moved.
            if (!document.contains(id) || document.key(id).contains(u'#'))
                continue;
            const std::optional<cad::EntityId> found = again.find(document.key(id));
            if (!found || again.text(*found).string != string)
                std::abort();
        }
    } catch (const cad::DxfError&) {
        // refused files are the expected outcome for most inputs
    }
    return 0;
}
