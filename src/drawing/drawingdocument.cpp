#include "drawingdocument.h"

#include "drawingentity.h"

#include <QString>

#include <algorithm>
#include <unordered_set>

namespace cad {

DrawingSelectionSet::DrawingSelectionSet(std::shared_ptr<DrawingSession> session, std::u16string name)
    : session_(std::move(session)), generation_(session_->generation()), name_(std::move(name))
{
}

void DrawingSelectionSet::requireAlive() const
{
    session_->document(generation_);
    if (deleted_)
        throw host::HostError(QStringLiteral("選択セットは削除されています。").toStdString());
}

std::u16string DrawingSelectionSet::Name() const
{
    requireAlive();
    return name_;
}

int32_t DrawingSelectionSet::Count() const
{
    requireAlive();
    return int32_t(entities_.size());
}

std::shared_ptr<host::AcadEntity> DrawingSelectionSet::Item(int32_t index) const
{
    requireAlive();
    if (index < 0 || size_t(index) >= entities_.size())
        throw host::HostError(QStringLiteral("選択セット内の番号 %1 は範囲外です。").arg(index).toStdString());
    const EntityId id = entities_[size_t(index)];
    // An entity erased since it was picked still answers, with errors, like any erased entity.
    if (!session_->document(generation_).contains(id))
        return std::make_shared<DrawingEntity>(session_, id);
    return makeEntity(session_, id);
}

void DrawingSelectionSet::Clear()
{
    requireAlive();
    entities_.clear();
}

void DrawingSelectionSet::Delete()
{
    requireAlive();
    auto& sets = session_->selectionSets;
    sets.erase(std::remove_if(sets.begin(), sets.end(), [this](const auto& set) { return set.get() == this; }), sets.end());
    entities_.clear();
    deleted_ = true;
}

void DrawingSelectionSet::SelectOnScreen(const std::vector<int16_t>& filterCodes,
                                         const std::vector<std::u16string>& filterValues)
{
    requireAlive();
    const PickFilter filter(filterCodes, filterValues);
    if (!session_->picker)
        throw host::HostError(QStringLiteral("選択に使う図面ウィンドウがありません。").toStdString());
    const DxfDocument& document = session_->document(generation_);
    const std::optional<std::vector<EntityId>> picked = session_->picker->pick(document, filter);
    requireAlive();  // the window may have closed the drawing meanwhile
    if (!picked)
        throw host::HostError(QStringLiteral("選択が取り消されました。").toStdString());
    std::unordered_set<EntityId> present(entities_.begin(), entities_.end());
    for (EntityId id : *picked) {
        if (filter.accepts(document, id) && present.insert(id).second)
            entities_.push_back(id);
    }
}

DrawingSelectionSets::DrawingSelectionSets(std::shared_ptr<DrawingSession> session)
    : session_(std::move(session)), generation_(session_->generation())
{
}

std::vector<std::shared_ptr<DrawingSelectionSet>>& DrawingSelectionSets::sets() const
{
    session_->document(generation_);
    return session_->selectionSets;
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
    return all[size_t(index)];
}

std::shared_ptr<host::AcadSelectionSet> DrawingSelectionSets::Add(const std::u16string& name)
{
    auto& all = sets();
    if (name.empty())
        throw host::HostError(QStringLiteral("選択セットには名前が必要です。").toStdString());
    for (const auto& set : all) {
        if (set->Name() == name)
            throw host::HostError(QStringLiteral("選択セット「%1」は既にあります。").arg(QString::fromStdU16String(name)).toStdString());
    }
    all.push_back(std::make_shared<DrawingSelectionSet>(session_, name));
    return all.back();
}

DrawingDocument::DrawingDocument(std::shared_ptr<DrawingSession> session)
    : session_(std::move(session)), generation_(session_->generation())
{
}

std::shared_ptr<host::AcadSelectionSets> DrawingDocument::SelectionSets()
{
    session_->document(generation_);
    return std::make_shared<DrawingSelectionSets>(session_);
}

std::shared_ptr<host::AcadEntity> DrawingDocument::HandleToObject(const std::u16string& handle)
{
    const std::optional<EntityId> id = session_->document(generation_).find(QString::fromStdU16String(handle));
    if (!id)
        throw host::HostError(QStringLiteral("ハンドル %1 の図形はありません。").arg(QString::fromStdU16String(handle)).toStdString());
    return makeEntity(session_, *id);
}

void DrawingDocument::Regen(int32_t which)
{
    session_->document(generation_);
    if (which != 0 && which != 1)
        throw host::HostError(QStringLiteral("Regen には 0（現在のビューポート）か 1（すべてのビューポート）を指定してください。").toStdString());
    session_->activeWindow().regenerate();
}

}  // namespace cad
