#pragma once
// Drawing texts as the write back and the align run handle them: the template
// that new texts are copied from, the point that places a text, and the string
// an editor line stands for (texts/editorline.h).

#include "host/automation.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

// The text of the last record of textList whose handle still resolves in the
// active drawing; none when no record's does.
std::shared_ptr<host::AcadText> FindTemplateText(host::AcadApplication& application);

// The point that places a text of `alignment`: its alignment point, or its
// insertion point for alignment 0.
host::Point3 PlacementOf(const host::AcadText& text, int32_t alignment);

// Moves a text of `alignment` so that the point that places it lies at `point`.
void PlaceText(host::AcadText& text, int32_t alignment, const host::Point3& point);

// The string that editor line `line` stands for.
std::u16string StringOfLine(const QString& line);

// Whether the text's string shows as `line`: then the line holds nothing new for it.
bool ShowsLine(const host::AcadText& text, const QString& line);
