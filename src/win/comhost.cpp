/*
 * Wraps the running CAD program's automation objects in the host interfaces. ComHostConnector
 * finds the program by its identifier and hands out a ComApplication; documents, layers, selection
 * sets and entities are reached from there, each wrapper made from the object that a call on
 * another one returned. The wrappers keep no copy of the program's state: a read or write goes to
 * the program through LateBound by member name, with comvalues converting arguments and results. A
 * member's name is therefore passed twice, once for the call and once for the error text of a
 * value that has the wrong type.
 */
#include "comhost.h"

#include "win/comvalues.h"
#include "win/latebinding.h"

#include <oleauto.h>

#include <utility>

namespace win {

namespace {

// The application interface and IAcadText of the CAD program's object model. Other
// AutoCAD-compatible programs have interface IDs of their own and are called through
// IDispatch alone.
constexpr IID kApplicationIid = {0xD48F17B7, 0x773E, 0x4238, {0xA6, 0xC6, 0xB2, 0xBB, 0xEB, 0xAA, 0x9A, 0x1E}};
constexpr IID kTextIid = {0x9CD7E38D, 0x0003, 0x410D, {0xB6, 0xDF, 0xDE, 0x36, 0xFD, 0x19, 0x08, 0x50}};

CLSID ClassOfProgId(const std::u16string& progId)
{
    CLSID id{};
    // OLECHAR and char16_t are both 16-bit UTF-16 units on Windows, so the cast changes the type
    // alone; c_str() gives the terminating null that the call relies on.
    const HRESULT hr = CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(progId.c_str()), &id);
    if (FAILED(hr))
        ThrowHostError(u"CLSIDFromProgID", hr);
    return id;
}

// Declared ahead because Copy() in the template below calls it, while its definition has to follow
// the template that it instantiates.
std::shared_ptr<host::AcadEntity> MakeEntity(ComPtr<IDispatch> object);

// The members every entity shares, over the interface class it implements.
template <class Interface> class ComEntityObject : public Interface {
public:
    explicit ComEntityObject(ComPtr<IDispatch> object) : object_(std::move(object)) { }

    std::u16string EntityName() const override { return ToString(object_.get(u"EntityName"), u"EntityName"); }
    std::u16string Handle() const override { return ToString(object_.get(u"Handle"), u"Handle"); }
    std::u16string Layer() const override { return ToString(object_.get(u"Layer"), u"Layer"); }
    std::shared_ptr<host::AcadEntity> Copy() override { return MakeEntity(ToObject(object_.call(u"Copy"), u"Copy")); }
    void Update() override { object_.call(u"Update"); }
    void Delete() override { object_.call(u"Delete"); }
    // Defined after ComText, which it creates: ComText derives from an instantiation of this
    // template, so its definition cannot come first.
    std::shared_ptr<host::AcadText> AsText() override;

protected:
    LateBound object_;
};

class ComText final : public ComEntityObject<host::AcadText> {
public:
    using ComEntityObject::ComEntityObject;

    std::u16string TextString() const override { return ToString(object_.get(u"TextString"), u"TextString"); }
    void SetTextString(const std::u16string& text) override { object_.put(u"TextString", StringValue(text)); }
    int32_t Alignment() const override { return ToInt32(object_.get(u"Alignment"), u"Alignment"); }
    void SetAlignment(int32_t alignment) override { object_.put(u"Alignment", Int32Value(alignment)); }
    Point InsertionPoint() const override { return point(u"InsertionPoint"); }
    void SetInsertionPoint(const Point& p) override { object_.put(u"InsertionPoint", PointValue(p)); }
    Point TextAlignmentPoint() const override { return point(u"TextAlignmentPoint"); }
    void SetTextAlignmentPoint(const Point& p) override { object_.put(u"TextAlignmentPoint", PointValue(p)); }

private:
    // One name serves both the property read and the error, so a malformed point is reported under
    // the property it came from.
    Point point(std::u16string_view member) const { return ToPoint(object_.get(member), member); }
};

// A proxy answers a query it answered before without asking the server, so the
// query alone would hand out an erased text: its name, asked of the server, tells.
// Where the text interface is not answered (another program's IDs), the name alone does.
template <class Interface> std::shared_ptr<host::AcadText> ComEntityObject<Interface>::AsText()
{
    const ComPtr<IDispatch> text = object_.query(kTextIid, u"IAcadText");
    auto result = std::make_shared<ComText>(text ? text : object_.object());
    // Asked even when the query was answered, because on an erased text this read is what throws.
    // The name itself decides only without the interface: "AcDbText" then gives a ComText over the
    // same IDispatch, while "AcDbLine" ends in the E_NOINTERFACE error.
    const bool named = result->EntityName() == u"AcDbText";
    if (!text && !named)
        ThrowHostError(u"QueryInterface IAcadText", E_NOINTERFACE);
    return result;
}

std::shared_ptr<host::AcadEntity> MakeEntity(ComPtr<IDispatch> object)
{
    // Whatever its kind, an object starts as a plain entity, with no question put to the program
    // about its type. A caller that needs the text members goes through AsText(), which does the
    // check.
    return std::make_shared<ComEntityObject<host::AcadEntity>>(std::move(object));
}

class ComSelectionSet final : public host::AcadSelectionSet {
public:
    explicit ComSelectionSet(ComPtr<IDispatch> object) : object_(std::move(object)) { }

