#include "drawingcanvas.h"

#include "dxf/dxferror.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace cad {

namespace {

const QColor kBackground(30, 34, 40);
const QColor kOutline(140, 150, 160);
const QColor kText(235, 235, 235);
const QColor kPicked(255, 196, 0);
const QColor kCaret(0, 200, 255);
const QColor kWindowBand(80, 140, 255);
const QColor kCrossingBand(80, 220, 120);

constexpr double kDegree = std::numbers::pi / 180;
constexpr int kDragStart = 4;        // pixels a press moves before it becomes a drag
constexpr double kHitTolerance = 3;  // pixels around the cursor that still hit
constexpr double kSmallestText = 3;  // texts lower than this many pixels are drawn as boxes
constexpr double kMargin = 0.9;      // share of the canvas the extents take
constexpr int kPaintMargin = 2;      // pixels beyond an entity's bounds that drawing it may touch

// Texts are laid out at this pixel size and scaled to their height.
const QFont& textFont()
{
    static const QFont font = [] {
        QFont f;
        f.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Tahoma")});
        f.setPixelSize(100);
        return f;
    }();
    return font;
}

const QFontMetricsF& textMetrics()
{
    static const QFontMetricsF metrics(textFont());
    return metrics;
}

// The layout font's cap height and descent, asked for at every text read and drawn: the
// font engine looks them up in the font's tables each time.
struct LayoutMetrics {
    double capHeight;
    double descent;
};

const LayoutMetrics& layoutMetrics()
{
    static const LayoutMetrics metrics{textMetrics().capHeight(), textMetrics().descent()};
    return metrics;
}

// The advance and the ink box of a run at the layout size, put together from the metrics
// of its characters, each measured once: shaping every text of a large drawing again on
// open and on every change costs seconds, and the box only models the CAD program's own.
struct RunMetrics {
    double advance = 0;
    QRectF ink;  ///< font pixels, baseline at 0, Y down; null for a run of blanks
};

RunMetrics runMetrics(const QString& string)
{
    struct Glyph {
        double advance;
        QRectF ink;
    };
    static QHash<char32_t, Glyph> glyphs;  // the user interface thread only
    RunMetrics run;
    for (qsizetype i = 0; i < string.size();) {
        char32_t code = string[i].unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(code) && i + 1 < string.size() && string[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(string[i], string[i + 1]);
            units = 2;
        }
        auto found = glyphs.constFind(code);
        if (found == glyphs.constEnd()) {
            const QString character = string.mid(i, units);
            found = glyphs.insert(
                code, {textMetrics().horizontalAdvance(character), textMetrics().tightBoundingRect(character)});
        }
        if (!found->ink.isNull())
            run.ink = run.ink.isNull() ? found->ink.translated(run.advance, 0)
                                       : run.ink.united(found->ink.translated(run.advance, 0));
        run.advance += found->advance;
        i += units;
    }
    return run;
}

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

// Unlike QRectF::intersects, also true for the bounds of a level or plumb line.
bool overlaps(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

QPainterPath areaOf(const QPolygonF& polygon)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

}  // namespace

DrawingCanvas::DrawingCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    contentRepaint_.setSingleShot(true);
    connect(&contentRepaint_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void DrawingCanvas::contentChanged()
{
    // A run changes entities between message pumps many times a second; repainting a
    // large drawing each time would take most of the run. Repaints wait eight times as
    // long as the last one took, so they take no more than a ninth of the time.
    if (!contentRepaint_.isActive())
        contentRepaint_.start(std::min(kMostRepaintDelay, lastPaint_ * 8));
}

DrawingCanvas::~DrawingCanvas() = default;

void DrawingCanvas::setDocument(std::shared_ptr<const DxfDocument> document)
{
    document_ = std::move(document);
    // The records of the drawing shown go with their room: clear() would keep it.
    items_ = std::vector<Item>();
    order_ = std::vector<EntityId>();
    hidden_ = 0;
    picked_.clear();
    pickedSet_.clear();
    caretText_.reset();
    refreshAll();
    zoomToExtents();
}

std::optional<EntityShape> DrawingCanvas::modelShape(EntityId id) const
{
    if (!document_ || !document_->contains(id) || document_->place(id).space != Space::Model)
        return std::nullopt;
    return readShape(*document_, id);
}

DrawingCanvas::Item DrawingCanvas::makeItem(EntityShape shape) const
{
    Item item;
    if (const auto* outline = std::get_if<Outline>(&shape)) {
        item.path = outlinePath(*outline);
        item.bounds = item.path.controlPointRect();
        return item;
    }
    TextShape& text = std::get<TextShape>(shape);
    item.text = true;
    const LayoutMetrics& metrics = layoutMetrics();
    const RunMetrics measured = runMetrics(text.string);
    const double advance = measured.advance;
    const double cap = metrics.capHeight;
    double scaleY = text.height / cap;  // drawing units per font pixel
    double scaleX = scaleY * text.widthFactor;
    double run = advance * scaleX;
    if (text.span > 0 && advance > 0) {
        if (text.horizontal == 5)  // fit: the width alone follows the span
            scaleX = text.span / advance;
        else {  // aligned: the height follows too
            scaleY = text.span / (advance * text.widthFactor);
            scaleX = scaleY * text.widthFactor;
        }
        run = text.span;
    }
    const int h = text.horizontal;
    const int v = text.vertical;
    const double x0 = h == 1 || h == 4 ? -run / 2 : h == 2 ? -run : 0;
    const double y0 = v == 1 ? metrics.descent * scaleY
        : v == 2 || h == 4   ? -cap * scaleY / 2
        : v == 3             ? -cap * scaleY
                             : 0;
    const PlaneMap& plane = text.plane;
    item.setGlyphs(QTransform(scaleX, 0, 0, -scaleY, x0, y0)
                   * QTransform(1, 0, std::tan(text.oblique * kDegree), 1, 0, 0)
                   * QTransform(text.backward ? -1 : 1, 0, 0, text.upsideDown ? -1 : 1, 0, 0)
                   * QTransform(plane.axisX.x(), plane.axisX.y(), plane.axisY.x(), plane.axisY.y(), plane.origin.x(),
                                plane.origin.y()));
    item.ink = QRectF(0, -cap, advance, cap + metrics.descent).united(measured.ink);
    item.bounds = item.box().boundingRect();
    item.stringHash = qHash(text.string);
    return item;
}

const DrawingCanvas::Item* DrawingCanvas::drawnItem(EntityId id) const
{
    if (id < 0 || size_t(id) >= items_.size() || !items_[size_t(id)].drawn)
        return nullptr;
    return &items_[size_t(id)];
}

void DrawingCanvas::show(EntityId id, Item item)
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

void DrawingCanvas::hide(EntityId id)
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

DrawingCanvas::Change DrawingCanvas::updateItem(EntityId id)
{
    const uint32_t revision = document_->revision(id);
    if (size_t(id) < items_.size() && items_[size_t(id)].read && items_[size_t(id)].revision == revision)
        return Change::None;
    std::optional<EntityShape> shape = modelShape(id);
    const Item* drawn = drawnItem(id);
    Change change = Change::None;
    if (!shape) {
        if (drawn) {
            hide(id);
            change = Change::Went;
        }
    } else {
        Item item = makeItem(std::move(*shape));
        if (!drawn || !drawn->looksLike(item)) {
            change = drawn ? Change::Changed : Change::Came;
            show(id, std::move(item));
        }
    }
    if (size_t(id) >= items_.size())
        items_.resize(size_t(id) + 1);
    items_[size_t(id)].read = true;
    items_[size_t(id)].revision = revision;
    return change;
}

bool DrawingCanvas::refresh(EntityId id)
{
    const Change change = updateItem(id);
    if (change != Change::None)
        contentChanged();
    return change != Change::None;
}

bool DrawingCanvas::restore(const std::vector<EntityId>& ids)
{
    bool changed = false;
    bool came = false;
    bool went = false;
    for (EntityId id : ids) {
        const Change change = updateItem(id);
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
            if (drawnItem(id))
                order_.push_back(id);
        }
        hidden_ = 0;
    }
    if (changed)
        contentChanged();
    return came || went;
}

bool DrawingCanvas::refreshAll()
{
    // Entities whose records have not changed since they were read are kept as they are.
    bool changed = false;
    std::vector<EntityId> order;
    std::vector<bool> present;
    if (document_) {
        const std::vector<EntityId> entities = document_->entities();
        if (!entities.empty())  // one allocation for a drawing read whole, not a doubling series
            items_.reserve(size_t(*std::max_element(entities.begin(), entities.end())) + 1);
        for (EntityId id : entities) {
            changed = updateItem(id) != Change::None || changed;
            if (size_t(id) >= present.size())
                present.resize(size_t(id) + 1);
            present[size_t(id)] = true;
            if (drawnItem(id))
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
    // A regeneration is asked for when changes are done: shown at once, not after the
    // pause that spaces repaints during a run.
    if (changed)
        update();
    return changed;
}

std::optional<QRectF> DrawingCanvas::extents() const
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

void DrawingCanvas::zoomToExtents()
{
    fitted_ = true;
    const std::optional<QRectF> all = extents();
    if (!all) {
        center_ = {};
        scale_ = 1;
        update();
        return;
    }
    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    const double byWidth = all->width() > 0 ? width() * kMargin / all->width() : kInfinite;
    const double byHeight = all->height() > 0 ? height() * kMargin / all->height() : kInfinite;
    scale_ = std::min(byWidth, byHeight);
    if (!std::isfinite(scale_))  // a single point
        scale_ = 1;
    center_ = all->center();
    update();
}

QTransform DrawingCanvas::view() const
{
    return QTransform(scale_, 0, 0, -scale_, width() / 2.0 - center_.x() * scale_,
                      height() / 2.0 + center_.y() * scale_);
}

QPointF DrawingCanvas::toScreen(QPointF world) const
{
    return view().map(world);
}

QPointF DrawingCanvas::toWorld(QPointF screen) const
{
    return {center_.x() + (screen.x() - width() / 2.0) / scale_, center_.y() - (screen.y() - height() / 2.0) / scale_};
}

std::optional<QPolygonF> DrawingCanvas::outlineOf(EntityId id) const
{
    const Item* item = drawnItem(id);
    if (!item)
        return std::nullopt;
    return view().map(item->text ? item->box() : QPolygonF(item->bounds));
}

void DrawingCanvas::startPick(std::function<bool(EntityId)> accepts)
{
    accepts_ = std::move(accepts);
    picked_.clear();
    pickedSet_.clear();
    picking_ = true;
    setCursor(Qt::CrossCursor);
    setFocus(Qt::OtherFocusReason);
    update();
}

void DrawingCanvas::stopPick()
{
    picking_ = false;
    accepts_ = nullptr;
    picked_.clear();
    pickedSet_.clear();
    band_.reset();
    unsetCursor();
    update();
}

void DrawingCanvas::setCaretText(std::optional<EntityId> id)
{
    if (caretText_ == id)
        return;
    // Only where the highlight goes and where it was: the caret moves as the user types,
    // and a whole large drawing takes a while to paint.
    updateAround(caretText_);
    caretText_ = id;
    updateAround(caretText_);
}

void DrawingCanvas::updateAround(std::optional<EntityId> id)
{
    if (const std::optional<QPolygonF> outline = id ? outlineOf(*id) : std::nullopt)
        update(
            outline->boundingRect().toAlignedRect().adjusted(-kPaintMargin, -kPaintMargin, kPaintMargin, kPaintMargin));
}

QString DrawingCanvas::stringOf(EntityId id) const
{
    try {
        return document_->text(id).string;
    } catch (const DxfError&) {
        return {};  // read as it stands when its record was; not expected to fail now
    }
}

void DrawingCanvas::drawItem(QPainter& painter, EntityId id, const Item& item, const QColor& colour) const
{
    const QTransform toScreen = view();
    if (!item.text) {
        QPen pen(colour, 1);
        pen.setCosmetic(true);  // one pixel at any zoom
        painter.setPen(pen);
        painter.setTransform(toScreen);
        painter.drawPath(item.path);
        return;
    }
    const QTransform glyphs = item.glyphs() * toScreen;
    painter.resetTransform();
    if (drawnAsBox(glyphs)) {
        if (glyphs.type() <= QTransform::TxScale) {  // upright: a rectangle fills far faster than a polygon
            painter.fillRect(glyphs.mapRect(item.ink), colour);
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(glyphs.map(QPolygonF(item.ink)));
        painter.setBrush(Qt::NoBrush);
        return;
    }
    painter.setTransform(glyphs);
    painter.setFont(textFont());
    painter.setPen(colour);
    painter.drawText(QPointF(0, 0), stringOf(id));
}

bool DrawingCanvas::drawnAsBox(const QTransform& glyphsToScreen) const
{
    const QLineF capHeight(glyphsToScreen.map(QPointF(0, 0)),
                           glyphsToScreen.map(QPointF(0, -layoutMetrics().capHeight)));
    return capHeight.length() < kSmallestText;
}

void DrawingCanvas::drawMarked(QPainter& painter, const Item& item, const QColor& colour) const
{
    painter.resetTransform();
    QColor fill = colour;
    fill.setAlpha(35);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(fill);
    painter.drawPolygon(view().map(item.text ? item.box() : QPolygonF(item.bounds)));
    painter.setBrush(Qt::NoBrush);
}

void DrawingCanvas::paintEvent(QPaintEvent* event)
{
    QElapsedTimer timer;
    timer.start();
    contentRepaint_.stop();  // this paint shows every change so far
    paintDrawing(event->rect());
    lastPaint_ = std::chrono::milliseconds(timer.elapsed());
}

void DrawingCanvas::paintDrawing(const QRect& dirty)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    if (!document_) {
        painter.setPen(kOutline);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("「開く」で DXF 図面を開いてください"));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QTransform toWorld = view().inverted();
    const QRectF visible = toWorld.mapRect(QRectF(rect()));
    // Painting a part of the canvas (where the caret's highlight moved) needs only what may
    // touch it: outlines and boxes stay within their bounds but for the pixels smoothed at
    // their edges and the marks' outlines; glyphs may reach a little beyond their boxes.
    const bool partial = !dirty.contains(rect());
    const QRectF near = toWorld.mapRect(
        QRectF(dirty.adjusted(-kPaintMargin, -kPaintMargin, kPaintMargin, kPaintMargin)));
    const auto touches = [&](const Item& item) {
        return !partial || overlaps(item.bounds, near) || (item.text && !drawnAsBox(item.glyphs() * view()));
    };

    for (EntityId id : order_) {
        const Item& item = items_[size_t(id)];
        if (item.drawn && !item.text && overlaps(item.bounds, visible) && touches(item))
            drawItem(painter, id, item, kOutline);
    }
    for (EntityId id : order_) {
        const Item& item = items_[size_t(id)];
        if (!item.drawn || !item.text || !overlaps(item.bounds, visible) || !touches(item))
            continue;
        const bool picked = pickedSet_.contains(id);
        const bool caret = caretText_ == id;
        // A text drawn as a box in the mark's colour is marked enough; a zoomed-out
        // drawing of a whole pick would otherwise paint every box twice.
        if ((picked || caret) && !drawnAsBox(item.glyphs() * view()))
            drawMarked(painter, item, picked ? kPicked : kCaret);
        drawItem(painter, id, item, picked ? kPicked : caret ? kCaret : kText);
    }
    for (EntityId id : picked_) {  // picked outlines, over the rest
        const Item* item = drawnItem(id);
        if (item && !item->text)
            drawMarked(painter, *item, kPicked);
    }

    if (band_) {
        const bool crossing = band_->right() < band_->left();
        const QColor colour = crossing ? kCrossingBand : kWindowBand;
        QColor fill = colour;
        fill.setAlpha(40);
        painter.resetTransform();
        painter.setPen(QPen(colour, 1, crossing ? Qt::DashLine : Qt::SolidLine));
        painter.setBrush(fill);
        painter.drawRect(QRectF(band_->topLeft(), band_->bottomRight()).normalized());
    }
}

void DrawingCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fitted_)
        zoomToExtents();
}

bool DrawingCanvas::hits(EntityId id, const Item& item, QPointF world, double tolerance) const
{
    if (!accepts_ || !accepts_(id))
        return false;
    const QRectF around(world - QPointF(tolerance, tolerance), QSizeF(2 * tolerance, 2 * tolerance));
    if (!overlaps(item.bounds, around))
        return false;
    if (item.text)
        return areaOf(item.box()).intersects(around);
    QPainterPathStroker stroker;
    stroker.setWidth(2 * tolerance);
    return stroker.createStroke(item.path).intersects(around);
}

void DrawingCanvas::toggleAt(QPointF screen)
{
    const QPointF world = toWorld(screen);
    const double tolerance = kHitTolerance / scale_;
    // The entity drawn last is on top.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const Item& item = items_[size_t(*it)];
        if (!item.drawn || !hits(*it, item, world, tolerance))
            continue;
        if (pickedSet_.insert(*it).second)
            picked_.push_back(*it);
        else {
            pickedSet_.erase(*it);
            std::erase(picked_, *it);
        }
        emit pickChanged();
        update();
        return;
    }
}

