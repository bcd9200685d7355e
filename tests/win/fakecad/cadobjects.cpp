/*
 * Builds the COM automation objects of the fake CAD program on top of an in-memory drawing. Each
 * factory wraps a host object in a ServerObject whose member table maps names and argument types
 * to lambdas, and objects reached through a member are wrapped on demand by the next factory, from
 * application to document to selection set to entity. A second root, the control object, lets a
 * test prepare the same drawing and read back what happened to it. Both roots use the state in
 * FakeCad, which must outlive the objects made from it.
 */
#include "cadobjects.h"

#include "fakecadids.h"
#include "fakedrawing.h"
#include "serverobject.h"

#include <sstream>

namespace fakecad {

namespace {

// Copies unit by unit, which loses nothing on Windows, where wchar_t is 16 bits wide: a surrogate
// pair stays two units in both directions.
std::u16string U16(const std::wstring& text)
{
    return std::u16string(text.begin(), text.end());
}

std::wstring W(const std::u16string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Runs a member of the drawing; its errors become faults with the drawing's text.
template <class F> auto Drawing(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const host::HostError& e) {
        // The message is widened char by char, so it comes through unchanged for plain ASCII text
        // only.
        const std::string what = e.what();
        throw Fault{E_FAIL, std::wstring(what.begin(), what.end())};
    } catch (const std::exception& e) {
        const std::string what = e.what();
        throw Fault{E_INVALIDARG, std::wstring(what.begin(), what.end())};
    }
}

Member Get(const wchar_t* name, std::function<void(VARIANT&)> get)
{
    return {name, Access::Get, {}, [get](const Arguments&, VARIANT& r) { Drawing([&] { get(r); }); }};
}

// One type serves the whole property: it describes the single argument of a put, which arrives as
// a[0], while a get takes no argument from the table.
Member GetPut(const wchar_t* name, ArgType type, std::function<void(VARIANT&)> get,
              std::function<void(const VARIANT&)> put)
{
    return {name,
            Access::GetPut,
            {type},
            [get](const Arguments&, VARIANT& r) { Drawing([&] { get(r); }); },
            [put](const Arguments& a, VARIANT&) { Drawing([&] { put(*a[0]); }); }};
}

Member Method(const wchar_t* name, std::vector<ArgType> arguments, std::function<void(const Arguments&, VARIANT&)> run)
{
    return {name, Access::Method, std::move(arguments),
            [run](const Arguments& a, VARIANT& r) { Drawing([&] { run(a, r); }); }};
}

void Point3Arg(const VARIANT& value, Point& point)
{
    double p[3];
    PointArg(value, p);
    point = {p[0], p[1], p[2]};
}

void SetPoint3(VARIANT& result, const Point& point, LONG lowerBound)
{
    const double p[3] = {point[0], point[1], point[2]};
    SetPoint(result, p, lowerBound);
}

// Declared ahead because the two functions need each other: Copy, added by AddEntityMembers, wraps
// its result with NewEntity, which calls AddEntityMembers again.
IDispatch* NewEntity(const IID& textIid, std::shared_ptr<host::AcadEntity> entity);

// Each lambda holds its own shared pointer, so the entity lives as long as the member table does.
// textIid is captured by reference instead and must outlive the object; the callers pass the one
// FakeCad returns.
void AddEntityMembers(std::vector<Member>& members, const IID& textIid, const std::shared_ptr<host::AcadEntity>& e)
{
    members.push_back(Get(L"EntityName", [e](VARIANT& r) { SetString(r, W(e->EntityName())); }));
    members.push_back(Get(L"Handle", [e](VARIANT& r) { SetString(r, W(e->Handle())); }));
    members.push_back(Get(L"Layer", [e](VARIANT& r) { SetString(r, W(e->Layer())); }));
    // The copy goes through the same factory, so the copy of a text again has the text members and
    // answers for the text interface.
    members.push_back(Method(
        L"Copy", {}, [e, &textIid](const Arguments&, VARIANT& r) { SetObject(r, NewEntity(textIid, e->Copy())); }));
    members.push_back(Method(L"Update", {}, [e](const Arguments&, VARIANT&) { e->Update(); }));
    members.push_back(Method(L"Delete", {}, [e](const Arguments&, VARIANT&) { e->Delete(); }));
}

// A text answers QueryInterface for IAcadText and has the text members; any other
// entity has neither.
IDispatch* NewEntity(const IID& textIid, std::shared_ptr<host::AcadEntity> e)
{
    std::vector<Member> members;
    AddEntityMembers(members, textIid, e);
    if (e->EntityName() != u"AcDbText")
        return new ServerObject(std::move(members));
    // Converted once and shared by all the text lambdas; the name check above must come first, so
    // that AsText is asked of texts only.
    const auto t = e->AsText();
    members.push_back(GetPut(
        L"TextString", ArgType::String, [t](VARIANT& r) { SetString(r, W(t->TextString())); },
        [t](const VARIANT& v) { t->SetTextString(U16(StringArg(v))); }));
    members.push_back(GetPut(
        L"Alignment", ArgType::Integer, [t](VARIANT& r) { SetInteger(r, t->Alignment()); },
        [t](const VARIANT& v) { t->SetAlignment(int32_t(IntegerArg(v))); }));
    members.push_back(GetPut(
        L"InsertionPoint", ArgType::Point, [t](VARIANT& r) { SetPoint3(r, t->InsertionPoint(), 0); },
        [t](const VARIANT& v) {
            Point p;
            Point3Arg(v, p);
            t->SetInsertionPoint(p);
        }));
    // Handed out with the lower bound 1: a client must take the bounds as they come.
    members.push_back(GetPut(
        L"TextAlignmentPoint", ArgType::Point, [t](VARIANT& r) { SetPoint3(r, t->TextAlignmentPoint(), 1); },
        [t](const VARIANT& v) {
            Point p;
            Point3Arg(v, p);
            t->SetTextAlignmentPoint(p);
        }));
    return new ServerObject(std::move(members), &textIid);
}

std::vector<int16_t> FilterCodes(const VARIANT& value)
{
    // The bounds are inclusive and read from the array, so 0 to 1 and 1 to 2 both give two codes.
    // Should reading them fail, the starting values 0 and -1 keep the loop from running and the
    // result is empty.
    std::vector<int16_t> codes;
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        SHORT code = 0;
        SafeArrayGetElement(value.parray, &i, &code);
        codes.push_back(code);
    }
    return codes;
}

std::vector<std::u16string> FilterValues(const VARIANT& value)
{
    std::vector<std::u16string> values;
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        VARIANT element;
        VariantInit(&element);
        SafeArrayGetElement(value.parray, &i, &element);
        // The type is noted before VariantClear resets it, and the element is cleared before the
        // throw, because SafeArrayGetElement made a copy of the string that would otherwise leak.
        const bool text = element.vt == VT_BSTR;
        if (text)
            values.push_back(U16(StringArg(element)));
        VariantClear(&element);
        if (!text)
            throw Fault{DISP_E_TYPEMISMATCH, L"SelectOnScreen: a filter value must be a string"};
    }
    return values;
}

