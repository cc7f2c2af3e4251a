#include "platform/net/HttpExchange.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <chrono>

#include "platform/net/HttpDeadline.h"

namespace {

// What the network layer holds for us between reads: enough to keep a fast line busy, little
// enough that a body over its bound is stopped close to the bound.
constexpr qint64 kReadBufferBytes = 256 * 1024;

bool IsWebScheme(const QString& scheme)
{
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
}

QString Seconds(std::chrono::milliseconds duration)
{
    return QString::number(std::chrono::duration_cast<std::chrono::seconds>(duration).count());
}

QString SizeText(qint64 bytes)
{
    constexpr qint64 kMiB = 1024 * 1024;
    if (bytes % kMiB == 0) return QStringLiteral("%1 MiB").arg(bytes / kMiB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString SchemeText(const QUrl& url)
{
    const QString scheme = url.scheme();
    return scheme.isEmpty() ? QStringLiteral("a relative") : QStringLiteral("a %1:").arg(scheme);
}

// Errors below the HTTP answer: the connection, the proxy, the protocol. An HTTP error status
// (a 404, APOD's 429 with its JSON) is an answer, which Qt reports as a content or server error.
bool IsTransportError(QNetworkReply::NetworkError error)
{
    const int code = error;
    return (code > 0 && code < 200) || (code > 300 && code < 400);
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
    if (!url.isValid() || url.host().isEmpty() || !IsWebScheme(url.scheme())) {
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
    requestSent_ = false;
    body_.clear();
    QNetworkReply* reply = network_.get(request);
    reply_ = reply;
    reply->setReadBufferSize(kReadBufferBytes);
    connect(reply, &QNetworkReply::requestSent, this, [this] { requestSent_ = true; });
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpExchange::OnMetaData);
    connect(reply, &QNetworkReply::readyRead, this, &HttpExchange::OnData);
    connect(reply, &QNetworkReply::finished, this, &HttpExchange::OnFinished);
    StartHttpDeadline({HttpDeadlineKind::Connect, limits_.connect, reply, [this, reply, url] {
                           if (reply == reply_ && !requestSent_) OnConnectDeadline(url);
                       }});
}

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
    requestSent_ = true;
    if (IsRedirect() || reply_->hasRawHeader("Content-Encoding")) return;
    bool known = false;
    const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && length > maxBodyBytes_) {
        Fail(QStringLiteral("the answer is larger than %1").arg(SizeText(maxBodyBytes_)));
    }
}

void HttpExchange::OnData()
{
    if (finished_ || !reply_) return;
    if (IsRedirect()) {
        reply_->readAll();  // a redirect's own page is not wanted
        return;
    }
    while (reply_->bytesAvailable() > 0) {
        body_.append(reply_->read(maxBodyBytes_ - body_.size() + 1));
        if (body_.size() > maxBodyBytes_) {
            Fail(QStringLiteral("the answer is larger than %1").arg(SizeText(maxBodyBytes_)));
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
        Fail(QStringLiteral("%1 could not be fetched: %2")
                 .arg(reply_->url().toDisplayString(), reply_->errorString()));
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
    if (++redirects_ > NetworkHttpClient::kMaxRedirects) {
        Fail(QStringLiteral("%1 is redirected more than %2 times")
                 .arg(firstUrl_.toDisplayString())
                 .arg(NetworkHttpClient::kMaxRedirects));
        return;
    }
    if (!target.isValid() || target.host().isEmpty() || !IsWebScheme(target.scheme())) {
        Fail(QStringLiteral("%1 is redirected to %2 address, which is not followed")
                 .arg(reply_->url().toDisplayString(), SchemeText(target)));
        return;
    }
    if (reply_->url().scheme() == QStringLiteral("https") &&
        target.scheme() == QStringLiteral("http")) {
        Fail(QStringLiteral("%1 is redirected from https down to http, which is not followed")
                 .arg(reply_->url().toDisplayString()));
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
    if (!reply_) return;
    QNetworkReply* reply = reply_.data();
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}
