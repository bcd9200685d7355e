#include "hosttexts.h"

#include "texts/PelkoUnit.h"
#include "texts/editorline.h"

#include <exception>

std::shared_ptr<host::AcadText> FindTemplateText(host::AcadApplication& application)
{
    for (qsizetype i = textList.size() - 1; i >= 0; --i) {
        const QString& handle = textList[i].sHnd;
        if (handle.isEmpty())
            continue;
        try {
            return application.ActiveDocument()->HandleToObject(handle.toStdU16String())->AsText();
        } catch (const std::exception&) {
            // Erased in the drawing since the fetch: try the record before.
        }
    }
    return nullptr;
}

Point PlacementOf(const host::AcadText& text, int32_t alignment)
{
    return alignment != 0 ? text.TextAlignmentPoint() : text.InsertionPoint();
}

int32_t PlaceText(host::AcadText& text, const Point& point)
{
    const int32_t alignment = text.Alignment();
    if (alignment == host::acAlignmentLeft) {
        text.SetInsertionPoint(point);
    } else if (alignment == host::acAlignmentAligned || alignment == host::acAlignmentFit) {
        // Each put moves only its own end of the baseline: the start goes first, by the
        // offset that brings the end to `point`.
        const Point start = text.InsertionPoint();
        const Point end = text.TextAlignmentPoint();
        text.SetInsertionPoint(
            {start[0] + point[0] - end[0], start[1] + point[1] - end[1], start[2] + point[2] - end[2]});
        text.SetTextAlignmentPoint(point);
    } else {
        text.SetTextAlignmentPoint(point);
    }
    return alignment;
}

std::shared_ptr<host::AcadText> CopyText(host::AcadText& model, const std::function<void(host::AcadText& copy)>& setUp)
{
    const auto entity = model.Copy();
    try {
        auto copy = entity->AsText();
        setUp(*copy);
        return copy;
    } catch (...) {
        try {
            entity->Delete();
        } catch (const std::exception&) {
            // The error that ended the set-up is the one to report.
        }
        throw;
    }
}

bool OnLockedLayer(host::AcadDocument& document, const host::AcadText& model)
{
    return document.Layers()->Item(model.Layer())->Lock();
}

bool UpdateText(host::AcadText& text)
{
    try {
        text.Update();
        return true;
    } catch (const std::exception&) {
        return false;  // only a redraw: a program may not implement it
    }
}

std::u16string StringOfLine(const QString& line)
{
    return TextOfLine(line).toStdU16String();
}

bool ShowsLine(const host::AcadText& text, const QString& line)
{
    return LineOfText(QString::fromStdU16String(text.TextString())) == line;
}
