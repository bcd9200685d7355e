#pragma once
// The TEXT entity on its tags: string (1), layer (8), justification (72, and 73 after
// the second AcDbText marker from R13 on), first and second alignment point (10/20/30,
// 11/21/31, in the entity's object coordinate system). Reads never depend on tag order;
// edits change only the tags they must and write them in the file's style.

#include "dxfcodec.h"
#include "dxftag.h"
#include "dxftagwriter.h"
#include "ocs.h"
#include "textalignment.h"

#include <QString>

#include <optional>

namespace cad {

struct TextProperties {
    QString string;
    QString layer;
    Justification justification;   ///< 72/73 as they stand
    std::optional<int> alignment;  ///< host code 0..14; nullopt when 72/73 hold unknown values
    Point insertion{};             ///< group 10, world coordinates
    Point alignmentPoint{};        ///< group 11, world coordinates; group 10 when there is no 11
};

// What reading and editing a text needs to know about its drawing.
struct TextFormat {
    const DxfCodec& codec;
    const DxfStyle& style;
    QString fileName;      ///< for messages
    bool subclassMarkers;  ///< R13 and later: 73 belongs after the second AcDbText marker
    int maxStringBytes;    ///< the longest value line the version accepts
};

// Throws DxfError (naming the line) when a value is malformed.
TextProperties readText(const DxfTags& tags, const TextFormat& format);
TextProperties readText(const DxfTagViews& tags, const TextFormat& format);

// The edits return false when nothing had to change. They throw DxfError for values the
// drawing cannot take (a string too long, an alignment outside 0..14). Control
// characters, line breaks among them, go into the string in caret notation.
bool setTextString(DxfTags& tags, QStringView text, const TextFormat& format);
// Leaving left alignment puts the alignment point on the insertion point; going back to
// left drops the alignment point and keeps the insertion point.
bool setTextAlignment(DxfTags& tags, int alignment, const TextFormat& format);
// What moving one of a text's points does to the other one.
enum class PointMove {
    WholeText,    ///< the other point moves by the same delta
    ThisEndOnly,  ///< the other point stays: an Aligned or Fit text's baseline stretches or turns
};
// Group 10 to `world`; group 11, when present, as `move` says.
bool setTextInsertionPoint(DxfTags& tags, const Point& world, const TextFormat& format,
                           PointMove move = PointMove::WholeText);
// For a text that is not left-aligned: group 11 to `world`, group 10 as `move` says. A
// left-aligned text does not change.
bool setTextAlignmentPoint(DxfTags& tags, const Point& world, const TextFormat& format,
                           PointMove move = PointMove::WholeText);

}  // namespace cad
