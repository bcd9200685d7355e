#include "drawingentity.h"

#include <QString>

#include <utility>

namespace cad {

std::u16string entityClassName(QByteArrayView type)
{
    static const std::pair<const char*, const char16_t*> kNames[] = {
        {"TEXT", u"AcDbText"},
        {"MTEXT", u"AcDbMText"},
        {"LINE", u"AcDbLine"},
        {"CIRCLE", u"AcDbCircle"},
        {"ARC", u"AcDbArc"},
        {"LWPOLYLINE", u"AcDbPolyline"},
        {"POLYLINE", u"AcDb2dPolyline"},
        {"POINT", u"AcDbPoint"},
        {"INSERT", u"AcDbBlockReference"},
        {"ATTDEF", u"AcDbAttributeDefinition"},
        {"ELLIPSE", u"AcDbEllipse"},
        {"SPLINE", u"AcDbSpline"},
        {"HATCH", u"AcDbHatch"},
        {"SOLID", u"AcDbSolid"},
        {"TRACE", u"AcDbTrace"},
        {"3DFACE", u"AcDbFace"},
        {"DIMENSION", u"AcDbDimension"},
        {"LEADER", u"AcDbLeader"},
        {"VIEWPORT", u"AcDbViewport"},
        {"XLINE", u"AcDbXline"},
        {"RAY", u"AcDbRay"},
        {"SHAPE", u"AcDbShape"},
    };
    for (const auto& [dxf, name] : kNames) {
        if (type == dxf)
            return name;
    }
    // Others: "AcDb" and the type in title case ("WIPEOUT" -> "AcDbWipeout").
    const QString text = QString::fromLatin1(type).toLower();
    return u"AcDb" + (text.left(1).toUpper() + text.mid(1)).toStdU16String();
}

std::shared_ptr<host::AcadEntity> makeEntity(const std::shared_ptr<DrawingConnection>& connection, EntityId id)
{
    if (connection->document().type(id) == "TEXT")
        return std::make_shared<DrawingText>(connection, id);
    return std::make_shared<DrawingEntity>(connection, id);
}

template <typename Base>
DrawingEntityBase<Base>::DrawingEntityBase(std::shared_ptr<DrawingConnection> connection, EntityId id)
    : connection_(std::move(connection)), id_(id)
{
}

template <typename Base> DxfDocument& DrawingEntityBase<Base>::document() const
{
    DxfDocument& document = connection_->document();
    if (!document.contains(id_))
        throw host::HostError(QStringLiteral("図形は削除されています。").toStdString());
    return document;
}

template <typename Base> DxfDocument& DrawingEntityBase<Base>::changeable() const
{
    DxfDocument& document = this->document();
    if (document.isOnLockedLayer(id_))
        throw host::HostError(QStringLiteral("図形は画層「%1」にあり、その画層はロックされています。")
                                  .arg(document.layer(id_))
                                  .toStdString());
    return document;
}

template <typename Base> std::u16string DrawingEntityBase<Base>::EntityName() const
{
    return hostCall([&] { return entityClassName(document().type(id_)); });
}

template <typename Base> std::u16string DrawingEntityBase<Base>::Handle() const
{
    return hostCall([&] { return document().key(id_).toStdU16String(); });
}

template <typename Base> std::u16string DrawingEntityBase<Base>::Layer() const
{
    return hostCall([&] { return document().layer(id_).toStdU16String(); });
}

template <typename Base> std::shared_ptr<host::AcadEntity> DrawingEntityBase<Base>::Copy()
{
    return hostCall([&] { return makeEntity(connection_, document().copy(id_)); });
}

template <typename Base> void DrawingEntityBase<Base>::Update()
{
    document();
    connection_->session().activeWindow().entityChanged(id_);
}

template <typename Base> void DrawingEntityBase<Base>::Delete()
{
    hostCall([&] { changeable().erase(id_); });
    connection_->session().activeWindow().entityChanged(id_);
}

template <typename Base> std::shared_ptr<host::AcadText> DrawingEntityBase<Base>::AsText()
{
    if (document().type(id_) != "TEXT")
        throw host::HostError(QStringLiteral("図形は TEXT ではありません。").toStdString());
    return std::make_shared<DrawingText>(connection_, id_);
}

template class DrawingEntityBase<host::AcadEntity>;
template class DrawingEntityBase<host::AcadText>;

namespace {

bool stretches(int32_t alignment)
{
    return alignment == host::acAlignmentAligned || alignment == host::acAlignmentFit;
}

}  // namespace

TextProperties DrawingText::properties() const
{
    return hostCall([&] { return document().text(id_); });
}

std::u16string DrawingText::TextString() const
{
    return properties().string.toStdU16String();
}

void DrawingText::SetTextString(const std::u16string& text)
{
    hostCall([&] { changeable().setTextString(id_, QString::fromStdU16String(text)); });
}

int32_t DrawingText::Alignment() const
{
    const TextProperties text = properties();
    if (!text.alignment)
        throw host::HostError(QStringLiteral("TEXT の位置合わせが不明です（72 = %1, 73 = %2）。")
                                  .arg(text.justification.horizontal)
                                  .arg(text.justification.vertical)
                                  .toStdString());
    return *text.alignment;
}

void DrawingText::SetAlignment(int32_t alignment)
{
    hostCall([&] { changeable().setTextAlignment(id_, alignment); });
}

Point DrawingText::InsertionPoint() const
{
    return properties().insertion;
}

// Aligned and Fit texts run from the insertion point to the alignment point, and a put
// moves that end alone; the other alignments place the text by one point only.
void DrawingText::SetInsertionPoint(const Point& point)
{
    const int32_t alignment = Alignment();
    if (alignment != host::acAlignmentLeft && !stretches(alignment))
        throw host::HostError(
            QStringLiteral("位置合わせ %1 の TEXT の挿入点は位置合わせ点から決まるため、設定できません。")
                .arg(alignment)
                .toStdString());
    hostCall([&] {
        changeable().setTextInsertionPoint(id_, point,
                                           stretches(alignment) ? PointMove::ThisEndOnly : PointMove::WholeText);
    });
}

Point DrawingText::TextAlignmentPoint() const
{
    const TextProperties text = properties();
    return text.alignment == 0 ? Point{0, 0, 0} : text.alignmentPoint;
}

void DrawingText::SetTextAlignmentPoint(const Point& point)
{
    const int32_t alignment = Alignment();
    if (alignment == host::acAlignmentLeft)
        throw host::HostError(QStringLiteral("左寄せの TEXT の位置合わせ点は読み取り専用です。").toStdString());
    hostCall([&] {
        changeable().setTextAlignmentPoint(id_, point,
                                           stretches(alignment) ? PointMove::ThisEndOnly : PointMove::WholeText);
    });
}

}  // namespace cad
