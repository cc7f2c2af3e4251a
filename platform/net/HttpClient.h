#pragma once

// Fetching a resource over HTTP, for the picture sources. What comes back from the net is
// hostile input: the client that goes on the wire (NetworkHttpClient) keeps to http and https,
// follows few redirects, bounds the body as it arrives and gives up after its time limits.
// Callers (and their tests) hold an HttpClient, so another client may stand in for the net.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

// What one request gave. An answer of the server, whatever its status, has status > 0 and an
// empty failure: an error page with its JSON is an answer too. A failure (no connection, a time
// limit, a body over its bound, a redirect that is not followed) has a failure text, fit to
// show the user (addresses without their query, where an API key goes), and then nothing of the
// body.
struct HttpReply {
    int status = 0;
    QByteArray body;
    QString contentType;  // the Content-Type header as sent, empty when there was none
    QUrl finalUrl;        // the address that answered, after the redirects
    QString failure;

    bool Answered() const { return failure.isEmpty() && status > 0; }
};

using HttpDone = std::function<void(const HttpReply&)>;

// Bounds callers choose for a body, counted after any decompression.
inline constexpr qint64 kJsonBodyLimit = 2 * 1024 * 1024;
inline constexpr qint64 kPictureBodyLimit = 40 * 1024 * 1024;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Fetches `url` with GET. `done` is called once, from the event loop and never before Get
    // has returned; it is not called after the client is destroyed. A body of more than
    // maxBodyBytes is a failure.
    virtual void Get(const QUrl& url, qint64 maxBodyBytes, HttpDone done) = 0;
};
