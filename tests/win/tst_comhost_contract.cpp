// The contract every host follows, run against the COM host with the fake CAD
// server in a process of its own.
#include "fakecadserver.h"
#include "hostcontract.h"
#include "seenbyuser.h"
#include "win/comhost.h"

#include <QCoreApplication>
#include <QTest>

namespace {

FakeCadServer* server = nullptr;

class ComFixture final : public HostFixture {
public:
    void open(const std::vector<ContractText>& texts, const std::vector<std::u16string>& lockedLayers) override
    {
        server->reset();
        texts_ = add(texts);
        line_ = server->addLine();
        for (const std::u16string& layer : lockedLayers)
            server->lockLayer(layer);
    }
    void openSecondDrawing(const std::vector<ContractText>& texts) override
    {
        server->openDrawing(u"C:\\drawings\\second.dwg");
        add(texts);
    }
    // The busy program is the server's own: its message filter turns the calls away.
    bool rejectCalls(int32_t calls) override
    {
        server->rejectCalls(calls);
        return true;
    }
    bool stayBusyFor(int32_t polls) override
    {
        server->stayBusyFor(polls);
        return true;
    }
    bool failUpdates() override
    {
        server->failOn(u"Update");
        return true;
    }
    host::HostConnector& connector() override { return connector_; }
    std::vector<std::u16string> textHandles() override { return texts_; }
    std::u16string lineHandle() override { return line_; }
    void scriptPick(std::optional<std::vector<std::u16string>> handles) override { server->scriptPick(handles); }

private:
    static std::vector<std::u16string> add(const std::vector<ContractText>& texts)
    {
        std::vector<std::u16string> handles;
        for (const ContractText& t : texts)
            handles.push_back(server->addText(FakeText{t.text, t.layer, t.alignment, t.insertion, t.alignmentPoint}));
        return handles;
    }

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
    const int status = QTest::qExec(&contract, argc, argv);
    // Whether COM asked Pelko's message filter about the calls the busy server turned away.
    PrintSeen(QStringLiteral("RetryRejectedCall asked"),
              QString::number(win::MessageFilterRegistration::retryQuestions()));
    return status;
}
