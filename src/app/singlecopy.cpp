#include "singlecopy.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

// A handed-over path is short; anything longer is no path of ours.
constexpr qint64 kMaxMessage = 64 * 1024;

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

}  // namespace

SingleCopy::SingleCopy(const QString& windowClass, QObject* parent)
    : QObject(parent),
      folder_(runtimeFolder()),
      channel_(folder_.isEmpty() ? QString() : folder_ + u'/' + windowClass + QStringLiteral(".socket")),
      lock_(folder_.isEmpty() ? QString() : folder_ + u'/' + windowClass + QStringLiteral(".lock"))
{
    // Only a lock whose owner has died is stale, however long the first copy runs.
    lock_.setStaleLockTime(0);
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
    // The lock is ours, so a socket left there belongs to a copy that died.
    QLocalServer::removeServer(channel_);
    connect(server_, &QLocalServer::newConnection, this, &SingleCopy::receive);
    return server_->listen(channel_);
}

void SingleCopy::receive()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            if (socket->bytesAvailable() > kMaxMessage)
                socket->abort();
        });
        // The sender writes the path and hangs up: the whole message is in by then.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            const QString path = QString::fromUtf8(socket->readAll());
            socket->deleteLater();
            if (QFileInfo(path).isAbsolute())
                emit drawingHandedOver(path);
        });
    }
}

bool SingleCopy::deliver(const QString& drawing)
{
    QLocalSocket socket;
    socket.connectToServer(channel_);
    if (!socket.waitForConnected(100))
        return false;
    socket.write(drawing.toUtf8());
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return true;
}

QString SingleCopy::runtimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(xdg))
        return xdg;
    // Without a runtime folder: one of this user's own in the temp folder, made private.
    const QString folder = QDir::tempPath() + QStringLiteral("/pelko-runtime-%1").arg(getuid());
    QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return isPrivateFolder(folder) ? folder : QString();
}
