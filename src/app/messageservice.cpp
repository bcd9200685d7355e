#include "messageservice.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MessageService defaultService;
MessageService* installed = nullptr;

void showBox(QMessageBox::Icon icon, const QString& text)
{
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
