/*
 * Table-driven checks of the functions that place a window next to an anchor rectangle within a
 * screen's available area. For each test, the data slot lists input rectangles with the exact
 * result worked out by hand, and the slot of the same name fetches one row at a time and compares.
 * The placement tests then check general rules as well, so a mistyped expectation that leaves the
 * screen or covers the anchor fails too.
 */
#include "view/windowplacement.h"

#include <QTest>

namespace {

// A main window's frame centred on a screen of `screen`, as it opens without an ini file.
QRect centred(QSize frame, QSize screen)
{
    // Integer division drops half a pixel: 327 wide on 1280 starts at 476, leaving 476 free on the
    // left and 477 on the right. Several expected values below depend on that odd pixel.
    return QRect(QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2), frame);
}

}  // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void besideFrame_data();
    void besideFrame();
    void fittedFrame_data();
    void fittedFrame();
    void rememberedFrame_data();
    void rememberedFrame();
};

void TestWindowPlacement::besideFrame_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("clear");  ///< the frame does not cover the anchor
    const QSize size(800, 600);
    const QRect screen(0, 0, 1280, 800);
    const QSize mainFrame(327, 270);
    // The rows share a gap of 8 pixels between anchor and window: the anchor ends at 100 + 317 =
    // 417, so the window starts at 425 and keeps the anchor's top.
    QTest::newRow("room on the right") << QRect(100, 100, 317, 260) << screen << QRect(QPoint(425, 100), size) << true;
    QTest::newRow("room on the left only") << QRect(900, 50, 317, 260) << screen << QRect(QPoint(92, 50), size) << true;
    QTest::newRow("centred: the wider side, narrowed")
        << QRect(481, 280, 317, 240) << screen << QRect(806, 200, 474, 600) << true;
    // The right side wins by one pixel: 1280 - (476 + 327 + 8) = 469 against 476 - 8 = 468 on the
    // left. The top moves up from 265 to 200 so that 600 pixels of height fit.
    QTest::newRow("centred on 1280x800") << centred(mainFrame, {1280, 800}) << screen << QRect(811, 200, 469, 600)
                                         << true;
    QTest::newRow("centred on 1024x768") << centred(mainFrame, {1024, 768}) << QRect(0, 0, 1024, 768)
                                         << QRect(683, 168, 341, 600) << true;
    // Scaled screens in Qt's device-independent pixels, a taskbar at the bottom.
    QTest::newRow("125 % on 1366x768") << centred(QSize(333, 271), {1093, 614}) << QRect(0, 0, 1093, 582)
                                       << QRect(721, 0, 372, 582) << true;
    // Both sides offer 359 pixels here (367 - 8 and 1067 - 708), so this row also fixes that a tie
    // goes to the right.
    QTest::newRow("150 % on 1600x1000") << centred(QSize(333, 271), {1067, 667}) << QRect(0, 0, 1067, 640)
                                        << QRect(708, 40, 359, 600) << true;
    QTest::newRow("no room at the sides: below")
        << QRect(200, 100, 317, 240) << QRect(0, 0, 800, 600) << QRect(0, 348, 800, 252) << true;
    // The right side has 1024 - 708 = 316 pixels, just too narrow for a window 320 wide, which
    // makes this a boundary case for moving below.
    QTest::newRow("wide main window: below")
        << QRect(0, 0, 700, 300) << QRect(0, 0, 1024, 768) << QRect(0, 308, 800, 460) << true;
    QTest::newRow("low main window: above")
        << QRect(100, 500, 700, 260) << QRect(0, 0, 1024, 768) << QRect(100, 0, 800, 492) << true;
    // Each side of the anchor has only 100 - 8 = 92 pixels. The window sits on the bottom edge,
    // 600 - 240 = 360, and overlaps the anchor's last 140 rows.
    QTest::newRow("no room anywhere: the smallest window, covering the least")
        << QRect(100, 100, 600, 400) << QRect(0, 0, 800, 600) << QRect(100, 360, 320, 240) << false;
    QTest::newRow("second screen") << QRect(1300, 0, 317, 260) << QRect(1280, 0, 1920, 1080)
                                   << QRect(QPoint(1625, 0), size) << true;
    QTest::newRow("screen lower than the window")
        << QRect(0, 0, 317, 260) << QRect(0, 0, 1280, 500) << QRect(325, 0, 800, 500) << true;
}

