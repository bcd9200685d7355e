#pragma once
// The frame shared by the dialogs: a fixed client size, the dialogs' Tahoma font,
// centred over the owner's window each time it is shown, with the focus on its first
// control in tab order, and no default or cancel button, so neither Enter nor Esc
// closes it; closing by the frame rejects.

#include <QDialog>

class DesignedDialog : public QDialog {
    Q_OBJECT
public:
    // toolWindow: a small caption bar instead of the dialog frame.
    DesignedDialog(QWidget* parent, const QString& caption, QSize clientSize, bool toolWindow);

    void setVisible(bool visible) override;
    // The first control that Tab reaches: enabled, shown and taking the focus by Tab.
    QWidget* firstControl() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
