#include "drawingdocument.h"

#include "drawingentity.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <unordered_set>

namespace cad {

DrawingSelectionSet::DrawingSelectionSet(std::shared_ptr<DrawingConnection> connection,
                                         std::shared_ptr<SelectionSetContent> content)
    : connection_(std::move(connection)), content_(std::move(content))
{
}

void DrawingSelectionSet::requireAlive() const
{
    connection_->document();
    if (content_->deleted)
        throw host::HostError(QStringLiteral("選択セットは削除されています。").toStdString());
}

std::u16string DrawingSelectionSet::Name() const
{
    requireAlive();
    return content_->name;
}

int32_t DrawingSelectionSet::Count() const
{
    requireAlive();
    return int32_t(content_->entities.size());
}

std::shared_ptr<host::AcadEntity> DrawingSelectionSet::Item(int32_t index) const
{
    requireAlive();
    const std::vector<EntityId>& entities = content_->entities;
    if (index < 0 || size_t(index) >= entities.size())
        throw host::HostError(QStringLiteral("選択セット内の番号 %1 は範囲外です。").arg(index).toStdString());
    const EntityId id = entities[size_t(index)];
    // An entity erased since it was picked (or whose making was undone) still answers,
    // with errors, like any erased entity.
    if (!connection_->document().contains(id))
        return std::make_shared<DrawingEntity>(connection_, id);
    return makeEntity(connection_, id);
}

void DrawingSelectionSet::Clear()
{
    requireAlive();
    content_->entities.clear();
}

void DrawingSelectionSet::Delete()
{
    requireAlive();
    auto& sets = connection_->session().selectionSets;
    sets.erase(std::remove(sets.begin(), sets.end(), content_), sets.end());
    content_->entities.clear();
    content_->deleted = true;
}

void DrawingSelectionSet::SelectOnScreen(const std::vector<int16_t>& filterCodes,
                                         const std::vector<std::u16string>& filterValues)
{
    requireAlive();
    const PickFilter filter(filterCodes, filterValues);
    DrawingPicker* picker = connection_->session().picker;
    if (!picker)
        throw host::HostError(QStringLiteral("選択に使う図面ウィンドウがありません。").toStdString());
    const DxfDocument& document = connection_->document();
    const std::optional<std::vector<EntityId>> picked = picker->pick(document, filter);
    requireAlive();  // the window may have closed the drawing meanwhile
    if (!picked)
        throw host::HostError(QStringLiteral("選択が取り消されました。").toStdString());
    std::vector<EntityId>& entities = content_->entities;
    std::unordered_set<EntityId> present(entities.begin(), entities.end());
    for (EntityId id : *picked) {
        if (filter.accepts(document, id) && present.insert(id).second)
            entities.push_back(id);
    }
}

DrawingSelectionSets::DrawingSelectionSets(std::shared_ptr<DrawingConnection> connection)
    : connection_(std::move(connection))
{
}

std::vector<std::shared_ptr<SelectionSetContent>>& DrawingSelectionSets::sets() const
{
    connection_->document();
    return connection_->session().selectionSets;
}

int32_t DrawingSelectionSets::Count() const
{
    return int32_t(sets().size());
}

std::shared_ptr<host::AcadSelectionSet> DrawingSelectionSets::Item(int32_t index) const
{
    auto& all = sets();
    if (index < 0 || size_t(index) >= all.size())
        throw host::HostError(QStringLiteral("選択セットの番号 %1 は範囲外です。").arg(index).toStdString());
    return std::make_shared<DrawingSelectionSet>(connection_, all[size_t(index)]);
}

std::shared_ptr<host::AcadSelectionSet> DrawingSelectionSets::Add(const std::u16string& name)
{
    auto& all = sets();
    if (name.empty())
        throw host::HostError(QStringLiteral("選択セットには名前が必要です。").toStdString());
    for (const auto& set : all) {
        if (set->name == name)
            throw host::HostError(
                QStringLiteral("選択セット「%1」は既にあります。").arg(QString::fromStdU16String(name)).toStdString());
    }
    all.push_back(std::make_shared<SelectionSetContent>(SelectionSetContent{name, {}, false}));
    return std::make_shared<DrawingSelectionSet>(connection_, all.back());
}

namespace {

class DrawingLayer final : public host::AcadLayer {
public:
    DrawingLayer(std::shared_ptr<DrawingConnection> connection, QString name)
        : connection_(std::move(connection)), name_(std::move(name))
    {
    }

    bool Lock() const override { return connection_->document().layerLocked(name_).value_or(false); }

private:
    std::shared_ptr<DrawingConnection> connection_;
    QString name_;
};

}  // namespace

DrawingLayers::DrawingLayers(std::shared_ptr<DrawingConnection> connection) : connection_(std::move(connection))
{
}

std::shared_ptr<host::AcadLayer> DrawingLayers::Item(const std::u16string& name) const
{
    const QString layer = QString::fromStdU16String(name);
    if (!connection_->document().layerLocked(layer))
        throw host::HostError(QStringLiteral("画層「%1」はありません。").arg(layer).toStdString());
    return std::make_shared<DrawingLayer>(connection_, layer);
}

DrawingDocument::DrawingDocument(std::shared_ptr<DrawingConnection> connection) : connection_(std::move(connection))
{
}

std::u16string DrawingDocument::FullName() const
{
    return QFileInfo(connection_->document().fileName()).absoluteFilePath().toStdU16String();
}

std::u16string DrawingDocument::Name() const
{
    return QFileInfo(connection_->document().fileName()).fileName().toStdU16String();
}

std::shared_ptr<host::AcadLayers> DrawingDocument::Layers()
{
    connection_->document();
    return std::make_shared<DrawingLayers>(connection_);
}

std::shared_ptr<host::AcadSelectionSets> DrawingDocument::SelectionSets()
{
    connection_->document();
    return std::make_shared<DrawingSelectionSets>(connection_);
}

std::shared_ptr<host::AcadEntity> DrawingDocument::HandleToObject(const std::u16string& handle)
{
    const std::optional<EntityId> id = connection_->document().find(QString::fromStdU16String(handle));
    if (!id)
        throw host::HostError(
            QStringLiteral("ハンドル %1 の図形はありません。").arg(QString::fromStdU16String(handle)).toStdString());
    return makeEntity(connection_, *id);
}

void DrawingDocument::Regen(int32_t which)
{
    connection_->document();
    if (which != 0 && which != 1)
        throw host::HostError(
            QStringLiteral("Regen には 0（現在のビューポート）か 1（すべてのビューポート）を指定してください。")
                .toStdString());
    connection_->session().activeWindow().regenerate();
}

}  // namespace cad
