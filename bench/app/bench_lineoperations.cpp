// Runs line operations over 100,000 editor lines of 40 mixed Japanese and ASCII
// characters through the real main window (offscreen) and prints the time of each.
#include "app/Rore23_PelkoUnit.h"
#include "dialogs/PelkoKasanUnit.h"
#include "dialogs/PelkoRenbanUnit.h"
#include "dialogs/PelkoTikanUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

QStringList sampleLines(int count)
{
    const QString pieces[] = {QStringLiteral("第１工区"), QStringLiteral("A-01"),    QStringLiteral("ｶﾞｲﾄﾞ"),
                              QStringLiteral("（仮設）"), QStringLiteral("No.12"),   QStringLiteral("ﾎﾟﾝﾌﾟ室"),
                              QStringLiteral("abc DEF"),  QStringLiteral("配管φ100")};
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString line;
        for (int k = 0; line.size() < 36; ++k)
            line += pieces[(i + k) % 8];
        line = line.left(36) + QString::number(1000 + i % 9000);
        lines.append(line);
    }
    return lines;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TPelkoMainForm form(dir.filePath("bench.ini"));
    form.show();
    const QStringList lines = sampleLines(100000);

    auto measure = [&](const char* name, const std::function<void()>& operation) {
        form.Memo1->setLines(lines);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        operation();
        QApplication::processEvents();  // the repaint that follows belongs to the operation
        std::printf("%8.3f s  %s\n", timer.nsecsElapsed() / 1e9, name);
        std::fflush(stdout);
    };

    measure("すべて全角に", [&] { form.N1Click(); });
    measure("すべて半角に", [&] { form.N4Click(); });
    measure("選択範囲を全角に (all)", [&] {
        form.SpeedButton3Click();
        form.N2Click();
    });
    measure("選択範囲を半角に (all)", [&] {
        form.SpeedButton3Click();
        form.N5Click();
    });
    measure("すべての半角 ( ) を全角に", [&] { form.N28Click(); });
    for (QAction* item : form.N21->actions())
        measure(qPrintable(item->text()), [&] { form.N23Click(item); });
    // The dialogs are answered as soon as they are up.
    auto answer = [](QAbstractButton* button, std::function<void()> fill) {
        QTimer::singleShot(0, button, [button, fill] {
            fill();
            button->click();
        });
    };
    auto replace = [&](bool all) {
        answer(form.PelkoTikanForm->Button1, [&] {
            form.PelkoTikanForm->Edit1->setText(QStringLiteral("a"));
            form.PelkoTikanForm->Edit2->setText(QStringLiteral("xy"));
        });
        all ? form.N7Click() : form.N8Click();
    };
    measure("すべて置換 (ignoring case)", [&] { replace(true); });
    measure("選択範囲を置換 (all)", [&] {
        form.SpeedButton3Click();
        replace(false);
    });
    auto add = [&](bool all) {
        answer(form.PelkoKasanForm->Button1, [&] { form.PelkoKasanForm->Edit1->setText(QStringLiteral("7")); });
        all ? form.N14Click() : form.N15Click();
    };
    measure("すべて加算", [&] { add(true); });
    measure("選択範囲を加算 (all)", [&] {
        form.SpeedButton3Click();
        add(false);
    });
    measure("連番作成 100,000 lines, 挿入 at line 50,000", [&] {
        answer(form.PelkoRenbanForm->Button3, [&] {
            form.PelkoRenbanForm->Edit2->setText(QStringLiteral("000000"));
            form.PelkoRenbanForm->Edit4->setText(QStringLiteral("100000"));
        });
        form.Memo1->setSelection(form.Memo1->text().size() / 2);
        form.N17Click();
    });
    measure("Undo of a run", [&] {
        form.N1Click();
        form.SpeedButton4Click();
    });
    return 0;
}
