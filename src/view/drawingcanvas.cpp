#include "drawingcanvas.h"

#include "dxf/dxferror.h"
#include "textrunmetrics.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace cad {

namespace {

const QColor kBackground(30, 34, 40);
const QColor kOutline(140, 150, 160);
const QColor kText(235, 235, 235);
const QColor kPicked(255, 196, 0);
const QColor kCaret(0, 200, 255);
const QColor kWindowBand(80, 140, 255);
const QColor kCrossingBand(80, 220, 120);

constexpr int kDragStart = 4;        // pixels a press moves before it becomes a drag
constexpr double kHitTolerance = 3;  // pixels around the cursor that still hit
constexpr double kSmallestText = 3;  // texts lower than this many pixels are drawn as boxes
constexpr double kMargin = 0.9;      // share of the canvas the extents take
constexpr int kPaintMargin = 2;      // pixels beyond an entity's bounds that drawing it may touch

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
    list_.setDocument(std::move(document));
    picked_.clear();
    pickedSet_.clear();
    caretText_.reset();
    zoomToExtents();
}

bool DrawingCanvas::refresh(EntityId id)
{
    const bool changed = list_.refresh(id);
    if (changed)
        contentChanged();
    return changed;
}

bool DrawingCanvas::restore(const std::vector<EntityId>& ids)
{
    const DisplayList::Restored restored = list_.restore(ids);
    if (restored.changed)
        contentChanged();
    return restored.cameOrWent;
}

bool DrawingCanvas::refreshAll()
{
    const bool changed = list_.refreshAll();
    // A regeneration is asked for when changes are done: shown at once, not after the
    // pause that spaces repaints during a run.
    if (changed)
        update();
    return changed;
}

void DrawingCanvas::zoomToExtents()
{
    fitted_ = true;
    const std::optional<QRectF> all = list_.extents();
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
    const Item* item = list_.drawn(id);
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
        return list_.document()->text(id).string;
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
    if (!list_.document()) {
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

    for (EntityId id : list_.order()) {
        const Item* item = list_.drawn(id);
        if (item && !item->text && overlaps(item->bounds, visible) && touches(*item))
            drawItem(painter, id, *item, kOutline);
    }
    for (EntityId id : list_.order()) {
        const Item* item = list_.drawn(id);
        if (!item || !item->text || !overlaps(item->bounds, visible) || !touches(*item))
            continue;
        const bool picked = pickedSet_.contains(id);
        const bool caret = caretText_ == id;
        // A text drawn as a box in the mark's colour is marked enough; a zoomed-out
        // drawing of a whole pick would otherwise paint every box twice.
        if ((picked || caret) && !drawnAsBox(item->glyphs() * view()))
            drawMarked(painter, *item, picked ? kPicked : kCaret);
        drawItem(painter, id, *item, picked ? kPicked : caret ? kCaret : kText);
    }
    for (EntityId id : picked_) {  // picked outlines, over the rest
        const Item* item = list_.drawn(id);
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
    const std::vector<EntityId>& order = list_.order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Item* item = list_.drawn(*it);
        if (!item || !hits(*it, *item, world, tolerance))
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
    for (EntityId id : list_.order()) {
        const Item* item = list_.drawn(id);
        if (!item || !accepts_ || pickedSet_.contains(id) || !accepts_(id))
            continue;
        bool taken = window.contains(item->bounds);
        if (!taken && crossing && overlaps(item->bounds, window))
            taken = (item->text ? areaOf(item->box()) : item->path).intersects(window);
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
