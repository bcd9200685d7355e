// The automation contract run against the embedded drawing host, over a UTF-8 R2018
// drawing and a Shift-JIS R12 drawing (no subclass markers) made for each test.

#include "hostcontract.h"

#include "drawing/drawinghost.h"
#include "dxf/dxftagwriter.h"
#include "dxf/textalignment.h"

#include <QCoreApplication>
#include <QTest>

using namespace cad;

namespace {

// Builds a small DXF drawing in memory for the contract, opens it in the embedded host and answers
// the picks itself. r12_ decides the version, the code page and whether subclass markers are
// written.
class DrawingFixture final : public HostFixture, public DrawingPicker {
public:
    explicit DrawingFixture(bool r12) : r12_(r12) { }

    void open(const std::vector<ContractText>& texts, const std::vector<std::u16string>& lockedLayers) override
    {
        // drawing() appends to this list, so the handles of an earlier open must go first.
        textHandles_.clear();
        connector_.open(std::make_shared<DxfDocument>(
            DxfDocument::fromBytes(drawing(texts, lockedLayers), QStringLiteral("/drawings/contract.dxf"))));
        connector_.setPicker(this);
    }
    void openSecondDrawing(const std::vector<ContractText>& texts) override
    {
        // The handles the fixture tells stay those of the first drawing.
        const auto first = std::pair(textHandles_, lineHandle_);
        // drawing() appends the second drawing's text handles and overwrites lineHandle_, hence
        // the copy taken before and put back after. Both drawings number from 20, so a handle of
        // the first can name an entity of the second too.
        connector_.open(std::make_shared<DxfDocument>(
            DxfDocument::fromBytes(drawing(texts, {}), QStringLiteral("/drawings/second.dxf"))));
        std::tie(textHandles_, lineHandle_) = first;
    }
    host::HostConnector& connector() override { return connector_; }
    std::vector<std::u16string> textHandles() override { return textHandles_; }
    std::u16string lineHandle() override { return lineHandle_; }
    void scriptPick(std::optional<std::vector<std::u16string>> handles) override { pick_ = std::move(handles); }
    // The drawing is Pelko's own, served in its process: never busy, and Update only redraws.
    bool rejectCalls(int32_t) override { return false; }
    bool stayBusyFor(int32_t) override { return false; }
    bool failUpdates() override { return false; }