// Every request wraps the set in a new ServerObject, so two COM objects can stand for one set;
// they share its contents through the host object.
IDispatch* NewSelectionSet(FakeCad& cad, std::shared_ptr<host::AcadSelectionSet> s)
{
    return new ServerObject({
        Get(L"Name", [s](VARIANT& r) { SetString(r, W(s->Name())); }),
        Get(L"Count", [s](VARIANT& r) { SetInteger(r, s->Count()); }),
        Method(L"Item", {ArgType::Integer},
               [s, &cad](const Arguments& a, VARIANT& r) {
                   SetObject(r, NewEntity(cad.textIid(), s->Item(int32_t(IntegerArg(*a[0])))));
               }),
        Method(L"Clear", {}, [s](const Arguments&, VARIANT&) { s->Clear(); }),
        Method(L"Delete", {}, [s](const Arguments&, VARIANT&) { s->Delete(); }),
        Method(L"SelectOnScreen", {ArgType::ShortArray, ArgType::VariantArray},
               [s, &cad](const Arguments& a, VARIANT&) {
                   const auto codes = FilterCodes(*a[0]);
                   const auto values = FilterValues(*a[1]);
                   // A code and its value belong together by position, so lists of different
                   // length are refused before the pick is counted or started.
                   if (codes.size() != values.size())
                       throw Fault{E_INVALIDARG, L"SelectOnScreen: filter codes and values differ in length"};
                   // Taken before the selection runs, so it tells whether the program's window was
                   // in front when the pick began. It holds the latest pick only, while picks goes
                   // on counting, including picks that then fail in the drawing.
                   cad.pickedInForeground = GetForegroundWindow() == cad.window();
                   ++cad.picks;
                   s->SelectOnScreen(codes, values);
               }),
    });
}

