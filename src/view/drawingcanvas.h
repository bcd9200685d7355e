#pragma once
// The model space of a drawing on screen: texts, lines, polylines, circles and arcs,
// with Y up, wheel zoom about the cursor and pan (middle drag, or left drag outside a
// pick), painted from the display list of the drawing.
//
// During a pick a click toggles the entity under the cursor and a drag selects by a
// window: dragged to the right, the entities entirely inside it; dragged to the left,
// every entity it touches. Enter or a right click ends the pick, Esc cancels it.

#include "displaylist.h"

#include <QPolygonF>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace cad {

class DrawingCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DrawingCanvas(QWidget* parent = nullptr);
    ~DrawingCanvas() override;

    // The drawing shown (null: none); reads every model-space entity and zooms to extents.
    void setDocument(std::shared_ptr<const DxfDocument> document);
    const std::shared_ptr<const DxfDocument>& document() const { return list_.document(); }

    // Re-read one entity (changed, added or erased), or all of them; true when what is
    // drawn has changed. One entity's change is shown with the next paused repaint, all
    // of them at once.
    bool refresh(EntityId id);
    bool refreshAll();
    // Re-read the entities an undo or redo changed; those that come back take their
    // place in file order again. True when some came or went.
    bool restore(const std::vector<EntityId>& ids);
    bool isDrawn(EntityId id) const { return list_.drawn(id) != nullptr; }

    void zoomToExtents();
    std::optional<QRectF> extents() const { return list_.extents(); }  ///< world bounds of everything drawn
    QPointF toScreen(QPointF world) const;
    QPointF toWorld(QPointF screen) const;
    double scale() const { return scale_; }                 ///< pixels per drawing unit
    std::optional<QPolygonF> outlineOf(EntityId id) const;  ///< on screen: a text's box, an outline's bounds

    // While a pick runs, clicks and drags select entities that `accepts` lets through.
    void startPick(std::function<bool(EntityId)> accepts);
    void stopPick();  ///< forgets the picked entities
    bool isPicking() const { return picking_; }
    const std::vector<EntityId>& picked() const { return picked_; }  ///< in the order they were picked

    // The text the main window's caret stands on, highlighted apart from picked ones.
    void setCaretText(std::optional<EntityId> id);
    std::optional<EntityId> caretText() const { return caretText_; }

signals:
    void pickEnded(bool accepted);  ///< Enter or right click: true; Esc: false
    void pickChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    using Item = DisplayList::Item;

    static constexpr std::chrono::milliseconds kMostRepaintDelay{250};

    void contentChanged();                          ///< schedules the repaint after entities changed
    void paintDrawing(const QRect& dirty);          ///< what lies within `dirty` (canvas pixels)
    void updateAround(std::optional<EntityId> id);  ///< repaints where the entity is drawn
    QTransform view() const;                        ///< world to screen
    QString stringOf(EntityId id) const;            ///< a text's string as the document holds it
    void drawItem(QPainter& painter, EntityId id, const Item& item, const QColor& colour) const;
    void drawMarked(QPainter& painter, const Item& item, const QColor& colour) const;
    bool drawnAsBox(const QTransform& glyphsToScreen) const;  ///< a text too small to read is drawn as its box
    bool hits(EntityId id, const Item& item, QPointF world, double tolerance) const;
    void toggleAt(QPointF screen);
    void selectInside(const QRect& band, bool crossing);
    void zoomAbout(QPointF screen, double factor);
    void panBy(QPointF screenDelta);

    DisplayList list_;

    double scale_ = 1;
    QPointF center_;      ///< world point at the middle of the canvas
    bool fitted_ = true;  ///< showing the extents: a resize fits again

    bool picking_ = false;
    std::function<bool(EntityId)> accepts_;
    std::vector<EntityId> picked_;
    std::unordered_set<EntityId> pickedSet_;  ///< the same, to look up
    std::optional<EntityId> caretText_;

    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPoint pressAt_;
    QPoint lastAt_;
    std::optional<QRect> band_;  ///< the selection window being dragged

    QTimer contentRepaint_;
    std::chrono::milliseconds lastPaint_{0};  ///< how long the last paint took
};

}  // namespace cad
