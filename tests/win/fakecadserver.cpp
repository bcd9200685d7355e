/*
 * Starts fakecad.exe for a test and drives it through its control object. The constructor launches
 * the process and polls the running object table until the control object appears; from then on
 * each method packs its arguments into variants and makes a call, or reads a property and parses
 * the text dump it returns. The destructor asks the server to quit and ends the process by force
 * if it does not. Failures to start surface as std::runtime_error.
 */
#include "fakecadserver.h"

#include "fakecadids.h"
#include "win/comvalues.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QThread>

#include <stdexcept>

namespace {

// Handed to process_ along with the handle, as the function that closes it.
void CloseProcess(void* process)
{
    if (process)
        CloseHandle(process);
}

// Returns the process handle, which the caller must close, or throws if the program cannot be
// started.
HANDLE Start(const QString& commandLine)
{
    // CreateProcessW may write into the command line, so it gets a buffer of its own.
    std::wstring line = commandLine.toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        throw std::runtime_error("cannot start " + commandLine.toStdString());
    // Closing the thread handle does not stop the process; only the process handle is needed for
    // waiting.
    CloseHandle(info.hThread);
    return info.hProcess;
}

QString ExePath()
{
    return QDir::toNativeSeparators(FakeCadServer::programFolder() + QStringLiteral("/fakecad.exe"));
}

QString Q(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

// Reads "x y z". A missing or unreadable number becomes 0, so "1 2" gives {1, 2, 0}.
Point PointOf(const QString& text)
{
    const QStringList p = text.split(u' ');
    return {p.value(0).toDouble(), p.value(1).toDouble(), p.value(2).toDouble()};
}

// Skipping empty parts makes an empty dump an empty list rather than one blank line.
QStringList Lines(const win::Variant& dump)
{
    return Q(win::ToString(dump, u"control")).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

// Folder of the running test program, with forward slashes and none at the end: "C:/t/x.exe" gives
// "C:/t". It asks Windows for the path, so no QCoreApplication has to exist yet.
QString FakeCadServer::programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    const QString file = QDir::fromNativeSeparators(QString::fromStdWString(path));
    return file.left(file.lastIndexOf(u'/'));
}

// Runs the server program to its end, with no time limit, and returns its exit code: main gives 0
// for success, 1 for a failed registration and 2 for wrong arguments.
int FakeCadServer::runCommand(const QString& argument)
{
    HANDLE process = Start(u'"' + ExePath() + QStringLiteral("\" ") + argument);
    WaitForSingleObject(process, INFINITE);
    // Reads as a failure if the exit code cannot be fetched.
    DWORD status = 1;
    GetExitCodeProcess(process, &status);
    CloseHandle(process);
    return int(status);
}

// Returns only when the control object can be called, so a test needs no wait of its own.
FakeCadServer::FakeCadServer(const QString& option)
    : process_(Start(u'"' + ExePath() + u'"' + (option.isEmpty() ? QString() : u' ' + option)), CloseProcess)
{
    // Started, not yet serving: wait for the control object (put in the table after the application).
    for (;;) {
        // Declared inside the loop so that each attempt starts with an empty pointer.
        win::ComPtr<IUnknown> object;
        if (SUCCEEDED(GetActiveObject(fakecad::kControlClass, nullptr, object.put()))) {
            win::ComPtr<IDispatch> dispatch;
            if (FAILED(object->QueryInterface(IID_IDispatch, dispatch.putVoid())))
                throw std::runtime_error("the fake CAD control object has no IDispatch");
            control_.emplace(std::move(dispatch));
            return;
        }
        // The wait is both the 50 ms pause between attempts and the check that the process still
        // runs. Without that check, a server that failed to start would leave this loop running
        // forever.
        if (WaitForSingleObject(process_.get(), 50) == WAIT_OBJECT_0)
            throw std::runtime_error("fakecad.exe ended before it served");
    }
}

FakeCadServer::~FakeCadServer()
{
    // An exception must not leave a destructor, and the call fails if the server has already
    // ended.
    try {
        call(u"Quit");
    } catch (const std::exception&) {
        // Gone already: the wait returns at once.
    }
    // Let go before the wait, so this process no longer holds the control object while the server
    // shuts down.
    control_.reset();
    // Gives the server 60 seconds to leave its message loop and clean up, so a hung one cannot
    // block the test run or outlive it.
    if (WaitForSingleObject(process_.get(), 60000) != WAIT_OBJECT_0)
        TerminateProcess(process_.get(), 1);
}

// Arguments go in declared order, and their count and types must fit the member exactly, because
// the server converts nothing.
win::Variant FakeCadServer::call(std::u16string_view member, std::vector<win::Variant> arguments)
{
    return control_->call(member, std::move(arguments));
}

void FakeCadServer::reset()
{
    call(u"Reset");
}

// Returns the server's name for the new text, the handle that texts() lists first on each line.
std::u16string FakeCadServer::addText(const FakeText& text)
{
    std::vector<win::Variant> arguments;
    arguments.push_back(win::StringValue(text.text));
    arguments.push_back(win::StringValue(text.layer));
    arguments.push_back(win::Int32Value(text.alignment));
    arguments.push_back(win::PointValue(text.insertion));
    arguments.push_back(win::PointValue(text.alignmentPoint));
    return win::ToString(call(u"AddText", std::move(arguments)), u"AddText");
}

std::u16string FakeCadServer::addLine()
{
    return win::ToString(call(u"AddLine"), u"AddLine");
}

void FakeCadServer::erase(const std::u16string& handle)
{
    std::vector<win::Variant> arguments;
    arguments.push_back(win::StringValue(handle));
    call(u"Erase", std::move(arguments));
}

// No value scripts a cancelled pick, while an empty list scripts a pick with no handles; the two
// are different cases.
void FakeCadServer::scriptPick(const std::optional<std::vector<std::u16string>>& handles)
{
    if (!handles) {
        call(u"ScriptCancelledPick");
        return;
    }
    // Handles are joined with a space after each: {"2A", "2B"} becomes "2A 2B ". A handle
    // therefore must not contain a space.
    std::u16string words;
    for (const std::u16string& handle : *handles)
        words += handle + u' ';
    std::vector<win::Variant> arguments;
    arguments.push_back(win::StringValue(words));
    call(u"ScriptPick", std::move(arguments));
}

void FakeCadServer::failOn(const std::u16string& member, const std::u16string& object, int32_t after)
{
    std::vector<win::Variant> arguments;
    arguments.push_back(win::StringValue(member));
    arguments.push_back(win::StringValue(object));
    arguments.push_back(win::Int32Value(after));
    call(u"FailOn", std::move(arguments));
}

void FakeCadServer::setWindowState(int32_t state)
{
    std::vector<win::Variant> arguments;
    arguments.push_back(win::Int32Value(state));
    call(u"SetWindowState", std::move(arguments));
}

int32_t FakeCadServer::windowState()
{
    return win::ToInt32(control_->get(u"WindowState"), u"WindowState");
}

void FakeCadServer::openDrawing(const std::u16string& fullName)
{
    std::vector<win::Variant> arguments;
    arguments.push_back(win::StringValue(fullName));
    call(u"OpenDrawing", std::move(arguments));
}

void FakeCadServer::activateDrawing(int32_t index)
{
    std::vector<win::Variant> arguments;
    arguments.push_back(win::Int32Value(index));
    call(u"ActivateDrawing", std::move(arguments));
}

// The lock state travels as the integer 1 or 0.
void FakeCadServer::lockLayer(const std::u16string& layer, bool locked)
{
    std::vector<win::Variant> arguments;
    arguments.push_back(win::StringValue(layer));
    arguments.push_back(win::Int32Value(locked ? 1 : 0));
    call(u"LockLayer", std::move(arguments));
}

void FakeCadServer::stayBusyFor(int32_t polls)
{
    std::vector<win::Variant> arguments;
    arguments.push_back(win::Int32Value(polls));
    call(u"StayBusyFor", std::move(arguments));
}

void FakeCadServer::rejectCalls(int32_t calls)
{
    std::vector<win::Variant> arguments;
    arguments.push_back(win::Int32Value(calls));
    call(u"RejectCalls", std::move(arguments));
}

int32_t FakeCadServer::rejectedCalls()
{
    return win::ToInt32(control_->get(u"RejectedCalls"), u"RejectedCalls");
}

// Returns pairs of handle and text in the order the server lists them.
std::vector<std::pair<std::u16string, FakeText>> FakeCadServer::texts()
{
    std::vector<std::pair<std::u16string, FakeText>> result;
    for (const QString& line : Lines(control_->get(u"Texts"))) {
        // Tabs separate the fields: 0 is the handle, and 1 to 5 fill FakeText in its declared
        // order. A missing field reads as empty or 0 instead of failing.
        const QStringList f = line.split(u'\t');
        FakeText t{f.value(1).toStdU16String(), f.value(2).toStdU16String(), f.value(3).toInt(), PointOf(f.value(4)),
                   PointOf(f.value(5))};
        result.emplace_back(f.value(0).toStdU16String(), t);
    }
    return result;
}

// Splits each line at its first space only, so the second part may contain spaces: "2A x y" gives
// "2A" and "x y".
std::vector<FakeWrite> FakeCadServer::writes()
{
    std::vector<FakeWrite> result;
    for (const QString& line : Lines(control_->get(u"Writes"))) {
        const qsizetype space = line.indexOf(u' ');
        result.push_back({line.left(space).toStdU16String(), line.mid(space + 1).toStdU16String()});
    }
    return result;
}

void FakeCadServer::clearWrites()
{
    call(u"ClearWrites");
}

// One name per line of the dump; no selection sets gives an empty vector.
std::vector<std::u16string> FakeCadServer::selectionSetNames()
{
    std::vector<std::u16string> names;
    for (const QString& line : Lines(control_->get(u"SelectionSetNames")))
        names.push_back(line.toStdU16String());
    return names;
}

// The property is read as an integer, and any value other than 0 counts as true.
bool FakeCadServer::pickedInForeground()
{
    return win::ToInt32(control_->get(u"PickedInForeground"), u"PickedInForeground") != 0;
}

int32_t FakeCadServer::picks()
{
    return win::ToInt32(control_->get(u"Picks"), u"Picks");
}
