#include "app/Rore23_PelkoUnit.h"
#include "common/recordingmessages.h"
#include "drawingfixture.h"
#include "texts/PelkoUnit.h"
#include "view/drawingview.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <map>
#include <memory>

#include <unistd.h>

using namespace cad;

namespace {

// Two texts side by side, a line under both, a third text far right; a text in paper
// space and one in a block, which the window does not show.
QByteArray pickDrawing()
{
    return fixture::drawing(fixture::text("1A", "AAA", 0, 0) + fixture::text("1B", "BBB", 20, 0)
                                + fixture::line("1C", 0, -5, 30, -5) + fixture::text("1D", "CCC", 60, 0)
                                + QStringLiteral("0 TEXT\n5 1E\n8 0\n67 1\n10 0\n20 10\n30 0\n40 2.5\n1 paper\n"),
                            fixture::text("1F", "block", 0, 0));
}

const QStringList kModelSpace{"1A", "1B", "1C", "1D"};

}  // namespace

class TestDrawingView : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<DrawingHostConnector> connector;
    std::unique_ptr<DrawingView> view;
    QStringList questions;  ///< files the save question was asked about
    QMessageBox::StandardButton answer = QMessageBox::Cancel;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    DrawingCanvas& canvas() { return *view->canvas(); }
    EntityId idOf(const QString& handle) { return connector->document()->find(handle).value(); }
    QPoint screenOf(QPointF world) { return canvas().toScreen(world).toPoint(); }
    QPoint centreOf(const QString& handle)
    {
        return canvas().outlineOf(idOf(handle)).value().boundingRect().center().toPoint();
    }
    std::shared_ptr<host::AcadText> hostText(const QString& handle)
    {
        return connector->Connect()->ActiveDocument()->HandleToObject(handle.toStdU16String())->AsText();
    }

    // Picks through the host's selection set, as the fetch does, while `user` plays the
    // user; the handles picked, or nullopt when the pick was cancelled.
    std::optional<QStringList> pick(std::function<void()> user)
    {
        const auto set = connector->Connect()->ActiveDocument()->SelectionSets()->Add(u"test");
        QTimer::singleShot(0, view.get(), std::move(user));
        std::optional<QStringList> handles;
        try {
            set->SelectOnScreen({0}, {u"TEXT"});
            handles.emplace();
            for (int32_t i = 0; i < set->Count(); ++i)
                handles->append(QString::fromStdU16String(set->Item(i)->Handle()));
        } catch (const host::HostError&) {
        }
        set->Delete();
        return handles;
    }

    void drag(Qt::MouseButton button, QPoint from, QPoint to)
    {
        QTest::mousePress(&canvas(), button, {}, from);
        QTest::mouseMove(&canvas(), (from + to) / 2);
        QTest::mouseMove(&canvas(), to);
        QTest::mouseRelease(&canvas(), button, {}, to);
    }

    void modifyText(const QString& handle, const QString& string)
    {
        const auto text = hostText(handle);
        text->SetTextString(string.toStdU16String());
        text->Update();
    }

    // The keys, pressed in the drawing window as the user presses them.
    void press(const QKeySequence& keys)
    {
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        QTest::keySequence(view.get(), keys);
    }

    QString stringOf(const QString& handle) { return connector->document()->text(idOf(handle)).string; }

    // Another program changes the drawing: pelko-texts sets the string of a text.
    void applyElsewhere(const QString& path, const QString& handle, const QString& string)
    {
        const QString edits = write("edits.tsv", (handle + u'\t' + string + u'\n').toUtf8());
        QProcess process;
        process.start(QStringLiteral(PELKO_TEXTS), {QStringLiteral("apply"), path, edits});
        QVERIFY(process.waitForFinished(30000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    }

    struct ShownBox {
        QString text;
        QStringList buttons;
    };
    // Clicks the button `button` of the next message box, once it is up; what it showed
    // goes to `shown`.
    void answerNextBox(const QString& button, ShownBox& shown)
    {
        auto* poll = new QTimer(view.get());
        connect(poll, &QTimer::timeout, poll, [poll, button, &shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll->stop();
            poll->deleteLater();
            shown.text = box->text();
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* candidate : box->buttons()) {
                shown.buttons.append(candidate->text());
                if (candidate->text() == button)
                    chosen = candidate;
            }
            shown.buttons.sort();  // in the order of the platform's button boxes
            if (chosen)
                chosen->click();
            else
                box->reject();
        });
        poll->start(20);
    }

private Q_SLOTS:
    void init();
    void cleanup();

    void emptyWindow();
    void modelSpaceOnly();
    void zoomToExtents();
    void wheelZoomKeepsThePointUnderTheCursor();
    void dragPans_data();
    void dragPans();
    void arcsTurnTheWayTheyAreDrawn();
    void textPlacement_data();
    void textPlacement();

    void clickTogglesTexts();
    void windowSelection_data();
    void windowSelection();
    void rightClickEndsThePick();
    void escapeCancels();
    void filterRejectsOtherEntities();
    void pickHintAndMainWindowWait();
    void closingDuringAPickCancelsIt();

    void windowStateMapping_data();
    void windowStateMapping();
    void windowIdFindsTheWindow();
    void updateRedrawsOneEntity();
    void readableTextShowsItsStringAsItStands();
    void regenerateShowsCopiesAndErasures();

    void caretHighlightResolvesHandles();
    void movedCaretHighlightShowsAsAWholePaint();
    void mainWindowTellsTheCaretText();

    void badFileKeepsTheDrawingShown();
    void openActionAsksFirst_data();
    void openActionAsksFirst();
    void saveKeepsABackupAndClearsTheMark();
    void saveAsShowsAndSavesTheNewFile();
    void saveAsKeepsWhatCannotBeSavedInPlace_data();
    void saveAsKeepsWhatCannotBeSavedInPlace();
    void saveAsOverAFileKeepsItsBackup();
    void saveAsCancelledOrFailedChangesNothing();
    void saveAsDialogStartsAtTheDrawing();
    void saveAsksAboutAChangeOnDisk_data();
    void saveAsksAboutAChangeOnDisk();
    void changeOnDiskIsNoticed_data();
    void changeOnDiskIsNoticed();
    void ownSaveIsNoChange();

    void undoAndRedoWholeCommands();
    void undoingEverythingGivesTheFileBack();
    void undoWaitsForTheCommand();
    void undoWaitsForThePick();
    void anotherDrawingClearsTheHistory();
    void saveQuestionOnClose_data();
    void saveQuestionOnClose();
    void closingEitherWindowClosesBoth_data();
    void closingEitherWindowClosesBoth();
};

