/*
 * Serves the host's automation interface from one shared session. The connector opens and closes
 * the drawing, forwards history requests to the session, and turns each Connect into an
 * application object that holds a connection. That object and the documents it hands out share the
 * connection, so the command lasts until the last of them is released. Window requests go to the
 * session's active window, once the connection has proved that its drawing is still open.
 */
#include "drawinghost.h"

#include "drawingdocument.h"

namespace cad {

DrawingApplication::DrawingApplication(std::shared_ptr<DrawingConnection> connection)
    : connection_(std::move(connection))
{
}

std::shared_ptr<host::AcadDocument> DrawingApplication::ActiveDocument()
{
    // Called only for its throw: a closed drawing is reported here rather than at the first use of
    // the new object.
    connection_->document();
    return std::make_shared<DrawingDocument>(connection_);
}

namespace {

class QuiescentState final : public host::AcadState {
public:
    bool IsQuiescent() const override { return true; }
};

}  // namespace

std::shared_ptr<host::AcadState> DrawingApplication::GetAcadState()
{
    connection_->document();
    return std::make_shared<QuiescentState>();
}

int32_t DrawingApplication::WindowState() const
{
    connection_->document();
    return connection_->session().activeWindow().windowState();
}

void DrawingApplication::SetWindowState(int32_t state)
{
    connection_->document();
    // Both ends are allowed, so 1 and 3 pass while 0 and 4 throw before the window is touched.
    if (state < host::acNormal || state > host::acMax)
        throw host::HostError(
            QStringLiteral("ウィンドウの状態 %1 は 1、2、3 のいずれでもありません。").arg(state).toStdString());
    connection_->session().activeWindow().setWindowState(state);
}

host::WindowId DrawingApplication::HWND() const
{
    connection_->document();
    return connection_->session().activeWindow().windowId();
}

DrawingHostConnector::DrawingHostConnector() : session_(std::make_shared<DrawingSession>())
{
}

void DrawingHostConnector::open(const QString& path)
{
    // The file is read in full before the session is called, so a throw here leaves the current
    // drawing untouched.
    open(std::make_shared<DxfDocument>(DxfDocument::open(path)));
}

void DrawingHostConnector::open(std::shared_ptr<DxfDocument> document)
{
    session_->open(std::move(document));
}

void DrawingHostConnector::close()
{
    session_->close();
}

std::shared_ptr<DxfDocument> DrawingHostConnector::document() const
{
    return session_->current();
}

std::optional<std::vector<RecordId>> DrawingHostConnector::undo()
{
    // No value means a running command refused the undo; an empty list means there was nothing to
    // undo.
    return session_->undo();
}

std::optional<std::vector<RecordId>> DrawingHostConnector::redo()
{
    return session_->redo();
}

bool DrawingHostConnector::canUndo() const
{
    return session_->canUndo();
}

bool DrawingHostConnector::canRedo() const
{
    return session_->canRedo();
}

bool DrawingHostConnector::inCommand() const
{
    return session_->inCommand();
}

bool DrawingHostConnector::isModified() const
{
    return session_->isModified();
}

void DrawingHostConnector::markSaved()
{
    session_->markSaved();
}

void DrawingHostConnector::setPicker(DrawingPicker* picker)
{
    // The session keeps the bare pointer and does not own it, so the picker must outlive its use
    // here.
    session_->picker = picker;
}

void DrawingHostConnector::setWindow(DrawingWindow* window)
{
    session_->window = window;
}

bool DrawingHostConnector::IsHostRunning()
{
    return session_->isOpen();
}

std::shared_ptr<host::AcadApplication> DrawingHostConnector::Connect()
{
    return std::make_shared<DrawingApplication>(session_->connect());
}

}  // namespace cad
