#include "Rore23_PelkoUnit.h"

#include "app/platformwindows.h"
#include "app/windowsettings.h"
#include "dialogs/PelkoKasanUnit.h"
#include "dialogs/PelkoRenbanUnit.h"
#include "dialogs/PelkoTikanUnit.h"
#include "forms/fonts.h"
#include "forms/messageservice.h"
#include "host/busywait.h"
#include "texts/PelkoUnit.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>

namespace {

constexpr int designWidth = 317;
constexpr int designHeight = 240;
constexpr int panelTop = 79;
constexpr int statusHeight = 19;
constexpr int gutterWidth = 40;
const QColor offRecordColor(235, 235, 235);           // the caret's line has no fetched text
const QString section = QStringLiteral("RozevUduv");  // of the settings file

QToolButton* speedButton(QWidget* parent, const QString& caption, const QRect& place)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setGeometry(place);
    return button;
}

// A label that sizes itself to its caption.
QLabel* label(QWidget* parent, const QString& caption, QPoint place)
{
    auto* l = new QLabel(caption, parent);
    l->move(place);
    l->adjustSize();
    return l;
}

QLineEdit* spacingEdit(QWidget* parent, const QRect& place)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(place);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setFocusPolicy(Qt::ClickFocus);  // no tab stop
    return edit;
}

void setPaletteColor(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

}  // namespace

TPelkoMainForm::TPelkoMainForm(const QString& iniPath, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      iniPath_(iniPath)
{
    setObjectName(QStringLiteral("PelkoMainForm"));
    setWindowTitle(QStringLiteral("Rore23_RozevUduv ('23.2.11)"));
    setFont(TahomaFont(12));
    setAutoFillBackground(true);
    resize(designWidth, designHeight);
    setMinimumSize(designWidth, panelTop + statusHeight + 40);
    buildControls();
    buildPopupMenu();
    FormCreate();
    PelkoTikanForm = new TPelkoTikanForm(this);
    PelkoKasanForm = new TPelkoKasanForm(this);
    PelkoRenbanForm = new TPelkoRenbanForm(this, Memo1, [this] { UndoMark(true); });
    // The windows paint and the abort button of a run works while a busy CAD program is
    // waited for; the commands that wait keep the other host commands out (textListBusy,
    // fetchRunning).
    host::busyWaiting().keepAlive = [](std::chrono::milliseconds pause) {
        QEventLoop loop;
        QTimer::singleShot(pause, &loop, &QEventLoop::quit);
        loop.exec();
    };
}

TPelkoMainForm::~TPelkoMainForm()
{
    host::busyWaiting().keepAlive = nullptr;
}

void TPelkoMainForm::setHost(host::HostConnector* connector, host::PlatformWindows* windows)
{
    hostConnector = connector;
    platformWindows = windows;
}

void TPelkoMainForm::untieTextList()
{
    hostCommands_.untie();
}

void TPelkoMainForm::requestStop()
{
    runFlag = false;
}

void TPelkoMainForm::buildControls()
{
    SpeedButton1 = speedButton(this, QStringLiteral("取得"), {6, 2, 49, 22});
    SpeedButton2 = speedButton(this, QStringLiteral("更新(Ctrl+Enter)"), {56, 2, 105, 22});
    SpeedButton2->setEnabled(false);
    SpeedButton6 = speedButton(this, QStringLiteral("整列"), {161, 2, 44, 22});
    SpeedButton6->setEnabled(false);
    Label3 = label(this, QStringLiteral("dX :"), {213, 5});
    Label4 = label(this, QStringLiteral("dY :"), {213, 25});
    Edit1 = spacingEdit(this, {240, 2, 71, 22});
    Edit2 = spacingEdit(this, {240, 23, 71, 22});
    Label1 = label(this, QString(), {9, 32});
    // The progress of a run stands where "すべて選択" stood, which a run hides, right beside
    // "中止": it grows to the left and never reaches the data-line count above it.
    Label2 = new QLabel(this);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SpeedButton3 = speedButton(this, QStringLiteral("すべて選択"), {131, 51, 74, 22});
    SpeedButton5 = speedButton(this, QStringLiteral("中止"), {208, 51, 52, 22});
    SpeedButton5->setEnabled(false);
    SpeedButton4 = speedButton(this, QStringLiteral("Undo"), {264, 51, 45, 22});
    SpeedButton4->setEnabled(false);

    Panel1 = new QWidget(this);
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);

    Memo1 = new LineEditor(Panel1);
    Memo1->setFont(TahomaFont(13));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setPaletteColor(Memo1, QPalette::Base, Qt::white);
    setPaletteColor(Memo1, QPalette::Text, Qt::black);
    Memo1->installEventFilter(this);
    connect(Memo1->document(), &QTextDocument::contentsChanged, this, [this] { dataLineCount_.reset(); });

    Memo2 = new LineNumberGutter(*Memo1, Panel1);
    Memo2->setFixedWidth(gutterWidth);
    Memo2->setEnabled(false);
    Memo2->setFont(TahomaFont(13));

    panelLayout->addWidget(Memo2);
    panelLayout->addWidget(Memo1);

    StatusBar1 = new QStatusBar(this);
    StatusPanels = {new QLabel(QStringLiteral("Row="), StatusBar1), new QLabel(QStringLiteral("SelRows:"), StatusBar1)};
    for (QLabel* panel : StatusPanels) {
        panel->setFixedWidth(100);
        StatusBar1->addWidget(panel);
    }

    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &TPelkoMainForm::Timer1Timer);
    Timer1->start();

    connect(SpeedButton1, &QToolButton::clicked, this, &TPelkoMainForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TPelkoMainForm::SpeedButton2Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TPelkoMainForm::SpeedButton6Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TPelkoMainForm::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TPelkoMainForm::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TPelkoMainForm::SpeedButton5Click);
    // The gutter follows scrolling at once; the timer covers everything else.
    connect(Memo1->verticalScrollBar(), &QScrollBar::valueChanged, this, &TPelkoMainForm::SyncGutter);
}

