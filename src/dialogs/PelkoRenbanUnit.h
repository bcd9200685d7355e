#pragma once
// The numbering dialog "連作成番": prefix, start text, suffix, step and count, with
// a live preview of the first and last line. "追加" appends the numbered lines to
// the editor, "挿入" inserts them before the caret's line; both take the owner's
// undo snapshot first. The fields keep their contents between uses.

#include "designeddialog.h"
#include "numbers/numbering.h"

#include <functional>

class LineEditor;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TPelkoRenbanForm : public DesignedDialog {
    Q_OBJECT
public:
    // editor receives the lines; undoMark takes the owner's undo snapshot.
    TPelkoRenbanForm(QWidget* parent, LineEditor* editor, std::function<void()> undoMark);

    // The preview, on every change of a field and click of a radix button. An invalid
    // start or count text is reported and the preview keeps its previous text.
    void Edit1Change();
    // Generation for "追加" (Button1) and "挿入" (Button3), told apart by the sender.
    // An invalid start or count text is reported, nothing is added and the dialog stays open.
    void Button1Click(QObject* sender);

    Radix radix() const;
    NumberingFields fields() const;

    QToolButton* SpeedButton1;  // "10 進"
    QToolButton* SpeedButton2;  // "16 進"
    QToolButton* SpeedButton3;  // "8 進"
    QLabel* Label5;             // the radix in force
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit1;  // prefix
    QLineEdit* Edit2;  // start text
    QLineEdit* Edit3;  // suffix
    QLabel* Label6;
    QLineEdit* Edit5;  // step, digits only
    QLabel* Label4;
    QLineEdit* Edit4;  // count, digits only
    QLabel* Label7;
    QLabel* StaticText1;   // the preview
    QPushButton* Button3;  // "挿入"
    QPushButton* Button1;  // "追加"
    QPushButton* Button2;  // "取り消し": reject

private:
    LineEditor* editor_;
    std::function<void()> undoMark_;
};