void TestDrawingView::init()
{
    messages = std::make_unique<RecordingMessages>();
    connector = std::make_unique<DrawingHostConnector>();
    view = std::make_unique<DrawingView>(*connector);
    questions.clear();
    answer = QMessageBox::Cancel;
    view->askToSave = [this](const QString& fileName) {
        questions.append(fileName);
        return answer;
    };
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QVERIFY(view->openDrawing(write("pick.dxf", pickDrawing())));
}

void TestDrawingView::cleanup()
{
    view.reset();
    connector.reset();
    messages.reset();
    textList.clear();
}

void TestDrawingView::emptyWindow()
{
    view.reset();
    connector = std::make_unique<DrawingHostConnector>();
    view = std::make_unique<DrawingView>(*connector);
    QVERIFY(!connector->IsHostRunning());
    QVERIFY(!canvas().document());
    QVERIFY(view->openAction()->isEnabled());
    for (QAction* action : {view->saveAction(), view->saveAsAction(), view->undoAction(), view->redoAction()})
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    QCOMPARE(view->windowTitle(), QStringLiteral("図面"));
}

void TestDrawingView::modelSpaceOnly()
{
    QVERIFY(connector->IsHostRunning());
    for (const QString& handle : kModelSpace)
        QVERIFY2(canvas().isDrawn(idOf(handle)), qPrintable(handle));
    QVERIFY(!canvas().isDrawn(idOf("1E")));  // paper space
    QVERIFY(!canvas().isDrawn(idOf("1F")));  // in a block
    QCOMPARE(view->windowTitle(), QStringLiteral("pick.dxf[*] - 図面"));
    QVERIFY(!view->isWindowModified());
}

void TestDrawingView::zoomToExtents()
{
    drag(Qt::MiddleButton, QPoint(100, 100), QPoint(300, 200));  // away from the extents first
    canvas().zoomToExtents();
    const QRectF extents = canvas().extents().value();
    QVERIFY(extents.left() <= 0 && extents.right() > 60 && extents.top() <= -5 && extents.bottom() >= 2.5);
    const QRectF shown =
        QRectF(canvas().toScreen(extents.topLeft()), canvas().toScreen(extents.bottomRight())).normalized();
    QVERIFY(QRectF(canvas().rect()).contains(shown));
    const double share = std::max(shown.width() / canvas().width(), shown.height() / canvas().height());
    QVERIFY2(std::abs(share - 0.9) < 0.01, qPrintable(QString::number(share)));
    QVERIFY(std::abs(shown.center().x() - canvas().width() / 2.0) < 1);
    QVERIFY(std::abs(shown.center().y() - canvas().height() / 2.0) < 1);
}

void TestDrawingView::wheelZoomKeepsThePointUnderTheCursor()
{
    const QPointF cursor(100, 80);
    const QPointF world = canvas().toWorld(cursor);
    const double scale = canvas().scale();
    QWheelEvent wheel(cursor, canvas().mapToGlobal(cursor), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas(), &wheel);
    QVERIFY(std::abs(canvas().scale() / scale - 1.2) < 1e-9);
    QVERIFY(QLineF(canvas().toWorld(cursor), world).length() < 1e-9);
}

void TestDrawingView::dragPans_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("middle button") << Qt::MiddleButton;
    QTest::newRow("left button outside a pick") << Qt::LeftButton;
}

void TestDrawingView::dragPans()
{
    QFETCH(Qt::MouseButton, button);
    const QPointF world = canvas().toWorld(QPointF(100, 100));
    drag(button, QPoint(100, 100), QPoint(160, 130));
    QVERIFY(QLineF(canvas().toWorld(QPointF(160, 130)), world).length() < 1e-9);
}

void TestDrawingView::arcsTurnTheWayTheyAreDrawn()
{
    // A quarter arc from 0 to 90 degrees stays in the first quadrant of its centre; drawn
    // the wrong way round it would reach around the other three.
    QVERIFY(view->openDrawing(
        write("arc.dxf",
              fixture::drawing("0 ARC\n5 2A\n8 0\n10 0\n20 0\n30 0\n40 10\n50 0\n51 90\n"
                               "0 LWPOLYLINE\n5 2B\n8 0\n90 2\n70 0\n10 20\n20 0\n42 1\n10 24\n20 0\n"))));
    const QRectF arc = canvas().outlineOf(idOf("2A")).value().boundingRect();
    const QPointF centre = canvas().toScreen(QPointF(0, 0));
    QVERIFY(arc.left() >= centre.x() - 1 && arc.bottom() <= centre.y() + 1);
    QVERIFY(std::abs(arc.width() - 10 * canvas().scale()) < 2);
    // A positive bulge from (20,0) to (24,0) turns counter-clockwise: below the chord.
    const QRectF bulged = canvas().outlineOf(idOf("2B")).value().boundingRect();
    QVERIFY(bulged.top() >= canvas().toScreen(QPointF(20, 0)).y() - 1);
    QVERIFY(std::abs(bulged.height() - 2 * canvas().scale()) < 2);
}

