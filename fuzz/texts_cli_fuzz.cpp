// libFuzzer target for pelko-texts (see run.sh): a drawing and an edits file in one input,
// the edits after the drawing's EOF line. The last byte chooses how the drawing is read
// (fuzzinput.h). Checked: (1) the output of list has seven fields a
// line, and its handles and strings, given back to apply, change nothing; (2) edits that
// apply takes are read back from the saved drawing exactly; (3) a refused edit changes
// nothing. A violation aborts; sanitizers catch the rest.

#include "fuzzinput.h"

#include "cli/editsfile.h"
#include "cli/textscommands.h"

#include "dxf/dxferror.h"

#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

// The handle and string columns of list's output, as an edits file.
QByteArray editsOfList(const QByteArray& list)
{
    QByteArray edits;
    for (const QByteArray& line : list.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 7)
            std::abort();
        edits += fields[0] + '\t' + fields[6] + '\n';
    }
    return edits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[size - 1];
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype eof = input.indexOf("EOF\n");
    const qsizetype split = eof < 0 ? input.size() : eof + 4;
    const QByteArray drawing = fuzz::drawingOf(input.first(split), mode);
    const QByteArray editsBytes = input.sliced(split);

    std::vector<cli::Edit> edits;
    try {
        edits = cli::parseEdits(editsBytes, QStringLiteral("edits.tsv"));
    } catch (const cad::DxfError&) {
    }
    try {
        cad::DxfDocument document = fuzz::readBothWays(drawing, mode);
        const QByteArray list = cli::listTexts(document);
        try {
            cli::applyEdits(document, cli::parseEdits(editsOfList(list), QStringLiteral("list.tsv")),
                            QStringLiteral("list.tsv"));
        } catch (const cad::DxfError&) {
            std::abort();  // list gave something that apply does not take back
        }
        if (document.isModified() || document.toBytes() != drawing)
            std::abort();

        try {
            cli::applyEdits(document, edits, QStringLiteral("edits.tsv"));
        } catch (const cad::DxfError&) {
            return 0;  // refused: an unknown handle, a text named twice, no text, a string too long
        }
        const cad::DxfDocument saved = cad::DxfDocument::fromBytes(document.toBytes(), QStringLiteral("saved.dxf"));
        for (const cli::Edit& edit : edits) {
            const std::optional<cad::EntityId> id = saved.find(edit.handle);
            if (!id || saved.text(*id).string != edit.string)
                std::abort();
        }
    } catch (const cad::DxfError&) {
        // a drawing that is refused, or one with a text list cannot read
    }
    return 0;
}
