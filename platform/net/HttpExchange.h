#pragma once

// One Get of NetworkHttpClient, from the first request through its redirects to the answer or
// the failure. It owns nothing of the network but its current reply, and ends itself after
// telling its caller.

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>

#include <memory>

#include "platform/net/HttpClient.h"
#include "platform/net/NetworkHttpClient.h"

class QNetworkReply;

class HttpExchange final : public QObject {
    Q_OBJECT
public:
    HttpExchange(QNetworkAccessManager& network, HttpTimeLimits limits, qint64 maxBodyBytes,
                 HttpDone done, QObject* parent);
    ~HttpExchange() override;

    void Start(const QUrl& url);

private:
    void Send(const QUrl& url);
    void OnReached();
    void OnMetaData();
    void OnData();
    void OnFinished();
    void FollowRedirect(const QUrl& target);
    void OnConnectDeadline(const QUrl& url);
    void OnWholeDeadline();
    void Fail(const QString& failure);
    void Finish(HttpReply reply);
    void DropReply();
    bool IsRedirect() const;

    QNetworkAccessManager& network_;
    HttpTimeLimits limits_;
    qint64 maxBodyBytes_;
    HttpDone done_;
    QUrl firstUrl_;
    QPointer<QNetworkReply> reply_;
    // The guard of the limit for reaching the server: gone, and the limit with it, once reached.
    std::unique_ptr<QObject> connectLimit_;
    int redirects_ = 0;
    QByteArray body_;
    bool finished_ = false;
};
