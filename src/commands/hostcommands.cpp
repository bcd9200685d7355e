#include "hostcommands.h"

#include "forms/busycursor.h"
#include "host/busywait.h"
#include "texts/PelkoUnit.h"

void HostCommands::untie()
{
    textList.clear();
    fetched_.untie();
}

std::shared_ptr<host::AcadApplication> ConnectWhenFree(host::HostConnector& connector)
{
    auto application = connector.Connect();
    const BusyCursor waiting;
    host::WaitUntilQuiescent(*application);
    return application;
}

std::optional<HostDrawing> DrawingToWriteInto(host::HostConnector& connector, const FetchedDrawing& fetched)
{
    HostDrawing drawing;
    drawing.application = ConnectWhenFree(connector);
    drawing.document = drawing.application->ActiveDocument();
    if (!fetched.mayWriteInto(*drawing.document))
        return std::nullopt;
    return drawing;
}