void TestDrawingView::textPlacement_data()
{
    QTest::addColumn<QString>("placement");  ///< tags after the string, with 10/20/30
    QTest::addColumn<QString>("measure");
    QTest::addColumn<double>("expected");
    const QString at10 = QStringLiteral("10 10\n20 0\n30 0\n");
    const QString at11 = QStringLiteral("11 10\n21 0\n31 0\n");
    QTest::newRow("left: starts at the insertion point") << at10 << "left" << 10.0;
    QTest::newRow("left: the capitals reach the height") << at10 << "top" << 2.5;
    QTest::newRow("right: ends at the alignment point") << "10 0\n20 0\n30 0\n72 2\n" + at11 << "right" << 10.0;
    QTest::newRow("centre: centred on it") << "10 0\n20 0\n30 0\n72 1\n" + at11 << "centreX" << 10.0;
    QTest::newRow("top left: the top on it") << "10 0\n20 0\n30 0\n73 3\n" + at11 << "top" << 0.0;
    QTest::newRow("middle centre: the capitals' middle on it")
        << "10 0\n20 0\n30 0\n72 1\n73 2\n" + at11 << "top" << 1.25;
    QTest::newRow("fit: from 10 to 11") << "10 0\n20 0\n30 0\n72 5\n11 30\n21 0\n31 0\n"
                                        << "width" << 30.0;
    QTest::newRow("width factor") << at10 + "41 0.5\n"
                                  << "widthRatio" << 0.5;
    QTest::newRow("rotated a quarter turn: reads upwards") << at10 + "50 90\n"
                                                           << "heightRatio" << 1.0;
}

void TestDrawingView::textPlacement()
{
    QFETCH(QString, placement);
    QFETCH(QString, measure);
    QFETCH(double, expected);
    // The same string once plain at the left, once placed as the row says.
    const QString plain = QStringLiteral("0 TEXT\n5 4A\n8 0\n10 0\n20 -20\n30 0\n40 2.5\n1 HEH\n");
    QVERIFY(view->openDrawing(
        write("placed.dxf", fixture::drawing(plain + "0 TEXT\n5 4B\n8 0\n40 2.5\n1 HEH\n" + placement))));
    const auto worldBox = [this](const QString& handle) {
        const QRectF screen = canvas().outlineOf(idOf(handle)).value().boundingRect();
        return QRectF(canvas().toWorld(screen.bottomLeft()), canvas().toWorld(screen.topRight()));
    };
    const QRectF box = worldBox("4B");  // Y up: top() is the lowest, bottom() the highest
    const QRectF reference = worldBox("4A");
    const std::map<QString, double> measures{
        {"left", box.left()},
        {"right", box.right()},
        {"centreX", box.center().x()},
        {"top", box.bottom()},
        {"width", box.width()},
        {"widthRatio", box.width() / reference.width()},
        {"heightRatio", box.height() / reference.width()},
    };
    const double actual = measures.at(measure);
    QVERIFY2(std::abs(actual - expected) < 0.15, qPrintable(QStringLiteral("%1 = %2").arg(measure).arg(actual)));
}

void TestDrawingView::clickTogglesTexts()
{
    const auto picked = pick([this] {
        QTest::mouseClick(&canvas(), Qt::LeftButton, {}, centreOf("1A"));
        QTest::mouseClick(&canvas(), Qt::LeftButton, {}, centreOf("1B"));
        QTest::mouseClick(&canvas(), Qt::LeftButton, {}, centreOf("1A"));  // off again
        QCOMPARE(canvas().picked(), std::vector<EntityId>{idOf("1B")});
        QTest::keyClick(&canvas(), Qt::Key_Return);
    });
    QCOMPARE(picked, QStringList{"1B"});
    QVERIFY(canvas().picked().empty());  // the highlight goes with the pick
}

void TestDrawingView::windowSelection_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QStringList>("picked");
    // AAA spans about x 0..7 and BBB 20..27, both y 0..2.5; the line runs at y -5.
    QTest::newRow("to the right: both texts inside, the line inside is no text")
        << QPointF(-2, 6) << QPointF(35, -8) << QStringList{"1A", "1B"};
    QTest::newRow("to the right: a text half inside is left out")
        << QPointF(-2, 6) << QPointF(23, -1) << QStringList{"1A"};
    QTest::newRow("to the left: a text the window touches is taken")
        << QPointF(23, -1) << QPointF(-2, 6) << QStringList{"1A", "1B"};
    QTest::newRow("to the left, touching nothing") << QPointF(40, 5) << QPointF(30, -1) << QStringList{};
}

void TestDrawingView::windowSelection()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QStringList, picked);
    QCOMPARE(pick([&] {
                 drag(Qt::LeftButton, screenOf(from), screenOf(to));
                 QTest::keyClick(&canvas(), Qt::Key_Enter);
             }),
             picked);
}

void TestDrawingView::rightClickEndsThePick()
{
    QCOMPARE(pick([this] {
                 QTest::mouseClick(&canvas(), Qt::LeftButton, {}, centreOf("1D"));
                 QTest::mouseClick(&canvas(), Qt::RightButton, {}, QPoint(5, 5));
             }),
             QStringList{"1D"});
}

