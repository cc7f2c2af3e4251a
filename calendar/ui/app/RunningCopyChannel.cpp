#include "calendar/ui/app/RunningCopyChannel.h"

#include <QLocalSocket>

namespace {

const QByteArray kShowWindowRequest = QByteArrayLiteral("show-window\n");
// The connect and the write go to the kernel; only a socket nobody accepts any more could make
// them wait, and a second start must end at once all the same.
constexpr int kSecondStartWaitMs = 1000;

}  // namespace

RunningCopyChannel::RunningCopyChannel(QObject* parent) : QObject(parent)
{
    connect(&server_, &QLocalServer::newConnection, this, &RunningCopyChannel::AcceptConnections);
}

QString RunningCopyChannel::PathIn(const QString& lockFolder, const QString& programName)
{
    return lockFolder + QLatin1Char('/') + programName + QStringLiteral(".socket");
}

bool RunningCopyChannel::Listen(const QString& path)
{
    // Only the holder of the lock gets here, so a socket at the path is a dead run's.
    QLocalServer::removeServer(path);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    return server_.listen(path);
}

bool RunningCopyChannel::AskToShowWindow(const QString& path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kSecondStartWaitMs)) return false;
    socket.write(kShowWindowRequest);
    const bool sent = socket.waitForBytesWritten(kSecondStartWaitMs);
    socket.disconnectFromServer();
    return sent;
}

void RunningCopyChannel::AcceptConnections()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(*socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The second start may have written and gone before this copy accepted it.
        ReadRequest(*socket);
    }
}

void RunningCopyChannel::ReadRequest(QLocalSocket& socket)
{
    while (socket.canReadLine()) {
        if (socket.readLine() == kShowWindowRequest) emit showWindowRequested();
    }
}
