#include "drawingview.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace cad {

const QString DrawingView::kPickHint = QStringLiteral("TEXT を選択してください（Enter／右クリックで確定、Esc で取消）");

// The window as the host sees it: its state, its id, and redrawing after edits.
class DrawingView::HostWindow final : public DrawingWindow {
public:
    explicit HostWindow(DrawingView& view) : view_(view) { }

    int32_t windowState() const override
    {
        const Qt::WindowStates state = view_.windowState();
        if (state & Qt::WindowMinimized)
            return host::acMin;
        if (state & Qt::WindowMaximized)
            return host::acMax;
        return host::acNormal;
    }

    void setWindowState(int32_t state) override
    {
        Qt::WindowStates states = view_.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
        if (state == host::acMin)
            states |= Qt::WindowMinimized;
        else if (state == host::acMax)
            states |= Qt::WindowMaximized;
        view_.setWindowState(states);
    }

    host::WindowId windowId() const override { return static_cast<host::WindowId>(view_.winId()); }

    void entityChanged(EntityId id) override
    {
        view_.canvas_->refresh(id);
        view_.showModified();
    }

    void regenerate() override
    {
        view_.canvas_->refreshAll();
        view_.findCaretText();
        view_.showModified();
    }

    void historyChanged(const std::vector<RecordId>& changed) override { view_.historyChanged(changed); }

private:
    DrawingView& view_;
};

DrawingView::DrawingView(DrawingHostConnector& connector, QWidget* parent)
    : QMainWindow(parent), connector_(connector), hostWindow_(std::make_unique<HostWindow>(*this)),
      file_(connector, *this, *this, [this] { return isPicking(); }), placer_(*this)
{
    setObjectName(QStringLiteral("DrawingView"));
    resize(800, 600);
    canvas_ = new DrawingCanvas(this);
    setCentralWidget(canvas_);

    QToolBar* tools = addToolBar(QStringLiteral("図面"));
    tools->setMovable(false);
    openAction_ = tools->addAction(QStringLiteral("開く"), this, [this] { file_.openChosen(); });
    openAction_->setShortcut(QKeySequence::Open);
    saveAction_ = tools->addAction(QStringLiteral("保存"), this, [this] { saveDrawing(); });
    saveAction_->setShortcut(QKeySequence::Save);
    // The Windows keys on every platform: Qt's standard keys for these differ by desktop.
    saveAsAction_ = tools->addAction(QStringLiteral("名前を付けて保存"), this, [this] { saveDrawingAs(); });
    saveAsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    tools->addSeparator();
    undoAction_ = tools->addAction(QStringLiteral("元に戻す"), this, [this] { connector_.undo(); });
    undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction_ = tools->addAction(QStringLiteral("やり直し"), this, [this] { connector_.redo(); });
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    tools->addSeparator();
    tools->addAction(QStringLiteral("全体表示"), canvas_, &DrawingCanvas::zoomToExtents);
    statusBar();
    connect(canvas_, &DrawingCanvas::pickChanged, this, &DrawingView::showPickHint);

    connect(&file_, &DrawingFile::opened, this, [this] {
        showDrawing();
        emit drawingOpened();
    });
    connect(&file_, &DrawingFile::saved, this, &DrawingView::updateTitle);

    connector_.setPicker(this);
    connector_.setWindow(hostWindow_.get());
    showDrawing();
}

DrawingView::~DrawingView()
{
    if (mainWindow_)
        mainWindow_->removeEventFilter(this);
    connector_.setPicker(nullptr);
    connector_.setWindow(nullptr);
}

bool DrawingView::openDrawing(const QString& path)
{
    return file_.open(path);
}

bool DrawingView::replaceDrawing(const QString& path)
{
    return file_.replace(path);
}

bool DrawingView::saveDrawing()
{
    return file_.save();
}

bool DrawingView::saveDrawingAs()
{
    return file_.saveAs();
}

void DrawingView::showDrawing()
{
    canvas_->setDocument(connector_.document());
    findCaretText();
    updateTitle();
    updateActions();
}

void DrawingView::historyChanged(const std::vector<RecordId>& changed)
{
    if (!changed.empty()) {
        const bool cameOrWent = canvas_->restore(changed);
        findCaretText();
        if (cameOrWent)
            emit entitiesCameOrWent();
    }
    showModified();
    updateActions();
}