void TestDrawingView::escapeCancels()
{
    QCOMPARE(pick([this] {
                 QTest::mouseClick(&canvas(), Qt::LeftButton, {}, centreOf("1A"));
                 QTest::keyClick(&canvas(), Qt::Key_Escape);
             }),
             std::nullopt);
    QVERIFY(!view->isPicking());
    QVERIFY(canvas().picked().empty());
}

void TestDrawingView::filterRejectsOtherEntities()
{
    const QPoint onTheLine = screenOf(QPointF(15, -5));
    QCOMPARE(pick([&] {
                 QTest::mouseClick(&canvas(), Qt::LeftButton, {}, onTheLine);
                 QVERIFY(canvas().picked().empty());
                 QTest::keyClick(&canvas(), Qt::Key_Return);
             }),
             QStringList{});
}

void TestDrawingView::pickHintAndMainWindowWait()
{
    QWidget mainWindow;
    view->pairWith(&mainWindow);
    pick([&] {
        QCOMPARE(view->statusBar()->currentMessage(), DrawingView::kPickHint);
        QVERIFY(!mainWindow.isEnabled());
        QVERIFY(!view->openAction()->isEnabled());
        QTest::mouseClick(&canvas(), Qt::LeftButton, {}, centreOf("1A"));
        QVERIFY(view->statusBar()->currentMessage().endsWith(QStringLiteral("選択 1 個")));
        QTest::keyClick(&canvas(), Qt::Key_Return);
    });
    QVERIFY(view->statusBar()->currentMessage().isEmpty());
    QVERIFY(mainWindow.isEnabled());
    QVERIFY(view->openAction()->isEnabled());
}

void TestDrawingView::closingDuringAPickCancelsIt()
{
    QCOMPARE(pick([this] {
                 QTest::mouseClick(&canvas(), Qt::LeftButton, {}, centreOf("1A"));
                 view->close();
             }),
             std::nullopt);
    QTRY_VERIFY(!view->isVisible());  // the close follows once the pick has unwound
    QVERIFY(!connector->IsHostRunning());
}

void TestDrawingView::windowStateMapping_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<Qt::WindowState>("qtState");
    QTest::newRow("minimised") << 2 << Qt::WindowMinimized;
    QTest::newRow("maximised") << 3 << Qt::WindowMaximized;
    QTest::newRow("normal") << 1 << Qt::WindowNoState;
}

void TestDrawingView::windowStateMapping()
{
    QFETCH(int, state);
    QFETCH(Qt::WindowState, qtState);
    const auto application = connector->Connect();
    application->SetWindowState(state == 1 ? host::acMin : host::acNormal);  // from elsewhere
    application->SetWindowState(state);
    QCOMPARE(view->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowStates(qtState));
    QCOMPARE(application->WindowState(), state);
}

void TestDrawingView::windowIdFindsTheWindow()
{
    const host::WindowId id = connector->Connect()->HWND();
    QVERIFY(id != 0);
    QCOMPARE(QWidget::find(WId(id)), view.get());
}

void TestDrawingView::updateRedrawsOneEntity()
{
    const double before = canvas().outlineOf(idOf("1A")).value().boundingRect().width();
    const auto text = hostText("1A");
    text->SetTextString(u"AAAAAA");
    QCOMPARE(canvas().outlineOf(idOf("1A")).value().boundingRect().width(), before);  // not yet told
    QVERIFY(!view->isDrawingModified());
    text->Update();
    QVERIFY(canvas().outlineOf(idOf("1A")).value().boundingRect().width() > 1.5 * before);
    QVERIFY(view->isDrawingModified());
    QVERIFY(view->isWindowModified());
}

void TestDrawingView::readableTextShowsItsStringAsItStands()
{
    // Large enough to read, a text shows the string its entity holds now: the picture
    // after a change is that of the drawing saved and opened afresh. The new string
    // keeps the glyphs the drawing had, so the extents stay.
    QVERIFY(canvas().scale() * 2.5 > 10);  // cap height in pixels: drawn as glyphs, not as a box
    const QImage before = canvas().grab().toImage();
    {
        const auto text = hostText("1A");  // the command ends with its objects
        text->SetTextString(u"ACB");
        text->Update();
    }
    canvas().zoomToExtents();
    const QImage changed = canvas().grab().toImage();
    QVERIFY(changed != before);
    QVERIFY(view->saveDrawing());
    QVERIFY(view->openDrawing(connector->document()->fileName()));
    QCOMPARE(canvas().grab().toImage(), changed);
}

void TestDrawingView::regenerateShowsCopiesAndErasures()
{
    const auto document = connector->Connect()->ActiveDocument();
    const auto copy = document->HandleToObject(u"1B")->Copy();
    const QString copyHandle = QString::fromStdU16String(copy->Handle());
    QVERIFY(!canvas().isDrawn(idOf(copyHandle)));
    document->Regen(0);
    QVERIFY(canvas().isDrawn(idOf(copyHandle)));
    QVERIFY(view->isDrawingModified());
    const EntityId erased = idOf("1D");
    document->HandleToObject(u"1D")->Delete();
    QVERIFY(!canvas().isDrawn(erased));
    QVERIFY(canvas().isDrawn(idOf("1A")));
}