void TPelkoMainForm::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    auto item = [this](QMenu* menu, const QString& caption) { return menu->addAction(caption); };
    N20 = item(PopupMenu1, QStringLiteral("クリア"));
    N10 = item(PopupMenu1, QStringLiteral("カット"));
    N11 = item(PopupMenu1, QStringLiteral("コピー"));
    N12 = item(PopupMenu1, QStringLiteral("ペースト"));
    PopupMenu1->addSeparator();
    N1 = item(PopupMenu1, QStringLiteral("すべて全角に"));
    N2 = item(PopupMenu1, QStringLiteral("選択範囲を全角に"));
    PopupMenu1->addSeparator();
    N4 = item(PopupMenu1, QStringLiteral("すべて半角に"));
    N5 = item(PopupMenu1, QStringLiteral("選択範囲を半角に"));
    PopupMenu1->addSeparator();
    N28 = item(PopupMenu1, QStringLiteral("すべての半角 ( ) を全角に "));
    PopupMenu1->addSeparator();
    N21 = PopupMenu1->addMenu(QStringLiteral("その他のすべてを変換"));
    N23 = item(N21, QStringLiteral("半角カタカナを全角に"));
    N24 = item(N21, QStringLiteral("全角カタカナを半角に"));
    N091 = item(N21, QStringLiteral("半角数字(0..9)を全角に"));
    N092 = item(N21, QStringLiteral("全角数字(0..9)を半角に"));
    N094 = item(N21, QStringLiteral("半角数値(0..9+-.,)を全角に"));
    N093 = item(N21, QStringLiteral("全角数値(0..9+-.,)を半角に"));
    AZ1 = item(N21, QStringLiteral("半角アルファベット(A..Z)を全角に"));
    AZ2 = item(N21, QStringLiteral("全角アルファベット(A..Z)を半角に"));
    N27 = item(N21, QStringLiteral("半角記号を全角に"));
    N26 = item(N21, QStringLiteral("全角記号を半角に"));
    PopupMenu1->addSeparator();
    N7 = item(PopupMenu1, QStringLiteral("すべて置換"));
    N8 = item(PopupMenu1, QStringLiteral("選択範囲を置換"));
    PopupMenu1->addSeparator();
    N14 = item(PopupMenu1, QStringLiteral("すべて加算"));
    N15 = item(PopupMenu1, QStringLiteral("選択範囲を加算"));
    PopupMenu1->addSeparator();
    N17 = item(PopupMenu1, QStringLiteral("連番作成"));
    PopupMenu1->addSeparator();
    N19 = item(PopupMenu1, QStringLiteral("取り消し"));  // only closes the menu
    N25 = item(PopupMenu1, QStringLiteral("半角"));      // only closes the menu

    connect(N20, &QAction::triggered, this, &TPelkoMainForm::N20Click);
    connect(N10, &QAction::triggered, this, &TPelkoMainForm::N10Click);
    connect(N11, &QAction::triggered, this, &TPelkoMainForm::N11Click);
    connect(N12, &QAction::triggered, this, &TPelkoMainForm::N12Click);
    connect(N1, &QAction::triggered, this, &TPelkoMainForm::N1Click);
    connect(N2, &QAction::triggered, this, &TPelkoMainForm::N2Click);
    connect(N4, &QAction::triggered, this, &TPelkoMainForm::N4Click);
    connect(N5, &QAction::triggered, this, &TPelkoMainForm::N5Click);
    connect(N28, &QAction::triggered, this, &TPelkoMainForm::N28Click);
    connect(N7, &QAction::triggered, this, &TPelkoMainForm::N7Click);
    connect(N8, &QAction::triggered, this, &TPelkoMainForm::N8Click);
    connect(N14, &QAction::triggered, this, &TPelkoMainForm::N14Click);
    connect(N15, &QAction::triggered, this, &TPelkoMainForm::N15Click);
    connect(N17, &QAction::triggered, this, &TPelkoMainForm::N17Click);
    for (QAction* item : N21->actions())
        connect(item, &QAction::triggered, this, [this, item] { N23Click(item); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TPelkoMainForm::PopupMenu1Popup);

    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { PopupMenu1->exec(Memo1->viewport()->mapToGlobal(at)); });
}

