#pragma once
// A DXF drawing opened for editing its TEXT entities. The file is kept at the tag level
// (DxfFile): whatever no edit touches is written back byte for byte. Entities are
// addressed by an EntityId that stays valid, and unique, for the life of the document;
// `key` gives the string the automation interface hands out as the entity's handle.

#include "diskstate.h"
#include "dxfcodec.h"
#include "dxffile.h"
#include "dxfindex.h"
#include "dxftext.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cad {

using EntityId = RecordId;

enum class Space { Model, Paper, Block };

struct EntityPlace {
    Space space = Space::Model;
    QString block;  ///< name of the block when `space` is Block
};

class DxfDocument {
public:
    // Throws DxfError naming the file (and the line) when it cannot be read.
    static DxfDocument open(const QString& path);
    static DxfDocument fromBytes(QByteArray bytes, const QString& name);

    DxfDocument(DxfDocument&&) noexcept;
    DxfDocument& operator=(DxfDocument&&) noexcept;
    ~DxfDocument();

    // What a save does when the document's own file no longer holds what was read of it
    // (or saved to it last): another program has changed it.
    enum class ChangedOnDisk { Refuse, Overwrite };
    // Atomic; the file it replaces is kept as NAME.bak; the document is then the saved
    // file's. Throws DxfError, and ChangedOnDiskError (nothing changed) when saving over
    // its own file that has changed on disk, unless told to overwrite it. The caller
    // holds the drawing's lock (drawinglock.h).
    void save(const QString& path, ChangedOnDisk changed = ChangedOnDisk::Refuse);
    QByteArray toBytes() const;
    bool isModified() const { return file_.isModified(); }
    // The document's file no longer holds what was read of it or saved to it last.
    bool isChangedOnDisk() const;

    const QString& fileName() const { return file_.name(); }
    QByteArray version() const;  ///< $ACADVER; "AC1009" without one
    const DxfCodec& codec() const { return codec_; }
    bool hasHandles() const { return index_.anyHandle; }

    // Graphical entities of the ENTITIES section and the blocks, in file order; the
    // VERTEX, ATTRIB and SEQEND records of an entity are part of it.
    std::vector<EntityId> entities() const;
    bool contains(EntityId id) const;  ///< a graphical entity that is not erased
    // Changes whenever the entity's record does (edited, erased, restored by undo), so
    // that what was read of it can be kept until then.
    uint32_t revision(EntityId id) const { return file_.revision(id); }
    QByteArray type(EntityId id) const;  ///< "TEXT", "LINE" ...
    bool isText(EntityId id) const;      ///< a TEXT that is not erased; never throws
    EntityPlace place(EntityId id) const;
    QString layer(EntityId id) const;
    DxfTags tags(EntityId id) const;
    // The same tags as views of the entity's lines: valid until the next call of a reading
    // function or an edit. The text, layer and place are read from these same views, so a
    // caller that wants the tags as well as those parses the record once.
    const DxfTagViews& tagViews(EntityId id) const;
    // The VERTEX, ATTRIB and SEQEND records that belong to the entity, in file order.
    std::vector<DxfTags> followers(EntityId id) const;

    // The handle for most entities ("1A2"); "1A2#57" for a later entity with a handle an
    // earlier one already has, "#57" for an entity without one.
    QString key(EntityId id) const;
    std::optional<EntityId> find(QStringView key) const;  ///< entities only

    // The text functions throw DxfError when `id` is no TEXT or a value is malformed;
    // edits return false when nothing had to change (see dxftext.h). The text read last
    // is kept until its record changes: callers ask for one property after another.
    TextProperties text(EntityId id) const;
    bool setTextString(EntityId id, QStringView string);
    bool setTextAlignment(EntityId id, int alignment);
    bool setTextInsertionPoint(EntityId id, const Point& world, PointMove move = PointMove::WholeText);
    bool setTextAlignmentPoint(EntityId id, const Point& world, PointMove move = PointMove::WholeText);

    // Whether the layer is locked (LAYER table, flag 4); none for a layer the drawing does
    // not know. Layers its entities are on count as unlocked layers even without a table
    // entry, as CAD programs make them when they load such a file. Layer names are
    // compared regardless of case.
    std::optional<bool> layerLocked(const QString& name) const;
    bool isOnLockedLayer(EntityId id) const;  ///< whether the layer the entity is on is locked

    // A copy right after the entity: a new handle beyond $HANDSEED and every handle of
    // the file ($HANDSEED advanced), no reactors and no extension dictionary; extended
    // data kept. A drawing without handles gets none.
    EntityId copy(EntityId id);
    // Erases the entity with its VERTEX/ATTRIB/SEQEND records, the objects it owns (its
    // extension dictionary) and its membership in groups.
    void erase(EntityId id);

    // Undo of edits, as DxfFile gives it (dxfchanges.h). Handles are never given twice:
    // an undone copy keeps its handle, and later copies take new ones.
    void recordChanges(DxfChanges* changes) { file_.recordChanges(changes); }
    void swapChanges(DxfChanges& changes) { file_.swapChanges(changes); }

private:
    DxfDocument(DxfFile file, DxfIndex index);

    void requireEntity(EntityId id) const;
    void requireText(EntityId id) const;
    TextFormat textFormat() const;
    template <typename Edit> bool editText(EntityId id, Edit edit);
    RecordId lastOf(EntityId id) const;
    RecordId recordOfHandle(QByteArrayView handle) const;
    void eraseOwned(const DxfTags& tags, uint64_t owner);
    void leaveGroups(uint64_t handle);
    uint64_t takeHandle();

    // The entity edited last as tags of its own: an edit mostly follows another.
    struct LastRead {
        EntityId id = -1;
        uint32_t revision = 0;
        DxfTags tags;
    };
    const DxfTags& lastTags(EntityId id) const;  ///< of an entity known to be there
    // The record viewed last, and the text read from it: a list of hundreds of thousands of
    // texts is read without copying a tag.
    struct LastViews {
        EntityId id = -1;
        uint32_t revision = 0;
        DxfTagViews views;
    };
    struct LastText {
        EntityId id = -1;
        uint32_t revision = 0;
        TextProperties text;
    };
    const DxfTagViews& viewsOf(EntityId id) const;  ///< of an entity known to be there
    DxfFile file_;
    DxfIndex index_;
    mutable LastRead lastRead_;
    mutable LastViews lastViews_;
    mutable LastText lastText_;
    // Gathered when first asked for: edits never change the layer table, and copies stay
    // on their source's layer.
    const QHash<QString, bool>& layerTable() const;           ///< locked state by case-folded name
    mutable std::optional<QHash<QString, bool>> layerTable_;  ///< of the LAYER table
    mutable std::optional<QSet<QString>> entityLayers_;       ///< case-folded names entities are on
    struct SpellingHash {
        using is_transparent = void;
        size_t operator()(std::string_view spelling) const { return std::hash<std::string_view>{}(spelling); }
    };
    // The same by the layer's name as entities spell it in the file.
    mutable std::unordered_map<std::string, bool, SpellingHash, std::equal_to<>> lockedBySpelling_;
    DxfCodec codec_;
    int version_;
    std::optional<DiskState> disk_;  ///< what the file held when read or saved; none: no file
};

}  // namespace cad
