#pragma once
// Helpers for the dialog tests: the order in which Tab visits a dialog's controls,
// a control's caption, and the check of a control's place against a layout row.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QWidget>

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

// Checks the control of the current row (columns "name", "place", "caption"): its
// geometry, or only its position where the row gives no size (labels size themselves).
inline void CheckLayoutRow(QWidget* form)
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    auto* control = form->findChild<QWidget*>(name);
    QVERIFY(control);
    if (place.isEmpty())
        QCOMPARE(control->pos(), place.topLeft());
    else
        QCOMPARE(control->geometry(), place);
    QCOMPARE(Caption(control), caption);
}
