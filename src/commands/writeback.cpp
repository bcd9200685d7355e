// "更新(Ctrl+Enter)": writes the editor lines back into the drawing. Records and
// lines are walked side by side; data lines beyond the records become new
// texts, each one step (dX, dY) further on.
#include "commands/commandwindow.h"
#include "commands/hostcommands.h"
#include "commands/hosttexts.h"
#include "commands/spacingtext.h"
#include "commands/textlistrun.h"
#include "forms/messageservice.h"
#include "texts/PelkoUnit.h"

#include <cmath>
#include <exception>
#include <optional>

namespace {

// Updates, deletes or creates the text of every record. The line index moves
// on only for records that consume a line. Returns the first line that no
// record took, or none when the run was stopped.
std::optional<int32_t> WriteRecords(CommandWindow& window, TextListRun& run, host::AcadApplication& application,
                                    host::AcadDocument& document)
{
    const int32_t n = int32_t(textList.size());
    int32_t line = 0;
    std::shared_ptr<host::AcadText> model;  // what new texts are copied from
    for (int32_t i = 0; i < n; ++i) {
        run.showProgress(i);
        Pelko& record = textList[i];
        if (!record.sHnd.isEmpty()) {
            const auto text = document.HandleToObject(record.sHnd.toStdU16String())->AsText();
            if (line >= window.LastDataLineCount()) {
                text->Delete();
                record.sHnd.clear();
            } else {
                try {
                    const QString lineText = window.line(line);
                    if (!IsBlankLine(lineText)) {
                        if (!ShowsLine(*text, lineText))
                            text->SetTextString(StringOfLine(lineText));
                        model = text;
                    } else {
                        text->Delete();
                        record.sHnd.clear();
                    }
                } catch (const std::exception&) {
                    // This text stays as it was; the next record takes the next line.
                }
                ++line;
            }
        } else {
            if (!model)
                model = FindTemplateText(application);
            if (model && line < window.LastDataLineCount()) {
                const QString lineText = window.line(line);
                if (IsBlankLine(lineText)) {
                    // Nothing to create; the line is taken.
                } else if (OnLockedLayer(document, *model)) {
                    run.lineNotWritten(TextListRun::LockedLayer);
                } else {
                    const int32_t lastAlignment = textList[n - 1].txtAli;
                    const auto copy = CopyText(*model, [&](host::AcadText& copy) {
                        if (!ShowsLine(copy, lineText))
                            copy.SetTextString(StringOfLine(lineText));
                        copy.SetAlignment(lastAlignment);
                        record.txtAli = PlaceText(copy, record.insPt.value());
                    });
                    record.lay = QString::fromStdU16String(copy->Layer());
                    record.sHnd = QString::fromStdU16String(copy->Handle());
                }
                ++line;
            }
        }
        if (!run.goOn())
            return std::nullopt;
    }
    return line;
}

// New texts for the data lines from `firstLine` on, each one step further than
// the one before, starting from the last record; a blank line leaves a step of space.
void WriteExtraLines(CommandWindow& window, TextListRun& run, host::AcadApplication& application,
                     host::AcadDocument& document, int32_t firstLine)
{
    auto model = FindTemplateText(application);
    if (window.lineCount() <= firstLine)
        return;
    if (!model) {
        // Every text of the list is gone (deleted by this very update, say).
        run.linesNotWritten(firstLine, TextListRun::NoText);
        return;
    }
    const double dX = ParseSpacing(window.dXText());
    const double dY = ParseSpacing(window.dYText());
    if (std::abs(dX) < 0.001 && std::abs(dY) < 0.001) {
        MessageService::current().ShowMessage(QStringLiteral("dX, dY が 0 のため、追加を中止しました．"));
        return;
    }
    const bool locked = OnLockedLayer(document, *model);
    Point point = textList.last().insPt.value();
    const int32_t dataLines = window.LastDataLineCount();
    for (int32_t j = firstLine; j < dataLines; ++j) {
        run.showProgress(j);
        const QString lineText = window.line(j);
        point[0] += dX;
        point[1] += dY;
        Pelko record;
        record.insPt = point;
        if (IsBlankLine(lineText)) {
            // A step of space.
        } else if (locked) {
            run.lineNotWritten(TextListRun::LockedLayer);  // its record keeps the point for a later update
        } else {
            const auto copy = CopyText(*model, [&](host::AcadText& copy) {
                PlaceText(copy, point);
                copy.SetTextString(StringOfLine(lineText));
            });
            record.text = QString::fromStdU16String(copy->TextString());
            record.sHnd = QString::fromStdU16String(copy->Handle());
            record.txtAli = copy->Alignment();
            record.lay = QString::fromStdU16String(copy->Layer());
            record.insPt = PlacementOf(*copy, record.txtAli);
            model = copy;  // the next line follows this one's layer and style
        }
        textList.append(record);
        if (!run.goOn())
            return;
    }
}

}  // namespace

void HostCommands::writeBack(host::HostConnector& connector)
{
    const auto drawing = DrawingToWriteInto(connector, fetched_);
    if (!drawing)
        return;
    const auto& [application, document] = *drawing;
    {
        TextListRun run(window_);
        try {
            if (!textList.isEmpty()) {
                if (const auto firstFreeLine = WriteRecords(window_, run, *application, *document))
                    WriteExtraLines(window_, run, *application, *document, *firstFreeLine);
            }
        } catch (const std::exception&) {
            if (!window_.stopRequested())  // not when the user stopped a wait for the program
                MessageService::current().ShowMessage(QStringLiteral("エラーのため、更新を中止しました．"));
        }
        run.reportLinesNotWritten();
    }
    // One record per data line at most. The list is only ever cut: a record
    // added here would have no text and no point to place one at.
    const int32_t dataLines = window_.LastDataLineCount();
    if (textList.size() > dataLines)
        textList.resize(dataLines);
    document->Regen(0);
}
