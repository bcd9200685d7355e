#include "drawinghost.h"

#include "drawingdocument.h"

namespace cad {

DrawingApplication::DrawingApplication(std::shared_ptr<DrawingSession> session)
    : session_(std::move(session)), generation_(session_->generation())
{
}

std::shared_ptr<host::AcadDocument> DrawingApplication::ActiveDocument()
{
    session_->document(generation_);
    return std::make_shared<DrawingDocument>(session_);
}

int32_t DrawingApplication::WindowState() const
{
    session_->document(generation_);
    return session_->activeWindow().windowState();
}

void DrawingApplication::SetWindowState(int32_t state)
{
    session_->document(generation_);
    if (state < host::acNormal || state > host::acMax)
        throw host::HostError(QStringLiteral("ウィンドウの状態 %1 は 1、2、3 のいずれでもありません。").arg(state).toStdString());
    session_->activeWindow().setWindowState(state);
}

host::WindowId DrawingApplication::HWND() const
{
    session_->document(generation_);
    return session_->activeWindow().windowId();
}

DrawingHostConnector::DrawingHostConnector() : session_(std::make_shared<DrawingSession>()) {}

void DrawingHostConnector::open(const QString& path)
{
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

void DrawingHostConnector::setPicker(DrawingPicker* picker)
{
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
    if (!session_->isOpen())
        throw host::HostError(QStringLiteral("図面が開かれていません。").toStdString());
    return std::make_shared<DrawingApplication>(session_);
}

}  // namespace cad
