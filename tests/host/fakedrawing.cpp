#include "fakedrawing.h"

#include "host/busywait.h"

#include <QDebug>
#include <QString>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

using host::HostError;

enum class Kind { Text, Line };

struct Entity {
    Kind kind;
    FakeText state;
    bool erased = false;
};

struct SelectionSet {
    std::u16string name;
    std::vector<std::u16string> items;  ///< handles, in the order they were added
    bool deleted = false;
};

struct Failure {
    std::u16string member;
    std::u16string object;  ///< empty: any object
    int32_t after;          ///< calls that still succeed
    bool busy;              ///< fails as a program that stayed busy
};

// One drawing: its entities and selection sets.
struct Document {
    std::u16string fullName;
    std::u16string name;
    std::map<std::u16string, Entity> entities;  // erased ones stay, marked
    std::vector<std::u16string> order;          // handles in the order the entities were made
    uint32_t handleSeed;
    std::vector<std::shared_ptr<SelectionSet>> sets;
    std::set<std::u16string> layers;  ///< every layer an entity was put on
    std::set<std::u16string> lockedLayers;
};

constexpr std::array<std::u16string_view, 35> kMembers = {u"EntityName",
                                                          u"Handle",
                                                          u"Layer",
                                                          u"Copy",
                                                          u"Update",
                                                          u"Delete",
                                                          u"AsText",
                                                          u"TextString",
                                                          u"SetTextString",
                                                          u"Alignment",
                                                          u"SetAlignment",
                                                          u"InsertionPoint",
                                                          u"SetInsertionPoint",
                                                          u"TextAlignmentPoint",
                                                          u"SetTextAlignmentPoint",
                                                          u"Name",
                                                          u"Count",
                                                          u"Item",
                                                          u"Clear",
                                                          u"SelectOnScreen",
                                                          u"Add",
                                                          u"FullName",
                                                          u"SelectionSets",
                                                          u"Layers",
                                                          u"Lock",
                                                          u"HandleToObject",
                                                          u"Regen",
                                                          u"ActiveDocument",
                                                          u"GetAcadState",
                                                          u"IsQuiescent",
                                                          u"WindowState",
                                                          u"SetWindowState",
                                                          u"HWND",
                                                          u"IsHostRunning",
                                                          u"Connect"};

constexpr int32_t kLastAlignment = 14;
constexpr host::WindowId kHostWindow = 0x20A5C;
constexpr uint32_t kFirstHandle = 0x1A0;  // handles below it belong to a real drawing's tables

std::string utf8(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size())).toStdString();
}

std::u16string hexHandle(uint32_t value)
{
    std::u16string handle;
    do {
        handle.insert(handle.begin(), u"0123456789ABCDEF"[value % 16]);
        value /= 16;
    } while (value != 0);
    return handle;
}

// `point` moved by the step that leads from `from` to `to`.
Point moved(const Point& point, const Point& from, const Point& to)
{
    return {point[0] + to[0] - from[0], point[1] + to[1] - from[1], point[2] + to[2] - from[2]};
}

bool alignedOrFit(int32_t alignment)
{
    return alignment == host::acAlignmentAligned || alignment == host::acAlignmentFit;
}

bool sameAscii(std::u16string_view a, std::u16string_view b)
{
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    return std::ranges::equal(a, b, {}, upper, upper);
}

}  // namespace

struct FakeDrawing::Model {
    std::vector<Document> documents;
    size_t active = 0;
    bool running = true;
    int32_t windowState = host::acNormal;
    std::optional<std::vector<std::u16string>> pick{std::in_place};
    std::vector<FakeWrite> writes;
    std::vector<Failure> failures;
    int32_t rejections = 0;  ///< calls still to turn away
    int32_t rejected = 0;
    int32_t busyPolls = 0;

    Document& document() { return documents[active]; }

    void open(std::u16string fullName)
    {
        std::u16string name = fullName.substr(fullName.find_last_of(u"\\/") + 1);
        if (name.empty()) {
            const std::string number = std::to_string(documents.size() + 1);
            name = u"Drawing" + std::u16string(number.begin(), number.end()) + u".dwg";
        }
        documents.push_back(Document{std::move(fullName), std::move(name), {}, {}, kFirstHandle, {}, {u"0"}, {}});
        active = documents.size() - 1;
    }

