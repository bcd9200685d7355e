#include "app/pelkoprogram.h"
#include "common/recordingmessages.h"
#include "texts/PelkoUnit.h"
#include "view/windowplacement.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The CAD program a copy started without a drawing drives on Windows; it never answers here.
class AbsentHost : public host::HostConnector, public host::PlatformWindows {
public:
    bool IsHostRunning() override { return false; }
    std::shared_ptr<host::AcadApplication> Connect() override { throw host::HostError("no CAD program"); }
    void ForceForeground(host::WindowId) override { }
    void Wait(int32_t) override { }
};

}  // namespace

class TestPelkoProgram : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;

    QString sampleCopy(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        QFile::copy(QStringLiteral(PELKO_SOURCE_DIR "/samples/sample.dxf"), path);
        return path;
    }

    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

private Q_SLOTS:
    void closingDuringARunStopsItFirst();
    void anotherDrawingDropsTheRecords();
    void drawingHandedToACopyDrivingTheCadProgram();
    void undoThatBringsTextsBackDropsTheRecords_data();
    void undoThatBringsTextsBackDropsTheRecords();
    void drawingWindowOpensEntirelyOnScreen();
    void drawingWindowPlacedAgainOnceFramed();
    void drawingWindowRemembersItsPlaceAndSize();
    void rememberedPlace_data();
    void rememberedPlace();
};

void TestPelkoProgram::closingDuringARunStopsItFirst()
{
    RecordingMessages messages;
    PelkoProgram program(dir.filePath("pelko.ini"));
    program.show(sampleCopy("a.dxf"));
    QVERIFY(program.drawingHost.IsHostRunning());

    // As while a write back pumps events.
    program.mainForm.textListBusy = true;
    program.mainForm.runFlag = true;
    QVERIFY(!program.mainForm.close());
    QVERIFY(!program.drawingView.close());
    QVERIFY(!program.mainForm.runFlag);
    QVERIFY(program.drawingHost.IsHostRunning());
    QVERIFY(program.mainForm.isVisible());

    program.mainForm.textListBusy = false;
    QVERIFY(program.mainForm.close());
    QVERIFY(!program.drawingView.isVisible());
    QVERIFY(!program.drawingHost.IsHostRunning());
}

void TestPelkoProgram::anotherDrawingDropsTheRecords()
{
    RecordingMessages messages;
    PelkoProgram program(dir.filePath("pelko.ini"));
    program.show(sampleCopy("a.dxf"));
    textList = {Pelko{QStringLiteral("2A"), QStringLiteral("V-01"), Point{0, 0, 0}, 0, QStringLiteral("0")}};
    QVERIFY(program.drawingView.openDrawing(sampleCopy("b.dxf")));
    QVERIFY(textList.isEmpty());
}

void TestPelkoProgram::drawingHandedToACopyDrivingTheCadProgram()
{
    RecordingMessages messages;
    AbsentHost cad;
    PelkoProgram program(dir.filePath("pelko.ini"));
    program.showWithHost(cad, cad);
    QVERIFY(!program.drawingView.isVisible());
    textList = {Pelko{QStringLiteral("2A"), QStringLiteral("V-01"), Point{0, 0, 0}, 0, QStringLiteral("0")}};

    // A fetch from the CAD program is under way: the drawing waits for it to end.
    program.mainForm.fetchRunning = true;
    const QString drawing = sampleCopy("handed.dxf");
    program.openHandedDrawing(drawing);
    QTest::qWait(300);
    QVERIFY(!program.drawingView.isVisible());
    QCOMPARE(program.mainForm.hostConnector, &cad);

    // Then the copy turns to the drawing window and works on the drawing handed to it.
    program.mainForm.fetchRunning = false;
    QTRY_VERIFY(program.drawingView.isVisible());
    QVERIFY(program.drawingHost.IsHostRunning());
    QCOMPARE(program.drawingHost.document()->fileName(), drawing);
    QCOMPARE(program.mainForm.hostConnector, &program.drawingHost);
    QVERIFY(textList.isEmpty());
    QVERIFY(messages.errors.isEmpty());
}

