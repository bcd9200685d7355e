#include "drawingsession.h"

namespace cad {

void DrawingSession::open(std::shared_ptr<DxfDocument> document)
{
    close();
    document_ = std::move(document);
}

void DrawingSession::close()
{
    document_.reset();
    selectionSets.clear();
    ++generation_;
}

DxfDocument& DrawingSession::document(uint64_t generation) const
{
    if (!document_ || generation != generation_)
        throw host::HostError(QStringLiteral("図面は閉じられています。").toStdString());
    return *document_;
}

}  // namespace cad
