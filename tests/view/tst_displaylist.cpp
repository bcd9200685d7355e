#include "drawingfixture.h"
#include "dxf/dxfchanges.h"
#include "view/displaylist.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace cad;

namespace {

// A text, a line under it and another text; a text in paper space and one in a block.
QByteArray threeEntities()
{
    return fixture::drawing(fixture::text("1A", "AAA", 0, 0) + fixture::line("1B", 0, -5, 30, -5)
                                + fixture::text("1C", "CCC", 60, 0)
                                + QStringLiteral("0 TEXT\n5 1E\n8 0\n67 1\n10 0\n20 10\n30 0\n40 2.5\n1 paper\n"),
                            fixture::text("1F", "block", 0, 0));
}

bool near(const QRectF& a, const QRectF& b)
{
    const auto close = [](double x, double y) { return std::abs(x - y) < 1e-9; };
    return close(a.left(), b.left()) && close(a.top(), b.top()) && close(a.right(), b.right())
        && close(a.bottom(), b.bottom());
}

std::shared_ptr<DxfDocument> documentOf(const QByteArray& bytes)
{
    return std::make_shared<DxfDocument>(DxfDocument::fromBytes(bytes, QStringLiteral("list.dxf")));
}

EntityId idOf(const DxfDocument& document, const QString& handle)
{
    return document.find(handle).value();
}

// The handles of the entities drawn, in the order they are drawn.
QStringList drawnOrder(const DisplayList& list)
{
    QStringList handles;
    for (EntityId id : list.order()) {
        if (list.drawn(id))
            handles.append(list.document()->key(id));
    }
    return handles;
}

}  // namespace

class TestDisplayList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void extents_data();
    void extents();
    void refreshRereadsOneEntity();
    void restorePutsEntitiesBackInFileOrder_data();
    void restorePutsEntitiesBackInFileOrder();
};

void TestDisplayList::extents_data()
{
    QTest::addColumn<QString>("entities");
    QTest::addColumn<QString>("blockEntities");
    QTest::addColumn<std::optional<QRectF>>("expected");

    QTest::newRow("nothing in model space") << "0 LINE\n5 1A\n8 0\n67 1\n10 0\n20 0\n30 0\n11 5\n21 5\n31 0\n"
                                            << fixture::line("1B", 0, 0, 9, 9) << std::optional<QRectF>();
    QTest::newRow("a level line") << fixture::line("1A", 2, -5, 30, -5) << QString()
                                  << std::optional<QRectF>(QRectF(2, -5, 28, 0));
    QTest::newRow("two lines, the block's left out")
        << fixture::line("1A", 0, 0, 10, 5) + fixture::line("1B", -3, 8, 4, 2) << fixture::line("1C", 50, 50, 60, 60)
        << std::optional<QRectF>(QRectF(-3, 0, 13, 8));
    // A positive bulge turns counter-clockwise: from (0,0) to (10,0), the half circle below.
    QTest::newRow("a bulged segment") << "0 LWPOLYLINE\n5 1A\n8 0\n90 2\n70 0\n10 0\n20 0\n42 1\n10 10\n20 0\n"
                                      << QString() << std::optional<QRectF>(QRectF(0, -5, 10, 5));
}

void TestDisplayList::extents()
{
    QFETCH(QString, entities);
    QFETCH(QString, blockEntities);
    QFETCH(std::optional<QRectF>, expected);
    DisplayList list;
    list.setDocument(documentOf(fixture::drawing(entities, blockEntities)));
    const std::optional<QRectF> extents = list.extents();
    QCOMPARE(extents.has_value(), expected.has_value());
    if (expected)
        QVERIFY2(near(*extents, *expected),
                 qPrintable(QStringLiteral("%1, %2 to %3, %4")
                                .arg(extents->left())
                                .arg(extents->top())
                                .arg(extents->right())
                                .arg(extents->bottom())));
}

void TestDisplayList::refreshRereadsOneEntity()
{
    const std::shared_ptr<DxfDocument> document = documentOf(threeEntities());
    DisplayList list;
    list.setDocument(document);
    QCOMPARE(drawnOrder(list), (QStringList{"1A", "1B", "1C"}));
    const EntityId a = idOf(*document, "1A");
    const EntityId c = idOf(*document, "1C");
    const double width = list.drawn(a)->bounds.width();

    QVERIFY(document->setTextString(a, u"AAAAAA"));
    QVERIFY(!list.refresh(c));  // its record has not changed
    QVERIFY(list.refresh(a));
    QVERIFY(list.drawn(a)->bounds.width() > 1.5 * width);
    QVERIFY(!list.refresh(a));  // read at this revision already

    // Erased, the far text no longer counts in the extents; a copy is drawn over the rest,
    // though the file holds it right after its original.
    const double right = list.extents()->right();
    document->erase(c);
    QVERIFY(list.refresh(c));
    QVERIFY(!list.drawn(c));
    QVERIFY(list.extents()->right() < right - 20);
    const EntityId copy = document->copy(a);
    QVERIFY(list.refresh(copy));
    QCOMPARE(drawnOrder(list), (QStringList{"1A", "1B", document->key(copy)}));
}

void TestDisplayList::restorePutsEntitiesBackInFileOrder_data()
{
    QTest::addColumn<QStringList>("erased");
    QTest::addColumn<QStringList>("edited");  ///< texts whose string changes
    QTest::addColumn<bool>("cameOrWent");

    QTest::newRow("a string changed back") << QStringList() << QStringList{"1C"} << false;
    QTest::newRow("one of three erased") << QStringList{"1B"} << QStringList() << true;
    // Half the drawing order hidden: the ids of the erased entities leave it.
    QTest::newRow("two of three erased") << QStringList{"1A", "1B"} << QStringList() << true;
    QTest::newRow("all erased") << QStringList{"1A", "1B", "1C"} << QStringList() << true;
}

void TestDisplayList::restorePutsEntitiesBackInFileOrder()
{
    QFETCH(QStringList, erased);
    QFETCH(QStringList, edited);
    QFETCH(bool, cameOrWent);
    const std::shared_ptr<DxfDocument> document = documentOf(threeEntities());
    DisplayList list;
    list.setDocument(document);

    DxfChanges changes;
    document->recordChanges(&changes);
    for (const QString& handle : edited) {
        QVERIFY(document->setTextString(idOf(*document, handle), u"changed"));
        QVERIFY(list.refresh(idOf(*document, handle)));
    }
    for (const QString& handle : erased) {
        const EntityId id = idOf(*document, handle);
        document->erase(id);
        QVERIFY(list.refresh(id));
    }
    document->recordChanges(nullptr);

    // The undo, with the records in an order of its own.
    document->swapChanges(changes);
    std::vector<EntityId> records = changes.records();
    std::reverse(records.begin(), records.end());
    const DisplayList::Restored restored = list.restore(records);
    QVERIFY(restored.changed);
    QCOMPARE(restored.cameOrWent, cameOrWent);
    QCOMPARE(drawnOrder(list), (QStringList{"1A", "1B", "1C"}));
    const DisplayList::Restored again = list.restore(records);
    QVERIFY(!again.changed && !again.cameOrWent);
}

QTEST_MAIN(TestDisplayList)
#include "tst_displaylist.moc"
