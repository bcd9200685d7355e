#pragma once
// "取得", "更新(Ctrl+Enter)" and "整列": the round trip of the editor lines with the texts
// of the CAD program's drawing, through the automation interface. The main window's
// buttons run them; they see the window through CommandWindow alone, and keep between
// them which drawing the records of textList came from.

#include "commands/fetcheddrawing.h"
#include "host/automation.h"

#include <memory>
#include <optional>

class CommandWindow;

class HostCommands {
public:
    explicit HostCommands(CommandWindow& window) : window_(window) { }

    // The user picks texts; they become the records and the lines, and the last two
    // propose the spacing. The program comes to the front for the pick.
    void fetch(host::HostConnector& connector, host::PlatformWindows& windows);
    // Writes the lines into the texts of the records, deletes those of blank lines and
    // copies new ones for the lines beyond the records, one step further each.
    void writeBack(host::HostConnector& connector);
    // Places the texts of the records on the grid of step dX, dY from the first one,
    // record i with line i; the program comes to the front.
    void align(host::HostConnector& connector, host::PlatformWindows& windows);

    // The records name texts the lines no longer stand for (another drawing was opened,
    // an undo brought texts back or took them away): they go, and the next update or
    // align asks for a fetch first.
    void untie();

private:
    CommandWindow& window_;
    FetchedDrawing fetched_;
};

// The program connected and free for a command, and the drawing the user works in.
struct HostDrawing {
    std::shared_ptr<host::AcadApplication> application;
    std::shared_ptr<host::AcadDocument> document;
};

// Connects and waits, with the hourglass, until the program is free for a command.
std::shared_ptr<host::AcadApplication> ConnectWhenFree(host::HostConnector& connector);
// The same, and the drawing the lines are to go into; none when they may not go there
// (the user has been told why).
std::optional<HostDrawing> DrawingToWriteInto(host::HostConnector& connector, const FetchedDrawing& fetched);