void TestWindowPlacement::besideFrame()
{
    QFETCH(QRect, anchor);
    QFETCH(QRect, available);
    QFETCH(QRect, frame);
    QFETCH(bool, clear);
    const QRect placed = cad::besideFrame(anchor, QSize(800, 600), available);
    QCOMPARE(placed, frame);
    QVERIFY(available.contains(placed));
    // Compared both ways: a row with clear set to false must really overlap, so it cannot pass by
    // accident once a free place is found.
    QCOMPARE(!placed.intersects(anchor), clear);
    QVERIFY(placed.width() >= cad::kMinimumFrame.width() && placed.height() >= cad::kMinimumFrame.height());
}

void TestWindowPlacement::fittedFrame_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("fitted");
    QTest::newRow("on the screen: kept") << QRect(10, 20, 800, 600) << QRect(10, 20, 800, 600);
    // The last column that fits is 1280 - 800 = 480, so 481 must move by exactly one pixel.
    QTest::newRow("one pixel off the right") << QRect(481, 100, 800, 600) << QRect(480, 100, 800, 600);
    QTest::newRow("off the top left") << QRect(-50, -5, 800, 600) << QRect(0, 0, 800, 600);
    QTest::newRow("far off the bottom right") << QRect(5000, 4000, 800, 600) << QRect(480, 200, 800, 600);
    QTest::newRow("larger than the screen") << QRect(100, 100, 1500, 900) << QRect(0, 0, 1280, 800);
}

void TestWindowPlacement::fittedFrame()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, fitted);
    QCOMPARE(cad::fittedFrame(frame, QRect(0, 0, 1280, 800)), fitted);
}

void TestWindowPlacement::rememberedFrame_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");
    const QRect screen(0, 0, 1280, 800);
    const QRect mainFrame(100, 100, 317, 260);
    QTest::newRow("on the screen and clear: kept")
        << QRect(600, 100, 500, 400) << mainFrame << screen << QRect(600, 100, 500, 400);
    // 200x100 is smaller than any window besideFrame is expected to make, yet a remembered size
    // that fits and is clear stays as it is.
    QTest::newRow("small and clear: kept")
        << QRect(900, 600, 200, 100) << mainFrame << screen << QRect(900, 600, 200, 100);
    QTest::newRow("off the screen: moved onto it")
        << QRect(5000, -300, 450, 350) << mainFrame << screen << QRect(830, 0, 450, 350);
    QTest::newRow("covering the main window: beside it")
        << QRect(50, 50, 500, 400) << mainFrame << screen << QRect(425, 100, 500, 400);
    QTest::newRow("larger than the screen: beside, made smaller")
        << QRect(0, 0, 9000, 9000) << mainFrame << screen << QRect(425, 0, 855, 800);
    // Moving the frame onto the screen gives (524, 468), which still overlaps the main window.
    // Below it there is room for 500 x 241 = 120500 pixels, against 341 x 300 = 102300 on the
    // right, so the expected place is below, at 249 + 270 + 8 = 527.
    QTest::newRow("from a larger screen onto 1024x768")
        << QRect(1400, 500, 500, 300) << centred(QSize(327, 270), {1024, 768}) << QRect(0, 0, 1024, 768)
        << QRect(348, 527, 500, 241);
}

void TestWindowPlacement::rememberedFrame()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, anchor);
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    const QRect result = cad::rememberedFrame(frame, anchor, available);
    QCOMPARE(result, placed);
    QVERIFY(available.contains(result));
    QVERIFY(!result.intersects(anchor));
}

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
