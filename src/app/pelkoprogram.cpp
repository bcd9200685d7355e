#include "pelkoprogram.h"

#include "app/singlecopy.h"
#include "app/windowsettings.h"
#include "texts/PelkoUnit.h"

#include <QTimer>

#include <array>
#include <optional>

namespace {

// How often a handed-over drawing looks whether the drawing shown is free.
constexpr int kRetryMilliseconds = 100;

// The drawing window's frame in the settings file, as the main window's edges.
const QString drawingSection = QStringLiteral("DrawingWindow");
const QString frameKeys[] = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
                             QStringLiteral("Height")};

std::optional<QRect> readFrame(const WindowSettings& settings)
{
    std::array<int32_t, 4> values{};
    for (size_t i = 0; i < values.size(); ++i) {
        const std::optional<int32_t> value = settings.readInteger(drawingSection, frameKeys[i]);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    const QRect frame(values[0], values[1], values[2], values[3]);
    return frame.isValid() ? std::optional(frame) : std::nullopt;
}

}  // namespace

PelkoProgram::PelkoProgram(const QString& iniPath) : mainForm(iniPath), drawingView(drawingHost), iniPath_(iniPath)
{
    mainForm.setHost(&drawingHost, &platformWindows);
    QObject::connect(&mainForm, &TPelkoMainForm::caretTextChanged, &drawingView, &cad::DrawingView::highlightCaretText);
    // Records of the drawing shown before would name texts of the new one by chance.
    QObject::connect(&drawingView, &cad::DrawingView::drawingOpened, &mainForm, [this] { mainForm.untieTextList(); });
    // So do records across an undo that brings texts back or takes them away: a record
    // whose text an update erased would get a second text at the next update.
    QObject::connect(&drawingView, &cad::DrawingView::entitiesCameOrWent, &mainForm,
                     [this] { mainForm.untieTextList(); });
    // An update or align run works on the drawing: closing or replacing it stops the
    // run first, and the drawing goes with the next request.
    drawingView.runOnDrawing = [this] {
        if (!mainForm.textListBusy)
            return false;
        mainForm.requestStop();
        return true;
    };
    drawingView.pairWith(&mainForm);
    QObject::connect(&drawingView, &cad::DrawingView::closed, &mainForm, [this] { saveDrawingWindowPlace(); });
}

void PelkoProgram::show(const QString& drawing)
{
    mainForm.show();
    showDrawingWindow();
    if (!drawing.isEmpty())
        drawingView.openDrawing(drawing);
}

void PelkoProgram::receiveDrawingsFrom(SingleCopy& singleCopy)
{
    singleCopy.listen();
    QObject::connect(&singleCopy, &SingleCopy::drawingHandedOver, &mainForm,
                     [this](const QString& path) { openHandedDrawing(path); });
}

void PelkoProgram::showDrawingWindow()
{
    if (const std::optional<QRect> frame = readFrame(WindowSettings(iniPath_)))
        drawingView.placeFrame(*frame);
    else
        drawingView.placeBeside(mainForm);
    drawingView.show();
}

void PelkoProgram::openHandedDrawing(const QString& path)
{
    platformWindows.ForceForeground(QtPlatformWindows::idOf(&mainForm));
    platformWindows.ForceForeground(QtPlatformWindows::idOf(&drawingView));
    const bool waiting = !handedDrawing_.isEmpty();
    handedDrawing_ = path;
    if (!waiting)
        openHandedDrawingWhenFree();
}

void PelkoProgram::openHandedDrawingWhenFree()
{
    if (drawingView.isPicking() || mainForm.textListBusy || mainForm.fetchRunning) {
        mainForm.requestStop();
        QTimer::singleShot(kRetryMilliseconds, &mainForm, [this] { openHandedDrawingWhenFree(); });
        return;
    }
    if (mainForm.hostConnector != &drawingHost) {
        // Records of the CAD program's drawing would name texts of this one by chance.
        mainForm.untieTextList();
        mainForm.setHost(&drawingHost, &platformWindows);
        showDrawingWindow();
    }
    // A drawing handed over while the question about unsaved changes is up goes next.
    QString path;
    do {
        path = handedDrawing_;
        drawingView.replaceDrawing(path);
    } while (handedDrawing_ != path);
    handedDrawing_.clear();
}

void PelkoProgram::saveDrawingWindowPlace() const
{
    // The main window reports a settings file that cannot be written.
    const QRect frame = drawingView.normalFrame();
    WindowSettings(iniPath_).writeIntegers(drawingSection,
                                           {{frameKeys[0], frame.left()},
                                            {frameKeys[1], frame.top()},
                                            {frameKeys[2], frame.width()},
                                            {frameKeys[3], frame.height()}});
}

void PelkoProgram::showWithHost(host::HostConnector& host, host::PlatformWindows& windows)
{
    mainForm.setHost(&host, &windows);
    mainForm.show();
}
