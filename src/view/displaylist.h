#pragma once
// What the drawing window draws of a drawing's model space, and in which order: an item
// per entity, with its outline or its text run placed in the world (Y up), kept by entity
// id so that a change to one entity re-reads that entity only. The drawing order is file
// order, with entities added since after them. No widget: the window paints and picks
// from it.

#include "entityshape.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace cad {

class DisplayList {
public:
    // What is drawn of one entity; no copy of its shape is kept, as a large drawing holds
    // a hundred thousand of them. A text's string stays in the document, which it is read
    // from when the text is drawn large enough to read.
    struct Item {
        QPainterPath path;                            ///< outlines: in world coordinates
        std::array<double, 6> map{1, 0, 0, 1, 0, 0};  ///< texts: font pixels (Y down, baseline at 0) to world, affine
        QRectF ink;                                   ///< texts: the run's box in font pixels
        QRectF bounds;                                ///< world
        size_t stringHash = 0;                        ///< texts: of the string drawn, to see whether it changed
        uint32_t revision = 0;                        ///< of the entity's record when it was read
        bool read = false;                            ///< the entity was read at `revision` (drawn or not)
        bool text = false;
        bool drawn = false;   ///< shown now
        bool listed = false;  ///< its id is in the drawing order (also for a while after it is hidden)

        QTransform glyphs() const { return QTransform(map[0], map[1], map[2], map[3], map[4], map[5]); }
        void setGlyphs(const QTransform& glyphs)
        {
            map = {glyphs.m11(), glyphs.m12(), glyphs.m21(), glyphs.m22(), glyphs.dx(), glyphs.dy()};
        }
        QPolygonF box() const { return glyphs().map(QPolygonF(ink)); }  ///< texts: the run's box in world coordinates
        bool looksLike(const Item& other) const
        {
            return text == other.text && stringHash == other.stringHash && map == other.map && ink == other.ink
                && path == other.path;
        }
    };

    // The drawing listed (null: none); forgets every item and reads every entity.
    void setDocument(std::shared_ptr<const DxfDocument> document);
    const std::shared_ptr<const DxfDocument>& document() const { return document_; }

    // Re-read one entity (changed, added or erased), or all of them; true when what is
    // drawn has changed. Entities whose records have not changed since they were read are
    // kept as they are.
    bool refresh(EntityId id);
    bool refreshAll();
    // Re-read the entities an undo or redo changed; those that come back take their
    // place in file order again.
    struct Restored {
        bool changed = false;     ///< what is drawn has changed
        bool cameOrWent = false;  ///< some entities are drawn now that were not, or no longer are
    };
    Restored restore(const std::vector<EntityId>& ids);

    // The item of an entity drawn; null when it is not.
    const Item* drawn(EntityId id) const
    {
        if (id < 0 || size_t(id) >= items_.size() || !items_[size_t(id)].drawn)
            return nullptr;
        return &items_[size_t(id)];
    }
    // The drawing order: each entity drawn once, later ones over earlier ones. It may
    // still list entities no longer drawn, which drawn() tells apart.
    const std::vector<EntityId>& order() const { return order_; }
    std::optional<QRectF> extents() const;  ///< world bounds of everything drawn

private:
    enum class Change { None, Changed, Came, Went };
    Change update(EntityId id);  ///< re-reads the entity if its record changed
    std::optional<EntityShape> modelShape(EntityId id) const;
    void show(EntityId id, Item item);
    void hide(EntityId id);

    std::shared_ptr<const DxfDocument> document_;
    std::vector<Item> items_;      ///< by entity id
    std::vector<EntityId> order_;  ///< drawing order: file order, later copies after
    size_t hidden_ = 0;            ///< ids in order_ of entities no longer drawn
};

}  // namespace cad