    std::u16string Name() const override { return ToString(object_.get(u"Name"), u"Name"); }
    int32_t Count() const override { return ToInt32(object_.get(u"Count"), u"Count"); }
    std::shared_ptr<host::AcadEntity> Item(int32_t index) const override
    {
        // Filled with push_back because Variant can be moved but not copied, and a braced
        // initialiser list would have to copy its elements. The same holds for the other argument
        // lists here.
        std::vector<Variant> arguments;
        arguments.push_back(Int32Value(index));
        return MakeEntity(ToObject(object_.call(u"Item", std::move(arguments)), u"Item"));
    }
    void Clear() override { object_.call(u"Clear"); }
    void Delete() override { object_.call(u"Delete"); }
    void SelectOnScreen(const std::vector<int16_t>& filterCodes,
                        const std::vector<std::u16string>& filterValues) override
    {
        // Codes go first and values second, in the order the member declares them; LateBound does
        // the reversal that Invoke wants. The two arrays are matched by position, so
        // filterCodes[0] belongs to filterValues[0].
        std::vector<Variant> arguments;
        arguments.push_back(FilterCodesValue(filterCodes));
        arguments.push_back(FilterValuesValue(filterValues));
        object_.call(u"SelectOnScreen", std::move(arguments));
    }

private:
    LateBound object_;
};

class ComSelectionSets final : public host::AcadSelectionSets {
public:
    explicit ComSelectionSets(ComPtr<IDispatch> object) : object_(std::move(object)) { }

    int32_t Count() const override { return ToInt32(object_.get(u"Count"), u"Count"); }
    std::shared_ptr<host::AcadSelectionSet> Item(int32_t index) const override
    {
        std::vector<Variant> arguments;
        arguments.push_back(Int32Value(index));
        return std::make_shared<ComSelectionSet>(ToObject(object_.call(u"Item", std::move(arguments)), u"Item"));
    }
    std::shared_ptr<host::AcadSelectionSet> Add(const std::u16string& name) override
    {
        std::vector<Variant> arguments;
        arguments.push_back(StringValue(name));
        return std::make_shared<ComSelectionSet>(ToObject(object_.call(u"Add", std::move(arguments)), u"Add"));
    }

private:
    LateBound object_;
};

class ComLayer final : public host::AcadLayer {
public:
    explicit ComLayer(ComPtr<IDispatch> object) : object_(std::move(object)) { }

    bool Lock() const override { return ToBool(object_.get(u"Lock"), u"Lock"); }

private:
    LateBound object_;
};

class ComLayers final : public host::AcadLayers {
public:
    explicit ComLayers(ComPtr<IDispatch> object) : object_(std::move(object)) { }

    std::shared_ptr<host::AcadLayer> Item(const std::u16string& name) const override
    {
        std::vector<Variant> arguments;
        arguments.push_back(StringValue(name));
        return std::make_shared<ComLayer>(ToObject(object_.call(u"Item", std::move(arguments)), u"Item"));
    }

private:
    LateBound object_;
};

class ComState final : public host::AcadState {
public:
    explicit ComState(ComPtr<IDispatch> object) : object_(std::move(object)) { }

    bool IsQuiescent() const override { return ToBool(object_.get(u"IsQuiescent"), u"IsQuiescent"); }

private:
    LateBound object_;
};

class ComDocument final : public host::AcadDocument {
public:
    explicit ComDocument(ComPtr<IDispatch> object) : object_(std::move(object)) { }