void DrawingView::showModified()
{
    // Runs after every entity a command changes; the title only changes with the state.
    if (file_.updateModified())
        setWindowModified(file_.isModified());
}

void DrawingView::updateActions()
{
    const bool shown = connector_.document() != nullptr;
    const bool idle = !isPicking() && !connector_.inCommand();
    openAction_->setEnabled(!isPicking());
    saveAction_->setEnabled(shown && idle);
    saveAsAction_->setEnabled(shown && idle);
    undoAction_->setEnabled(idle && connector_.canUndo());
    redoAction_->setEnabled(idle && connector_.canRedo());
}

void DrawingView::updateTitle()
{
    const std::shared_ptr<DxfDocument> document = connector_.document();
    setWindowTitle(document ? QStringLiteral("%1[*] - 図面").arg(QFileInfo(document->fileName()).fileName())
                            : QStringLiteral("図面"));
    setWindowModified(file_.isModified());
}

void DrawingView::highlightCaretText(const QString& handle)
{
    caretHandle_ = handle;
    findCaretText();
}

void DrawingView::findCaretText()
{
    const std::shared_ptr<const DxfDocument>& document = canvas_->document();
    canvas_->setCaretText(document && !caretHandle_.isEmpty() ? document->find(caretHandle_) : std::nullopt);
}

void DrawingView::showPickHint()
{
    const size_t count = canvas_->picked().size();
    statusBar()->showMessage(count ? QStringLiteral("%1　選択 %2 個").arg(kPickHint).arg(count) : kPickHint);
}

std::optional<std::vector<EntityId>> DrawingView::pick(const DxfDocument& document, const PickFilter& filter)
{
    if (pickLoop_ || canvas_->document().get() != &document)
        return std::nullopt;  // one pick at a time, in the drawing shown
    QEventLoop loop;
    pickLoop_ = &loop;
    const QMetaObject::Connection ended = connect(canvas_, &DrawingCanvas::pickEnded, &loop,
                                                  [&loop](bool accepted) { loop.exit(accepted ? 1 : 0); });
    canvas_->startPick([&](EntityId id) { return filter.accepts(document, id); });
    // Nothing else may start on the drawing until the pick ends: the main window waits.
    if (mainWindow_)
        mainWindow_->setEnabled(false);
    updateActions();
    showPickHint();

    const bool accepted = loop.exec() == 1;

    std::vector<EntityId> picked = canvas_->picked();
    disconnect(ended);
    canvas_->stopPick();
    statusBar()->clearMessage();
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    pickLoop_ = nullptr;
    updateActions();
    if (closeAfterPick_) {  // the close asked for during the pick, now that the pick has unwound
        closeAfterPick_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
    if (!accepted)
        return std::nullopt;
    return picked;
}

void DrawingView::pairWith(QWidget* mainWindow)
{
    mainWindow_ = mainWindow;
    mainWindow_->installEventFilter(this);
    placer_.pairWith(mainWindow);
}

void DrawingView::placeBeside(const QWidget& mainWindow)
{
    placer_.placeBeside(mainWindow);
}

void DrawingView::placeFrame(const QRect& frame)
{
    placer_.placeFrame(frame);
}

QRect DrawingView::normalFrame() const
{
    return placer_.normalFrame();
}

void DrawingView::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // A window manager frames a window after it is shown, and moves it as it does.
    placer_.placeAgainOnceFramed();
}

void DrawingView::closeEvent(QCloseEvent* event)
{
    if (pickLoop_) {
        // Closing under a running pick cancels it; the close follows once it has unwound.
        closeAfterPick_ = true;
        pickLoop_->exit(0);
        event->ignore();
        return;
    }
    if (!file_.maySetAside()) {
        event->ignore();
        return;
    }
    file_.close();
    showDrawing();
    event->accept();
    emit closed();
    if (mainWindow_ && !closedByMainWindow_) {
        closing_ = true;
        mainWindow_->close();
        closing_ = false;
    }
}

bool DrawingView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mainWindow_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placer_.placeAgainOnceFramed();
    if (watched == mainWindow_ && event->type() == QEvent::Close && !closing_ && isVisible()) {
        closedByMainWindow_ = true;
        const bool closed = close();
        closedByMainWindow_ = false;
        if (!closed) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace cad
