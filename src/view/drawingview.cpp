#include "drawingview.h"

#include "dxf/drawinglock.h"
#include "forms/messageservice.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <chrono>
#include <new>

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

namespace {

// How long a save waits for pelko-texts to finish with the drawing before it gives up.
constexpr std::chrono::seconds kLockWait{5};

QMessageBox::StandardButton askToSaveInBox(QWidget* parent, const QString& fileName)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("図面"),
                    QStringLiteral("図面「%1」は変更されています。保存しますか？").arg(fileName),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("保存する"));
    box.button(QMessageBox::No)->setText(QStringLiteral("保存しない"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
    box.setDefaultButton(QMessageBox::Yes);
    return QMessageBox::StandardButton(box.exec());
}

DrawingView::ChangedFileAnswer askAboutChangedFileInBox(QWidget* parent)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("図面"),
                    QStringLiteral("図面は他のプログラムで変更されています。上書きしますか？"), QMessageBox::NoButton,
                    parent);
    QPushButton* overwrite = box.addButton(QStringLiteral("上書き"), QMessageBox::AcceptRole);
    QPushButton* saveAs = box.addButton(QStringLiteral("名前を付けて保存"), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return DrawingView::ChangedFileAnswer::Overwrite;
    return box.clickedButton() == saveAs ? DrawingView::ChangedFileAnswer::SaveAs
                                         : DrawingView::ChangedFileAnswer::Cancel;
}

bool askToReloadInBox(QWidget* parent, const QString& fileName, bool modified)
{
    QString text = QStringLiteral("図面「%1」は他のプログラムで変更されました。読み込み直しますか？").arg(fileName);
    if (modified)
        text += QStringLiteral("\n読み込み直すと、この図面ウィンドウでの変更は失われます。");
    QMessageBox box(QMessageBox::Question, QStringLiteral("図面"), text, QMessageBox::NoButton, parent);
    QPushButton* reload = box.addButton(QStringLiteral("読み込み直す"), QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(QStringLiteral("このまま"), QMessageBox::RejectRole));
    box.exec();
    return box.clickedButton() == reload;
}