void TestPelkoProgram::undoThatBringsTextsBackDropsTheRecords_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("kept");
    QTest::newRow("strings changed: the records still name their texts") << QStringList{"V-91", "V-92"} << true;
    QTest::newRow("a text erased, back after the undo") << QStringList{"V-01", ""} << false;
    QTest::newRow("a text added, gone after the undo") << QStringList{"V-01", "V-02", "V-03"} << false;
}

void TestPelkoProgram::undoThatBringsTextsBackDropsTheRecords()
{
    // A record whose text the update erased has no handle; once the undo brings the text
    // back, the next update would add a second one beside it.
    QFETCH(QStringList, lines);
    QFETCH(bool, kept);
    RecordingMessages messages;
    PelkoProgram program(dir.filePath("pelko.ini"));
    program.show(sampleCopy("a.dxf"));
    const cad::DxfDocument& document = *program.drawingHost.document();
    for (cad::EntityId id : document.entities()) {
        if (document.type(id) == "TEXT" && document.text(id).string.startsWith("V-0") && textList.size() < 2) {
            const Point at = document.text(id).insertion;
            textList.append(Pelko{document.key(id), document.text(id).string, at, 0, "文字"});
        }
    }
    const QList<Pelko> fetched = textList;
    program.mainForm.Memo1->setLines(lines);
    program.mainForm.Edit2->setText("-10.00");
    program.mainForm.SpeedButton2Click();
    QVERIFY(program.drawingView.undoAction()->isEnabled());

    program.drawingView.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.drawingView));
    QTest::keyClick(&program.drawingView, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!program.drawingView.undoAction()->isEnabled());
    QCOMPARE(textList.size(), kept ? 2 : 0);
    if (kept)
        QCOMPARE(textList[1].sHnd, fetched[1].sHnd);
    textList.clear();
}

void TestPelkoProgram::drawingWindowOpensEntirelyOnScreen()
{
    RecordingMessages messages;
    QFile::remove(dir.filePath("first.ini"));
    PelkoProgram program(dir.filePath("first.ini"));
    program.show(sampleCopy("a.dxf"));
    const QRect frame = program.drawingView.frameGeometry();
    QVERIFY(available().contains(frame));
    QVERIFY(program.drawingView.frameGeometry() != program.drawingView.geometry());  // the frame counted
}

// Placed before it is shown, the drawing window can only guess its frame from the main
// window's; a window manager frames it later, maybe otherwise. Here the main window has
// no frame at all and the drawing window gets one.
void TestPelkoProgram::drawingWindowPlacedAgainOnceFramed()
{
    cad::DrawingHostConnector connector;
    cad::DrawingView view(connector);
    QWidget mainWindow(nullptr, Qt::Window | Qt::FramelessWindowHint);
    mainWindow.setGeometry(300, 280, 317, 240);
    mainWindow.show();
    QCOMPARE(mainWindow.frameGeometry(), mainWindow.geometry());
    view.pairWith(&mainWindow);
    view.placeBeside(mainWindow);
    view.show();
    const QRect frame = view.frameGeometry();
    QVERIFY(frame != view.geometry());
    QVERIFY(available().contains(frame));
    QCOMPARE(frame.bottom(), available().bottom());  // as tall as the screen allows
}

void TestPelkoProgram::drawingWindowRemembersItsPlaceAndSize()
{
    RecordingMessages messages;
    const QString ini = dir.filePath("remembers.ini");
    QFile::remove(ini);
    QRect frame;
    {
        PelkoProgram program(ini);
        program.show(sampleCopy("a.dxf"));
        // Below the main window, clear of it, so that it is kept as it was.
        program.drawingView.setGeometry(60, program.mainForm.frameGeometry().bottom() + 20, 500, 250);
        frame = program.drawingView.frameGeometry();
        QVERIFY(program.mainForm.close());
    }
    QVERIFY(messages.errors.isEmpty());
    QSettings settings(ini, QSettings::IniFormat);
    QCOMPARE(settings.value("DrawingWindow/Left").toInt(), frame.left());
    QCOMPARE(settings.value("DrawingWindow/Top").toInt(), frame.top());
    QCOMPARE(settings.value("DrawingWindow/Width").toInt(), frame.width());
    QCOMPARE(settings.value("DrawingWindow/Height").toInt(), frame.height());

    PelkoProgram next(ini);
    next.show();
    QCOMPARE(next.drawingView.frameGeometry(), frame);
    QCOMPARE(next.drawingView.size(), QSize(500, 250));
}

