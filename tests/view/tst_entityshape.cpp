/*
 * Checks how DXF entities become drawable shapes, and how a bulge value becomes a circular arc.
 * Except for the arc test, each row holds the text of one entity, which shapeOf wraps into a
 * drawing, parses and hands to readShape; the row's other columns hold the expected result. The
 * shape is a variant, so a test first verifies that there is one, then that it is an Outline or a
 * TextShape, and only then reads its fields. The arc test calls bulgeArc directly, without a
 * document.
 */
#include "drawingfixture.h"
#include "view/entityshape.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace cad;

namespace {

constexpr double pi = std::numbers::pi;

// The tolerance is absolute, so it also works where the expected value is 0. A NaN on either side
// compares false and fails the check.
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

bool near(QPointF a, QPointF b)
{
    return near(a.x(), b.x()) && near(a.y(), b.y());
}

// Prints six significant digits, the default of arg, so a point that misses by less than that
// looks equal to the expected one in the failure message.
QString show(QPointF p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// The shape of the one entity of a drawing made of `entities`.
std::optional<EntityShape> shapeOf(const QString& entities)
{
    // The document is destroyed when this function returns, so the shape handed back must not
    // refer to anything inside it.
    const DxfDocument document = DxfDocument::fromBytes(fixture::drawing(entities), QStringLiteral("shape.dxf"));
    // The loop only serves to reach the first id: it returns in its first pass.
    for (EntityId id : document.entities())
        return readShape(document, id);
    return std::nullopt;
}

// Numbers are written with six significant digits, far coarser than the tolerance of near. Pass
// short values such as 0.5, or the parsed point will not match the expected one.
QString vertex(double x, double y, double bulge = 0, int flags = 0)
{
    return QStringLiteral("0 VERTEX\n8 0\n10 %1\n20 %2\n30 0\n42 %3\n70 %4\n").arg(x).arg(y).arg(bulge).arg(flags);
}

}  // namespace

// Qt Test pairs each slot with the one of the same name plus _data, and runs the test once per
// row. As the Q_OBJECT class stands in a .cpp file, the moc output has to be included at the end.
class TestEntityShape : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outlines_data();
    void outlines();
    void texts_data();
    void texts();
    void notDrawn_data();
    void notDrawn();
    void bulgeArcs_data();
    void bulgeArcs();
};

void TestEntityShape::outlines_data()
{
    // Column names and types must match the QFETCH lines in outlines exactly. A bulge belongs to
    // the segment that starts at its point, so each row needs as many bulges as points.
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QList<double>>("bulges");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<QPointF>("axisX");

    // A bulge is the tangent of a quarter of the swept angle: 90 degrees gives tan(22.5°), about
    // 0.414.
    const double quarter = std::tan(pi / 8);
    QTest::newRow("line, world points") << "0 LINE\n8 0\n10 1\n20 2\n30 7\n11 3\n21 4\n31 0\n"
                                        << QList<QPointF>{{1, 2}, {3, 4}} << QList<double>{0, 0} << false
                                        << QPointF(0, 0) << QPointF(1, 0);
    QTest::newRow("closed lightweight polyline, bulge after its vertex")
        << "0 LWPOLYLINE\n8 0\n90 3\n70 1\n38 5\n10 0\n20 0\n42 1\n10 10\n20 0\n10 10\n20 5\n"
        << QList<QPointF>{{0, 0}, {10, 0}, {10, 5}} << QList<double>{1, 0, 0} << true << QPointF(0, 0) << QPointF(1, 0);
    // The points stay in the plane's own coordinates; only axisX turns to (-1, 0). The text row
    // with a mirrored plane differs, since its anchor is expected in world coordinates.
    QTest::newRow("lightweight polyline in a mirrored plane")
        << "0 LWPOLYLINE\n8 0\n90 2\n70 0\n10 1\n20 2\n10 3\n20 4\n210 0\n220 0\n230 -1\n"
        << QList<QPointF>{{1, 2}, {3, 4}} << QList<double>{0, 0} << false << QPointF(0, 0) << QPointF(-1, 0);
    QTest::newRow("2-D polyline with its vertices, a spline frame point left out")
        << "0 POLYLINE\n8 0\n66 1\n70 1\n10 0\n20 0\n30 2\n" + vertex(0, 0, 0.5) + vertex(4, 0) + vertex(9, 9, 0, 16)
            + vertex(4, 3) + "0 SEQEND\n8 0\n"
        << QList<QPointF>{{0, 0}, {4, 0}, {4, 3}} << QList<double>{0.5, 0, 0} << true << QPointF(0, 0) << QPointF(1, 0);
    // The first vertex carries a bulge of 0.5, yet 0 is expected.
    QTest::newRow("3-D polyline, drawn straight")
        << "0 POLYLINE\n8 0\n66 1\n70 8\n10 0\n20 0\n30 0\n" + vertex(0, 0, 0.5) + vertex(4, 1) + "0 SEQEND\n8 0\n"
        << QList<QPointF>{{0, 0}, {4, 1}} << QList<double>{0, 0} << false << QPointF(0, 0) << QPointF(1, 0);
    // Centre (5, 6) and radius 2 give the points (7, 6) and (3, 6). Each half sweeps 180 degrees,
    // so both bulges are tan(45°) = 1, and the closed flag supplies the second half.
    QTest::newRow("circle: two half circles")
        << "0 CIRCLE\n8 0\n10 5\n20 6\n30 0\n40 2\n"
        << QList<QPointF>{{7, 6}, {3, 6}} << QList<double>{1, 1} << true << QPointF(0, 0) << QPointF(1, 0);
    QTest::newRow("quarter arc") << "0 ARC\n8 0\n10 0\n20 0\n30 0\n40 10\n50 0\n51 90\n"
                                 << QList<QPointF>{{10, 0}, {0, 10}} << QList<double>{quarter, 0} << false
                                 << QPointF(0, 0) << QPointF(1, 0);
    // From 270 to 180 degrees the sweep is -90 + 360 = 270, split into two pieces of 135. The
    // middle point therefore lies at 270 + 135 = 405, that is 45 degrees, or (√2, √2) for radius
    // 2.
    const double piece = std::tan(135.0 / 4 * pi / 180);
    QTest::newRow("arc over 0 degrees and longer than a half circle")
        << "0 ARC\n8 0\n10 0\n20 0\n30 0\n40 2\n50 270\n51 180\n"
        << QList<QPointF>{{0, -2}, {std::sqrt(2.0), std::sqrt(2.0)}, {-2, 0}} << QList<double>{piece, piece, 0} << false
        << QPointF(0, 0) << QPointF(1, 0);
    // Unlike the circle, this outline stays open and repeats its first point at the end, so the
    // last bulge is 0.
    QTest::newRow("arc of equal angles: a whole circle")
        << "0 ARC\n8 0\n10 0\n20 0\n30 0\n40 1\n50 90\n51 90\n"
        << QList<QPointF>{{0, 1}, {0, -1}, {0, 1}} << QList<double>{1, 1, 0} << false << QPointF(0, 0) << QPointF(1, 0);
}

