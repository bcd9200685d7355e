#pragma once
// The open drawing of the embedded host, and its named selection sets.

#include "drawingsession.h"

namespace cad {

class DrawingSelectionSet final : public host::AcadSelectionSet {
public:
    DrawingSelectionSet(std::shared_ptr<DrawingConnection> connection, std::shared_ptr<SelectionSetContent> content);

    std::u16string Name() const override;
    int32_t Count() const override;
    std::shared_ptr<host::AcadEntity> Item(int32_t index) const override;
    void Clear() override;
    void Delete() override;
    // Asks the drawing window's picker; throws when there is none or the user cancels.
    void SelectOnScreen(const std::vector<int16_t>& filterCodes,
                        const std::vector<std::u16string>& filterValues) override;

private:
    void requireAlive() const;  ///< throws once the set is deleted or its drawing closed

    std::shared_ptr<DrawingConnection> connection_;
    std::shared_ptr<SelectionSetContent> content_;
};

class DrawingSelectionSets final : public host::AcadSelectionSets {
public:
    explicit DrawingSelectionSets(std::shared_ptr<DrawingConnection> connection);

    int32_t Count() const override;
    std::shared_ptr<host::AcadSelectionSet> Item(int32_t index) const override;
    // Throws when a set of that name exists already.
    std::shared_ptr<host::AcadSelectionSet> Add(const std::u16string& name) override;

private:
    std::vector<std::shared_ptr<SelectionSetContent>>& sets() const;

    std::shared_ptr<DrawingConnection> connection_;
};

// The layers of the open drawing, as its layer table and its entities name them.
class DrawingLayers final : public host::AcadLayers {
public:
    explicit DrawingLayers(std::shared_ptr<DrawingConnection> connection);

    std::shared_ptr<host::AcadLayer> Item(const std::u16string& name) const override;

private:
    std::shared_ptr<DrawingConnection> connection_;
};

class DrawingDocument final : public host::AcadDocument {
public:
    explicit DrawingDocument(std::shared_ptr<DrawingConnection> connection);

    std::u16string FullName() const override;  ///< the absolute path of the drawing's file
    std::u16string Name() const override;      ///< its file name
    std::shared_ptr<host::AcadSelectionSets> SelectionSets() override;
    std::shared_ptr<host::AcadLayers> Layers() override;
    std::shared_ptr<host::AcadEntity> HandleToObject(const std::u16string& handle) override;
    void Regen(int32_t which) override;  ///< 0: active viewport, 1: all viewports

private:
    std::shared_ptr<DrawingConnection> connection_;
};

}  // namespace cad