void TestDrawingView::movedCaretHighlightShowsAsAWholePaint()
{
    // The highlight repaints only where its text is and was: what the window shows then
    // (its backing store, as the screen gets it) is what painting the whole canvas gives.
    const auto shown = [this] {
        QCoreApplication::processEvents();
        const QRect place(canvas().mapTo(view.get(), QPoint(0, 0)), canvas().size());
        return view->screen()->grabWindow(view->winId()).toImage().copy(place).convertToFormat(QImage::Format_RGB32);
    };
    const QImage plain = shown();
    for (const char* handle : {"1A", "1D", "1B"}) {
        view->highlightCaretText(handle);
        const QImage screen = shown();
        QVERIFY(screen != plain);
        QCOMPARE(screen, canvas().grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

void TestDrawingView::caretHighlightResolvesHandles()
{
    view->highlightCaretText("1b");
    QCOMPARE(canvas().caretText(), idOf("1B"));
    view->highlightCaretText("FFFF");
    QCOMPARE(canvas().caretText(), std::nullopt);
    view->highlightCaretText("1D");
    QCOMPARE(canvas().caretText(), idOf("1D"));
    // Found again in another drawing; gone with the text.
    QVERIFY(view->openDrawing(write("again.dxf", pickDrawing())));
    QCOMPARE(canvas().caretText(), idOf("1D"));
    hostText("1D")->Delete();
    connector->Connect()->ActiveDocument()->Regen(0);
    QCOMPARE(canvas().caretText(), std::nullopt);
    view->highlightCaretText(QString());
    QCOMPARE(canvas().caretText(), std::nullopt);
}

void TestDrawingView::mainWindowTellsTheCaretText()
{
    TPelkoMainForm form(dir.filePath("pelko.ini"));
    form.Timer1->stop();
    connect(&form, &TPelkoMainForm::caretTextChanged, view.get(), &DrawingView::highlightCaretText);
    QSignalSpy told(&form, &TPelkoMainForm::caretTextChanged);
    textList = {Pelko{"1A", "AAA", {}, 0, "0"}, Pelko{"1B", "BBB", {}, 0, "0"}};
    form.Memo1->setLines({"AAA", "BBB", "extra"});

    form.Memo1->setSelection(4);  // line 2
    form.Timer1Timer();
    QCOMPARE(told.count(), 1);
    QCOMPARE(told.at(0).at(0).toString(), QStringLiteral("1B"));
    QCOMPARE(canvas().caretText(), idOf("1B"));
    form.Timer1Timer();
    QCOMPARE(told.count(), 1);  // only changes are told

    form.Memo1->setSelection(8);  // line 3: no record
    form.Timer1Timer();
    QCOMPARE(told.count(), 2);
    QCOMPARE(told.at(1).at(0).toString(), QString());
    QCOMPARE(canvas().caretText(), std::nullopt);
}

void TestDrawingView::badFileKeepsTheDrawingShown()
{
    const std::shared_ptr<DxfDocument> shown = connector->document();
    QSignalSpy opened(view.get(), &DrawingView::drawingOpened);
    QVERIFY(!view->openDrawing(write("bad.dxf", "  0\nSECTION\nnot a group code\nENTITIES\n")));
    QCOMPARE(messages->errors.size(), 1);
    QVERIFY2(messages->errors[0].contains("bad.dxf") && messages->errors[0].contains("3 行目"),
             qPrintable(messages->errors[0]));
    QCOMPARE(connector->document(), shown);
    QCOMPARE(canvas().document(), shown);
    QVERIFY(canvas().isDrawn(idOf("1A")));
    QCOMPARE(view->windowTitle(), QStringLiteral("pick.dxf[*] - 図面"));
    QCOMPARE(opened.count(), 0);

    QVERIFY(!view->openDrawing(dir.filePath("missing.dxf")));
    QCOMPARE(messages->errors.size(), 2);
    QCOMPARE(connector->document(), shown);
}

void TestDrawingView::openActionAsksFirst_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QMessageBox::StandardButton>("reply");
    QTest::addColumn<bool>("opened");
    QTest::newRow("unchanged: no question") << false << QMessageBox::Cancel << true;
    QTest::newRow("changed, not saved") << true << QMessageBox::No << true;
    QTest::newRow("changed, cancelled") << true << QMessageBox::Cancel << false;
}

void TestDrawingView::openActionAsksFirst()
{
    QFETCH(bool, modified);
    QFETCH(QMessageBox::StandardButton, reply);
    QFETCH(bool, opened);
    const QString other = write("other.dxf", fixture::drawing(fixture::text("3A", "other", 0, 0)));
    view->chooseDrawing = [&] { return other; };
    if (modified)
        modifyText("1A", "changed");
    answer = reply;
    QSignalSpy told(view.get(), &DrawingView::drawingOpened);
    view->openAction()->trigger();
    QCOMPARE(questions.size(), modified ? 1 : 0);
    QCOMPARE(told.count(), opened ? 1 : 0);
    QCOMPARE(connector->document()->fileName(), opened ? other : dir.filePath("pick.dxf"));
    QCOMPARE(view->isDrawingModified(), modified && !opened);

    view->chooseDrawing = [] { return QString(); };  // the file dialog cancelled
    view->openAction()->trigger();
    QCOMPARE(told.count(), opened ? 1 : 0);
}

void TestDrawingView::saveKeepsABackupAndClearsTheMark()
{
    const QString path = dir.filePath("pick.dxf");
    const QByteArray before = read(path);
    modifyText("1A", "saved");
    QVERIFY(view->isWindowModified());
    view->saveAction()->trigger();
    QVERIFY(!view->isDrawingModified());
    QVERIFY(!view->isWindowModified());
    QCOMPARE(read(dir.filePath("pick.bak")), before);
    QVERIFY(read(path).contains("\nsaved\n"));
    QVERIFY(messages->errors.isEmpty());
}

void TestDrawingView::saveQuestionOnClose_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QMessageBox::StandardButton>("reply");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("unchanged: no question") << false << QMessageBox::Cancel << true << false;
    QTest::newRow("yes saves") << true << QMessageBox::Yes << true << true;
    QTest::newRow("no discards") << true << QMessageBox::No << true << false;
    QTest::newRow("cancel keeps the window and the drawing") << true << QMessageBox::Cancel << false << false;
}

void TestDrawingView::saveQuestionOnClose()
{
    QFETCH(bool, modified);
    QFETCH(QMessageBox::StandardButton, reply);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    const QString path = dir.filePath("pick.dxf");
    if (modified)
        modifyText("1A", "edited");
    answer = reply;
    QCOMPARE(view->close(), closed);
    QCOMPARE(questions, modified ? QStringList{"pick.dxf"} : QStringList{});
    QCOMPARE(view->isVisible(), !closed);
    QCOMPARE(connector->IsHostRunning(), !closed);
    QCOMPARE(read(path).contains("\nedited\n"), saved);
    QCOMPARE(view->isDrawingModified(), modified && !closed);
}

void TestDrawingView::closingEitherWindowClosesBoth_data()
{
    QTest::addColumn<bool>("closeMainWindow");
    QTest::addColumn<QMessageBox::StandardButton>("reply");
    QTest::addColumn<bool>("closed");
    QTest::newRow("main window, saved") << true << QMessageBox::Yes << true;
    QTest::newRow("main window, cancelled: both stay") << true << QMessageBox::Cancel << false;
    QTest::newRow("drawing window") << false << QMessageBox::No << true;
    QTest::newRow("drawing window, cancelled") << false << QMessageBox::Cancel << false;
}

void TestDrawingView::closingEitherWindowClosesBoth()
{
    QFETCH(bool, closeMainWindow);
    QFETCH(QMessageBox::StandardButton, reply);
    QFETCH(bool, closed);
    QFile::remove(dir.filePath("pelko.ini"));
    TPelkoMainForm form(dir.filePath("pelko.ini"));
    view->pairWith(&form);
    form.show();
    modifyText("1B", "edited");
    answer = reply;
    QCOMPARE(closeMainWindow ? form.close() : view->close(), closed);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(form.isVisible(), !closed);
    QCOMPARE(view->isVisible(), !closed);
    QCOMPARE(QFile::exists(dir.filePath("pelko.ini")), closed);  // the main window closed its own way
}

void TestDrawingView::saveAsShowsAndSavesTheNewFile()
{
    const QString original = dir.filePath("pick.dxf");
    const QByteArray before = read(original);
    const QString copy = dir.filePath("copy.dxf");
    QFile::remove(dir.filePath("pick.bak"));
    view->chooseSaveName = [&] { return copy; };
    modifyText("1A", "kept");
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QVERIFY(read(copy).contains("\nkept\n"));
    QCOMPARE(read(original), before);
    QCOMPARE(view->windowTitle(), QStringLiteral("copy.dxf[*] - 図面"));
    QVERIFY(!view->isWindowModified());
    QCOMPARE(connector->document()->fileName(), copy);

    // "保存" now writes the new file, keeping its previous content as copy.bak.
    const QByteArray firstCopy = read(copy);
    modifyText("1B", "again");
    QVERIFY(view->isWindowModified());
    press(QKeySequence::Save);
    QVERIFY(read(copy).contains("\nagain\n"));
    QCOMPARE(read(dir.filePath("copy.bak")), firstCopy);
    QCOMPARE(read(original), before);
    QVERIFY(!QFile::exists(dir.filePath("pick.bak")));
    QVERIFY(!view->isWindowModified());
    QVERIFY(messages->errors.isEmpty());
}

void TestDrawingView::saveAsKeepsWhatCannotBeSavedInPlace_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("folder gone") << "gone";
    QTest::newRow("read-only drawing") << "read-only file";
    QTest::newRow("read-only folder") << "read-only folder";
}

