#include "singlecopy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#include <unistd.h>

namespace {

// A handed-over path is short; anything longer is no path of ours.
constexpr quint32 kMaxMessage = 64 * 1024;
// A message is its length (4 bytes, big-endian) and the path in UTF-8; the answer is one byte.
constexpr qsizetype kLengthBytes = 4;
constexpr char kTaken = 'Y';
constexpr char kRefused = 'N';
// A later start sends its message at once; a caller silent for longer is hung up on.
constexpr std::chrono::milliseconds kMessageTime = std::chrono::seconds(1);
// Callers heard at a time; a new one beyond them hangs up on the one waiting longest.
constexpr qsizetype kMaxCallers = 8;

// Owned by this user, and nobody else may enter it: what lands there is this user's.
bool isPrivateFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return info.isDir() && !info.isSymLink() && info.ownerId() == getuid() && !(info.permissions() & others);
}

// `folder`, made private if it does not exist yet; empty when it is not this user's alone
// (another user, or a folder open to others that may hold anything by now).
QString privateFolder(const QString& folder)
{
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return isPrivateFolder(folder) ? folder : QString();
}

}  // namespace

SingleCopy::SingleCopy(const QString& windowClass, QObject* parent)
    : QObject(parent), folder_(runtimeFolder()),
      channel_(folder_.isEmpty() ? QString() : folder_ + u'/' + windowClass + QStringLiteral(".socket")),
      lock_(folder_.isEmpty() ? QString() : folder_ + u'/' + windowClass + QStringLiteral(".lock"))
{
    // Only a lock whose owner has died is stale, however long the first copy runs.
    lock_.setStaleLockTime(0);
    // Qt's server closes for good when a connection cannot be accepted (at the limit of
    // open files): it is opened again once there is room.
    listenAgain_.setInterval(std::chrono::milliseconds(250));
    connect(&listenAgain_, &QTimer::timeout, this, &SingleCopy::keepListening);
}

bool SingleCopy::tryAcquire()
{
    // Without a private folder nothing can be shared safely: every start runs on its own.
    return folder_.isEmpty() || lock_.tryLock(0);
}

bool SingleCopy::listen()
{
    if (channel_.isEmpty())
        return false;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleCopy::receive);
    listenAgain_.start();
    keepListening();
    return server_->isListening();
}

void SingleCopy::keepListening()
{
    if (server_->isListening())
        return;
    // The lock is ours, so a socket left there belongs to a copy that died.
    QLocalServer::removeServer(channel_);
    server_->listen(channel_);
}

void SingleCopy::receive()
{
    while (QLocalSocket* caller = server_->nextPendingConnection()) {
        if (callers_.size() == kMaxCallers)
            hangUp(callers_.first());
        callers_.append(caller);
        connect(caller, &QLocalSocket::readyRead, this, [this, caller] { read(caller); });
        // A caller that wrote and hung up at once has its message read all the same.
        connect(caller, &QLocalSocket::disconnected, this, [this, caller] {
            read(caller);
            hangUp(caller);
        });
        QTimer::singleShot(kMessageTime, caller, [this, caller] { hangUp(caller); });
    }
}

void SingleCopy::read(QLocalSocket* caller)
{
    if (!callers_.contains(caller))
        return;  // answered already
    if (caller->bytesAvailable() < kLengthBytes)
        return;
    char length[kLengthBytes];
    caller->peek(length, kLengthBytes);
    const quint32 size = qFromBigEndian<quint32>(length);
    if (size > kMaxMessage) {
        hangUp(caller);
        return;
    }
    if (caller->bytesAvailable() < kLengthBytes + qint64(size))
        return;
    caller->skip(kLengthBytes);
    const QByteArray message = caller->read(size);
    const QString path = QString::fromUtf8(message);
    const bool taken = path.toUtf8() == message && isHandedDrawing(path);  // well-formed UTF-8 only
    callers_.removeOne(caller);
    if (caller->state() == QLocalSocket::ConnectedState) {
        caller->write(taken ? &kTaken : &kRefused, 1);
        caller->disconnectFromServer();
    }
    if (taken)
        emit drawingHandedOver(path);
}

void SingleCopy::hangUp(QLocalSocket* caller)
{
    callers_.removeOne(caller);
    caller->disconnect(this);
    caller->abort();
    caller->deleteLater();
}

std::optional<SingleCopy::HandOff> SingleCopy::deliver(const QString& drawing,
                                                       std::chrono::steady_clock::time_point deadline)
{
    QLocalSocket socket;
    socket.connectToServer(channel_);
    if (!socket.waitForConnected(100))
        return std::nullopt;
    const QByteArray path = drawing.toUtf8();
    char length[kLengthBytes];
    qToBigEndian<quint32>(quint32(path.size()), length);
    socket.write(length, kLengthBytes);
    socket.write(path);
    // A first copy that is busy answers late; one that hangs up has not taken the drawing.
    const QDeadlineTimer answerBy(std::max(deadline, std::chrono::steady_clock::now() + std::chrono::seconds(1)));
    while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState && !answerBy.hasExpired())
        socket.waitForReadyRead(int(std::max<qint64>(1, answerBy.remainingTime())));
    char answer = 0;
    if (!socket.getChar(&answer))
        return std::nullopt;
    return answer == kTaken ? HandOff::Delivered : HandOff::Refused;
}

QString SingleCopy::runtimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(xdg))
        return xdg;
    // Without a runtime folder: one of this user's own in the temp folder; when another
    // user took that name first, or left it open, one in the user's cache folder.
    const QString temp = privateFolder(QDir::tempPath() + QStringLiteral("/pelko-runtime-%1").arg(getuid()));
    if (!temp.isEmpty())
        return temp;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : privateFolder(cache + QStringLiteral("/pelko-runtime"));
}
