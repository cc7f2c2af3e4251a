#pragma once

// An HTTP server on the loopback address that tests start themselves, in place of the picture
// sources' servers, plain or over TLS (StandInTls.h). Each request is answered from a script:
// the first route whose path and query values match gives the response (status, headers, body,
// a gzip-compressed body, a redirect, or no answer at all); a request no route matches gets
// 404. Every connection is closed after its answer. The requests it heard are kept for the test
// to look at.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <memory>
#include <utility>

class QSslConfiguration;
class QTcpSocket;

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

struct StandInResponse {
    int status = 200;
    HeaderList headers;
    QByteArray body;
    bool gzip = false;         // the body goes gzip-compressed, with Content-Encoding: gzip
    bool neverAnswer = false;  // the request is read and the connection left open, silent
    // The Content-Length sent, when it is to differ from the body's (a transfer cut off: the
    // connection closes after the body); -1 for the body's own length.
    qint64 declaredLength = -1;

    static StandInResponse Body(QByteArray body, QByteArray contentType, int status = 200);
    static StandInResponse Redirect(QByteArray location, int status = 302);
    static StandInResponse Silence();
};

struct StandInRoute {
    QString path;                              // the request's path, decoded
    QList<std::pair<QString, QString>> query;  // values the query must hold (others may)
    StandInResponse response;
};

struct ReceivedRequest {
    QByteArray method;
    QByteArray target;  // as sent: path and query
    HeaderList headers;

    QByteArray Header(const QByteArray& name) const;  // case-insensitive; empty when absent
};

class StandInHttpServer : public QObject {
    Q_OBJECT
public:
    explicit StandInHttpServer(QObject* parent = nullptr);
    ~StandInHttpServer() override;

    // Listens on 127.0.0.1 at a free port (or the given one); false when it cannot.
    bool Listen(quint16 port = 0);
    // As Listen, speaking HTTPS with the certificate and key of `tls`.
    bool ListenTls(const QSslConfiguration& tls, quint16 port = 0);
    quint16 Port() const;
    // "http://127.0.0.1:<port>" (https with TLS), the address a source's setting names.
    QString Address() const;
    // The address joined with a path (and query) of this server.
    QUrl Url(const QString& pathAndQuery) const;

    void Serve(StandInRoute route);
    void Serve(const QString& path, StandInResponse response);

    const QList<ReceivedRequest>& Requests() const { return requests_; }

    // The gzip form (RFC 1952) of `data`.
    static QByteArray Gzip(const QByteArray& data);

private:
    void OnNewConnection();
    void OnReadable(QTcpSocket* socket);
    const StandInResponse* Find(const QUrl& target) const;
    void Answer(QTcpSocket* socket, const StandInResponse& response);

    std::unique_ptr<QTcpServer> server_;
    QList<StandInRoute> routes_;
    QList<ReceivedRequest> requests_;
};