    // Leaves the filter unused, so filtering falls to the host. The scripted handles must exist in
    // the document, as the result of find is dereferenced directly. An empty pick_ reports a
    // cancelled pick.
    std::optional<std::vector<EntityId>> pick(const DxfDocument& document, const PickFilter&) override
    {
        if (!pick_)
            return std::nullopt;
        std::vector<EntityId> picked;
        for (const std::u16string& handle : *pick_)
            picked.push_back(*document.find(QString::fromStdU16String(handle)));
        return picked;
    }

private:
    // Handles from 20 on, in every drawing; the locked layers in a layer table.
    QByteArray drawing(const std::vector<ContractText>& texts, const std::vector<std::u16string>& lockedLayers)
    {
        // Must match the version and code page in the header lines below, since texts and layer
        // names are encoded with it.
        const DxfCodec codec(r12_ ? "AC1009" : "AC1032", r12_ ? "ANSI_932" : "ANSI_1252");
        // Group codes and values alternate, one line each. The $HANDSEED of 100 hex leaves room
        // above the handles given out below.
        QList<QByteArray> lines = {"0", "SECTION",      "2", "HEADER",
                                   "9", "$ACADVER",     "1", r12_ ? "AC1009" : "AC1032",
                                   "9", "$DWGCODEPAGE", "3", r12_ ? "ANSI_932" : "ANSI_1252",
                                   "9", "$HANDSEED",    "5", "100",
                                   "0", "ENDSEC"};
        if (!lockedLayers.empty()) {
            lines << "0"
                  << "SECTION"
                  << "2"
                  << "TABLES"
                  << "0"
                  << "TABLE"
                  << "2"
                  << "LAYER"
                  << "70" << QByteArray::number(qsizetype(lockedLayers.size()));
            // Layers count up from 10 hex and entities from 20 hex, so up to 16 layers stay clear
            // of the entities.
            int layerHandle = 0x10;
            for (const std::u16string& layer : lockedLayers) {
                lines << "0"
                      << "LAYER";
                // The condition governs the whole chained statement down to the second marker: an
                // R12 layer gets neither handle nor markers.
                if (!r12_)
                    lines << "5" << QByteArray::number(layerHandle++, 16).toUpper() << "100"
                          << "AcDbSymbolTableRecord"
                          << "100"
                          << "AcDbLayerTableRecord";
                // Flag 4 in group 70 marks the layer as locked.
                lines << "2" << codec.encode(QString::fromStdU16String(layer)) << "70"
                      << "4"
                      << "62"
                      << "7"
                      << "6"
                      << "CONTINUOUS";
            }
            lines << "0"
                  << "ENDTAB"
                  << "0"
                  << "ENDSEC";
        }
        lines << "0"
              << "SECTION"
              << "2"
              << "ENTITIES";
        // The Y and Z codes follow X in steps of 10: code 11 gives 11, 21 and 31.
        const auto point = [&](int code, const Point& p) {
            for (int axis = 0; axis < 3; ++axis)
                lines << QByteArray::number(code + 10 * axis) << formatReal(p[size_t(axis)]);
        };
        int handle = 0x20;
        for (const ContractText& text : texts) {
            const Justification justification = *justificationOf(text.alignment);
            const QByteArray key = QByteArray::number(handle++, 16).toUpper();
            textHandles_.push_back(QString::fromLatin1(key).toStdU16String());
            lines << "0"
                  << "TEXT"
                  << "5" << key;
            if (!r12_)
                lines << "100"
                      << "AcDbEntity";
            lines << "8" << codec.encode(QString::fromStdU16String(text.layer));
            if (!r12_)
                lines << "100"
                      << "AcDbText";
            point(10, text.insertion);
            lines << "40"
                  << "2.5"
                  << "1" << codec.encode(QString::fromStdU16String(text.text));
            if (justification.horizontal != 0)
                lines << "72" << QByteArray::number(justification.horizontal);
            // Tests the alignment, not its horizontal part: a text aligned only vertically has
            // horizontal 0 but still needs its alignment point.
            if (text.alignment != 0)
                point(11, text.alignmentPoint);
            if (!r12_)
                lines << "100"
                      << "AcDbText";
            // Group 73 belongs after the second AcDbText marker, while 72 stands before it.
            if (justification.vertical != 0)
                lines << "73" << QByteArray::number(justification.vertical);
        }
        // The line takes the next handle after the texts: with two texts, 20 and 21, it is 22.
        lineHandle_ = QString::number(handle, 16).toUpper().toStdU16String();
        lines << "0"
              << "LINE"
              << "5" << QByteArray::number(handle, 16).toUpper() << "8"
              << "0";
        point(10, {0, 0, 0});
        point(11, {1, 1, 0});
        lines << "0"
              << "ENDSEC"
              << "0"
              << "EOF";
        return lines.join('\n') + '\n';
    }

    bool r12_;
    DrawingHostConnector connector_;
    std::vector<std::u16string> textHandles_;
    std::u16string lineHandle_;
    std::optional<std::vector<std::u16string>> pick_;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int failures = 0;
    for (const bool r12 : {false, true}) {
        // Runs the whole contract once per drawing format, with a factory that makes a new fixture
        // at each call. The failures of both runs add up to the exit code, which is 0 only if both
        // pass.
        HostContract contract([r12] { return std::make_unique<DrawingFixture>(r12); });
        failures += QTest::qExec(&contract, argc, argv);
    }
    return failures;
}