    std::u16string add(Kind kind, FakeText state)
    {
        if (state.alignment == 0)
            state.alignmentPoint = {};
        Document& d = document();
        d.layers.insert(state.layer);
        std::u16string handle = hexHandle(d.handleSeed++);
        d.entities.emplace(handle, Entity{kind, std::move(state)});
        d.order.push_back(handle);
        return handle;
    }

    // Throws when `member` has been made to fail on `object`. A busy program turns the
    // call away first; the client calls again after a pause until it takes it.
    void check(std::u16string_view member, const std::u16string& object)
    {
        host::CallWhenFree(utf8(member), [this] {
            if (rejections <= 0)
                return true;
            --rejections;
            ++rejected;
            return false;
        });
        for (Failure& f : failures) {
            if (f.member != member || !(f.object.empty() || f.object == object))
                continue;
            if (f.after > 0) {
                --f.after;
                continue;
            }
            const std::string what = "injected failure: " + utf8(member) + " on " + utf8(object);
            if (f.busy)
                throw host::HostBusy(what);
            throw HostError(what);
        }
    }

    Entity& live(std::u16string_view member, Document& d, const std::u16string& handle)
    {
        check(member, handle);
        const auto it = d.entities.find(handle);
        if (it == d.entities.end())
            throw HostError("unknown handle " + utf8(handle));
        if (it->second.erased)
            throw HostError("entity " + utf8(handle) + " is erased");
        return it->second;
    }

    void record(std::u16string_view member, const std::u16string& handle)
    {
        writes.push_back({std::u16string(member), handle});
    }
};

namespace {

using ModelPtr = std::shared_ptr<FakeDrawing::Model>;

std::shared_ptr<host::AcadEntity> makeEntity(const ModelPtr& model, size_t document, const std::u16string& handle);

// The members every entity shares, over the interface class it implements. An entity
// belongs to one drawing, whichever drawing is active.
template <class Interface> class EntityObject : public Interface {
public:
    EntityObject(ModelPtr model, size_t document, std::u16string handle)
        : model_(std::move(model)), document_(document), handle_(std::move(handle))
    {
    }

    std::u16string EntityName() const override
    {
        return entity(u"EntityName").kind == Kind::Text ? u"AcDbText" : u"AcDbLine";
    }
    std::u16string Handle() const override
    {
        entity(u"Handle");
        return handle_;
    }
    std::u16string Layer() const override { return entity(u"Layer").state.layer; }
    // A copy may land on a locked layer: only changing what is there is refused.
    std::shared_ptr<host::AcadEntity> Copy() override
    {
        const Entity& source = entity(u"Copy");
        model_->record(u"Copy", handle_);
        const size_t active = std::exchange(model_->active, document_);
        std::u16string handle = model_->add(source.kind, source.state);
        model_->active = active;
        return makeEntity(model_, document_, handle);
    }
    void Update() override { write(u"Update"); }
    void Delete() override { change(u"Delete").erased = true; }
    std::shared_ptr<host::AcadText> AsText() override;

protected:
    Document& document() const { return model_->documents[document_]; }
    Entity& entity(std::u16string_view member) const { return model_->live(member, document(), handle_); }
    Entity& write(std::u16string_view member) const
    {
        Entity& e = entity(member);
        model_->record(member, handle_);
        return e;
    }
    // An entity about to be changed: refused on a locked layer. The change is recorded
    // (written()) once the member has checked its own rules.
    Entity& changeable(std::u16string_view member) const
    {
        Entity& e = entity(member);
        if (document().lockedLayers.contains(e.state.layer))
            throw HostError("entity " + utf8(handle_) + " is on a locked layer");
        return e;
    }
    FakeText& written(std::u16string_view member, Entity& e) const
    {
        model_->record(member, handle_);
        return e.state;
    }
    Entity& change(std::u16string_view member) const
    {
        Entity& e = changeable(member);
        written(member, e);
        return e;
    }

    ModelPtr model_;
    size_t document_;
    std::u16string handle_;
};

using LineObject = EntityObject<host::AcadEntity>;

class TextObject final : public EntityObject<host::AcadText> {
public:
    using EntityObject::EntityObject;

