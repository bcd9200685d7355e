#pragma once
// Entities of the embedded host: any graphical entity of the open drawing, and TEXT
// entities with their text members. Each object addresses its entity by EntityId, so
// duplicated handles in a file never make it edit another entity.

#include "drawingsession.h"

namespace cad {

// The members every entity has, over the base interface `Base` (AcadEntity or AcadText).
template <typename Base> class DrawingEntityBase : public Base {
public:
    DrawingEntityBase(std::shared_ptr<DrawingConnection> connection, EntityId id);

    std::u16string EntityName() const override;
    std::u16string Handle() const override;
    std::u16string Layer() const override;
    std::shared_ptr<host::AcadEntity> Copy() override;
    void Update() override;
    void Delete() override;
    std::shared_ptr<host::AcadText> AsText() override;

protected:
    DxfDocument& document() const;  ///< throws HostError once the entity or its drawing is gone
    // The document, for a change of the entity: throws HostError while its layer is locked.
    DxfDocument& changeable() const;

    std::shared_ptr<DrawingConnection> connection_;
    EntityId id_;
};

using DrawingEntity = DrawingEntityBase<host::AcadEntity>;

class DrawingText final : public DrawingEntityBase<host::AcadText> {
public:
    using DrawingEntityBase::DrawingEntityBase;

    std::u16string TextString() const override;
    void SetTextString(const std::u16string& text) override;
    int32_t Alignment() const override;
    void SetAlignment(int32_t alignment) override;
    Point InsertionPoint() const override;
    void SetInsertionPoint(const Point& point) override;
    Point TextAlignmentPoint() const override;
    void SetTextAlignmentPoint(const Point& point) override;

private:
    TextProperties properties() const;
};

// The automation object for entity `id`: a DrawingText for a TEXT.
std::shared_ptr<host::AcadEntity> makeEntity(const std::shared_ptr<DrawingConnection>& connection, EntityId id);

// The host's class name of a DXF entity type: "TEXT" -> "AcDbText".
std::u16string entityClassName(QByteArrayView type);

}  // namespace cad
