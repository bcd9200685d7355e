/*
 * Gives access to a drawing's entities by id or key and edits them. The DxfFile holds the records
 * and their order; index_ holds a parallel entry for each record, so the two must keep the same
 * length. Reads go through one-entry caches compared by id and revision, which a change in the
 * file makes stale by itself. Edits work on a copy of a record's tags and hand it back with
 * replace. Opening and saving leave in disk_ the state that a later save compares with the file.
 */
#include "dxfdocument.h"

#include "dxferror.h"
#include "dxfversion.h"
#include "entitytags.h"
#include "regularfile.h"
#include "savefile.h"

#include <QFile>
#include <QFileInfo>

#include <limits>
#include <new>
#include <utility>

namespace cad {

namespace {

const QByteArrayView kReactors = "{ACAD_REACTORS";
const QByteArrayView kExtensionDictionary = "{ACAD_XDICTIONARY";

// A drawing too large for the memory left is refused like any other that cannot be read,
// in words the user reads; what was allocated for it is given back on the way out.
template <typename Read> DxfDocument readWithin(const QString& name, Read read)
{
    try {
        return read();
    } catch (const std::bad_alloc&) {
        throw DxfError(name, 0, QStringLiteral("メモリが足りないため、図面を読み込めませんでした。"));
    }
}

}  // namespace

// The codec and the version are taken from index_, not from the parameter, which has been moved
// from by then.
DxfDocument::DxfDocument(DxfFile file, DxfIndex index)
    : file_(std::move(file)), index_(std::move(index)), codec_(index_.version, index_.codePage),
      version_(dxfVersion(index_.version))
{
    // One entry for each record, so that an id below file_.size() can index the list without a
    // further check.
    index_.records.resize(size_t(file_.size()));
}

DxfDocument::DxfDocument(DxfDocument&&) noexcept = default;
DxfDocument& DxfDocument::operator=(DxfDocument&&) noexcept = default;
DxfDocument::~DxfDocument() = default;

DxfDocument DxfDocument::open(const QString& path)
{
    QFile file;
    openRegularFile(file, path);
    return readWithin(path, [&] {
        DxfIndex index;
        DxfFile content = DxfFile::read(file, path, &index);
        DxfDocument document(std::move(content), std::move(index));
        // Taken through the handle the content was read from, so that a file put under the same
        // name meanwhile is not mistaken for the one read. When no state can be had, disk_ is
        // empty and a later save has nothing to compare.
        document.disk_ = diskStateOf(file);
        return document;
    });
}

DxfDocument DxfDocument::fromBytes(QByteArray bytes, const QString& name)
{
    return readWithin(name, [&] {
        DxfIndex index;
        DxfFile file = DxfFile::parse(std::move(bytes), name, &index);
        return DxfDocument(std::move(file), std::move(index));
    });
}

// The comparison applies only when the drawing goes back to its own file and the caller asked for
// refusal. Under another name the state in disk_ says nothing about the target, so nothing is
// expected of it.
void DxfDocument::save(const QString& path, ChangedOnDisk changed)
{
    const bool ownFile = !file_.name().isEmpty() && QFileInfo(path) == QFileInfo(file_.name());
    const std::optional<DiskState> expected = ownFile && changed == ChangedOnDisk::Refuse ? disk_ : std::nullopt;
    // The state of the file just written replaces the old one; otherwise the next save would take
    // our own change for another program's.
    disk_ = saveWithBackup(
        path, [this](QIODevice& out) { return file_.write(out); }, expected);
    // Reached only when the save did not throw: from here on `path` is the drawing's own file.
    file_.setName(path);
}

// Also false for a drawing without a recorded state, and for a file that is gone, as changedSince
// has it.
bool DxfDocument::isChangedOnDisk() const
{
    return disk_ && changedSince(file_.name(), *disk_);
}

QByteArray DxfDocument::toBytes() const
{
    return file_.toBytes();
}

QByteArray DxfDocument::version() const
{
    return index_.version.isEmpty() ? QByteArray("AC1009") : index_.version;
}

std::vector<EntityId> DxfDocument::entities() const
{
    std::vector<EntityId> result;
    // Follows the chain of records rather than counting ids up: a copy has a new id but stands
    // right behind its source.
    for (RecordId id = file_.first(); id >= 0; id = file_.next(id)) {
        if (index_.records[size_t(id)].entity)
            result.push_back(id);
    }
    return result;
}

bool DxfDocument::contains(EntityId id) const
{
    // The order matters: the range is checked before the id is used as an index. An erased entity
    // keeps its index entry, so the file has to be asked as well.
    return id >= 0 && id < file_.size() && index_.records[size_t(id)].entity && !file_.isErased(id);
}

void DxfDocument::requireEntity(EntityId id) const
{
    if (!contains(id))
        throw DxfError(file_.name(), 0, QStringLiteral("図形は削除されたか、存在しません。"));
}

QByteArray DxfDocument::type(EntityId id) const
{
    requireEntity(id);
    return file_.type(id).toByteArray();
}

bool DxfDocument::isText(EntityId id) const
{
    return contains(id) && file_.type(id) == "TEXT";
}

// The enclosing block decides first, and group 67 counts only for an entity outside blocks. Block
// names are compared by their beginning and without regard to case, so *Paper_Space0 is paper
// space too. A block without a name gives Space::Block with an empty name.
EntityPlace DxfDocument::place(EntityId id) const
{
    requireEntity(id);
    const RecordInfo& info = index_.records[size_t(id)];
    if (info.block >= 0) {
        const DxfTags block = file_.tags(info.block);
        const int name = findDataTag(block, 2);
        const QString blockName = name >= 0 ? codec_.decode(block[size_t(name)].trimmed()) : QString();
        if (blockName.startsWith(QLatin1String("*Model_Space"), Qt::CaseInsensitive))
            return {Space::Model, {}};
        if (blockName.startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive))
            return {Space::Paper, {}};
        return {Space::Block, blockName};
    }
    const DxfTagViews& tags = viewsOf(id);
    const int paper = findDataTag(tags, 67);
    const bool inPaper = paper >= 0 && parseInteger(tags[size_t(paper)].value()) == 1;
    return {inPaper ? Space::Paper : Space::Model, {}};
}

