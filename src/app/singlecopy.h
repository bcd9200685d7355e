#pragma once
// Only one copy of Pelko runs at a time. The first copy holds a lock named after its
// main window's class in the user's private runtime folder and listens beside it on a
// local socket that only this user can reach. A later start finds the lock taken,
// hands the drawing it was given to the first copy through that socket, and ends.
// On Windows the lock is a named kernel object of the session, and the first copy
// takes handed drawings at a message-only window of that name in the same session.

#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>

class QLocalServer;

class SingleCopy : public QObject {
    Q_OBJECT
public:
    explicit SingleCopy(const QString& windowClass, QObject* parent = nullptr);

    // True when this process now holds the lock (no other copy runs).
    bool tryAcquire();

    // The first copy, once the application exists: receives from now on the drawings
    // that later starts hand over (drawingHandedOver). False when it cannot listen.
    bool listen();

    enum class HandOff {
        Delivered,         ///< the first copy has the drawing
        Unanswered,        ///< no copy took it within the time allowed
        FirstCopyEnded,    ///< the lock came free meanwhile: this process holds it now
    };
    // A later start: hands the absolute path of a drawing to the first copy, waiting
    // while that copy is still starting up.
    HandOff handOver(const QString& drawing, std::chrono::milliseconds patience = std::chrono::seconds(10));

#ifndef Q_OS_WIN
    // The per-user runtime folder: $XDG_RUNTIME_DIR, else a folder of this user's own in
    // the temp folder; empty when neither is private to this user.
    static QString runtimeFolder();
#else
    ~SingleCopy() override;
#endif

signals:
    // The absolute path a later start handed over.
    void drawingHandedOver(const QString& path);

private:
    bool deliver(const QString& drawing);  ///< one try to give the first copy the drawing

#ifndef Q_OS_WIN
    void receive();

    QString folder_;
    QString channel_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
#else
    QString name_;
    void* mutex_ = nullptr;
    void* receiver_ = nullptr;  ///< the message-only window (HWND)
#endif
};