void DrawingCanvas::selectInside(const QRect& band, bool crossing)
{
    const QRectF window = view().inverted().mapRect(QRectF(band));
    bool changed = false;
    for (EntityId id : order_) {
        const Item& item = items_[size_t(id)];
        if (!item.drawn || !accepts_ || pickedSet_.contains(id) || !accepts_(id))
            continue;
        bool taken = window.contains(item.bounds);
        if (!taken && crossing && overlaps(item.bounds, window))
            taken = (item.text ? areaOf(item.box()) : item.path).intersects(window);
        if (taken) {
            picked_.push_back(id);
            pickedSet_.insert(id);
            changed = true;
        }
    }
    if (changed)
        emit pickChanged();
    update();
}

void DrawingCanvas::zoomAbout(QPointF screen, double factor)
{
    const QPointF world = toWorld(screen);
    scale_ = std::clamp(scale_ * factor, 1e-9, 1e9);
    center_ = {world.x() - (screen.x() - width() / 2.0) / scale_, world.y() + (screen.y() - height() / 2.0) / scale_};
    fitted_ = false;
    update();
}

void DrawingCanvas::panBy(QPointF screenDelta)
{
    center_ += QPointF(-screenDelta.x() / scale_, screenDelta.y() / scale_);
    fitted_ = false;
    update();
}