    std::u16string TextString() const override { return entity(u"TextString").state.text; }
    void SetTextString(const std::u16string& text) override { change(u"SetTextString").state.text = text; }
    int32_t Alignment() const override { return entity(u"Alignment").state.alignment; }
    void SetAlignment(int32_t alignment) override
    {
        Entity& e = changeable(u"SetAlignment");
        if (alignment < 0 || alignment > kLastAlignment)
            throw HostError("alignment " + std::to_string(alignment) + " is out of range");
        FakeText& t = written(u"SetAlignment", e);
        // A left text takes its alignment point where it stands; a text turned left
        // keeps its insertion point.
        if (t.alignment == 0 && alignment != 0)
            t.alignmentPoint = t.insertion;
        if (alignment == 0)
            t.alignmentPoint = {};
        t.alignment = alignment;
    }
    Point InsertionPoint() const override { return entity(u"InsertionPoint").state.insertion; }
    // Aligned and Fit move the start of the baseline alone; other alignments compute it.
    void SetInsertionPoint(const Point& point) override
    {
        Entity& e = changeable(u"SetInsertionPoint");
        if (e.state.alignment != 0 && !alignedOrFit(e.state.alignment))
            throw HostError("the insertion point of a text of alignment " + std::to_string(e.state.alignment)
                            + " is computed from its alignment point");
        written(u"SetInsertionPoint", e).insertion = point;
    }
    Point TextAlignmentPoint() const override { return entity(u"TextAlignmentPoint").state.alignmentPoint; }
    // Aligned and Fit move the end of the baseline alone; other alignments move the text.
    void SetTextAlignmentPoint(const Point& point) override
    {
        Entity& e = changeable(u"SetTextAlignmentPoint");
        if (e.state.alignment == 0)
            throw HostError("the alignment point of a left-aligned text is read-only");
        FakeText& t = written(u"SetTextAlignmentPoint", e);
        if (!alignedOrFit(t.alignment))
            t.insertion = moved(t.insertion, t.alignmentPoint, point);
        t.alignmentPoint = point;
    }
};

template <class Interface> std::shared_ptr<host::AcadText> EntityObject<Interface>::AsText()
{
    if (entity(u"AsText").kind != Kind::Text)
        throw HostError("entity " + utf8(handle_) + " is not a text");
    return std::make_shared<TextObject>(model_, document_, handle_);
}

std::shared_ptr<host::AcadEntity> makeEntity(const ModelPtr& model, size_t document, const std::u16string& handle)
{
    if (model->documents[document].entities.at(handle).kind == Kind::Text)
        return std::make_shared<TextObject>(model, document, handle);
    return std::make_shared<LineObject>(model, document, handle);
}

// Only the entity type (group code 0) is understood; any other code is refused
// rather than ignored, so that a test never passes on a filter the fake skipped.
void checkFilter(const std::vector<int16_t>& codes, const std::vector<std::u16string>& values)
{
    if (codes.size() != values.size())
        throw HostError("filter codes and values differ in length");
    for (const int16_t code : codes) {
        if (code != 0)
            throw HostError("filter code " + std::to_string(code) + " is not supported by the fake drawing");
    }
}

bool passes(const Entity& entity, const std::vector<std::u16string>& values)
{
    const std::u16string_view type = entity.kind == Kind::Text ? u"TEXT" : u"LINE";
    return std::ranges::all_of(values, [&](const std::u16string& value) { return sameAscii(value, type); });
}

class SelectionSetObject final : public host::AcadSelectionSet {
public:
    SelectionSetObject(ModelPtr model, size_t document, std::shared_ptr<SelectionSet> set)
        : model_(std::move(model)), document_(document), set_(std::move(set))
    {
    }