IDispatch* NewSelectionSets(FakeCad& cad, std::shared_ptr<host::AcadSelectionSets> s)
{
    return new ServerObject({
        Get(L"Count", [s](VARIANT& r) { SetInteger(r, s->Count()); }),
        Method(L"Item", {ArgType::Integer},
               [s, &cad](const Arguments& a, VARIANT& r) {
                   SetObject(r, NewSelectionSet(cad, s->Item(int32_t(IntegerArg(*a[0])))));
               }),
        Method(L"Add", {ArgType::String},
               [s, &cad](const Arguments& a, VARIANT& r) {
                   SetObject(r, NewSelectionSet(cad, s->Add(U16(StringArg(*a[0])))));
               }),
    });
}

IDispatch* NewLayers(std::shared_ptr<host::AcadLayers> layers)
{
    return new ServerObject({
        Method(L"Item", {ArgType::String},
               [layers](const Arguments& a, VARIANT& r) {
                   const std::shared_ptr<host::AcadLayer> layer = layers->Item(U16(StringArg(*a[0])));
                   // The layer is looked up once, but Lock is asked of it at each read, so a
                   // client that keeps the layer object does not get a value stored here.
                   SetObject(r, new ServerObject({Get(L"Lock", [layer](VARIANT& v) { SetBool(v, layer->Lock()); })}));
               }),
    });
}

// Bound to the document it was made for. Switching the active drawing does not redirect this
// object; a client has to ask the application for ActiveDocument again.
IDispatch* NewDocument(FakeCad& cad, std::shared_ptr<host::AcadDocument> d)
{
    return new ServerObject({
        Get(L"FullName", [d](VARIANT& r) { SetString(r, W(d->FullName())); }),
        Get(L"Name", [d](VARIANT& r) { SetString(r, W(d->Name())); }),
        Get(L"SelectionSets", [d, &cad](VARIANT& r) { SetObject(r, NewSelectionSets(cad, d->SelectionSets())); }),
        Get(L"Layers", [d](VARIANT& r) { SetObject(r, NewLayers(d->Layers())); }),
        Method(L"HandleToObject", {ArgType::String},
               [d, &cad](const Arguments& a, VARIANT& r) {
                   SetObject(r, NewEntity(cad.textIid(), d->HandleToObject(U16(StringArg(*a[0])))));
               }),
        Method(L"Regen", {ArgType::Integer},
               [d](const Arguments& a, VARIANT&) { d->Regen(int32_t(IntegerArg(*a[0]))); }),
    });
}

std::wstring Number(double value)
{
    std::wostringstream out;
    // Seventeen significant digits are enough to read back the same double, so a test can compare
    // coordinates exactly. 2.5 stays 2.5, while 0.1 is written as 0.10000000000000001.
    out.precision(17);
    out << value;
    return out.str();
}

std::wstring PointText(const Point& p)
{
    return Number(p[0]) + L' ' + Number(p[1]) + L' ' + Number(p[2]);
}

