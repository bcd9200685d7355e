#include "messageservice.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MessageService defaultService;
MessageService* installed = nullptr;

void showBox(QMessageBox::Icon icon, QString text)
{
    // Messages may break lines with a lone CR; the box breaks on LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
    box.exec();
}
}  // namespace

void MessageService::ShowMessage(const QString& text)
{
    showBox(QMessageBox::NoIcon, text);
}

void MessageService::ShowError(const QString& text)
{
    showBox(QMessageBox::Critical, text);
}

MessageService& MessageService::current()
{
    return installed ? *installed : defaultService;
}

void MessageService::setCurrent(MessageService* service)
{
    installed = service;
}
