// Times the width conversions on a 20 MB mixed Japanese/ASCII text, line by line
// as the editor runs them and on the text as one string, and the command-line
// converters nkf and uconv on the same text for comparison.

#include "convert/AcadCtrl2016.h"
#include "convert/zenHanUtil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace {

constexpr qsizetype kTextBytes = 20'000'000;  // UTF-8 size of the sample text
constexpr int kRuns = 3;                      // best of

// Drawing-text-like lines: kanji, hiragana, full- and half-width katakana with
// sound marks, full-width and ASCII letters, digits and symbols.
QString SampleText()
{
    const QStringList tokens{
        "図面",   "寸法",       "東京都",  "設計変更", "配管",     "鉄筋",    "施工",   "番号",
        "の",     "を",         "します",  "について", "バルブ",   "ポンプ",  "ダクト", "コンクリート",
        "ボルト", "ガスケット", "ヴィラ",  "パッキン", "ﾊﾞﾙﾌﾞ",    "ﾎﾟﾝﾌﾟ",   "ﾀﾞｸﾄ",   "ｺﾝｸﾘｰﾄ",
        "ﾎﾞﾙﾄ",   "ｶﾞｽｹｯﾄ",     "｢ﾃﾞｰﾀ｣",  "ｱｲｳ",      "A-12",     "M16x2.0", "PIPE",   "Room 101",
        "(3)",    "\"CAD\"",    "1,250.5", "x=10;",    "Ａ－１２", "１２３",  "（２）", "ＭＡＸ",
        "。",     "、",         " ",       "　"};
    std::mt19937 random(20230211);
    std::uniform_int_distribution<qsizetype> pick(0, tokens.size() - 1);
    std::uniform_int_distribution<int> lineLength(4, 12);
    QString text;
    qsizetype bytes = 0;
    while (bytes < kTextBytes) {
        QString line;
        for (int n = lineLength(random); n > 0; --n)
            line += tokens[pick(random)];
        bytes += line.toUtf8().size() + 1;
        text += line;
        text += u'\n';
    }
    return text;
}

// Best wall time of kRuns calls of `run`, in seconds; `prepare` runs untimed before each.
double BestSeconds(const std::function<void()>& prepare, const std::function<void()>& run)
{
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

double TimeOnText(const QString& text, const std::function<void(QString&)>& convert)
{
    QString work;
    return BestSeconds(
        [&] {
            work = text;
            work.detach();
        },
        [&] { convert(work); });
}

double TimeByLine(const QStringList& lines, const std::function<void(QString&)>& convert)
{
    QStringList work;
    return BestSeconds(
        [&] {
            work = lines;
            for (QString& line : work)
                line.detach();
        },
        [&] {
            for (QString& line : work)
                convert(line);
        });
}

// Seconds for `program arguments < file > /dev/null`, or a negative value when it cannot run.
double TimeTool(const QString& program, const QStringList& arguments, const QString& file)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return -1;
    bool failed = false;
    const double seconds = BestSeconds([] {},
                                       [&] {
                                           QProcess process;
                                           process.setStandardInputFile(file);
                                           process.setStandardOutputFile(QProcess::nullDevice());
                                           process.start(program, arguments);
                                           failed = !process.waitForFinished(-1)
                                               || process.exitStatus() != QProcess::NormalExit
                                               || process.exitCode() != 0;
                                       });
    return failed ? -1 : seconds;
}

void Report(const char* name, qsizetype units, double seconds)
{
    if (seconds < 0)
        std::printf("  %-36s not available\n", name);
    else
        std::printf("  %-36s %8.3f s  %9.1f M units/s\n", name, seconds, units / seconds / 1e6);
}

void Ratio(const char* ours, double oursSeconds, const char* tool, double toolSeconds, const char* target = "")
{
    if (oursSeconds > 0 && toolSeconds > 0)
        std::printf("  %-14s / %-6s %6.1f x faster%s\n", ours, tool, toolSeconds / oursSeconds, target);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    const QString text = SampleText();
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    const qsizetype units = text.size();
    QTemporaryFile file;
    if (!file.open())
        return 1;
    const QByteArray utf8 = text.toUtf8();
    file.write(utf8);
    file.close();
    std::printf("sample: %lld lines, %lld UTF-16 units, %lld UTF-8 bytes\n", static_cast<long long>(lines.size()),
                static_cast<long long>(units), static_cast<long long>(utf8.size()));

    // A one-string conversion writes a buffer the size of the text; on virtual
    // machines the first touch of fresh pages can cost more than the conversion
    // itself, so show that cost beside the figures.
    QElapsedTimer touch;
    touch.start();
    {
        QString fresh(units, Qt::Uninitialized);
        std::fill_n(fresh.data(), units, QChar(u' '));
    }
    const double firstTouch = touch.nsecsElapsed() / 1e9;

    const auto katakanaToFull = [](QString& s) { ConvertByTable(s, KatakanaToFull); };
    const auto katakanaToHalf = [](QString& s) { ConvertByTable(s, KatakanaToHalf); };
    const double fullText = TimeOnText(text, ToFullWidth);
    const double halfText = TimeOnText(text, ToHalfWidth);
    const double kanaText = TimeOnText(text, katakanaToFull);
    const double halfKanaText = TimeOnText(text, katakanaToHalf);
    const double fullLines = TimeByLine(lines, ToFullWidth);
    const double halfLines = TimeByLine(lines, ToHalfWidth);
    const double kanaLines = TimeByLine(lines, katakanaToFull);
    const double nkf = TimeTool("nkf", {"-w", "-W", "-x", "-Z1"}, file.fileName());
    const double uconv = TimeTool("uconv", {"-f", "utf-8", "-t", "utf-8", "-x", "Fullwidth-Halfwidth"},
                                  file.fileName());

    std::printf("best of %d runs:\n", kRuns);
    Report("ToFullWidth (one string)", units, fullText);
    Report("ToHalfWidth (one string)", units, halfText);
    Report("KatakanaToFull (one string)", units, kanaText);
    Report("KatakanaToHalf (one string)", units, halfKanaText);
    Report("ToFullWidth (line by line)", units, fullLines);
    Report("ToHalfWidth (line by line)", units, halfLines);
    Report("KatakanaToFull (line by line)", units, kanaLines);
    Report("nkf -w -W -x -Z1", units, nkf);
    Report("uconv -x Fullwidth-Halfwidth", units, uconv);
    std::printf(
        "  (first touch of fresh memory of the text's size: %.3f s; a one-string run given fresh memory pays it)\n",
        firstTouch);
    std::printf("ratios (tool time / our time, one string):\n");
    Ratio("ToHalfWidth", halfText, "nkf", nkf);
    Ratio("ToHalfWidth", halfText, "uconv", uconv);
    Ratio("ToFullWidth", fullText, "nkf", nkf);
    Ratio("ToFullWidth", fullText, "uconv", uconv);
    Ratio("KatakanaToFull", kanaText, "nkf", nkf, "  (target >= 10 x)");
    Ratio("KatakanaToFull", kanaText, "uconv", uconv);
    Ratio("KatakanaToHalf", halfKanaText, "nkf", nkf, "  (target >= 10 x)");
    return 0;
}
