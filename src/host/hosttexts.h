#pragma once
// Drawing texts as the write back and the align run handle them: the template
// that new texts are copied from, and the point that places a text.

#include "host/automation.h"

#include <cstdint>
#include <memory>

// The text of the last record of textList whose handle still resolves in the
// active drawing; none when no record's does.
std::shared_ptr<host::AcadText> FindTemplateText(host::AcadApplication& application);

// The point that places a text of `alignment`: its alignment point, or its
// insertion point for alignment 0.
host::Point3 PlacementOf(const host::AcadText& text, int32_t alignment);

// Moves a text of `alignment` so that the point that places it lies at `point`.
void PlaceText(host::AcadText& text, int32_t alignment, const host::Point3& point);
