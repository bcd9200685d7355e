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

host::Point3 PlacementOf(const host::AcadText& text, int32_t alignment)
{
    return alignment != 0 ? text.TextAlignmentPoint() : text.InsertionPoint();
}

void PlaceText(host::AcadText& text, int32_t alignment, const host::Point3& point)
{
    if (alignment != 0)
        text.SetTextAlignmentPoint(point);
    else
        text.SetInsertionPoint(point);
}

std::u16string StringOfLine(const QString& line)
{
    return TextOfLine(line).toStdU16String();
}

bool ShowsLine(const host::AcadText& text, const QString& line)
{
    return LineOfText(QString::fromStdU16String(text.TextString())) == line;
}
