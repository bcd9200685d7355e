#pragma once
// The main window: round-trip buttons, the dX/dY fields, the line editor with its
// line-number gutter, the status bar and the 200 ms refresh.

#include "app/linenumbergutter.h"
#include "commands/commandwindow.h"
#include "commands/hostcommands.h"
#include "forms/lineeditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class TPelkoKasanForm;
class TPelkoRenbanForm;
class TPelkoTikanForm;

namespace host {
class HostConnector;
class PlatformWindows;
}  // namespace host

// Which lines a run over lines works on.
enum class RunLines {
    WorkingCopy,  ///< a copy of all lines, written back into the editor in one step
    InPlace,      ///< the editor's own lines, read and replaced by index
    Selection,    ///< the lines of the selected text, written back over the selection
};

// Transforms one line in place. Returns false when the line was passed over:
// then no events are processed and the abort flag is not tested after it.
using LineTransform = std::function<bool(QString& line)>;

class TPelkoMainForm : public QWidget, public CommandWindow {
    Q_OBJECT
public:
    // `iniPath`: the window settings file (see IniPathForExecutable).
    explicit TPelkoMainForm(const QString& iniPath, QWidget* parent = nullptr);
    ~TPelkoMainForm() override;

    // State shared with the commands.
    QString undoText;
    bool undoFlag = false;
    bool runFlag = false;
    bool AcadRunFlag = false;
    int32_t iLineLast = 0;

    // Controls, by their names.
    QToolButton* SpeedButton1;  ///< "取得"
    QToolButton* SpeedButton2;  ///< "更新(Ctrl+Enter)"
    QToolButton* SpeedButton6;  ///< "整列"
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* Edit1;           ///< dX
    QLineEdit* Edit2;           ///< dY
    QLabel* Label1;             ///< data-line count
    QLabel* Label2;             ///< progress of update and align runs
    QToolButton* SpeedButton3;  ///< "すべて選択"
    QToolButton* SpeedButton5;  ///< "中止"
    QToolButton* SpeedButton4;  ///< "Undo"
    QWidget* Panel1;
    LineNumberGutter* Memo2;  ///< line-number gutter
    LineEditor* Memo1;        ///< the lines
    QStatusBar* StatusBar1;
    std::array<QLabel*, 2> StatusPanels;
    QTimer* Timer1;

    QMenu* PopupMenu1;
    QAction* N20;  ///< "クリア"
    QAction* N10;  ///< "カット"
    QAction* N11;  ///< "コピー"
    QAction* N12;  ///< "ペースト"
    QAction* N1;   ///< "すべて全角に"
    QAction* N2;   ///< "選択範囲を全角に"
    QAction* N4;   ///< "すべて半角に"
    QAction* N5;   ///< "選択範囲を半角に"
    QAction* N28;  ///< "すべての半角 ( ) を全角に "
    QMenu* N21;    ///< "その他のすべてを変換"
    QAction* N23;
    QAction* N24;
    QAction* N091;
    QAction* N092;
    QAction* N094;
    QAction* N093;
    QAction* AZ1;
    QAction* AZ2;
    QAction* N27;
    QAction* N26;
    QAction* N7;   ///< "すべて置換"
    QAction* N8;   ///< "選択範囲を置換"
    QAction* N14;  ///< "すべて加算"
    QAction* N15;  ///< "選択範囲を加算"
    QAction* N17;  ///< "連番作成"
    QAction* N19;  ///< "取り消し"
    QAction* N25;  ///< "半角"

    // Periodic refresh of the status texts, the editor colour, Undo and the gutter.
    void Timer1Timer();

    // Editor commands.
    void UndoMark(bool take);
    void N20Click();
    void N10Click();
    void N11Click();
    void N12Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void PopupMenu1Popup();

    // Runs over lines: raise the run flag and enable the abort button / lower and disable.
    void StartRun();
    void EndRun();
    // Lets pending events run (throttled); the abort button is served here.
    void ProcessMessages() override;
    // What ProcessMessages does just before events run (a run brings the window up to
    // date there); returns the action it replaces, for the run to put back.
    std::function<void()> SetBeforeEvents(std::function<void()> action) override;
    // Snapshot, run flag up, abort enabled; the transform over every line of
    // `lines` with events processed after each; write back; run flag down.
    void BatchRun(RunLines lines, const LineTransform& transform);

    // Width conversion: all lines, the selection, the parentheses, and the ten
    // category conversions of the submenu (told apart by the clicked item).
    void N1Click();
    void N2Click();
    void N4Click();
    void N5Click();
    void N28Click();
    void N23Click(QAction* sender);

    // Find and replace, number addition and numbering, each through its dialog.
    void N7Click();
    void N8Click();
    void N14Click();
    void N15Click();
    void N17Click();

    // The dialogs, made once after the window and kept hidden until their commands show them.
    TPelkoTikanForm* PelkoTikanForm;
    TPelkoKasanForm* PelkoKasanForm;
    TPelkoRenbanForm* PelkoRenbanForm;

    // The data lines of the editor: up to and including the last line that is not blank.
    int32_t LastDataLineCount() const override;

    // Host commands (src/commands/): fetch, write back (also Ctrl+Enter) and align.
    host::HostConnector* hostConnector = nullptr;      ///< the host they drive; none: no host runs
    host::PlatformWindows* platformWindows = nullptr;  ///< foreground window and waits; set with the connector
    bool textListBusy = false;  ///< an update or align run owns textList; the host commands do nothing
    bool fetchRunning = false;  ///< a fetch waits for the pick or reads what was picked
    // The host the commands drive and the window services that go with it.
    void setHost(host::HostConnector* connector, host::PlatformWindows* windows);
    // The records name texts the lines no longer stand for (another drawing was opened, an
    // undo brought texts back or took them away): they go, and the next update or align
    // asks for a fetch first.
    void untieTextList();
    // Asks the run under way, if any, to stop, as the abort button does.
    void requestStop();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton6Click();
    // Brings the main window to the front through the platform.
    void BringToFront();

    // Keeps the gutter as long as the editor and scrolled with it.
    void SyncGutter();

signals:
    // The handle of the drawing text that the caret's line came from; empty when the
    // line has none. Sent by the timer tick when it changes.
    void caretTextChanged(const QString& handle);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the host commands see of the window (hostcommandwindow.cpp).
    QString line(int32_t index) const override;
    int32_t lineCount() const override;
    void showFetchedLines(const QStringList& lines) override;
    QString dXText() const override;
    QString dYText() const override;
    void proposeSpacing(const QString& dX, const QString& dY, bool zero) override;
    void enableRecordCommands(bool update, bool align) override;
    void startRecordRun() override;
    void endRecordRun() override;
    void showProgress(const QString& text) override;
    bool stopRequested() const override;

    void FormCreate();
    bool FormCloseQuery();
    bool Memo1KeyPress(QKeyEvent* event);
    void buildControls();
    void buildPopupMenu();

    QString iniPath_;
    QString caretHandle_;                           ///< sent last by caretTextChanged
    mutable std::optional<int32_t> dataLineCount_;  ///< LastDataLineCount until the lines change
    std::function<void()> beforeEvents_;            ///< see SetBeforeEvents
    HostCommands hostCommands_{*this};
};