void TPelkoMainForm::FormCreate()
{
    Edit1->clear();
    Edit2->clear();
    Label1->clear();
    Label2->hide();
    Memo1->setText(QString());

    const WindowSettings settings(iniPath_);
    const QSize outer = frameGeometry().size();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int32_t left =
        settings.readInteger(section, QStringLiteral("Left")).value_or((screen.width() - outer.width()) / 2);
    const int32_t top =
        settings.readInteger(section, QStringLiteral("Top")).value_or((screen.height() - outer.height()) / 2);
    move(left, top);

    Memo2->setLineCount(99);
}

bool TPelkoMainForm::FormCloseQuery()
{
    const WindowSettings settings(iniPath_);
    if (!settings.writeIntegers(section, {{QStringLiteral("Left"), pos().x()}, {QStringLiteral("Top"), pos().y()}})) {
        MessageService::current().ShowError(
            QStringLiteral("設定ファイル %1 に書き込めません．").arg(QDir::toNativeSeparators(settings.path())));
    }
    return true;
}

void TPelkoMainForm::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TPelkoMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Buttons anchored to the top right follow the right edge; the panel takes the growth.
    const int dx = width() - designWidth;
    SpeedButton3->move(131 + dx, 51);
    SpeedButton5->move(208 + dx, 51);
    SpeedButton4->move(264 + dx, 51);
    Label2->setGeometry(QRect(QPoint(9, 51), QPoint(SpeedButton5->x() - 5, 72)));
    Panel1->setGeometry(0, panelTop, width(), height() - panelTop - statusHeight);
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);
}

bool TPelkoMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1 && event->type() == QEvent::KeyPress)
        return Memo1KeyPress(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool TPelkoMainForm::Memo1KeyPress(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !(event->modifiers() & Qt::ControlModifier))
        return false;
    SpeedButton2Click();
    BringToFront();
    return true;  // swallowed: the editor inserts no line break
}

int32_t TPelkoMainForm::LastDataLineCount() const
{
    // Runs ask at every record; the lines change far less often.
    if (!dataLineCount_)
        dataLineCount_ = ::LastDataLineCount(Memo1->controlLineCount(), [this](int32_t i) { return Memo1->line(i); });
    return *dataLineCount_;
}

void TPelkoMainForm::Timer1Timer()
{
    Timer1->stop();

    const int32_t r = Memo1->lineOfPosition(Memo1->selStart());
    iLineLast = LastDataLineCount();
    Label1->setText(QStringLiteral("データ行数 = %1").arg(iLineLast));
    Label1->adjustSize();

    const QColor background = textList.size() < r + 1 ? offRecordColor : palette().color(QPalette::Base);
    if (Memo1->palette().color(QPalette::Base) != background)
        setPaletteColor(Memo1, QPalette::Base, background);

    const QString handle = r < textList.size() ? textList[r].sHnd : QString();
    if (handle != caretHandle_) {
        caretHandle_ = handle;
        emit caretTextChanged(handle);
    }

    const bool undoable = Memo1->canUndo() || undoFlag;
    if (SpeedButton4->isEnabled() != undoable)
        SpeedButton4->setEnabled(undoable);

    // Line feeds in the selection, plus one unless the last of them ends it; counted
    // from line numbers, as copying a large selection every tick would cost.
    int32_t k = 0;
    if (Memo1->selLength() > 0) {
        const int32_t start = Memo1->selStart();
        const int32_t end = start + Memo1->selLength();
        k = Memo1->lineOfPosition(end) - Memo1->lineOfPosition(start);
        if (!Memo1->startsLine(end))
            ++k;
    }
    const QString selRows = QStringLiteral("selRows : %1").arg(k);
    if (StatusPanels[1]->text() != selRows)
        StatusPanels[1]->setText(selRows);
    const QString row = QStringLiteral("Row : %1 / %2").arg(r + 1).arg(iLineLast);
    if (StatusPanels[0]->text() != row)
        StatusPanels[0]->setText(row);

    SyncGutter();

    Timer1->start();
}

void TPelkoMainForm::SyncGutter()
{
    const int32_t editorLines = Memo1->lineCount();
    if (editorLines > Memo2->lineCount())
        Memo2->appendNumbersTo(editorLines + 10);
    Memo2->scrollToFirstVisibleLine(Memo1->firstVisibleLine());
}

void TPelkoMainForm::BringToFront()
{
    if (platformWindows)
        platformWindows->ForceForeground(QtPlatformWindows::idOf(this));
}