QString DxfDocument::layer(EntityId id) const
{
    requireEntity(id);
    const DxfTagViews& tags = viewsOf(id);
    const int index = findDataTag(tags, 8);
    return index >= 0 ? codec_.decode(tags[size_t(index)].trimmed()) : QStringLiteral("0");
}

DxfTags DxfDocument::tags(EntityId id) const
{
    requireEntity(id);
    return file_.tags(id);
}

// The reference leads into the cache of viewsOf: asking for another entity, or for this one after
// a change, overwrites what it refers to.
const DxfTagViews& DxfDocument::tagViews(EntityId id) const
{
    requireEntity(id);
    return viewsOf(id);
}

const DxfTagViews& DxfDocument::viewsOf(EntityId id) const
{
    // The id alone would not do: an edit, an undo or a redo gives the record a new revision under
    // the same id.
    if (lastViews_.id != id || lastViews_.revision != file_.revision(id)) {
        file_.tagViews(id, lastViews_.views);
        lastViews_.id = id;
        lastViews_.revision = file_.revision(id);
    }
    return lastViews_.views;
}

std::vector<DxfTags> DxfDocument::followers(EntityId id) const
{
    requireEntity(id);
    std::vector<DxfTags> result;
    // Followers stand directly behind their entity, so the first record with another owner ends
    // the list.
    for (RecordId next = file_.next(id); next >= 0 && index_.records[size_t(next)].owner == id; next = file_.next(next))
        result.push_back(file_.tags(next));
    return result;
}

// The first entity with a handle is named by the handle alone. Others need the id to be told
// apart: a second 1A2 at id 57 is 1A2#57, and an entity without a handle there is #57.
QString DxfDocument::key(EntityId id) const
{
    requireEntity(id);
    const RecordInfo& info = index_.records[size_t(id)];
    const QString handle = info.hasHandle ? spelled(info.handle, info.spelling) : QString();
    return info.primary ? handle : handle + u'#' + QString::number(id);
}

std::optional<EntityId> DxfDocument::find(QStringView key) const
{
    const qsizetype hash = key.indexOf(u'#');
    const std::optional<uint64_t> handle = parseHandle(key.first(hash >= 0 ? hash : key.size()).toLatin1());
    if (hash >= 0) {
        // "1A2#57" or "#57": entity 57, when it has that handle (or none) and is not the
        // first with it.
        bool ok = false;
        const EntityId id = key.sliced(hash + 1).toInt(&ok);
        if (!ok || !contains(id))
            return std::nullopt;
        const RecordInfo& info = index_.records[size_t(id)];
        // Without a readable handle the key must start with the #: "#57" can name an entity that
        // has no handle, whereas "zz#57" is refused.
        const bool sameHandle = handle ? info.hasHandle && info.handle == *handle : !info.hasHandle && hash == 0;
        return sameHandle && !info.primary ? std::optional<EntityId>(id) : std::nullopt;
    }
    if (!handle)
        return std::nullopt;
    const RecordId found = index_.primaryOf(*handle);
    // The handle may belong to a record that is no entity, such as a layer, or to an entity erased
    // since; both count as not found.
    if (!contains(found))
        return std::nullopt;
    return found;
}

