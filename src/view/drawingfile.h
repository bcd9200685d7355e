#pragma once
// The file of the drawing the window shows: opening a drawing into the host, saving it
// over its file or under another name, and watching the file for changes another program
// makes, with the questions these ask of the user. It keeps whether the drawing has
// changes not saved, as the host last told. A save waits for pelko-texts to finish with
// the file and is refused while a command owns the drawing; a change on disk is asked
// about once the file is quiet, and not again while the file stays as it was then.

#include "drawing/drawinghost.h"

#include <QMessageBox>
#include <QObject>

#include <functional>
#include <optional>

class QFileSystemWatcher;
class QTimer;
class QWidget;

namespace cad {

// What the file handling asks of the user and of the program around it.
struct DrawingFileQuestions {
    // The question before unsaved changes are set aside (Yes: save, No: discard,
    // Cancel: keep the drawing), the choice of a drawing to open and of the file to save
    // it as (empty: cancelled).
    std::function<QMessageBox::StandardButton(const QString& fileName)> askToSave;
    std::function<QString()> chooseDrawing;
    std::function<QString()> chooseSaveName;
    // What the save does with a file another program has changed; and whether a change
    // noticed on disk is read in (true) in place of what the window shows.
    enum class ChangedFileAnswer { Overwrite, SaveAs, Cancel };
    std::function<ChangedFileAnswer()> askAboutChangedFile;
    std::function<bool(const QString& fileName, bool modified)> askToReload;
    // Asked before the drawing is closed or replaced: true while a run still works on
    // it (the run is then asked to stop, and the drawing stays until it has).
    std::function<bool()> runOnDrawing;
};

class DrawingFile : public QObject {
    Q_OBJECT
public:
    // Asks through `questions`, which it fills with message boxes and file dialogs over
    // `window` (all but runOnDrawing); they may be replaced afterwards. `picking` tells
    // whether a pick runs in the window: the drawing then belongs to its command.
    DrawingFile(DrawingHostConnector& connector, DrawingFileQuestions& questions, QWidget& window,
                std::function<bool()> picking);

    // Opens a drawing in place of the one open. A file that cannot be read is reported
    // in the error box (file and line) and false returned; the drawing open stays.
    bool open(const QString& path);
    // Opens a drawing once the one open may be set aside; false when it stays.
    bool replace(const QString& path);
    void openChosen();  ///< the drawing the user chooses, as replace
    // Saves the drawing over its file (atomic, keeping NAME.bak); errors as above. When
    // another program has changed the file since it was read or saved, asks first:
    // overwrite it, save under another name, or cancel.
    bool save();
    // Saves it to a file the user chooses, the same way; the drawing is then that file's.
    bool saveAs();
    // Whether the drawing open may be closed or replaced: a run on it is asked to stop
    // first, and unsaved changes are asked about.
    bool maySetAside();
    void close();  ///< closes the drawing; the host stops

    bool isModified() const { return modified_; }
    // Takes whether the drawing differs from its file, now that the host has told of a
    // change; true when that is other than before.
    bool updateModified();

signals:
    void opened();  ///< another drawing is open
    void saved();   ///< the drawing is its file's now, perhaps under another name

private:
    bool saveTo(const QString& path, DxfDocument::ChangedOnDisk changed = DxfDocument::ChangedOnDisk::Refuse);
    void matchFile();  ///< the drawing open (or none) is what its file holds
    void watch();
    void changedOnDisk();
    bool commandOwnsDrawing() const;

    DrawingHostConnector& connector_;
    DrawingFileQuestions& questions_;
    std::function<bool()> picking_;
    bool modified_ = false;  ///< as last told: Update, Regen, the end of a command, undo
    QFileSystemWatcher* watcher_;
    QTimer* changeSettled_;                    ///< a program writes a file in pieces: asked about once it is quiet
    std::optional<DiskState> declinedReload_;  ///< the file as it was when the user kept the drawing shown
    bool askingAboutChange_ = false;
};

}  // namespace cad