    std::u16string FullName() const override { return ToString(object_.get(u"FullName"), u"FullName"); }
    std::u16string Name() const override { return ToString(object_.get(u"Name"), u"Name"); }
    std::shared_ptr<host::AcadLayers> Layers() override
    {
        return std::make_shared<ComLayers>(ToObject(object_.get(u"Layers"), u"Layers"));
    }

    std::shared_ptr<host::AcadSelectionSets> SelectionSets() override
    {
        return std::make_shared<ComSelectionSets>(ToObject(object_.get(u"SelectionSets"), u"SelectionSets"));
    }
    std::shared_ptr<host::AcadEntity> HandleToObject(const std::u16string& handle) override
    {
        std::vector<Variant> arguments;
        arguments.push_back(StringValue(handle));
        // The result is never null: a handle the program rejects throws from the call, and an
        // answer that holds no object throws from ToObject.
        return MakeEntity(ToObject(object_.call(u"HandleToObject", std::move(arguments)), u"HandleToObject"));
    }
    void Regen(int32_t which) override
    {
        std::vector<Variant> arguments;
        arguments.push_back(Int32Value(which));
        object_.call(u"Regen", std::move(arguments));
    }

private:
    LateBound object_;
};

class ComApplication final : public host::AcadApplication {
public:
    explicit ComApplication(ComPtr<IDispatch> object) : object_(std::move(object)) { }

    std::shared_ptr<host::AcadDocument> ActiveDocument() override
    {
        return std::make_shared<ComDocument>(ToObject(object_.get(u"ActiveDocument"), u"ActiveDocument"));
    }
    std::shared_ptr<host::AcadState> GetAcadState() override
    {
        // A program whose object model lacks this member gives null rather than an error, so
        // callers must test the result before asking IsQuiescent(). Only an unknown name leads
        // here; a failure of the lookup for another reason still throws from has().
        if (!object_.has(u"GetAcadState"))
            return nullptr;
        return std::make_shared<ComState>(ToObject(object_.call(u"GetAcadState"), u"GetAcadState"));
    }
    int32_t WindowState() const override { return ToInt32(object_.get(u"WindowState"), u"WindowState"); }
    void SetWindowState(int32_t state) override { object_.put(u"WindowState", Int32Value(state)); }
    host::WindowId HWND() const override { return ToWindowId(object_.get(u"HWND"), u"HWND"); }

private:
    LateBound object_;
};

}  // namespace

// The members are built in their declared order, so COM is initialised before the message filter
// is registered, and they go in reverse. The wrappers handed out by Connect() hold no share in the
// apartment: release them before the connector goes.
ComHostConnector::ComHostConnector(std::u16string progId) : progId_(std::move(progId))
{
}

bool ComHostConnector::IsHostRunning()
{
    const CLSID id = ClassOfProgId(progId_);
    ComPtr<IUnknown> running;
    // Only the success counts; the reference obtained is released on return, so asking does not
    // keep the program's object alive.
    return SUCCEEDED(GetActiveObject(id, nullptr, running.put()));
}

std::shared_ptr<host::AcadApplication> ComHostConnector::Connect()
{
    const CLSID id = ClassOfProgId(progId_);
    ComPtr<IUnknown> running;
    const HRESULT hr = GetActiveObject(id, nullptr, running.put());
    if (FAILED(hr))
        ThrowHostError(u"GetActiveObject", hr);
    // Another AutoCAD-compatible program does not answer this one's application
    // interface: it is used through IDispatch alone.
    ComPtr<IDispatch> application;
    // The object lives in another process, so even QueryInterface can be turned away while the
    // program is busy and is repeated by CallWhenFree. Each attempt takes a fresh out pointer,
    // since putVoid() first releases what was held.
    const auto queryFor = [&](const IID& iid) {
        return CallWhenFree(u"QueryInterface AcadApplication",
                            [&] { return running->QueryInterface(iid, application.putVoid()); });
    };
    HRESULT query = queryFor(kApplicationIid);
    // Only a plain "no such interface" leads to the second query; another failure, such as a lost
    // connection, is reported as it is. Either way the pointer is stored as IDispatch, which
    // requires the interface behind kApplicationIid to derive from IDispatch.
    if (query == E_NOINTERFACE)
        query = queryFor(IID_IDispatch);
    if (FAILED(query))
        ThrowHostError(u"QueryInterface AcadApplication", query);
    return std::make_shared<ComApplication>(std::move(application));
}

}  // namespace win
