#include "textrunmetrics.h"

#include <QFontMetricsF>
#include <QHash>

#include <cmath>
#include <numbers>

namespace cad {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

const QFontMetricsF& textMetrics()
{
    static const QFontMetricsF metrics(textFont());
    return metrics;
}

// The advance and the ink box of a run at the layout size, put together from the metrics
// of its characters, each measured once: shaping every text of a large drawing again on
// open and on every change costs seconds, and the box only models the CAD program's own.
struct RunMetrics {
    double advance = 0;
    QRectF ink;  ///< font pixels, baseline at 0, Y down; null for a run of blanks
};

RunMetrics runMetrics(const QString& string)
{
    struct Glyph {
        double advance;
        QRectF ink;
    };
    static QHash<char32_t, Glyph> glyphs;  // the user interface thread only
    RunMetrics run;
    for (qsizetype i = 0; i < string.size();) {
        char32_t code = string[i].unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(code) && i + 1 < string.size() && string[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(string[i], string[i + 1]);
            units = 2;
        }
        auto found = glyphs.constFind(code);
        if (found == glyphs.constEnd()) {
            const QString character = string.mid(i, units);
            found = glyphs.insert(
                code, {textMetrics().horizontalAdvance(character), textMetrics().tightBoundingRect(character)});
        }
        if (!found->ink.isNull())
            run.ink = run.ink.isNull() ? found->ink.translated(run.advance, 0)
                                       : run.ink.united(found->ink.translated(run.advance, 0));
        run.advance += found->advance;
        i += units;
    }
    return run;
}

}  // namespace

const QFont& textFont()
{
    static const QFont font = [] {
        QFont f;
        f.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Tahoma")});
        f.setPixelSize(100);
        return f;
    }();
    return font;
}

const LayoutMetrics& layoutMetrics()
{
    static const LayoutMetrics metrics{textMetrics().capHeight(), textMetrics().descent()};
    return metrics;
}

PlacedRun placeRun(const TextShape& text)
{
    const LayoutMetrics& metrics = layoutMetrics();
    const RunMetrics measured = runMetrics(text.string);
    const double advance = measured.advance;
    const double cap = metrics.capHeight;
    double scaleY = text.height / cap;  // drawing units per font pixel
    double scaleX = scaleY * text.widthFactor;
    double run = advance * scaleX;
    if (text.span > 0 && advance > 0) {
        if (text.horizontal == 5)  // fit: the width alone follows the span
            scaleX = text.span / advance;
        else {  // aligned: the height follows too
            scaleY = text.span / (advance * text.widthFactor);
            scaleX = scaleY * text.widthFactor;
        }
        run = text.span;
    }
    const int h = text.horizontal;
    const int v = text.vertical;
    const double x0 = h == 1 || h == 4 ? -run / 2 : h == 2 ? -run : 0;
    const double y0 = v == 1 ? metrics.descent * scaleY
        : v == 2 || h == 4   ? -cap * scaleY / 2
        : v == 3             ? -cap * scaleY
                             : 0;
    const PlaneMap& plane = text.plane;
    return {QTransform(scaleX, 0, 0, -scaleY, x0, y0) * QTransform(1, 0, std::tan(text.oblique * kDegree), 1, 0, 0)
                * QTransform(text.backward ? -1 : 1, 0, 0, text.upsideDown ? -1 : 1, 0, 0)
                * QTransform(plane.axisX.x(), plane.axisX.y(), plane.axisY.x(), plane.axisY.y(), plane.origin.x(),
                             plane.origin.y()),
            QRectF(0, -cap, advance, cap + metrics.descent).united(measured.ink)};
}

}  // namespace cad
