#pragma once
// The embedded drawing host: the automation interface served over a drawing opened in
// this program. The host "runs" while a drawing is open; the drawing window opens and
// closes it and fills the pick and window seams.

#include "drawingsession.h"

namespace cad {

class DrawingApplication final : public host::AcadApplication {
public:
    explicit DrawingApplication(std::shared_ptr<DrawingConnection> connection);

    std::shared_ptr<host::AcadDocument> ActiveDocument() override;
    // Always quiescent: the drawing is Pelko's own, and nothing else runs commands on it.
    std::shared_ptr<host::AcadState> GetAcadState() override;
    int32_t WindowState() const override;
    void SetWindowState(int32_t state) override;  ///< 1 normal, 2 minimised, 3 maximised
    host::WindowId HWND() const override;

private:
    std::shared_ptr<DrawingConnection> connection_;
};

class DrawingHostConnector final : public host::HostConnector {
public:
    DrawingHostConnector();

    // Opens a drawing (closing the one open before). Throws DxfError when the file
    // cannot be read; the drawing open before is then still open.
    void open(const QString& path);
    void open(std::shared_ptr<DxfDocument> document);
    // Closes the drawing; automation objects handed out for it throw from now on.
    void close();
    std::shared_ptr<DxfDocument> document() const;  ///< null when none is open

    // Undo and redo of whole commands (drawingsession.h); none while a command runs,
    // else the records changed. Opening or closing a drawing clears the history.
    std::optional<std::vector<RecordId>> undo();
    std::optional<std::vector<RecordId>> redo();
    bool canUndo() const;
    bool canRedo() const;
    bool inCommand() const;   ///< a client holds a connection or an object handed out
    bool isModified() const;  ///< the drawing differs from what its file holds
    void markSaved();

    // Seams of the drawing window; null: none (a pick fails, the window is headless).
    // The window clears them before it goes away.
    void setPicker(DrawingPicker* picker);
    void setWindow(DrawingWindow* window);

    bool IsHostRunning() override;
    // Starts a command, or joins the one that runs; throws when no drawing is open.
    std::shared_ptr<host::AcadApplication> Connect() override;

private:
    std::shared_ptr<DrawingSession> session_;
};

}  // namespace cad
