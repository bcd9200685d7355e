#include "designeddialog.h"

#include "forms/fonts.h"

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
    if (visible && !isVisible()) {
        if (parentWidget()) {
            // move() places the frame; the frame's margins are known once it has been shown.
            const QPoint margin = geometry().topLeft() - frameGeometry().topLeft();
            move(parentWidget()->window()->frameGeometry().center() - rect().center() - margin);
        }
        if (QWidget* first = firstControl())
            first->setFocus(Qt::TabFocusReason);
    }
    QDialog::setVisible(visible);
}

QWidget* DesignedDialog::firstControl() const
{
    for (QWidget* control = nextInFocusChain(); control != this; control = control->nextInFocusChain()) {
        if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() && control->isVisibleTo(this))
            return control;
    }
    return nullptr;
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
