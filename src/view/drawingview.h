#pragma once
// The drawing window of the embedded host: the open drawing's model space, "開く",
// "保存", "名前を付けて保存", undo and redo of whole commands, and the picker and window
// the host's automation objects ask for. It opens drawings into its connector and closes
// the drawing when it closes, so the host runs exactly while the window shows a drawing.
// While a command runs (a pick, an update run), it owns the drawing: nothing here saves,
// undoes or redoes until it has ended. Its file handling is in drawingfile.h and its
// placement in windowplacement.h; the questions the file handling asks are the window's
// public members, for tests to replace.

#include "drawing/drawinghost.h"
#include "drawingcanvas.h"
#include "drawingfile.h"
#include "windowplacement.h"

#include <QMainWindow>
#include <QPointer>

#include <optional>

class QAction;
class QEventLoop;

namespace cad {

class DrawingView : public QMainWindow, public DrawingPicker, public DrawingFileQuestions {
    Q_OBJECT
public:
    // Becomes the connector's picker and window until it is destroyed.
    explicit DrawingView(DrawingHostConnector& connector, QWidget* parent = nullptr);
    ~DrawingView() override;

    // Opens a drawing in place of the one shown. A file that cannot be read is reported
    // in the error box (file and line) and false returned; the drawing shown stays.
    bool openDrawing(const QString& path);
    // Opens a drawing in place of the one shown once that may be set aside: a run on it
    // is asked to stop first, and unsaved changes are asked about. False when it stays.
    bool replaceDrawing(const QString& path);
    // Saves the drawing over its file (atomic, keeping NAME.bak); errors as above. When
    // another program has changed the file since it was read or saved, asks first:
    // overwrite it, save under another name, or cancel.
    bool saveDrawing();
    // Saves it to a file the user chooses, the same way; the window then shows and saves
    // that file.
    bool saveDrawingAs();
    bool isDrawingModified() const { return file_.isModified(); }
    DrawingCanvas* canvas() const { return canvas_; }
    QAction* openAction() const { return openAction_; }
    QAction* saveAction() const { return saveAction_; }
    QAction* saveAsAction() const { return saveAsAction_; }
    QAction* undoAction() const { return undoAction_; }
    QAction* redoAction() const { return redoAction_; }

    // Closing either window closes both: the drawing window asks about unsaved changes
    // first, and its Cancel keeps both open.
    void pairWith(QWidget* mainWindow);
    // Puts this window, frame and all, beside `mainWindow` on its screen, not covering it.
    void placeBeside(const QWidget& mainWindow);
    // Puts this window's frame at `frame`, moved and made smaller as needed to lie entirely
    // on the screen it is on (the primary screen when it is on none); where it would still
    // cover the paired main window, beside that instead (as placeBeside, at its size).
    void placeFrame(const QRect& frame);
    // The frame this window has in its normal state (not minimised or maximised).
    QRect normalFrame() const;

    std::optional<std::vector<EntityId>> pick(const DxfDocument& document, const PickFilter& filter) override;
    bool isPicking() const { return pickLoop_ != nullptr; }

    static const QString kPickHint;

public slots:
    // Highlights the text of `handle` (empty: none); it is found again after every change.
    void highlightCaretText(const QString& handle);

signals:
    void drawingOpened();  ///< another drawing is shown; handles of the one before mean nothing in it
    void closed();         ///< the window has closed; its place is final
    // An undo or redo made entities exist again or no longer: handles kept from before
    // may name entities that are gone, and entities that are back have none.
    void entitiesCameOrWent();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class HostWindow;

    void showDrawing();  ///< the drawing open, or none
    void historyChanged(const std::vector<RecordId>& changed);
    void showModified();
    void updateActions();
    void updateTitle();
    void showPickHint();
    void findCaretText();

    DrawingHostConnector& connector_;
    std::unique_ptr<HostWindow> hostWindow_;
    DrawingFile file_;
    DrawingCanvas* canvas_;
    QAction* openAction_;
    QAction* saveAction_;
    QAction* saveAsAction_;
    QAction* undoAction_;
    QAction* redoAction_;
    QString caretHandle_;

    QEventLoop* pickLoop_ = nullptr;
    bool closeAfterPick_ = false;
    QPointer<QWidget> mainWindow_;
    WindowPlacer placer_;
    bool closing_ = false;
    bool closedByMainWindow_ = false;
};

}  // namespace cad
