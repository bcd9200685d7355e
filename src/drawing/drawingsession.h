#pragma once
// The state the automation objects of the embedded host share: the open drawing, its
// selection sets, its undo history and the window seams.
//
// A command is what the host's clients do through their connections: it starts with
// the first Connect and ends when the connection and every object handed out through
// it are released, as host commands release their objects when they end. Connections
// made while a command runs join it. Each command's changes are one step of the undo
// history, and nothing may undo, redo or save while a command runs: the command owns
// the drawing. Objects remember the drawing they were made for; once it is closed or
// another one opened, they throw host::HostError.

#include "drawinghistory.h"
#include "drawingseams.h"
#include "dxf/dxfdocument.h"

#include <memory>

namespace cad {

class DrawingConnection;

// A named selection set, which lives in the drawing between commands.
struct SelectionSetContent {
    std::u16string name;
    std::vector<EntityId> entities;
    bool deleted = false;
};

class DrawingSession : public std::enable_shared_from_this<DrawingSession> {
public:
    void open(std::shared_ptr<DxfDocument> document);
    void close();
    bool isOpen() const { return document_ != nullptr; }
    const std::shared_ptr<DxfDocument>& current() const { return document_; }

    // Starts a command or joins the one that runs. Throws host::HostError when no drawing is open.
    std::shared_ptr<DrawingConnection> connect();
    bool inCommand() const { return connections_ > 0; }

    // Refused (none) while a command runs; otherwise the records changed, which the window
    // is told to redraw.
    std::optional<std::vector<RecordId>> undo();
    std::optional<std::vector<RecordId>> redo();
    bool canUndo() const { return !inCommand() && history_.canUndo(); }
    bool canRedo() const { return !inCommand() && history_.canRedo(); }
    bool isModified() const { return history_.isModified(); }  ///< the drawing differs from its file
    void markSaved() { history_.markSaved(); }

    DrawingPicker* picker = nullptr;
    DrawingWindow* window = nullptr;  ///< null: headless
    DrawingWindow& activeWindow() { return window ? *window : headless_; }

    std::vector<std::shared_ptr<SelectionSetContent>> selectionSets;

private:
    friend class DrawingConnection;
    void connectionEnded(uint64_t generation);

    std::shared_ptr<DxfDocument> document_;
    DrawingHistory history_;  ///< after document_: detached before the document goes
    uint64_t generation_ = 0;
    int connections_ = 0;
    HeadlessWindow headless_;
};

// One client's connection: every automation object made through it holds it.
class DrawingConnection {
public:
    explicit DrawingConnection(std::shared_ptr<DrawingSession> session);
    ~DrawingConnection();
    DrawingConnection(const DrawingConnection&) = delete;
    DrawingConnection& operator=(const DrawingConnection&) = delete;

    // The drawing; throws host::HostError when it is no longer open.
    DxfDocument& document() const;
    DrawingSession& session() const { return *session_; }

private:
    std::shared_ptr<DrawingSession> session_;
    uint64_t generation_;
};

// Runs `call`, turning DXF errors into host::HostError.
template <typename Call> auto hostCall(Call call) -> decltype(call())
{
    try {
        return call();
    } catch (const host::HostError&) {
        throw;
    } catch (const std::exception& error) {
        throw host::HostError(error.what());
    }
}

}  // namespace cad
