/*
 * Holds the open drawing and counts the connections to it. The first connection starts a command
 * and the release of the last one ends it; both moments seal the history and notify the window.
 * Each connection remembers the generation it was made in, and closing or replacing the drawing
 * raises that number, which cuts off older connections.
 */
#include "drawingsession.h"

#include <QString>

namespace cad {

void DrawingSession::open(std::shared_ptr<DxfDocument> document)
{
    close();
    document_ = std::move(document);
    if (document_)
        history_.attach(*document_);
}

void DrawingSession::close()
{
    // Must precede the reset: detaching still calls into the document, which the reset may
    // destroy.
    history_.detach();
    document_.reset();
    selectionSets.clear();
    // Connections to the drawing closed no longer count: their objects only throw.
    connections_ = 0;
    ++generation_;
}

std::shared_ptr<DrawingConnection> DrawingSession::connect()
{
    if (!document_)
        throw host::HostError(QStringLiteral("図面が開かれていません。").toStdString());
    // Made before the count goes up, so a failed allocation leaves no command running.
    auto connection = std::make_shared<DrawingConnection>(shared_from_this());
    if (connections_++ == 0) {
        history_.seal();  // edits made outside any command stay a step of their own
        activeWindow().historyChanged({});
    }
    return connection;
}

void DrawingSession::connectionEnded(uint64_t generation)
{
    // A connection made in generation 1 and released in generation 2 returns at the first test, so
    // it never lowers the count of the newer drawing's connections.
    if (generation != generation_ || --connections_ > 0)
        return;
    history_.seal();
    activeWindow().historyChanged({});
}

std::optional<std::vector<RecordId>> DrawingSession::undo()
{
    if (inCommand())
        return std::nullopt;
    std::vector<RecordId> changed = history_.undo();
    activeWindow().historyChanged(changed);
    return changed;
}

std::optional<std::vector<RecordId>> DrawingSession::redo()
{
    if (inCommand())
        return std::nullopt;
    std::vector<RecordId> changed = history_.redo();
    activeWindow().historyChanged(changed);
    return changed;
}

DrawingConnection::DrawingConnection(std::shared_ptr<DrawingSession> session)
    : session_(std::move(session)), generation_(session_->generation_)
{
}

DrawingConnection::~DrawingConnection()
{
    session_->connectionEnded(generation_);
}

DxfDocument& DrawingConnection::document() const
{
    // Once another drawing is open the pointer is set again, and only the generation tells the two
    // apart.
    if (!session_->document_ || generation_ != session_->generation_)
        throw host::HostError(QStringLiteral("図面は閉じられています。").toStdString());
    return *session_->document_;
}

}  // namespace cad
