#include "tests/support/net/StandInHttpServer.h"

#include <QSslServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <zlib.h>

#include <algorithm>

namespace {

// Where a request's head ends; -1 while it has not all arrived.
qsizetype HeadEnd(const QByteArray& received) { return received.indexOf("\r\n\r\n"); }

ReceivedRequest ParseHead(const QByteArray& head)
{
    ReceivedRequest request;
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0) continue;
        request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    return request;
}

QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

}  // namespace

StandInResponse StandInResponse::Body(QByteArray body, QByteArray contentType, int status)
{
    StandInResponse response;
    response.status = status;
    response.headers.append({"Content-Type", std::move(contentType)});
    response.body = std::move(body);
    return response;
}

StandInResponse StandInResponse::Redirect(QByteArray location, int status)
{
    StandInResponse response;
    response.status = status;
    response.headers.append({"Location", std::move(location)});
    response.body = "moved";
    return response;
}

StandInResponse StandInResponse::Silence()
{
    StandInResponse response;
    response.neverAnswer = true;
    return response;
}

QByteArray ReceivedRequest::Header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

StandInHttpServer::StandInHttpServer(QObject* parent) : QObject(parent) {}

StandInHttpServer::~StandInHttpServer() = default;

bool StandInHttpServer::Listen(quint16 port)
{
    server_ = std::make_unique<QTcpServer>();
    connect(server_.get(), &QTcpServer::newConnection, this, &StandInHttpServer::OnNewConnection);
    return server_->listen(QHostAddress::LocalHost, port);
}

bool StandInHttpServer::ListenTls(const QSslConfiguration& tls, quint16 port)
{
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(tls);
    // A connection is pending once its handshake is done.
    connect(server.get(), &QTcpServer::pendingConnectionAvailable, this,
            &StandInHttpServer::OnNewConnection);
    server_ = std::move(server);
    return server_->listen(QHostAddress::LocalHost, port);
}

quint16 StandInHttpServer::Port() const { return server_ ? server_->serverPort() : 0; }

QString StandInHttpServer::Address() const
{
    const bool tls = qobject_cast<const QSslServer*>(server_.get()) != nullptr;
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(Port());
}

QUrl StandInHttpServer::Url(const QString& pathAndQuery) const
{
    return QUrl(Address() + pathAndQuery);
}

void StandInHttpServer::Serve(StandInRoute route) { routes_.append(std::move(route)); }

void StandInHttpServer::Serve(const QString& path, StandInResponse response)
{
    Serve(StandInRoute{path, {}, std::move(response)});
}

void StandInHttpServer::OnNewConnection()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        socket->setProperty("received", QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Over TLS the request may come with the end of the handshake, before the connection
        // was handed over.
        if (socket->bytesAvailable() > 0) OnReadable(socket);
    }
}

void StandInHttpServer::OnReadable(QTcpSocket* socket)
{
    QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    socket->setProperty("received", received);
    if (socket->property("answered").toBool()) return;
    const qsizetype end = HeadEnd(received);
    if (end < 0) return;
    socket->setProperty("answered", true);
    ReceivedRequest request = ParseHead(received.left(end));
    const QUrl target = QUrl::fromEncoded(request.target);
    requests_.append(std::move(request));
    static const StandInResponse notFound =
        StandInResponse::Body("no such page", "text/plain", 404);
    const StandInResponse* response = Find(target);
    Answer(socket, response ? *response : notFound);
}

const StandInResponse* StandInHttpServer::Find(const QUrl& target) const
{
    const QString path = target.path(QUrl::FullyDecoded);
    const QUrlQuery query(target);
    for (const StandInRoute& route : routes_) {
        if (route.path != path) continue;
        const bool queryMatches =
            std::all_of(route.query.begin(), route.query.end(), [&](const auto& item) {
                return query.allQueryItemValues(item.first, QUrl::FullyDecoded)
                    .contains(item.second);
            });
        if (queryMatches) return &route.response;
    }
    return nullptr;
}

void StandInHttpServer::Answer(QTcpSocket* socket, const StandInResponse& response)
{
    if (response.neverAnswer) return;
    const QByteArray body = response.gzip ? Gzip(response.body) : response.body;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                      ReasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
    if (response.gzip) head += "Content-Encoding: gzip\r\n";
    const qint64 length = response.declaredLength >= 0 ? response.declaredLength : body.size();
    head += "Content-Length: " + QByteArray::number(length) + "\r\nConnection: close\r\n\r\n";
    socket->write(head);
    socket->write(body);
    socket->disconnectFromHost();
}

QByteArray StandInHttpServer::Gzip(const QByteArray& data)
{
    z_stream stream{};
    constexpr int kGzipWindowBits = 15 + 16;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))),
                   Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}
