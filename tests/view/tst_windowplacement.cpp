#include "view/windowplacement.h"

#include <QTest>

class TestWindowPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void besideFrame_data();
    void besideFrame();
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

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