// One live text a line: handle, string, layer, alignment, insertion point, alignment point (tab-separated).
std::wstring TextsOf(const FakeDrawing& drawing)
{
    std::wstring dump;
    // Every text ends with a newline, the last one too, and a drawing without texts gives an empty
    // string.
    for (const std::u16string& handle : drawing.textHandles()) {
        const FakeText t = drawing.text(handle);
        dump += W(handle) + L'\t' + W(t.text) + L'\t' + W(t.layer) + L'\t' + std::to_wstring(t.alignment) + L'\t'
            + PointText(t.insertion) + L'\t' + PointText(t.alignmentPoint) + L'\n';
    }
    return dump;
}

std::vector<std::u16string> Words(const std::wstring& text)
{
    std::vector<std::u16string> words;
    std::wistringstream in(text);
    // Splits at any run of white space, so "2A  2B" gives two words and an empty or blank string
    // gives an empty list.
    for (std::wstring word; in >> word;)
        words.push_back(U16(word));
    return words;
}

}  // namespace

FakeCad::FakeCad(const Identity& identity, HWND window)
    : identity_(identity), drawing_(std::make_unique<FakeDrawing>()), window_(window)
{
}

const IID& FakeCad::textIid() const
{
    return identity_.textIid;
}

FakeCad::~FakeCad() = default;

void FakeCad::reset()
{
    // A new drawing also drops what is kept in it, such as the recorded writes and scripted picks.
    // The counters below live in FakeCad itself and need their own reset, or they would carry over
    // into the next test; the identity and the window stay.
    drawing_ = std::make_unique<FakeDrawing>();
    pickedInForeground = false;
    picks = 0;
    rejections = 0;
    rejected = 0;
}

IDispatch* FakeCad::newApplication()
{
    // The application follows the drawing the control object put in place.
    const auto app = [this] { return drawing_->connector().Connect(); };
    // The lambdas connect again on each call instead of keeping the application object, so a
    // client's application pointer still works after a reset has replaced the drawing.
    std::vector<Member> members = {
        Get(L"ActiveDocument", [this, app](VARIANT& r) { SetObject(r, NewDocument(*this, app()->ActiveDocument())); }),
        GetPut(
            L"WindowState", ArgType::Integer, [app](VARIANT& r) { SetInteger(r, app()->WindowState()); },
            [app](const VARIANT& v) { app()->SetWindowState(int32_t(IntegerArg(v))); }),
        // A 64-bit program hands its window handle out as VT_I8.
        Get(L"HWND",
            [this](VARIANT& r) {
                // Filled in by hand to fix the variant type at 64 bits. The handle passes through
                // INT_PTR, the integer type as wide as a pointer, before it is widened.
                r.vt = VT_I8;
                r.llVal = LONGLONG(reinterpret_cast<INT_PTR>(window_));
            }),
    };
    // Without tellsState the member is left out of the table altogether, so a client meets a
    // program that does not know GetAcadState, not one whose call fails.
    if (identity_.tellsState) {
        members.push_back(Method(L"GetAcadState", {}, [app](const Arguments&, VARIANT& r) {
            const std::shared_ptr<host::AcadState> state = app()->GetAcadState();
            SetObject(
                r, new ServerObject({Get(L"IsQuiescent", [state](VARIANT& v) { SetBool(v, state->IsQuiescent()); })}));
        }));
    }
    return new ServerObject(std::move(members), &identity_.applicationIid);
}

