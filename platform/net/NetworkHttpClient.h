#pragma once

// The HTTP client that goes on the wire (QNetworkAccessManager), with the limits hostile input
// needs: only http and https, and only the redirects of RedirectRule.h; the body bounded as it
// arrives, after decompression; a time limit for reaching the server and one for the whole
// exchange (HttpDeadline.h). Requests name the program (UserAgent), and go through the proxy of
// the environment (EnvironmentProxy.h).

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>

#include <chrono>

#include "platform/net/HttpClient.h"

struct HttpTimeLimits {
    std::chrono::milliseconds connect{std::chrono::seconds(20)};
    std::chrono::milliseconds wholeRequest{std::chrono::minutes(2)};
};

class NetworkHttpClient final : public QObject, public HttpClient {
    Q_OBJECT
public:
    explicit NetworkHttpClient(HttpTimeLimits limits = {}, QObject* parent = nullptr);
    ~NetworkHttpClient() override;

    void Get(const QUrl& url, qint64 maxBodyBytes, HttpDone done) override;

    // "Dovrin/<version> (<web site>) Qt/<version>", as public services ask clients to name
    // themselves.
    static QByteArray UserAgent();

private:
    HttpTimeLimits limits_;
    QNetworkAccessManager network_;
};
