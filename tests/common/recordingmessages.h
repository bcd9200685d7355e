#pragma once
// A message service that records instead of showing boxes.

#include "forms/messageservice.h"

#include <QStringList>

class RecordingMessages : public MessageService {
public:
    RecordingMessages() { setCurrent(this); }
    ~RecordingMessages() override { setCurrent(nullptr); }

    void ShowMessage(const QString& text) override { messages.append(text); }
    void ShowError(const QString& text) override { errors.append(text); }

    QStringList messages;
    QStringList errors;
};
