#include "displaylist.h"

#include "textrunmetrics.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cad {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

void addSegment(QPainterPath& path, QPointF from, QPointF to, double bulge)
{
    if (std::abs(bulge) < 1e-9 || from == to) {
        path.lineTo(to);
        return;
    }
    // Qt's angles turn clockwise in model coordinates (Y up): both change sign.
    const BulgeArc arc = bulgeArc(from, to, bulge);
    const QPointF corner(arc.radius, arc.radius);
    path.arcTo(QRectF(arc.center - corner, arc.center + corner), -arc.startAngle / kDegree, -arc.sweep / kDegree);
}

QPainterPath outlinePath(const Outline& outline)
{
    QPainterPath path;
    const auto& points = outline.points;
    if (points.empty())
        return path;
    const auto at = [&](size_t i) { return QPointF(points[i].x, points[i].y); };
    path.moveTo(at(0));
    const size_t segments = outline.closed ? points.size() : points.size() - 1;
    for (size_t i = 0; i < segments; ++i)
        addSegment(path, at(i), at((i + 1) % points.size()), points[i].bulge);
    if (outline.closed)
        path.closeSubpath();
    const PlaneMap& plane = outline.plane;
    return QTransform(plane.axisX.x(), plane.axisX.y(), plane.axisY.x(), plane.axisY.y(), plane.origin.x(),
                      plane.origin.y())
        .map(path);
}

DisplayList::Item makeItem(const EntityShape& shape)
{
    DisplayList::Item item;
    if (const auto* outline = std::get_if<Outline>(&shape)) {
        item.path = outlinePath(*outline);
        item.bounds = item.path.controlPointRect();
        return item;
    }
    const TextShape& text = std::get<TextShape>(shape);
    const PlacedRun run = placeRun(text);
    item.text = true;
    item.setGlyphs(run.glyphs);
    item.ink = run.ink;
    item.bounds = item.box().boundingRect();
    item.stringHash = qHash(text.string);
    return item;
}

}  // namespace

void DisplayList::setDocument(std::shared_ptr<const DxfDocument> document)
{
    document_ = std::move(document);
    // The records of the drawing shown go with their room: clear() would keep it.
    items_ = std::vector<Item>();
    order_ = std::vector<EntityId>();
    hidden_ = 0;
    refreshAll();
}

std::optional<EntityShape> DisplayList::modelShape(EntityId id) const
{
    if (!document_ || !document_->contains(id) || document_->place(id).space != Space::Model)
        return std::nullopt;
    return readShape(*document_, id);
}

void DisplayList::show(EntityId id, Item item)
{
    if (size_t(id) >= items_.size())
        items_.resize(size_t(id) + 1);
    Item& slot = items_[size_t(id)];
    const bool listed = slot.listed;
    if (listed && !slot.drawn)
        --hidden_;  // back at its old place in the drawing order
    slot = std::move(item);
    slot.drawn = true;
    slot.listed = true;
    if (!listed)
        order_.push_back(id);
}

void DisplayList::hide(EntityId id)
{
    Item& slot = items_[size_t(id)];
    slot = Item{};
    slot.listed = true;
    // Taking ids out of the drawing order one by one would cost its length each time.
    if (++hidden_ > order_.size() / 2) {
        std::erase_if(order_, [this](EntityId listedId) {
            Item& listedItem = items_[size_t(listedId)];
            listedItem.listed = listedItem.drawn;
            return !listedItem.drawn;
        });
        hidden_ = 0;
    }
}

DisplayList::Change DisplayList::update(EntityId id)
{
    const uint32_t revision = document_->revision(id);
    if (size_t(id) < items_.size() && items_[size_t(id)].read && items_[size_t(id)].revision == revision)
        return Change::None;
    std::optional<EntityShape> shape = modelShape(id);
    const Item* shown = drawn(id);
    Change change = Change::None;
    if (!shape) {
        if (shown) {
            hide(id);
            change = Change::Went;
        }
    } else {
        Item item = makeItem(*shape);
        if (!shown || !shown->looksLike(item)) {
            change = shown ? Change::Changed : Change::Came;
            show(id, std::move(item));
        }
    }
    if (size_t(id) >= items_.size())
        items_.resize(size_t(id) + 1);
    items_[size_t(id)].read = true;
    items_[size_t(id)].revision = revision;
    return change;
}

bool DisplayList::refresh(EntityId id)
{
    return update(id) != Change::None;
}

DisplayList::Restored DisplayList::restore(const std::vector<EntityId>& ids)
{
    bool changed = false;
    bool came = false;
    bool went = false;
    for (EntityId id : ids) {
        const Change change = update(id);
        changed = changed || change != Change::None;
        came = came || change == Change::Came;
        went = went || change == Change::Went;
    }
    if (came) {
        // One pass in file order, however many came back.
        for (Item& item : items_)
            item.listed = item.drawn;
        order_.clear();
        for (EntityId id : document_->entities()) {
            if (drawn(id))
                order_.push_back(id);
        }
        hidden_ = 0;
    }
    return {changed, came || went};
}

bool DisplayList::refreshAll()
{
    bool changed = false;
    std::vector<EntityId> order;
    std::vector<bool> present;
    if (document_) {
        const std::vector<EntityId> entities = document_->entities();
        if (!entities.empty())  // one allocation for a drawing read whole, not a doubling series
            items_.reserve(size_t(*std::max_element(entities.begin(), entities.end())) + 1);
        for (EntityId id : entities) {
            changed = update(id) != Change::None || changed;
            if (size_t(id) >= present.size())
                present.resize(size_t(id) + 1);
            present[size_t(id)] = true;
            if (drawn(id))
                order.push_back(id);
        }
    }
    for (size_t id = 0; id < items_.size(); ++id) {
        Item& item = items_[id];
        if (item.drawn && (id >= present.size() || !present[id])) {  // its entity is gone
            item = Item{};
            changed = true;
        }
        item.listed = item.drawn;
    }
    order_ = std::move(order);
    hidden_ = 0;
    return changed;
}

std::optional<QRectF> DisplayList::extents() const
{
    std::optional<QRectF> all;
    for (EntityId id : order_) {
        const Item& item = items_[size_t(id)];
        if (!item.drawn)
            continue;
        const QRectF& b = item.bounds;
        if (!all) {
            all = b;
            continue;
        }
        all = QRectF(QPointF(std::min(all->left(), b.left()), std::min(all->top(), b.top())),
                     QPointF(std::max(all->right(), b.right()), std::max(all->bottom(), b.bottom())));
    }
    return all;
}

}  // namespace cad