TextFormat DxfDocument::textFormat() const
{
    return {codec_, file_.style(), file_.name(), version_ >= kVersionR13, version_ >= kVersionR2000 ? 2049 : 255};
}

void DxfDocument::requireText(EntityId id) const
{
    requireEntity(id);
    if (file_.type(id) != "TEXT")
        throw DxfError(file_.name(), file_.line(id),
                       QStringLiteral("図形は TEXT ではなく %1 です。").arg(excerpt(file_.type(id))));
}

const DxfTags& DxfDocument::lastTags(EntityId id) const
{
    if (lastRead_.id != id || lastRead_.revision != file_.revision(id))
        lastRead_ = {id, file_.revision(id), file_.tags(id, viewsOf(id))};
    return lastRead_.tags;
}

// The type is checked only when the cache misses: an entry with this id and revision passed the
// check when it was made.
TextProperties DxfDocument::text(EntityId id) const
{
    requireEntity(id);
    if (lastText_.id != id || lastText_.revision != file_.revision(id)) {
        requireText(id);
        lastText_ = {id, file_.revision(id), readText(viewsOf(id), textFormat())};
    }
    return lastText_.text;
}

// Runs `edit` on the tags and stores them only if it returns true. On false the record is not
// replaced, so its revision stays and nothing is added to a journal.
template <typename Edit> bool DxfDocument::editText(EntityId id, Edit edit)
{
    requireText(id);
    lastTags(id);  // a text is mostly read (is it already so?) just before it is changed
    // The tags are moved out of the cache to save a copy. The entry is made invalid before `edit`
    // runs, so that neither a false return nor an exception leaves an emptied entry that looks
    // current.
    DxfTags tags = std::exchange(lastRead_.tags, {});
    lastRead_.id = -1;
    if (!edit(tags, textFormat()))
        return false;
    // Whoever changed a text mostly reads it next (to check it, to draw it).
    DxfTags edited = tags;
    file_.replace(id, std::move(tags));
    // The revision is read after replace, which moves it on; the one from before would make this
    // entry stale at once.
    lastRead_ = {id, file_.revision(id), std::move(edited)};
    return true;
}

bool DxfDocument::setTextString(EntityId id, QStringView string)
{
    return editText(id,
                    [&](DxfTags& tags, const TextFormat& format) { return cad::setTextString(tags, string, format); });
}

bool DxfDocument::setTextAlignment(EntityId id, int alignment)
{
    return editText(
        id, [&](DxfTags& tags, const TextFormat& format) { return cad::setTextAlignment(tags, alignment, format); });
}

bool DxfDocument::setTextInsertionPoint(EntityId id, const Point& world, PointMove move)
{
    return editText(id, [&](DxfTags& tags, const TextFormat& format) {
        return cad::setTextInsertionPoint(tags, world, format, move);
    });
}

bool DxfDocument::setTextAlignmentPoint(EntityId id, const Point& world, PointMove move)
{
    return editText(id, [&](DxfTags& tags, const TextFormat& format) {
        return cad::setTextAlignmentPoint(tags, world, format, move);
    });
}

bool DxfDocument::isOnLockedLayer(EntityId id) const
{
    requireEntity(id);
    // Texts share a few layers: the name as the file spells it is looked up before it is
    // decoded and case-folded.
    const DxfTagViews& tags = viewsOf(id);
    const int index = findDataTag(tags, 8);
    const QByteArrayView spelling = index >= 0 ? tags[size_t(index)].trimmed() : QByteArrayView("0");
    const std::string_view key(spelling.data(), size_t(spelling.size()));
    auto it = lockedBySpelling_.find(key);
    if (it == lockedBySpelling_.end()) {
        // A layer without a table entry is an unlocked one.
        const QString name = index >= 0 ? codec_.decode(spelling) : QStringLiteral("0");
        // The answer is remembered under the exact spelling. "Wall" and "WALL" thus get an entry
        // each, with the same answer from the case-folded table.
        it = lockedBySpelling_.emplace(key, layerTable().value(name.toCaseFolded(), false)).first;
    }
    return it->second;
}