void TestDrawingView::saveAsKeepsWhatCannotBeSavedInPlace()
{
    QFETCH(QString, obstacle);
    if (obstacle.startsWith("read-only") && ::geteuid() == 0)
        QSKIP("permissions do not hold back root");
    const QString folder = dir.filePath(QString(obstacle).replace(u' ', u'-'));
    QVERIFY(QDir().mkpath(folder));
    const QString path = write(QFileInfo(folder).fileName() + "/plan.dxf", pickDrawing());
    QVERIFY(view->openDrawing(path));
    modifyText("1A", "edited");
    if (obstacle == "gone")
        QVERIFY(QDir(folder).removeRecursively());
    else if (obstacle == "read-only file")
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    else
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    press(QKeySequence::Save);
    QCOMPARE(messages->errors.size(), 1);
    QVERIFY2(messages->errors[0].startsWith(path + ": ")
                 && messages->errors[0].endsWith("「名前を付けて保存」で別の名前か場所に保存できます。"),
             qPrintable(messages->errors[0]));
    QVERIFY(view->isWindowModified());

    const QString kept = dir.filePath("kept.dxf");
    view->chooseSaveName = [&] { return kept; };
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QCOMPARE(messages->errors.size(), 1);
    QVERIFY(read(kept).contains("\nedited\n"));
    QCOMPARE(view->windowTitle(), QStringLiteral("kept.dxf[*] - 図面"));
    QVERIFY(!view->isWindowModified());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestDrawingView::saveAsksAboutAChangeOnDisk_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("cancel keeps both") << "キャンセル";
    QTest::newRow("overwrite") << "上書き";
    QTest::newRow("save as") << "名前を付けて保存";
}