    std::u16string Name() const override { return set(u"Name").name; }
    int32_t Count() const override { return int32_t(set(u"Count").items.size()); }
    std::shared_ptr<host::AcadEntity> Item(int32_t index) const override
    {
        const SelectionSet& s = set(u"Item");
        if (index < 0 || size_t(index) >= s.items.size())
            throw HostError("selection set item " + std::to_string(index) + " is out of range");
        return makeEntity(model_, document_, s.items[size_t(index)]);
    }
    void Clear() override { set(u"Clear").items.clear(); }
    void Delete() override
    {
        set(u"Delete").deleted = true;
        std::erase(model_->documents[document_].sets, set_);
    }
    void SelectOnScreen(const std::vector<int16_t>& filterCodes,
                        const std::vector<std::u16string>& filterValues) override
    {
        SelectionSet& s = set(u"SelectOnScreen");
        checkFilter(filterCodes, filterValues);
        const auto pick = std::exchange(model_->pick, std::vector<std::u16string>{});
        if (!pick)
            throw HostError("the pick was cancelled");
        for (const std::u16string& handle : *pick) {
            const Entity& e = model_->documents[document_].entities.at(handle);
            if (!e.erased && passes(e, filterValues) && std::ranges::find(s.items, handle) == s.items.end())
                s.items.push_back(handle);
        }
    }

private:
    SelectionSet& set(std::u16string_view member) const
    {
        model_->check(member, set_->name);
        if (set_->deleted)
            throw HostError("selection set " + utf8(set_->name) + " was deleted");
        return *set_;
    }

    ModelPtr model_;
    size_t document_;
    std::shared_ptr<SelectionSet> set_;
};

class SelectionSetsObject final : public host::AcadSelectionSets {
public:
    SelectionSetsObject(ModelPtr model, size_t document) : model_(std::move(model)), document_(document) { }

    int32_t Count() const override
    {
        model_->check(u"Count", {});
        return int32_t(sets().size());
    }
    std::shared_ptr<host::AcadSelectionSet> Item(int32_t index) const override
    {
        model_->check(u"Item", {});
        if (index < 0 || size_t(index) >= sets().size())
            throw HostError("selection set " + std::to_string(index) + " is out of range");
        return std::make_shared<SelectionSetObject>(model_, document_, sets()[size_t(index)]);
    }
    std::shared_ptr<host::AcadSelectionSet> Add(const std::u16string& name) override
    {
        model_->check(u"Add", name);
        if (std::ranges::any_of(sets(), [&](const auto& s) { return s->name == name; }))
            throw HostError("a selection set named " + utf8(name) + " exists");
        sets().push_back(std::make_shared<SelectionSet>(SelectionSet{name, {}}));
        return std::make_shared<SelectionSetObject>(model_, document_, sets().back());
    }

private:
    std::vector<std::shared_ptr<SelectionSet>>& sets() const { return model_->documents[document_].sets; }

    ModelPtr model_;
    size_t document_;
};

class LayerObject final : public host::AcadLayer {
public:
    LayerObject(ModelPtr model, size_t document, std::u16string name)
        : model_(std::move(model)), document_(document), name_(std::move(name))
    {
    }

    bool Lock() const override
    {
        model_->check(u"Lock", name_);
        return model_->documents[document_].lockedLayers.contains(name_);
    }

private:
    ModelPtr model_;
    size_t document_;
    std::u16string name_;
};

class LayersObject final : public host::AcadLayers {
public:
    LayersObject(ModelPtr model, size_t document) : model_(std::move(model)), document_(document) { }

    // The layers of the drawing: "0", and every layer an entity was put on or that was locked.
    std::shared_ptr<host::AcadLayer> Item(const std::u16string& name) const override
    {
        model_->check(u"Item", name);
        const Document& d = model_->documents[document_];
        if (!d.layers.contains(name) && !d.lockedLayers.contains(name))
            throw HostError("no layer named " + utf8(name));
        return std::make_shared<LayerObject>(model_, document_, name);
    }

private:
    ModelPtr model_;
    size_t document_;
};

class DocumentObject final : public host::AcadDocument {
public:
    DocumentObject(ModelPtr model, size_t document) : model_(std::move(model)), document_(document) { }

