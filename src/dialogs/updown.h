#pragma once
// A horizontal up-down spinner bound to an edit: its arrows, and the Up and Down
// keys in the edit, step the position within the range and write it into the
// edit; a text typed into the edit moves the position only when it is a whole
// number within the range, otherwise the last valid position stays in force.

#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* associate, int minimum, int maximum, int position, QWidget* parent);

    int position() const;
    void setPosition(int position);  // clamped to the range; written into the edit

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void associateChanged(const QString& text);

    QLineEdit* associate_;
    QToolButton* down_;
    QToolButton* up_;
    int minimum_;
    int maximum_;
    int position_;
};
