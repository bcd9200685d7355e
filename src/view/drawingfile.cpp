#include "drawingfile.h"

#include "dxf/drawinglock.h"
#include "forms/messageservice.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <new>

namespace cad {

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

DrawingFileQuestions::ChangedFileAnswer askAboutChangedFileInBox(QWidget* parent)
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
        return DrawingFileQuestions::ChangedFileAnswer::Overwrite;
    return box.clickedButton() == saveAs ? DrawingFileQuestions::ChangedFileAnswer::SaveAs
                                         : DrawingFileQuestions::ChangedFileAnswer::Cancel;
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

DrawingFile::DrawingFile(DrawingHostConnector& connector, DrawingFileQuestions& questions, QWidget& window,
                         std::function<bool()> picking)
    : connector_(connector), questions_(questions), picking_(std::move(picking))
{
    QWidget* parent = &window;
    questions_.askToSave = [parent](const QString& fileName) { return askToSaveInBox(parent, fileName); };
    questions_.chooseDrawing = [this, parent] {
        const QString shown = connector_.document() ? QFileInfo(connector_.document()->fileName()).absolutePath()
                                                    : QString();
        return QFileDialog::getOpenFileName(parent, QStringLiteral("開く"), shown,
                                            QStringLiteral("DXF 図面 (*.dxf *.DXF)"));
    };
    questions_.chooseSaveName = [this, parent] {
        return chooseSaveNameInDialog(parent, connector_.document()->fileName());
    };
    questions_.askAboutChangedFile = [parent] { return askAboutChangedFileInBox(parent); };
    questions_.askToReload = [parent](const QString& fileName, bool modified) {
        return askToReloadInBox(parent, fileName, modified);
    };

    watcher_ = new QFileSystemWatcher(this);
    changeSettled_ = new QTimer(this);
    changeSettled_->setSingleShot(true);
    changeSettled_->setInterval(300);
    connect(watcher_, &QFileSystemWatcher::fileChanged, changeSettled_, qOverload<>(&QTimer::start));
    connect(changeSettled_, &QTimer::timeout, this, &DrawingFile::changedOnDisk);
    watch();
}

bool DrawingFile::open(const QString& path)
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
    matchFile();
    emit opened();
    return true;
}

bool DrawingFile::replace(const QString& path)
{
    return maySetAside() && open(path);
}

void DrawingFile::openChosen()
{
    const QString path = questions_.chooseDrawing();
    if (!path.isEmpty())
        replace(path);
}

bool DrawingFile::save()
{
    const std::shared_ptr<DxfDocument> document = connector_.document();
    return document && saveTo(document->fileName());
}

bool DrawingFile::saveAs()
{
    if (!connector_.document())
        return false;
    const QString path = questions_.chooseSaveName();
    return !path.isEmpty() && saveTo(path);
}

bool DrawingFile::saveTo(const QString& path, DxfDocument::ChangedOnDisk changed)
{
    const std::shared_ptr<DxfDocument> document = connector_.document();
    if (!document)
        return false;
    if (commandOwnsDrawing()) {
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
        const DrawingFileQuestions::ChangedFileAnswer answer = questions_.askAboutChangedFile();
        if (answer == DrawingFileQuestions::ChangedFileAnswer::Overwrite)
            return saveTo(path, DxfDocument::ChangedOnDisk::Overwrite);
        return answer == DrawingFileQuestions::ChangedFileAnswer::SaveAs && saveAs();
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
    matchFile();
    emit saved();
    return true;
}

bool DrawingFile::maySetAside()
{
    if (questions_.runOnDrawing && questions_.runOnDrawing())
        return false;
    if (!modified_)
        return true;
    switch (questions_.askToSave(QFileInfo(connector_.document()->fileName()).fileName())) {
    case QMessageBox::Yes:
        return save();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void DrawingFile::close()
{
    connector_.close();
    matchFile();
}

bool DrawingFile::updateModified()
{
    const bool modified = connector_.isModified();
    if (modified == modified_)
        return false;
    modified_ = modified;
    return true;
}

void DrawingFile::matchFile()
{
    modified_ = false;
    declinedReload_.reset();
    watch();
}

void DrawingFile::watch()
{
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    // A save that renames a new file into the drawing's place ends the watch of the old
    // file: the name is watched again after every change.
    if (const std::shared_ptr<DxfDocument> document = connector_.document();
        document && QFileInfo::exists(document->fileName()))
        watcher_->addPath(document->fileName());
}

void DrawingFile::changedOnDisk()
{
    watch();
    const std::shared_ptr<DxfDocument> document = connector_.document();
    // While a command owns the drawing it stays; its save asks about the change.
    if (!document || askingAboutChange_ || commandOwnsDrawing() || !document->isChangedOnDisk())
        return;
    const std::optional<DiskState> now = diskStateOf(document->fileName());
    if (now && now == declinedReload_)
        return;
    askingAboutChange_ = true;
    const bool reload = questions_.askToReload(QFileInfo(document->fileName()).fileName(), modified_);
    askingAboutChange_ = false;
    if (reload)
        open(document->fileName());
    else
        declinedReload_ = now;
}

bool DrawingFile::commandOwnsDrawing() const
{
    return picking_() || connector_.inCommand();
}

}  // namespace cad
