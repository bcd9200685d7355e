#pragma once
// The fake CAD automation server run by a test: started in its own process,
// driven through its control object (build the drawing, script the picks, make
// members fail), read back at the end, and ended when the object goes.

#include "fakedrawing.h"
#include "win/comresources.h"
#include "win/latebinding.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class FakeCadServer {
public:
    // Starts fakecad.exe from the test's own folder and waits until its objects are
    // in the running object table. `option`: fakecad's option for another program
    // ("/other"), or none.
    explicit FakeCadServer(const QString& option = {});
    ~FakeCadServer();
    FakeCadServer(const FakeCadServer&) = delete;
    FakeCadServer& operator=(const FakeCadServer&) = delete;

    // An empty drawing; no picks, failures or writes.
    void reset();
    std::u16string addText(const FakeText& text);
    std::u16string addLine();
    void erase(const std::u16string& handle);  ///< as the user would, in the CAD program
    // The next SelectOnScreen picks these (the filter still applies), or is cancelled.
    void scriptPick(const std::optional<std::vector<std::u16string>>& handles);
    // As FakeDrawing::failOn: `member` of the automation interface fails on `object`.
    void failOn(const std::u16string& member, const std::u16string& object = {}, int32_t after = 0);
    void setWindowState(int32_t state);
    int32_t windowState();
    // As FakeDrawing: another drawing opens and becomes the active one; building and
    // reading back work on the active drawing.
    void openDrawing(const std::u16string& fullName);
    void activateDrawing(int32_t index);
    void lockLayer(const std::u16string& layer, bool locked = true);
    void stayBusyFor(int32_t polls);  ///< GetAcadState().IsQuiescent is false for that many asks
    // The program turns the next `calls` calls to its automation objects away, as a busy
    // program does; the control object still answers.
    void rejectCalls(int32_t calls);
    int32_t rejectedCalls();  ///< since the last reset

    // The live texts in the order they were made.
    std::vector<std::pair<std::u16string, FakeText>> texts();
    std::vector<FakeWrite> writes();
    void clearWrites();
    std::vector<std::u16string> selectionSetNames();
    bool pickedInForeground();  ///< the CAD window was the foreground window at the last pick
    int32_t picks();            ///< SelectOnScreen calls since the last reset

    // The folder of the running test program (where fakecad.exe is built).
    static QString programFolder();
    // Runs fakecad.exe with `argument` (/regserver, /unregserver, either with /other)
    // and waits for it.
    static int runCommand(const QString& argument);

private:
    win::Variant call(std::u16string_view member, std::vector<win::Variant> arguments = {});

    win::ComApartment apartment_;
    std::unique_ptr<void, void (*)(void*)> process_;
    std::optional<win::LateBound> control_;
};