// Where a remembered drawing window goes, the main window at the top left.
enum class Place { Kept, AtTheRightEdge, BesideTheMainWindow, WhereItKeepsMostRoom, AsOnAFirstStart };
Q_DECLARE_METATYPE(Place)

void TestPelkoProgram::rememberedPlace_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<Place>("place");
    QTest::addColumn<QSize>("size");  ///< the frame's, before it is bounded by the screen
    QTest::newRow("clear of the main window: kept")
        << QByteArray("Left=400\nTop=20\nWidth=300\nHeight=250\n") << Place::Kept << QSize(300, 250);
    QTest::newRow("off the screen: at its right edge")
        << QByteArray("Left=5000\nTop=-300\nWidth=450\nHeight=350\n") << Place::AtTheRightEdge << QSize(450, 350);
    QTest::newRow("covering the main window: beside it")
        << QByteArray("Left=30\nTop=40\nWidth=420\nHeight=300\n") << Place::BesideTheMainWindow << QSize(420, 300);
    QTest::newRow("larger than the screen: made smaller, clear of the main window")
        << QByteArray("Left=0\nTop=0\nWidth=9000\nHeight=9000\n") << Place::WhereItKeepsMostRoom << QSize(9000, 9000);
    QTest::newRow("no size") << QByteArray("Left=10\nTop=10\n") << Place::AsOnAFirstStart << QSize();
    QTest::newRow("empty size") << QByteArray("Left=10\nTop=10\nWidth=0\nHeight=300\n") << Place::AsOnAFirstStart
                                << QSize();
    QTest::newRow("no integer") << QByteArray("Left=x10\nTop=10\nWidth=450\nHeight=350\n") << Place::AsOnAFirstStart
                                << QSize();
}

void TestPelkoProgram::rememberedPlace()
{
    QFETCH(QByteArray, section);
    QFETCH(Place, place);
    QFETCH(QSize, size);
    RecordingMessages messages;
    const QByteArray mainPlace("[RozevUduv]\nLeft=0\nTop=0\n");
    const auto writeIni = [this](const QString& name, const QByteArray& content) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    writeIni("place.ini", mainPlace + "[DrawingWindow]\n" + section);
    PelkoProgram program(dir.filePath("place.ini"));
    program.show();
    const QRect mainFrame = program.mainForm.frameGeometry();
    QCOMPARE(mainFrame.topLeft(), QPoint(0, 0));

    const QRect screen = available();
    QRect expected(QPoint(), size.boundedTo(screen.size()));
    switch (place) {
    case Place::Kept:
        expected.moveTo(400, 20);
        break;
    case Place::AtTheRightEdge:
        expected.moveTo(screen.right() + 1 - size.width(), screen.top());
        break;
    case Place::BesideTheMainWindow:
        expected.moveTo(mainFrame.right() + 1 + 8, screen.top());
        break;
    case Place::WhereItKeepsMostRoom:
        expected = cad::besideFrame(mainFrame, size, screen);
        break;
    case Place::AsOnAFirstStart: {
        writeIni("none.ini", mainPlace);
        PelkoProgram first(dir.filePath("none.ini"));
        first.show();
        expected = first.drawingView.frameGeometry();
        break;
    }
    }
    QCOMPARE(program.drawingView.frameGeometry(), expected);
    QVERIFY(screen.contains(expected));
    QVERIFY(!expected.intersects(mainFrame));
}

QTEST_MAIN(TestPelkoProgram)
#include "tst_pelkoprogram.moc"
