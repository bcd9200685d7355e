// The contract every host follows, run against the COM host with the fake CAD
// server in a process of its own.
#include "fakecadserver.h"
#include "hostcontract.h"
#include "win/comhost.h"

#include <QCoreApplication>
#include <QTest>

#include <stdexcept>

namespace {

FakeCadServer* server = nullptr;

class ComFixture final : public HostFixture {
public:
    void open(const std::vector<ContractText>& texts, const std::vector<std::u16string>& lockedLayers) override
    {
        server->reset();
        for (const ContractText& t : texts)
            texts_.push_back(server->addText(FakeText{t.text, t.layer, t.alignment, t.insertion, t.alignmentPoint}));
        line_ = server->addLine();
        if (!lockedLayers.empty())
            throw std::logic_error("the fake CAD server cannot lock layers yet");
    }
    void openSecondDrawing(const std::vector<ContractText>&) override
    {
        throw std::logic_error("the fake CAD server has one drawing only yet");
    }
    bool rejectCalls(int32_t) override { return false; }
    bool stayBusyFor(int32_t) override { return false; }
    bool failUpdates() override { return false; }
    host::HostConnector& connector() override { return connector_; }
    std::vector<std::u16string> textHandles() override { return texts_; }
    std::u16string lineHandle() override { return line_; }
    void scriptPick(std::optional<std::vector<std::u16string>> handles) override { server->scriptPick(handles); }

private:
    win::ComHostConnector connector_;
    std::vector<std::u16string> texts_;
    std::u16string line_;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FakeCadServer fake;
    server = &fake;
    HostContract contract([] { return std::make_unique<ComFixture>(); });
    return QTest::qExec(&contract, argc, argv);
}
