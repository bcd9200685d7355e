#pragma once
// Drawing texts as the write back and the align run handle them: the template
// that new texts are copied from, the point that places a text, and the string
// an editor line stands for (texts/editorline.h).

#include "host/automation.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The text of the last record of textList whose handle still resolves in the
// active drawing; none when no record's does.
std::shared_ptr<host::AcadText> FindTemplateText(host::AcadApplication& application);

// The point that places a text of `alignment`: its alignment point, or its
// insertion point for alignment 0.
Point PlacementOf(const host::AcadText& text, int32_t alignment);

// Moves a text, by the alignment it has now, so that the point that places it lies at
// `point`; returns that alignment. An Aligned or Fit text keeps the length and angle of
// its baseline: both of its ends move by the same offset.
int32_t PlaceText(host::AcadText& text, const Point& point);

// A copy of `model` set up by `setUp`; when setting it up fails, the copy is erased again
// before the error goes on, so that no duplicate is left on top of the model.
std::shared_ptr<host::AcadText> CopyText(host::AcadText& model, const std::function<void(host::AcadText& copy)>& setUp);

// Whether new texts copied from `model` would land on a locked layer, where they could
// be neither set up nor erased again.
bool OnLockedLayer(host::AcadDocument& document, const host::AcadText& model);

// Redraws a text; false when the program refused (the command regenerates the view instead).
bool UpdateText(host::AcadText& text);

// The string that editor line `line` stands for.
std::u16string StringOfLine(const QString& line);

// Whether the text's string shows as `line`: then the line holds nothing new for it.
bool ShowsLine(const host::AcadText& text, const QString& line);
