#include "platform/net/HttpExchange.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <chrono>

#include "platform/net/HttpDeadline.h"
#include "platform/net/RedirectRule.h"

namespace {

// What the network layer holds for us between reads: enough to keep a fast line busy, little
// enough that a body over its bound is stopped close to the bound.
constexpr qint64 kReadBufferBytes = 256 * 1024;

QString Seconds(std::chrono::milliseconds duration)
{
    return QString::number(std::chrono::duration_cast<std::chrono::seconds>(duration).count());
}

QString TooLarge(qint64 bound)
{
    constexpr qint64 kMiB = 1024 * 1024;
    const QString size = bound % kMiB == 0 ? QStringLiteral("%1 MiB").arg(bound / kMiB)
                                           : QStringLiteral("%1 bytes").arg(bound);
    return QStringLiteral("the answer is larger than %1").arg(size);
}

// Errors below the HTTP answer: the connection and the proxy. An HTTP error status (APOD's 400
// and 429 with their JSON, a 404) is an answer, which Qt reports as a content, protocol or
// server error.
bool IsTransportError(QNetworkReply::NetworkError error)
{
    const int code = error;
    return code > 0 && code < 200;
}

}  // namespace

HttpExchange::HttpExchange(QNetworkAccessManager& network, HttpTimeLimits limits,
                           qint64 maxBodyBytes, HttpDone done, QObject* parent)
    : QObject(parent),
      network_(network),
      limits_(limits),
      maxBodyBytes_(maxBodyBytes),
      done_(std::move(done))
{
}

HttpExchange::~HttpExchange() { DropReply(); }

void HttpExchange::Start(const QUrl& url)
{
    firstUrl_ = url;
    if (!IsWebAddress(url)) {
        Fail(QStringLiteral("only http and https addresses are fetched, not %1 address")
                 .arg(SchemeText(url)));
        return;
    }
    StartHttpDeadline({HttpDeadlineKind::WholeRequest, limits_.wholeRequest, this,
                       [this] { OnWholeDeadline(); }});
    Send(url);
}

void HttpExchange::Send(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, NetworkHttpClient::UserAgent());
    // The body's bound counts after decompression and stops a gzip bomb with its own reason;
    // Qt's ratio check would stop it first with a vaguer one.
    request.setDecompressedSafetyCheckThreshold(-1);
    body_.clear();
    QNetworkReply* reply = network_.get(request);
    reply_ = reply;
    reply->setReadBufferSize(kReadBufferBytes);
    // Reached: the request went out, or (where HTTP/2 does not say so) the TLS session is up.
    connect(reply, &QNetworkReply::requestSent, this, &HttpExchange::OnReached);
    connect(reply, &QNetworkReply::encrypted, this, &HttpExchange::OnReached);
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpExchange::OnMetaData);
    connect(reply, &QNetworkReply::readyRead, this, &HttpExchange::OnData);
    connect(reply, &QNetworkReply::finished, this, &HttpExchange::OnFinished);
    connectLimit_ = std::make_unique<QObject>();
    StartHttpDeadline({HttpDeadlineKind::Connect, limits_.connect, connectLimit_.get(),
                       [this, url] { OnConnectDeadline(url); }});
}

void HttpExchange::OnReached() { connectLimit_.reset(); }

bool HttpExchange::IsRedirect() const
{
    if (!reply_) return false;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool redirectStatus =
        status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    return redirectStatus && reply_->hasRawHeader("Location");
}

void HttpExchange::OnMetaData()
{
    OnReached();
    if (IsRedirect()) {
        // Followed at once: a redirect's own page, however long, is not wanted.
        FollowRedirect(reply_->url().resolved(QUrl::fromEncoded(reply_->rawHeader("Location"))));
        return;
    }
    if (reply_->hasRawHeader("Content-Encoding")) return;
    bool known = false;
    const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && length > maxBodyBytes_) {
        Fail(TooLarge(maxBodyBytes_));
    }
}

void HttpExchange::OnData()
{
    if (finished_ || !reply_) return;
    while (reply_->bytesAvailable() > 0) {
        body_.append(reply_->read(maxBodyBytes_ - body_.size() + 1));
        if (body_.size() > maxBodyBytes_) {
            Fail(TooLarge(maxBodyBytes_));
            return;
        }
    }
}

void HttpExchange::OnFinished()
{
    OnData();
    if (finished_ || !reply_) return;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool answered = status.isValid() && status.toInt() > 0;
    const QNetworkReply::NetworkError error = reply_->error();
    if (!answered || IsTransportError(error) ||
        (error != QNetworkReply::NoError && status.toInt() < 400)) {
        // Qt's text may name the whole address, query and all.
        QString reason = reply_->errorString();
        reason.replace(reply_->url().toString(), ShownAddress(reply_->url()));
        reason.replace(reply_->url().toDisplayString(), ShownAddress(reply_->url()));
        Fail(QStringLiteral("%1 could not be fetched: %2")
                 .arg(ShownAddress(reply_->url()), reason));
        return;
    }
    if (IsRedirect()) {
        FollowRedirect(reply_->url().resolved(QUrl::fromEncoded(reply_->rawHeader("Location"))));
        return;
    }
    HttpReply reply;
    reply.status = status.toInt();
    reply.body = std::move(body_);
    reply.contentType = QString::fromLatin1(reply_->rawHeader("Content-Type"));
    reply.finalUrl = reply_->url();
    Finish(std::move(reply));
}

void HttpExchange::FollowRedirect(const QUrl& target)
{
    if (const auto refusal = RedirectRefusal(firstUrl_, reply_->url(), target, ++redirects_)) {
        Fail(*refusal);
        return;
    }
    DropReply();
    Send(target);
}

void HttpExchange::OnConnectDeadline(const QUrl& url)
{
    Fail(QStringLiteral("%1 could not be reached within %2 s")
             .arg(url.host(), Seconds(limits_.connect)));
}

void HttpExchange::OnWholeDeadline()
{
    Fail(QStringLiteral("%1 did not answer within %2 s")
             .arg(reply_ ? reply_->url().host() : firstUrl_.host(), Seconds(limits_.wholeRequest)));
}

void HttpExchange::Fail(const QString& failure)
{
    HttpReply reply;
    reply.failure = failure;
    reply.finalUrl = reply_ ? reply_->url() : firstUrl_;
    Finish(std::move(reply));
}

void HttpExchange::Finish(HttpReply reply)
{
    if (finished_) return;
    finished_ = true;
    DropReply();
    // The caller hears of it from the event loop: never inside Get, and free to destroy the
    // client in its callback, which ends this exchange too.
    QPointer<HttpExchange> self(this);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, reply = std::move(reply)] {
            if (!self) return;
            HttpDone done = std::move(self->done_);
            self->deleteLater();
            if (done) done(reply);
        },
        Qt::QueuedConnection);
}

void HttpExchange::DropReply()
{
    connectLimit_.reset();
    if (!reply_) return;
    QNetworkReply* reply = reply_.data();
    reply_ = nullptr;
    reply->disconnect(this);
    // Not inside the reply's own signal (a redirect is dropped from its metaDataChanged), where
    // Qt would report the connection's end as a second error.
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    reply->deleteLater();
}