QString chooseSaveNameInDialog(QWidget* parent, const QString& current)
{
    QFileDialog dialog(parent, QStringLiteral("名前を付けて保存"), QString(), QStringLiteral("DXF 図面 (*.dxf *.DXF)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("dxf"));
    dialog.selectFile(current);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

DrawingView::DrawingView(DrawingHostConnector& connector, QWidget* parent)
    : QMainWindow(parent), connector_(connector), hostWindow_(std::make_unique<HostWindow>(*this)), placer_(*this)
{
    setObjectName(QStringLiteral("DrawingView"));
    resize(800, 600);
    canvas_ = new DrawingCanvas(this);
    setCentralWidget(canvas_);

    QToolBar* tools = addToolBar(QStringLiteral("図面"));
    tools->setMovable(false);
    openAction_ = tools->addAction(QStringLiteral("開く"), this, &DrawingView::openChosenDrawing);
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

    askToSave = [this](const QString& fileName) { return askToSaveInBox(this, fileName); };
    chooseDrawing = [this] {
        const QString shown = connector_.document() ? QFileInfo(connector_.document()->fileName()).absolutePath()
                                                    : QString();
        return QFileDialog::getOpenFileName(this, QStringLiteral("開く"), shown,
                                            QStringLiteral("DXF 図面 (*.dxf *.DXF)"));
    };
    chooseSaveName = [this] { return chooseSaveNameInDialog(this, connector_.document()->fileName()); };
    askAboutChangedFile = [this] { return askAboutChangedFileInBox(this); };
    askToReload = [this](const QString& fileName, bool modified) { return askToReloadInBox(this, fileName, modified); };

    watcher_ = new QFileSystemWatcher(this);
    changeSettled_ = new QTimer(this);
    changeSettled_->setSingleShot(true);
    changeSettled_->setInterval(300);
    connect(watcher_, &QFileSystemWatcher::fileChanged, changeSettled_, qOverload<>(&QTimer::start));
    connect(changeSettled_, &QTimer::timeout, this, &DrawingView::fileChangedOnDisk);

    connector_.setPicker(this);
    connector_.setWindow(hostWindow_.get());
    showDrawing(connector_.document());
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
    try {
        connector_.open(path);
    } catch (const std::bad_alloc&) {
        MessageService::current().ShowError(outOfMemory());
        return false;
    } catch (const std::exception& error) {
        MessageService::current().ShowError(QString::fromUtf8(error.what()));
        return false;
    }
    showDrawing(connector_.document());
    emit drawingOpened();
    return true;
}

void DrawingView::showDrawing(std::shared_ptr<DxfDocument> document)
{
    canvas_->setDocument(std::move(document));
    modified_ = false;
    declinedReload_.reset();
    watchFile();
    findCaretText();
    updateTitle();
    updateActions();
}

bool DrawingView::saveDrawing()
{
    const std::shared_ptr<DxfDocument> document = connector_.document();
    return document && saveTo(document->fileName());
}

bool DrawingView::saveDrawingAs()
{
    if (!connector_.document())
        return false;
    const QString path = chooseSaveName();
    return !path.isEmpty() && saveTo(path);
}

bool DrawingView::saveTo(const QString& path, DxfDocument::ChangedOnDisk changed)
{
    const std::shared_ptr<DxfDocument> document = connector_.document();
    if (!document)
        return false;
    if (isPicking() || connector_.inCommand()) {
        // The command has changed only part of what it will change.
        MessageService::current().ShowError(
            QStringLiteral("コマンドの実行中は図面を保存できません。終わってから保存してください。"));
        return false;
    }
    const bool sameFile = QFileInfo(path) == QFileInfo(document->fileName());
    try {
        const DrawingLock lock(path, kLockWait);
        document->save(path, changed);
    } catch (const ChangedOnDiskError&) {
        const ChangedFileAnswer answer = askAboutChangedFile();
        if (answer == ChangedFileAnswer::Overwrite)
            return saveTo(path, DxfDocument::ChangedOnDisk::Overwrite);
        return answer == ChangedFileAnswer::SaveAs && saveDrawingAs();
    } catch (const std::bad_alloc&) {
        MessageService::current().ShowError(outOfMemory());
        return false;
    } catch (const std::exception& error) {
        QString message = QString::fromUtf8(error.what());
        if (sameFile)
            message += QStringLiteral("\n「名前を付けて保存」で別の名前か場所に保存できます。");
        MessageService::current().ShowError(message);
        return false;
    }
    connector_.markSaved();
    modified_ = false;
    declinedReload_.reset();
    watchFile();
    updateTitle();
    return true;
}

void DrawingView::watchFile()
{
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    // A save that renames a new file into the drawing's place ends the watch of the old
    // file: the name is watched again after every change.
    if (const std::shared_ptr<DxfDocument> document = connector_.document();
        document && QFileInfo::exists(document->fileName()))
        watcher_->addPath(document->fileName());
}

void DrawingView::fileChangedOnDisk()
{
    watchFile();
    const std::shared_ptr<DxfDocument> document = connector_.document();
    // While a command owns the drawing it stays; its save asks about the change.
    if (!document || askingAboutChange_ || isPicking() || connector_.inCommand() || !document->isChangedOnDisk())
        return;
    const std::optional<DiskState> now = diskStateOf(document->fileName());
    if (now && now == declinedReload_)
        return;
    askingAboutChange_ = true;
    const bool reload = askToReload(QFileInfo(document->fileName()).fileName(), modified_);
    askingAboutChange_ = false;
    if (reload)
        openDrawing(document->fileName());
    else
        declinedReload_ = now;
}

void DrawingView::openChosenDrawing()
{
    const QString path = chooseDrawing();
    if (!path.isEmpty())
        replaceDrawing(path);
}

bool DrawingView::replaceDrawing(const QString& path)
{
    return maySetDrawingAside() && openDrawing(path);
}

bool DrawingView::maySetDrawingAside()
{
    if (runOnDrawing && runOnDrawing())
        return false;
    if (!modified_)
        return true;
    switch (askToSave(QFileInfo(connector_.document()->fileName()).fileName())) {
    case QMessageBox::Yes:
        return saveDrawing();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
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
    const bool modified = connector_.isModified();
    if (modified == modified_)
        return;
    modified_ = modified;
    setWindowModified(modified_);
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
    setWindowModified(modified_);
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
    if (!maySetDrawingAside()) {
        event->ignore();
        return;
    }
    connector_.close();
    showDrawing(nullptr);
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
