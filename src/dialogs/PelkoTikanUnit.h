#pragma once
// The replace dialog "文字列置換": search string, replacement and the ignore-case
// switch. The menu commands fill the edits, show it modally and read the controls
// after it closes; the check box keeps the user's choice between uses.

#include "designeddialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TPelkoTikanForm : public DesignedDialog {
    Q_OBJECT
public:
    explicit TPelkoTikanForm(QWidget* parent);

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;      // search string
    QLineEdit* Edit2;      // replacement
    QPushButton* Button1;  // "実行": accept
    QPushButton* Button2;  // "取り消し": reject
    QCheckBox* CheckBox1;  // "大文字/小文字を無視"

private:
    void FormCreate();
};