void TestDrawingView::saveAsksAboutAChangeOnDisk()
{
    QFETCH(QString, button);
    QStringList reloadAsked;
    view->askToReload = [&](const QString& fileName, bool) {
        reloadAsked.append(fileName);
        return false;
    };
    const QString path = dir.filePath("pick.dxf");
    const QByteArray original = read(path);
    modifyText("1A", "window edit");
    applyElsewhere(path, "1B", "other program");
    const QByteArray changed = read(path);
    QVERIFY(changed.contains("\nother program\n"));
    const QString other = dir.filePath("other.dxf");
    QFile::remove(other);
    view->chooseSaveName = [&] { return other; };

    ShownBox shown;
    answerNextBox(button, shown);
    press(QKeySequence::Save);
    QCOMPARE(shown.text, QStringLiteral("図面は他のプログラムで変更されています。上書きしますか？"));
    QCOMPARE(shown.buttons, (QStringList{"キャンセル", "上書き", "名前を付けて保存"}));
    QVERIFY(messages->errors.isEmpty());
    if (button == "キャンセル") {
        QCOMPARE(read(path), changed);
        QCOMPARE(read(dir.filePath("pick.bak")), original);
        QVERIFY(view->isDrawingModified());
        QCOMPARE(stringOf("1A"), QStringLiteral("window edit"));
    } else if (button == "上書き") {
        QVERIFY(read(path).contains("\nwindow edit\n") && !read(path).contains("\nother program\n"));
        QCOMPARE(read(dir.filePath("pick.bak")), changed);
        QVERIFY(!view->isDrawingModified());
    } else {
        QCOMPARE(read(path), changed);
        QVERIFY(read(other).contains("\nwindow edit\n"));
        QCOMPARE(view->windowTitle(), QStringLiteral("other.dxf[*] - 図面"));
    }
}

void TestDrawingView::changeOnDiskIsNoticed_data()
{
    QTest::addColumn<bool>("reload");
    QTest::newRow("read in") << true;
    QTest::newRow("kept") << false;
}

void TestDrawingView::changeOnDiskIsNoticed()
{
    QFETCH(bool, reload);
    const QString path = dir.filePath("pick.dxf");
    ShownBox shown;
    answerNextBox(reload ? "読み込み直す" : "このまま", shown);
    applyElsewhere(path, "1B", "first change");
    QTRY_VERIFY(!shown.buttons.isEmpty());
    QCOMPARE(shown.text, QStringLiteral("図面「pick.dxf」は他のプログラムで変更されました。読み込み直しますか？"));
    QCOMPARE(shown.buttons, (QStringList{"このまま", "読み込み直す"}));
    QTRY_COMPARE(stringOf("1B"), reload ? QStringLiteral("first change") : QStringLiteral("BBB"));

    // The file renamed into the drawing's place is watched in its turn; a drawing kept
    // as it was is told of a later change, not of the same one again.
    ShownBox second;
    answerNextBox("読み込み直す", second);
    modifyText("1A", "window edit");
    applyElsewhere(path, "1D", "second change");
    QTRY_COMPARE(stringOf("1D"), QStringLiteral("second change"));
    QCOMPARE(second.text,
             QStringLiteral("図面「pick.dxf」は他のプログラムで変更されました。読み込み直しますか？\n"
                            "読み込み直すと、この図面ウィンドウでの変更は失われます。"));
    QCOMPARE(stringOf("1A"), QStringLiteral("AAA"));
    QVERIFY(!view->isDrawingModified());
}

void TestDrawingView::ownSaveIsNoChange()
{
    QStringList reloadAsked;
    view->askToReload = [&](const QString& fileName, bool) {
        reloadAsked.append(fileName);
        return false;
    };
    modifyText("1A", "saved");
    view->saveAction()->trigger();
    view->saveAction()->trigger();
    QTest::qWait(1000);
    QVERIFY(reloadAsked.isEmpty());
    QVERIFY(messages->errors.isEmpty());
}

void TestDrawingView::saveAsOverAFileKeepsItsBackup()
{
    const QString other = write("other.dxf", "what was there");
    view->chooseSaveName = [&] { return other; };
    QVERIFY(view->saveAsAction()->isEnabled());
    view->saveAsAction()->trigger();
    QCOMPARE(read(other), read(dir.filePath("pick.dxf")));
    QCOMPARE(read(dir.filePath("other.bak")), QByteArray("what was there"));
}

void TestDrawingView::saveAsCancelledOrFailedChangesNothing()
{
    const QString path = dir.filePath("pick.dxf");
    modifyText("1A", "edited");
    view->chooseSaveName = [] { return QString(); };
    QVERIFY(!view->saveDrawingAs());
    const QString missing = dir.filePath("missing/plan.dxf");
    view->chooseSaveName = [&] { return missing; };
    QVERIFY(!view->saveDrawingAs());
    QCOMPARE(messages->errors.size(), 1);
    QVERIFY2(messages->errors[0].startsWith(missing + ": ") && !messages->errors[0].contains("名前を付けて保存"),
             qPrintable(messages->errors[0]));
    QCOMPARE(view->windowTitle(), QStringLiteral("pick.dxf[*] - 図面"));
    QVERIFY(view->isWindowModified());
    QVERIFY(view->saveDrawing());
    QVERIFY(read(path).contains("\nedited\n"));
}