// Built at the first call and kept, like lockedBySpelling_, which is filled from it. Code that
// comes to change LAYER records has to drop both.
const QHash<QString, bool>& DxfDocument::layerTable() const
{
    if (!layerTable_) {
        QHash<QString, bool> layers;
        for (RecordId id = file_.first(); id >= 0; id = file_.next(id)) {
            if (index_.records[size_t(id)].section != Section::Tables || file_.type(id) != "LAYER")
                continue;
            const DxfTags tags = file_.tags(id);
            const int layerName = findDataTag(tags, 2);
            const int flags = findDataTag(tags, 70);
            // Bit 4 of group 70 means locked: flags of 5 (4 + 1) lock the layer, flags of 1 do
            // not. Missing or unreadable flags count as 0. When two entries fold to the same name,
            // the later one wins.
            if (layerName >= 0)
                layers.insert(codec_.decode(tags[size_t(layerName)].trimmed()).toCaseFolded(),
                              flags >= 0 && (parseInteger(tags[size_t(flags)].value()).value_or(0) & 4) != 0);
        }
        layerTable_ = std::move(layers);
    }
    return *layerTable_;
}

// True or false for a layer that exists, nullopt for a name the drawing does not know. A layer
// exists through a table entry or merely through an entity that lies on it, and is unlocked in the
// second case.
std::optional<bool> DxfDocument::layerLocked(const QString& name) const
{
    const QString folded = name.toCaseFolded();
    const auto it = layerTable().constFind(folded);
    if (it != layerTable().cend())
        return *it;
    // Reads the layer of all entities, so it waits until a name is missing from the table. Layer 0
    // exists in any drawing.
    if (!entityLayers_) {
        QSet<QString> used{QStringLiteral("0")};
        for (RecordId id = file_.first(); id >= 0; id = file_.next(id)) {
            if (index_.records[size_t(id)].entity)
                used.insert(layer(id).toCaseFolded());
        }
        entityLayers_ = std::move(used);
    }
    return entityLayers_->contains(folded) ? std::optional<bool>(false) : std::nullopt;
}

// The last record that belongs to the entity: its last follower, or the entity itself when it has
// none.
RecordId DxfDocument::lastOf(EntityId id) const
{
    RecordId last = id;
    for (RecordId next = file_.next(id); next >= 0 && index_.records[size_t(next)].owner == id; next = file_.next(next))
        last = next;
    return last;
}

// Gives a handle above all known ones and not below $HANDSEED: with a highest handle of 31 and a
// seed of 2F it is 32, and the seed becomes 33 (all hexadecimal). It throws before anything has
// changed. The highest handle is kept outside DxfFile's journal, so swapChanges does not set it
// back, and the handle of an undone copy stays reserved for a redo.
uint64_t DxfDocument::takeHandle()
{
    constexpr uint64_t kLast = std::numeric_limits<uint64_t>::max();
    if (index_.maxHandle >= kLast - 1 || index_.handSeed == kLast)  // the next seed must fit as well
        throw DxfError(file_.name(), 0, QStringLiteral("図面に使えるハンドルが残っていません。"));
    const uint64_t handle = std::max(index_.handSeed.value_or(0), index_.maxHandle + 1);
    index_.maxHandle = handle;
    if (index_.handSeed) {
        // $HANDSEED names the next free handle; it moves on in the style it is written in.
        DxfTags tags = file_.tags(index_.handSeedRecord);
        DxfTag& seed = tags[size_t(index_.handSeedTag)];
        setTagValue(seed, formatHandle(handle + 1, seed.value(), index_.lowerCaseHandles));
        index_.handSeed = handle + 1;
        file_.replace(index_.handSeedRecord, std::move(tags));
    }
    return handle;
}

EntityId DxfDocument::copy(EntityId id)
{
    requireEntity(id);
    if (index_.records[size_t(id)].hasFollowers)
        throw DxfError(file_.name(), file_.line(id),
                       QStringLiteral("頂点または属性を持つ %1 は複写できません。").arg(excerpt(file_.type(id))));
    DxfTags tags = file_.tags(id);
    // Reactors name objects that watch the source, and the extension dictionary has the
    // source as its one owner: neither belongs to the copy.
    removeAppGroup(tags, kReactors);
    removeAppGroup(tags, kExtensionDictionary);
    // A copy, not a reference: the resize below may move the list.
    RecordInfo info = index_.records[size_t(id)];
    // The handle is the source's and must not be claimed twice. In a drawing without any handles
    // the copy stays without one too, and its key is # and its id.
    info.hasHandle = info.primary = false;
    if (index_.anyHandle) {
        const uint64_t handle = takeHandle();
        const int at = findDataTag(tags, 5);
        const QByteArray text = formatHandle(handle, at >= 0 ? tags[size_t(at)].value() : QByteArrayView(),
                                             index_.lowerCaseHandles);
        // A source without a handle tag gets one right behind the first tag, which has to stay in
        // front because it names the record's type.
        if (at >= 0)
            setTagValue(tags[size_t(at)], text);
        else
            tags.insert(tags.begin() + 1, makeTag(5, text, file_.style()));
        info.handle = handle;
        info.spelling = spellingOf(text);
        info.hasHandle = info.primary = true;
    }
    const EntityId added = file_.insertAfter(lastOf(id), std::move(tags));
    // The index has to grow with the file before the new id is used in it.
    index_.records.resize(size_t(file_.size()));
    index_.records[size_t(added)] = info;
    if (info.primary)
        index_.addHandle(info.handle, added);
    return added;
}

