#pragma once
// Helpers for the dialog tests: the texts a message service was asked to show,
// the order in which Tab visits a dialog's controls, and a control's caption.

#include "app/messageservice.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

class RecordingMessages : public MessageService {
public:
    RecordingMessages() { MessageService::setCurrent(this); }
    ~RecordingMessages() override { MessageService::setCurrent(nullptr); }

    void ShowMessage(const QString& text) override { messages.append(text); }
    void ShowError(const QString& text) override { errors.append(text); }

    QStringList messages;
    QStringList errors;
};

// Object names of the controls that Tab can reach, in the order it reaches them.
inline QStringList TabOrder(QWidget* window)
{
    QStringList names;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            names.append(w->objectName());
    }
    return names;
}

inline QString Caption(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    return QString();
}
