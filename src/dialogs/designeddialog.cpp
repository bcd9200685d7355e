#include "designeddialog.h"

#include "app/fonts.h"

#include <QKeyEvent>

DesignedDialog::DesignedDialog(QWidget* parent, const QString& caption, QSize clientSize, bool toolWindow)
    : QDialog(parent, (toolWindow ? Qt::Tool : Qt::Dialog) | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setFont(TahomaFont(12));
}

void DesignedDialog::setVisible(bool visible)
{
    if (visible && !isVisible() && parentWidget()) {
        // move() places the frame; the frame's margins are known once it has been shown.
        const QPoint margin = geometry().topLeft() - frameGeometry().topLeft();
        move(parentWidget()->window()->frameGeometry().center() - rect().center() - margin);
    }
    QDialog::setVisible(visible);
}

void DesignedDialog::keyPressEvent(QKeyEvent* event)
{
    // No button is the cancel button, so Esc is not a way out.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