// Gives -1 for a handle that cannot be read, is unknown, or belongs to an erased record, so
// callers need a single test.
RecordId DxfDocument::recordOfHandle(QByteArrayView handle) const
{
    const std::optional<uint64_t> value = parseHandle(handle);
    const RecordId found = value ? index_.primaryOf(*value) : -1;
    return found < 0 || file_.isErased(found) ? -1 : found;
}

void DxfDocument::eraseOwned(const DxfTags& tags, uint64_t owner)
{
    // Objects this one owns: those it points to (extension dictionary, dictionary entries)
    // that name it as their owner in turn, and theirs in the same way. Nothing owned by
    // another object is touched. A work list rather than recursion: chains can be long.
    std::vector<std::pair<DxfTags, uint64_t>> work;
    work.emplace_back(tags, owner);
    while (!work.empty()) {
        // Moved out before pop_back, since the loop below appends to the same list and would
        // invalidate a reference into it.
        const auto [ownerTags, ownerHandle] = std::move(work.back());
        work.pop_back();
        std::vector<QByteArray> pointers = appGroupValues(ownerTags, kExtensionDictionary, 360);
        for (int code : {350, 360}) {
            for (int i = findDataTag(ownerTags, code); i >= 0; i = findDataTag(ownerTags, code, i + 1))
                pointers.push_back(ownerTags[size_t(i)].trimmed().toByteArray());
        }
        for (const QByteArray& pointer : pointers) {
            const RecordId child = recordOfHandle(pointer);
            // Entities are left alone even when pointed to; this removes only objects that hang on
            // one.
            if (child < 0 || index_.records[size_t(child)].entity)
                continue;
            DxfTags childTags = file_.tags(child);
            const int ownerTag = findDataTag(childTags, 330);
            // An unreadable owner handle compares unequal to any number, so such an object is
            // kept.
            if (ownerTag < 0 || parseHandle(childTags[size_t(ownerTag)].value()) != ownerHandle)
                continue;
            // Erased before its own pointers are followed. recordOfHandle no longer finds it then,
            // so objects that point at each other in a circle do not keep the loop going.
            file_.erase(child);
            work.emplace_back(std::move(childTags), index_.records[size_t(child)].handle);
        }
    }
}

void DxfDocument::leaveGroups(uint64_t handle)
{
    // Members are found in the groups themselves: not every writer gives them reactors.
    for (RecordId group : index_.groups) {
        if (file_.isErased(group))
            continue;
        DxfTags tags = file_.tags(group);
        const auto member = [&](const DxfTag& tag) { return tag.code == 340 && parseHandle(tag.value()) == handle; };
        // Starts behind the first tag, the record's type, and takes out the handle as often as it
        // is listed. A group that does not name it is not replaced and keeps its revision.
        const auto removed = std::remove_if(tags.begin() + 1, tags.end(), member);
        if (removed != tags.end()) {
            tags.erase(removed, tags.end());
            file_.replace(group, std::move(tags));
        }
    }
}

void DxfDocument::erase(EntityId id)
{
    requireEntity(id);
    // Found while the chain is still untouched; it tells the loop below where the entity's records
    // end.
    const RecordId last = lastOf(id);
    const DxfTags tags = file_.tags(id);
    const RecordInfo& info = index_.records[size_t(id)];
    if (info.primary) {  // what a duplicated handle points to is not this entity's for sure
        leaveGroups(info.handle);
        eraseOwned(tags, info.handle);
    }
    // The entity and its followers go together. The step to the next record is taken from one
    // already erased, so erasing must leave its link in place. Index entries stay as they are:
    // lookups ask the file whether a record is erased, and an undo needs no repair of the index.
    for (RecordId record = id;; record = file_.next(record)) {
        file_.erase(record);
        if (record == last)
            break;
    }
}

}  // namespace cad