void TestEntityShape::outlines()
{
    QFETCH(QString, entity);
    QFETCH(QList<QPointF>, points);
    QFETCH(QList<double>, bulges);
    QFETCH(bool, closed);
    QFETCH(QPointF, origin);
    QFETCH(QPointF, axisX);
    const std::optional<EntityShape> shape = shapeOf(entity);
    QVERIFY(shape);
    // get_if gives null when the variant holds another kind of shape, which the next check turns
    // into a test failure.
    const auto* outline = std::get_if<Outline>(&*shape);
    QVERIFY(outline);
    // Must come before the loop, which indexes the outline by the expected count.
    QCOMPARE(outline->points.size(), size_t(points.size()));
    for (qsizetype i = 0; i < points.size(); ++i) {
        const PlanarPoint& p = outline->points[size_t(i)];
        QVERIFY2(near(QPointF(p.x, p.y), points[i]), qPrintable(show(QPointF(p.x, p.y))));
        QVERIFY2(near(p.bulge, bulges[i]), qPrintable(QString::number(p.bulge)));
    }
    QCOMPARE(outline->closed, closed);
    QVERIFY(near(outline->plane.origin, origin));
    QVERIFY2(near(outline->plane.axisX, axisX), qPrintable(show(outline->plane.axisX)));
}

void TestEntityShape::texts_data()
{
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("string");
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<QPointF>("axisX");
    QTest::addColumn<QPointF>("axisY");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    // Values are streamed with the exact column type, hence 0.0 and not 0 in the rows.
    QTest::addColumn<double>("span");

    const QString base = QStringLiteral("0 TEXT\n8 0\n40 2.5\n1 %1\n");
    // The second point (8, 8) must have no effect while no justification is given.
    QTest::newRow("left: the insertion point")
        << base.arg("L") + "10 1\n20 2\n30 0\n11 8\n21 8\n31 0\n"
        << "L" << QPointF(1, 2) << QPointF(1, 0) << QPointF(0, 1) << 0 << 0 << 0.0;
    QTest::newRow("middle centre: the alignment point")
        << base.arg("M") + "10 0\n20 0\n30 0\n72 1\n73 2\n11 5\n21 6\n31 0\n"
        << "M" << QPointF(5, 6) << QPointF(1, 0) << QPointF(0, 1) << 1 << 2 << 0.0;
    QTest::newRow("rotated a quarter turn") << base.arg("R") + "10 1\n20 1\n30 0\n50 90\n"
                                            << "R" << QPointF(1, 1) << QPointF(0, 1) << QPointF(-1, 0) << 0 << 0 << 0.0;
    // From (0, 0) to (3, 4) the span is 5 and the direction (0.6, 0.8); axisY is that direction
    // turned a quarter left. The vertical value 2 comes out as 0.
    QTest::newRow("aligned: along 10 to 11, rotation and 73 ignored")
        << base.arg("A") + "10 0\n20 0\n30 0\n50 30\n72 3\n73 2\n11 3\n21 4\n31 0\n"
        << "A" << QPointF(0, 0) << QPointF(0.6, 0.8) << QPointF(-0.8, 0.6) << 3 << 0 << 5.0;
    QTest::newRow("fit") << base.arg("F") + "10 1\n20 1\n30 0\n72 5\n11 5\n21 1\n31 0\n"
                         << "F" << QPointF(1, 1) << QPointF(1, 0) << QPointF(0, 1) << 5 << 0 << 4.0;
    QTest::newRow("mirrored plane") << base.arg("W") + "10 1\n20 2\n30 0\n210 0\n220 0\n230 -1\n"
                                    << "W" << QPointF(-1, 2) << QPointF(-1, 0) << QPointF(0, 1) << 0 << 0 << 0.0;
    // The value 9 comes out as 0, and the anchor stays at (1, 2) instead of moving to the second
    // point.
    QTest::newRow("unknown justification: drawn as left")
        << base.arg("U") + "10 1\n20 2\n30 0\n72 9\n11 5\n21 5\n31 0\n"
        << "U" << QPointF(1, 2) << QPointF(1, 0) << QPointF(0, 1) << 0 << 0 << 0.0;
}

