/*
 * Runs the shared host contract against FakeDrawing. The fixture turns each request of the
 * contract into calls on one drawing object it owns, and remembers the handles of the first
 * drawing's entities so that the tests can address them.
 */
#include "fakedrawing.h"
#include "hostcontract.h"

#include <QTest>

namespace {

class FakeFixture final : public HostFixture {
public:
    void open(const std::vector<ContractText>& texts, const std::vector<std::u16string>& lockedLayers) override
    {
        for (const ContractText& t : texts)
            texts_.push_back(drawing_.addText(FakeText{t.text, t.layer, t.alignment, t.insertion, t.alignmentPoint}));
        line_ = drawing_.addLine();
        for (const std::u16string& layer : lockedLayers)
            drawing_.lockLayer(layer);
    }
    void openSecondDrawing(const std::vector<ContractText>& texts) override
    {
        // The texts added next go into the new active drawing. Their handles are not stored, so
        // textHandles() keeps answering for the first drawing.
        drawing_.openDrawing(u"C:\\drawings\\second.dwg");
        for (const ContractText& t : texts)
            drawing_.addText(FakeText{t.text, t.layer, t.alignment, t.insertion, t.alignmentPoint});
    }
    host::HostConnector& connector() override { return drawing_.connector(); }
    std::vector<std::u16string> textHandles() override { return texts_; }
    std::u16string lineHandle() override { return line_; }
    void scriptPick(std::optional<std::vector<std::u16string>> handles) override
    {
        // An empty list is still a pick, one of nothing; only nullopt means cancelled.
        if (handles)
            drawing_.scriptPick(*handles);
        else
            drawing_.scriptCancelledPick();
    }
    bool rejectCalls(int32_t calls) override
    {
        drawing_.rejectCalls(calls);
        return true;
    }
    bool stayBusyFor(int32_t polls) override
    {
        drawing_.stayBusyFor(polls);
        return true;
    }
    bool failUpdates() override
    {
        drawing_.failOn(u"Update");
        return true;
    }

private:
    FakeDrawing drawing_;
    std::vector<std::u16string> texts_;
    std::u16string line_;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // HostContract takes a constructor argument, which the QTEST_MAIN macros cannot pass, so main
    // is written out.
    HostContract contract([] { return std::make_unique<FakeFixture>(); });
    return QTest::qExec(&contract, argc, argv);
}