    std::u16string FullName() const override
    {
        model_->check(u"FullName", {});
        return model_->documents[document_].fullName;
    }
    std::u16string Name() const override
    {
        model_->check(u"Name", {});
        return model_->documents[document_].name;
    }
    std::shared_ptr<host::AcadSelectionSets> SelectionSets() override
    {
        model_->check(u"SelectionSets", {});
        return std::make_shared<SelectionSetsObject>(model_, document_);
    }
    std::shared_ptr<host::AcadLayers> Layers() override
    {
        model_->check(u"Layers", {});
        return std::make_shared<LayersObject>(model_, document_);
    }
    std::shared_ptr<host::AcadEntity> HandleToObject(const std::u16string& handle) override
    {
        model_->live(u"HandleToObject", model_->documents[document_], handle);
        return makeEntity(model_, document_, handle);
    }
    void Regen(int32_t which) override
    {
        model_->check(u"Regen", {});
        if (which != 0 && which != 1)
            throw HostError("Regen " + std::to_string(which) + " is no viewport choice");
        model_->record(u"Regen", {});
    }

private:
    ModelPtr model_;
    size_t document_;
};

class StateObject final : public host::AcadState {
public:
    explicit StateObject(ModelPtr model) : model_(std::move(model)) { }

    bool IsQuiescent() const override
    {
        model_->check(u"IsQuiescent", {});
        if (model_->busyPolls <= 0)
            return true;
        --model_->busyPolls;
        return false;
    }

private:
    ModelPtr model_;
};

class ApplicationObject final : public host::AcadApplication {
public:
    explicit ApplicationObject(ModelPtr model) : model_(std::move(model)) { }

    std::shared_ptr<host::AcadDocument> ActiveDocument() override
    {
        model_->check(u"ActiveDocument", {});
        return std::make_shared<DocumentObject>(model_, model_->active);
    }
    std::shared_ptr<host::AcadState> GetAcadState() override
    {
        model_->check(u"GetAcadState", {});
        return std::make_shared<StateObject>(model_);
    }
    int32_t WindowState() const override
    {
        model_->check(u"WindowState", {});
        return model_->windowState;
    }
    void SetWindowState(int32_t state) override
    {
        model_->check(u"SetWindowState", {});
        if (state < host::acNormal || state > host::acMax)
            throw HostError("window state " + std::to_string(state) + " is out of range");
        model_->windowState = state;
    }
    host::WindowId HWND() const override
    {
        model_->check(u"HWND", {});
        return kHostWindow;
    }

private:
    ModelPtr model_;
};

class Connector final : public host::HostConnector {
public:
    explicit Connector(ModelPtr model) : model_(std::move(model)) { }

    bool IsHostRunning() override
    {
        model_->check(u"IsHostRunning", {});
        return model_->running;
    }
    std::shared_ptr<host::AcadApplication> Connect() override
    {
        model_->check(u"Connect", {});
        if (!model_->running)
            throw HostError("no host application is running");
        return std::make_shared<ApplicationObject>(model_);
    }

private:
    ModelPtr model_;
};

}  // namespace

QDebug operator<<(QDebug debug, const FakeWrite& write)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "FakeWrite(" << QString::fromStdU16String(write.member) << ", "
                    << QString::fromStdU16String(write.handle) << ')';
    return debug;
}

FakeDrawing::FakeDrawing() : model_(std::make_shared<Model>()), connector_(std::make_unique<Connector>(model_))
{
    model_->open({});
}

FakeDrawing::~FakeDrawing() = default;

std::u16string FakeDrawing::addText(const std::u16string& text, const Point& point, int32_t alignment,
                                    const std::u16string& layer)
{
    FakeText t{text, layer, alignment, point, {}};
    if (alignment != 0) {
        t.alignmentPoint = point;
        t.insertion = {point[0] - 10, point[1], point[2]};
    }
    return addText(t);
}

std::u16string FakeDrawing::addText(const FakeText& text)
{
    if (text.alignment < 0 || text.alignment > kLastAlignment)
        throw std::invalid_argument("alignment out of range");
    return model_->add(Kind::Text, text);
}

