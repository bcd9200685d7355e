#pragma once
// The one way the program shows its messages: a plain message box centred on the
// screen, and the error box that stands for the default error report.
// Tests install their own service to read what would have been shown.

#include <QString>

#include <exception>
#include <new>

class MessageService {
public:
    virtual ~MessageService() = default;

    virtual void ShowMessage(const QString& text);
    virtual void ShowError(const QString& text);

    static MessageService& current();
    // nullptr restores the message boxes.
    static void setCurrent(MessageService* service);
};

// Runs a command and reports an error that escapes it, as the event loop may not see one.
template <class Command> void ReportErrors(Command&& command)
{
    try {
        command();
    } catch (const std::bad_alloc&) {
        MessageService::current().ShowError(QStringLiteral("メモリが足りないため中止しました。"));
    } catch (const std::exception& e) {
        MessageService::current().ShowError(QString::fromUtf8(e.what()));
    }
}
