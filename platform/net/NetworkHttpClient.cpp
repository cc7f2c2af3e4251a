/*
 * Sets up one network manager with its proxy rules and gives each Get an HttpExchange of its own,
 * which shares that manager.
 */
#include "platform/net/NetworkHttpClient.h"

#include <QtGlobal>

#include "platform/net/EnvironmentProxy.h"
#include "platform/net/HttpExchange.h"

#if !defined(DOVRIN_VERSION) || !defined(DOVRIN_WEB_SITE_ADDRESS)
#error "DOVRIN_VERSION and DOVRIN_WEB_SITE_ADDRESS must be defined by the build"
#endif

NetworkHttpClient::NetworkHttpClient(HttpTimeLimits limits, QObject* parent)
    : QObject(parent), limits_(limits)
{
    network_.setProxyFactory(new EnvironmentProxyFactory());  // the manager owns it
    // Qt must not follow redirects itself, since the exchange checks each one first.
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

NetworkHttpClient::~NetworkHttpClient()
{
    // The exchanges end before the manager whose replies they hold.
    qDeleteAll(findChildren<HttpExchange*>(Qt::FindDirectChildrenOnly));
}

void NetworkHttpClient::Get(const QUrl& url, qint64 maxBodyBytes, HttpDone done)
{
    // No pointer is kept: the exchange deletes itself after its callback, or goes with the client.
    auto* exchange = new HttpExchange(network_, limits_, maxBodyBytes, std::move(done), this);
    exchange->Start(url);
}

QByteArray NetworkHttpClient::UserAgent()
{
    return QByteArrayLiteral("Dovrin/" DOVRIN_VERSION " (" DOVRIN_WEB_SITE_ADDRESS ") Qt/") +
           QByteArray(qVersion());
}
