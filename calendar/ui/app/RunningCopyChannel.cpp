#include "calendar/ui/app/RunningCopyChannel.h"

#include <QLocalSocket>

namespace {

// "show-window", then a space and the activation token when there is one, then a line feed.
const QByteArray kShowWindowRequest = QByteArrayLiteral("show-window");
// Tokens are short printable strings; anything longer is no token.
constexpr qsizetype kMaxRequestLength = 1024;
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

bool RunningCopyChannel::AskToShowWindow(const QString& path, const QString& activationToken)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kSecondStartWaitMs)) return false;
    QByteArray request = kShowWindowRequest;
    const QByteArray token = activationToken.toUtf8();
    if (!token.isEmpty() && !token.contains(' ') && !token.contains('\n') &&
        token.size() < kMaxRequestLength) {
        request += ' ' + token;
    }
    socket.write(request + '\n');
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
        QByteArray line = socket.readLine(kMaxRequestLength);
        if (!line.endsWith('\n')) continue;  // a piece of an overlong line
        line.chop(1);
        if (line == kShowWindowRequest) {
            emit showWindowRequested(QString());
        } else if (line.startsWith(kShowWindowRequest + ' ')) {
            emit showWindowRequested(QString::fromUtf8(line.mid(kShowWindowRequest.size() + 1)));
        }
    }
}