std::u16string FakeDrawing::addLine(const std::u16string& layer)
{
    FakeText line;
    line.layer = layer;
    return model_->add(Kind::Line, line);
}

void FakeDrawing::erase(const std::u16string& handle)
{
    if (!contains(handle))
        throw std::invalid_argument("cannot erase " + utf8(handle) + ": no such live entity");
    model_->document().entities.at(handle).erased = true;
}

void FakeDrawing::change(const std::u16string& handle, const FakeText& text)
{
    this->text(handle);  // a live text
    if (text.alignment < 0 || text.alignment > kLastAlignment)
        throw std::invalid_argument("alignment out of range");
    FakeText& state = model_->document().entities.at(handle).state;
    state = text;
    model_->document().layers.insert(text.layer);
    if (state.alignment == 0)
        state.alignmentPoint = {};
}

void FakeDrawing::lockLayer(const std::u16string& layer, bool locked)
{
    if (locked)
        model_->document().lockedLayers.insert(layer);
    else
        model_->document().lockedLayers.erase(layer);
}

void FakeDrawing::openDrawing(const std::u16string& fullName)
{
    model_->open(fullName);
}

void FakeDrawing::activateDrawing(int32_t index)
{
    model_->active = size_t(index);
    model_->documents.at(model_->active);
}

bool FakeDrawing::contains(const std::u16string& handle) const
{
    const auto& entities = model_->document().entities;
    const auto it = entities.find(handle);
    return it != entities.end() && !it->second.erased;
}

FakeText FakeDrawing::text(const std::u16string& handle) const
{
    const auto& entities = model_->document().entities;
    const auto it = entities.find(handle);
    if (it == entities.end() || it->second.erased || it->second.kind != Kind::Text)
        throw std::out_of_range("no live text of handle " + utf8(handle));
    return it->second.state;
}

std::vector<std::u16string> FakeDrawing::textHandles() const
{
    const Document& d = model_->document();
    std::vector<std::u16string> handles;
    for (const std::u16string& handle : d.order) {
        const Entity& e = d.entities.at(handle);
        if (e.kind == Kind::Text && !e.erased)
            handles.push_back(handle);
    }
    return handles;
}

std::vector<std::u16string> FakeDrawing::selectionSetNames() const
{
    std::vector<std::u16string> names;
    for (const auto& set : model_->document().sets)
        names.push_back(set->name);
    return names;
}

const std::vector<FakeWrite>& FakeDrawing::writes() const
{
    return model_->writes;
}

void FakeDrawing::clearWrites()
{
    model_->writes.clear();
}

host::HostConnector& FakeDrawing::connector()
{
    return *connector_;
}

void FakeDrawing::setHostRunning(bool running)
{
    model_->running = running;
}

int32_t FakeDrawing::windowState() const
{
    return model_->windowState;
}

void FakeDrawing::setWindowState(int32_t state)
{
    model_->windowState = state;
}

host::WindowId FakeDrawing::hwnd() const
{
    return kHostWindow;
}

void FakeDrawing::rejectCalls(int32_t calls)
{
    model_->rejections = calls;
}

int32_t FakeDrawing::rejectedCalls() const
{
    return model_->rejected;
}

void FakeDrawing::stayBusyFor(int32_t polls)
{
    model_->busyPolls = polls;
}

int32_t FakeDrawing::busyPollsLeft() const
{
    return model_->busyPolls;
}

void FakeDrawing::scriptPick(const std::vector<std::u16string>& handles)
{
    for (const std::u16string& handle : handles) {
        if (!contains(handle))
            throw std::invalid_argument("cannot pick " + utf8(handle) + ": no such live entity");
    }
    model_->pick = handles;
}

void FakeDrawing::scriptCancelledPick()
{
    model_->pick.reset();
}

void FakeDrawing::failOn(const std::u16string& member, const std::u16string& object, int32_t after, bool busy)
{
    if (std::ranges::find(kMembers, member) == kMembers.end())
        throw std::invalid_argument(utf8(member) + " is no member of the automation interface");
    model_->failures.push_back({member, object, after, busy});
}

void FakeDrawing::clearFailures()
{
    model_->failures.clear();
}
