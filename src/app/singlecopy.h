#pragma once
// Only one copy of Pelko runs at a time. The first copy holds a lock named after its
// main window's class in the user's private runtime folder and listens beside it on a
// local socket that only this user can reach. A later start finds the lock taken,
// hands the drawing it was given to the first copy through that socket, and ends.
// On Windows the lock is a named kernel object of the session, and the first copy
// takes handed drawings at a message-only window of that name in the same session.
//
// A message is the absolute path of a regular file and nothing else; the first copy
// answers whether it takes it. Callers that do not send a whole message within a second
// are hung up on, and only a few are heard at a time, so that idle connections cannot
// keep a later start out; the first copy listens again when its socket fails.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

class QLocalServer;
class QLocalSocket;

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
        Delivered,       ///< the first copy has the drawing
        Refused,         ///< the first copy answered that it is no regular file's absolute path
        Unanswered,      ///< no copy took it within the time allowed
        FirstCopyEnded,  ///< the lock came free meanwhile: this process holds it now
    };
    // A later start: hands the absolute path of a drawing to the first copy, waiting
    // while that copy is still starting up.
    HandOff handOver(const QString& drawing, std::chrono::milliseconds patience = std::chrono::seconds(10));

    // What the first copy takes: an absolute path without NUL that names a regular file.
    static bool isHandedDrawing(const QString& path);

#ifndef Q_OS_WIN
    // The per-user runtime folder: $XDG_RUNTIME_DIR, else a folder of this user's own in
    // the temp folder, else one in the user's cache folder; empty when none is private to
    // this user.
    static QString runtimeFolder();
#else
    ~SingleCopy() override;
#endif

signals:
    // The absolute path a later start handed over.
    void drawingHandedOver(const QString& path);

private:
    // One try to give the first copy the drawing, waiting for its answer until `deadline`;
    // nullopt when it did not answer.
    std::optional<HandOff> deliver(const QString& drawing, std::chrono::steady_clock::time_point deadline);

#ifndef Q_OS_WIN
    void receive();
    void read(QLocalSocket* caller);
    void hangUp(QLocalSocket* caller);
    void keepListening();

    QString folder_;
    QString channel_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
    QList<QLocalSocket*> callers_;  ///< connected, message not yet whole; oldest first
    QTimer listenAgain_;
#else
    QString name_;
    void* mutex_ = nullptr;
    void* receiver_ = nullptr;  ///< the message-only window (HWND)
#endif
};