void TestDrawingView::saveAsDialogStartsAtTheDrawing()
{
    // The real dialog: a save dialog on the drawing's own file that adds ".dxf" to a
    // name typed without it and asks before it replaces a file; cancelled, it saves nothing.
    struct Shown {
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        QStringList files;
        QString suffix;
        QStringList filters;
        bool confirms = false;
    } shown;
    QTimer::singleShot(0, view.get(), [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = {dialog->acceptMode(), dialog->selectedFiles(), dialog->defaultSuffix(), dialog->nameFilters(),
                 !dialog->testOption(QFileDialog::DontConfirmOverwrite)};
        dialog->reject();
    });
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    QVERIFY(!view->saveDrawingAs());
    QCOMPARE(shown.mode, QFileDialog::AcceptSave);
    QCOMPARE(shown.files, QStringList{dir.filePath("pick.dxf")});
    QCOMPARE(shown.suffix, QStringLiteral("dxf"));
    QCOMPARE(shown.filters, QStringList{QStringLiteral("DXF 図面 (*.dxf *.DXF)")});
    QVERIFY(shown.confirms);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
}

void TestDrawingView::undoAndRedoWholeCommands()
{
    QAction* undo = view->undoAction();
    QAction* redo = view->redoAction();
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    const double width = canvas().outlineOf(idOf("1A")).value().boundingRect().width();
    modifyText("1A", "AAAAAA");
    QString copy;
    {
        // Another command: a copy and an erasure, shown by a regeneration.
        const auto document = connector->Connect()->ActiveDocument();
        copy = QString::fromStdU16String(document->HandleToObject(u"1B")->Copy()->Handle());
        document->HandleToObject(u"1D")->Delete();
        document->Regen(0);
    }
    view->highlightCaretText("1D");
    QCOMPARE(canvas().caretText(), std::nullopt);
    QVERIFY(undo->isEnabled() && !redo->isEnabled());

    press(QKeySequence(Qt::CTRL | Qt::Key_Z));  // the copy and the erasure, together
    QVERIFY(!connector->document()->find(copy));
    QVERIFY(canvas().isDrawn(idOf("1D")));
    QCOMPARE(canvas().caretText(), idOf("1D"));
    QCOMPARE(stringOf("1A"), QStringLiteral("AAAAAA"));
    QVERIFY(view->isWindowModified());
    QVERIFY(undo->isEnabled() && redo->isEnabled());

    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(stringOf("1A"), QStringLiteral("AAA"));
    QCOMPARE(canvas().outlineOf(idOf("1A")).value().boundingRect().width(), width);
    QVERIFY(!view->isWindowModified());
    QVERIFY(!undo->isEnabled() && redo->isEnabled());

    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    QCOMPARE(stringOf("1A"), QStringLiteral("AAAAAA"));
    QVERIFY(canvas().outlineOf(idOf("1A")).value().boundingRect().width() > 1.5 * width);
    QVERIFY(view->isWindowModified());
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    QVERIFY(canvas().isDrawn(idOf(copy)));
    QVERIFY(!connector->document()->find(u"1D"));
    QVERIFY(undo->isEnabled() && !redo->isEnabled());

    // Saved here, the mark comes back with an undo and goes with the redo.
    press(QKeySequence::Save);
    QVERIFY(!view->isWindowModified());
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(view->isWindowModified());
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QVERIFY(!view->isWindowModified());
}

void TestDrawingView::undoingEverythingGivesTheFileBack()
{
    const QString path = dir.filePath("pick.dxf");
    const QByteArray opened = read(path);
    modifyText("1A", "one");
    modifyText("1B", "two");
    hostText("1D")->Copy();
    press(QKeySequence::Save);
    QVERIFY(read(path) != opened);
    while (view->undoAction()->isEnabled())
        view->undoAction()->trigger();
    QVERIFY(view->isWindowModified());
    view->saveAction()->trigger();
    QCOMPARE(read(path), opened);
}

void TestDrawingView::undoWaitsForTheCommand()
{
    modifyText("1A", "done");
    {
        // A command that has not ended: an object handed out is still held.
        const auto text = hostText("1B");
        text->SetTextString(u"half");
        for (QAction* action : {view->undoAction(), view->saveAction(), view->saveAsAction()})
            QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
        press(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(stringOf("1A"), QStringLiteral("done"));
        QVERIFY(!view->saveDrawing());
        QCOMPARE(messages->errors.size(), 1);
    }
    QVERIFY(view->undoAction()->isEnabled());
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(stringOf("1B"), QStringLiteral("BBB"));
    QCOMPARE(stringOf("1A"), QStringLiteral("done"));
}

void TestDrawingView::undoWaitsForThePick()
{
    modifyText("1A", "done");
    QCOMPARE(pick([&] {
                 QVERIFY(!view->undoAction()->isEnabled());
                 QTest::keyClick(&canvas(), Qt::Key_Z, Qt::ControlModifier);
                 QCOMPARE(stringOf("1A"), QStringLiteral("done"));
                 QTest::mouseClick(&canvas(), Qt::LeftButton, {}, centreOf("1A"));
                 QTest::keyClick(&canvas(), Qt::Key_Return);
             }),
             QStringList{"1A"});
    QVERIFY(view->undoAction()->isEnabled());
}

void TestDrawingView::anotherDrawingClearsTheHistory()
{
    modifyText("1A", "changed");
    press(QKeySequence::Save);
    QVERIFY(view->undoAction()->isEnabled());
    QVERIFY(view->openDrawing(write("other.dxf", pickDrawing())));
    QVERIFY(!view->undoAction()->isEnabled());
    QVERIFY(!view->redoAction()->isEnabled());
    QVERIFY(view->openDrawing(dir.filePath("pick.dxf")));  // the same file again
    QVERIFY(!view->undoAction()->isEnabled());
}

QTEST_MAIN(TestDrawingView)
#include "tst_drawingview.moc"