void TestEntityShape::texts()
{
    QFETCH(QString, entity);
    QFETCH(QString, string);
    QFETCH(QPointF, anchor);
    QFETCH(QPointF, axisX);
    QFETCH(QPointF, axisY);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(double, span);
    const std::optional<EntityShape> shape = shapeOf(entity);
    QVERIFY(shape);
    const auto* text = std::get_if<TextShape>(&*shape);
    QVERIFY(text);
    QCOMPARE(text->string, string);
    // Every row is built on the same base string, so the height needs no column.
    QCOMPARE(text->height, 2.5);
    QVERIFY2(near(text->plane.origin, anchor), qPrintable(show(text->plane.origin)));
    QVERIFY2(near(text->plane.axisX, axisX), qPrintable(show(text->plane.axisX)));
    QVERIFY2(near(text->plane.axisY, axisY), qPrintable(show(text->plane.axisY)));
    QCOMPARE(text->horizontal, horizontal);
    QCOMPARE(text->vertical, vertical);
    QVERIFY(near(text->span, span));
}

void TestEntityShape::notDrawn_data()
{
    QTest::addColumn<QString>("entity");
    // The rows cover kinds of entity that yield no shape, and drawable kinds whose size is zero or
    // whose coordinate is not a number.
    QTest::newRow("MTEXT") << "0 MTEXT\n8 0\n10 0\n20 0\n30 0\n40 2\n1 m\n";
    QTest::newRow("POINT") << "0 POINT\n8 0\n10 0\n20 0\n30 0\n";
    QTest::newRow("text without height") << "0 TEXT\n8 0\n10 0\n20 0\n30 0\n40 0\n1 t\n";
    QTest::newRow("circle without radius") << "0 CIRCLE\n8 0\n10 0\n20 0\n30 0\n40 0\n";
    QTest::newRow("malformed coordinate") << "0 LINE\n8 0\n10 abc\n20 0\n30 0\n11 1\n21 1\n31 0\n";
    QTest::newRow("polyface mesh") << "0 POLYLINE\n8 0\n66 1\n70 64\n10 0\n20 0\n30 0\n" + vertex(0, 0)
            + "0 SEQEND\n8 0\n";
}

void TestEntityShape::notDrawn()
{
    QFETCH(QString, entity);
    QVERIFY(!shapeOf(entity));
}

void TestEntityShape::bulgeArcs_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<double>("bulge");
    QTest::addColumn<QPointF>("center");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("startAngle");
    QTest::addColumn<double>("sweep");

    // Seen from the centre (1, 0), the start (0, 0) lies at angle pi. A positive sweep of pi
    // passes 3pi/2, the point (1, -1) below the chord; the negative one in the next row passes (1,
    // 1).
    QTest::newRow("half circle, counter-clockwise below the chord")
        << QPointF(0, 0) << QPointF(2, 0) << 1.0 << QPointF(1, 0) << 1.0 << pi << pi;
    QTest::newRow("half circle, clockwise above it")
        << QPointF(0, 0) << QPointF(2, 0) << -1.0 << QPointF(1, 0) << 1.0 << pi << -pi;
    QTest::newRow("quarter circle") << QPointF(1, 0) << QPointF(0, 1) << std::tan(pi / 8) << QPointF(0, 0) << 1.0 << 0.0
                                    << pi / 2;
}

void TestEntityShape::bulgeArcs()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(double, bulge);
    QFETCH(QPointF, center);
    QFETCH(double, radius);
    QFETCH(double, startAngle);
    QFETCH(double, sweep);
    const BulgeArc arc = bulgeArc(from, to, bulge);
    QVERIFY2(near(arc.center, center), qPrintable(show(arc.center)));
    QVERIFY(near(arc.radius, radius));
    // Angles are compared without wrapping, so -pi would fail where pi is expected.
    QVERIFY(near(arc.startAngle, startAngle));
    QVERIFY(near(arc.sweep, sweep));
}

QTEST_GUILESS_MAIN(TestEntityShape)
#include "tst_entityshape.moc"
