#include "view/windowplacement.h"

#include <QTest>

class TestWindowPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void besideFrame_data();
    void besideFrame();
    void fittedFrame_data();
    void fittedFrame();
};

void TestWindowPlacement::besideFrame_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("frame");
    const QSize size(800, 600);
    const QRect screen(0, 0, 1280, 800);
    QTest::newRow("room on the right") << QRect(100, 100, 317, 260) << screen << QRect(QPoint(425, 100), size);
    QTest::newRow("room on the left only") << QRect(900, 50, 317, 260) << screen << QRect(QPoint(92, 50), size);
    QTest::newRow("centred: the wider side, narrowed") << QRect(481, 280, 317, 240) << screen << QRect(806, 200, 474, 600);
    QTest::newRow("no room to narrow to: covers the least")
        << QRect(200, 100, 317, 240) << QRect(0, 0, 800, 600) << QRect(400, 0, 400, 600);
    QTest::newRow("second screen") << QRect(1300, 0, 317, 260) << QRect(1280, 0, 1920, 1080)
                                   << QRect(QPoint(1625, 0), size);
    QTest::newRow("screen lower than the window") << QRect(0, 0, 317, 260) << QRect(0, 0, 1280, 500)
                                                  << QRect(325, 0, 800, 500);
}

void TestWindowPlacement::besideFrame()
{
    QFETCH(QRect, anchor);
    QFETCH(QRect, available);
    QFETCH(QRect, frame);
    const QRect placed = cad::besideFrame(anchor, QSize(800, 600), available);
    QCOMPARE(placed, frame);
    QVERIFY(available.contains(placed));
}

void TestWindowPlacement::fittedFrame_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("fitted");
    QTest::newRow("on the screen: kept") << QRect(10, 20, 800, 600) << QRect(10, 20, 800, 600);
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

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