// The lambdas reach the drawing through this on each call, so the control keeps working across its
// own Reset. Most members pass straight to the drawing; RejectCalls only sets the count that the
// message filter uses up, and RejectedCalls reads how many calls were turned away. Ending the
// program is left to the quit callback.
IDispatch* FakeCad::newControl(std::function<void()> quit)
{
    return new ServerObject({
        Method(L"Reset", {}, [this](const Arguments&, VARIANT&) { reset(); }),
        Method(L"AddText", {ArgType::String, ArgType::String, ArgType::Integer, ArgType::Point, ArgType::Point},
               [this](const Arguments& a, VARIANT& r) {
                   FakeText t;
                   t.text = U16(StringArg(*a[0]));
                   t.layer = U16(StringArg(*a[1]));
                   t.alignment = int32_t(IntegerArg(*a[2]));
                   Point3Arg(*a[3], t.insertion);
                   Point3Arg(*a[4], t.alignmentPoint);
                   // The new text's handle is returned, which the test needs later to name this
                   // text, for instance to Erase it or to find it in the Texts dump.
                   SetString(r, W(drawing_->addText(t)));
               }),
        Method(L"AddLine", {}, [this](const Arguments&, VARIANT& r) { SetString(r, W(drawing_->addLine())); }),
        Method(L"Erase", {ArgType::String},
               [this](const Arguments& a, VARIANT&) { drawing_->erase(U16(StringArg(*a[0]))); }),
        Method(L"ScriptPick", {ArgType::String},
               [this](const Arguments& a, VARIANT&) { drawing_->scriptPick(Words(StringArg(*a[0]))); }),
        Method(L"ScriptCancelledPick", {}, [this](const Arguments&, VARIANT&) { drawing_->scriptCancelledPick(); }),
        Method(L"FailOn", {ArgType::String, ArgType::String, ArgType::Integer},
               [this](const Arguments& a, VARIANT&) {
                   drawing_->failOn(U16(StringArg(*a[0])), U16(StringArg(*a[1])), int32_t(IntegerArg(*a[2])));
               }),
        Method(L"SetWindowState", {ArgType::Integer},
               [this](const Arguments& a, VARIANT&) { drawing_->setWindowState(int32_t(IntegerArg(*a[0]))); }),
        Method(L"OpenDrawing", {ArgType::String},
               [this](const Arguments& a, VARIANT&) { drawing_->openDrawing(U16(StringArg(*a[0]))); }),
        Method(L"ActivateDrawing", {ArgType::Integer},
               [this](const Arguments& a, VARIANT&) { drawing_->activateDrawing(int32_t(IntegerArg(*a[0]))); }),
        Method(L"LockLayer", {ArgType::String, ArgType::Integer},
               [this](const Arguments& a, VARIANT&) {
                   // The flag travels as an integer, and any value other than 0 locks the layer.
                   drawing_->lockLayer(U16(StringArg(*a[0])), IntegerArg(*a[1]) != 0);
               }),
        Method(L"RejectCalls", {ArgType::Integer},
               [this](const Arguments& a, VARIANT&) { rejections = int(IntegerArg(*a[0])); }),
        Get(L"RejectedCalls", [this](VARIANT& r) { SetInteger(r, rejected); }),
        Method(L"StayBusyFor", {ArgType::Integer},
               [this](const Arguments& a, VARIANT&) { drawing_->stayBusyFor(int32_t(IntegerArg(*a[0]))); }),
        Get(L"WindowState", [this](VARIANT& r) { SetInteger(r, drawing_->windowState()); }),
        Get(L"Texts", [this](VARIANT& r) { SetString(r, TextsOf(*drawing_)); }),
        Get(L"Writes",
            [this](VARIANT& r) {
                // One line per write, member name first and then the handle, in the order writes()
                // gives them, so a test can check the sequence as well as the set of changes.
                std::wstring dump;
                for (const FakeWrite& w : drawing_->writes())
                    dump += W(w.member) + L' ' + W(w.handle) + L'\n';
                SetString(r, dump);
            }),
        Method(L"ClearWrites", {}, [this](const Arguments&, VARIANT&) { drawing_->clearWrites(); }),
        Get(L"SelectionSetNames",
            [this](VARIANT& r) {
                std::wstring dump;
                for (const std::u16string& name : drawing_->selectionSetNames())
                    dump += W(name) + L'\n';
                SetString(r, dump);
            }),
        Get(L"PickedInForeground", [this](VARIANT& r) { SetInteger(r, pickedInForeground ? 1 : 0); }),
        Get(L"Picks", [this](VARIANT& r) { SetInteger(r, picks); }),
        Method(L"Quit", {}, [quit](const Arguments&, VARIANT&) { quit(); }),
    });
}

}  // namespace fakecad