void DrawingCanvas::mousePressEvent(QMouseEvent* event)
{
    if (picking_ && event->button() == Qt::RightButton) {
        emit pickEnded(true);
        return;
    }
    if (dragButton_ != Qt::NoButton || (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton))
        return;
    dragButton_ = event->button();
    pressAt_ = lastAt_ = event->position().toPoint();
}

void DrawingCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (dragButton_ == Qt::MiddleButton || (dragButton_ == Qt::LeftButton && !picking_)) {
        panBy(at - lastAt_);
    } else if (dragButton_ == Qt::LeftButton && (band_ || (at - pressAt_).manhattanLength() > kDragStart)) {
        band_ = QRect(pressAt_, at);  // not normalised: its direction chooses the rule
        update();
    }
    lastAt_ = at;
}

void DrawingCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != dragButton_)
        return;
    const QPoint at = event->position().toPoint();
    if (dragButton_ == Qt::LeftButton && picking_) {
        if (band_ || (at - pressAt_).manhattanLength() > kDragStart)
            selectInside(QRect(pressAt_, at).normalized(), at.x() < pressAt_.x());
        else
            toggleAt(pressAt_);
    }
    dragButton_ = Qt::NoButton;
    band_.reset();
    update();
}

void DrawingCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton)
        zoomToExtents();
    else
        mousePressEvent(event);
}

void DrawingCanvas::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y();
    if (steps != 0)
        zoomAbout(event->position(), std::pow(1.2, steps / 120.0));
    event->accept();
}

void DrawingCanvas::keyPressEvent(QKeyEvent* event)
{
    if (picking_) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit pickEnded(true);
            return;
        case Qt::Key_Escape:
            emit pickEnded(false);
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

}  // namespace cad
