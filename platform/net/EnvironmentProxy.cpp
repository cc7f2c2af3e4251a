/*
 * Picks the proxy for a request by a fixed order of questions. An empty or loopback host goes
 * direct, then a host on the no_proxy list, and only then is the variable for the URL's scheme
 * read and turned into a proxy. The factory answers Qt's queries from the environment it was given
 * when made, so a variable changed later has no effect on it.
 */
#include "platform/net/EnvironmentProxy.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The order of names is their precedence: the first with a value wins, and one that is empty or
// only spaces counts as unset.
QString FirstSet(const QProcessEnvironment& environment, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QString value = environment.value(QString::fromLatin1(name)).trimmed();
        if (!value.isEmpty()) return value;
    }
    return {};
}

bool IsLoopback(const QString& host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
        host.endsWith(QStringLiteral(".localhost"), Qt::CaseInsensitive)) {
        return true;
    }
    // Only a literal address parses here; no name is looked up.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// A no_proxy entry without a port after a name ("example.org:8080"); addresses of IPv6 keep
// their colons.
QString WithoutPort(const QString& entry)
{
    if (entry.startsWith(u'[')) {
        const qsizetype close = entry.indexOf(u']');
        return close > 0 ? entry.mid(1, close - 1) : entry;
    }
    // A single colon must stand before a port, so "example.org:8080" gives "example.org", while
    // "::1" has two and stays whole.
    if (entry.count(u':') == 1) return entry.section(u':', 0, 0);
    return entry;
}

bool EntryMatches(const QString& entry, const QString& host, const QHostAddress& hostAddress)
{
    if (entry == QStringLiteral("*")) return true;
    if (entry.contains(u'/')) {
        const auto subnet = QHostAddress::parseSubnet(entry);
        // A host given by name has a null address and so matches no subnet; an entry that does not
        // parse has the length -1.
        return !hostAddress.isNull() && subnet.second >= 0 && hostAddress.isInSubnet(subnet);
    }
    const QString name = WithoutPort(entry);
    const QHostAddress entryAddress(name);
    if (!entryAddress.isNull()) return !hostAddress.isNull() && entryAddress.isEqual(hostAddress);
    QString domain = name;
    while (domain.startsWith(u'.')) domain.remove(0, 1);
    if (domain.isEmpty()) return false;
    // The dot put in front keeps whole labels: "example.org" matches "api.example.org" but not
    // "myexample.org".
    return host.compare(domain, Qt::CaseInsensitive) == 0 ||
           host.endsWith(u'.' + domain, Qt::CaseInsensitive);
}

QNetworkProxy ProxyFromAddress(const QString& address)
{
    // Without a scheme in front, QUrl would read "proxy:3128" as the scheme "proxy" and find no
    // host.
    QUrl proxyUrl(address.contains(QStringLiteral("://")) ? address
                                                          : QStringLiteral("http://") + address);
    if (!proxyUrl.isValid() || proxyUrl.host().isEmpty()) {
        return QNetworkProxy(QNetworkProxy::NoProxy);
    }
    const QString scheme = proxyUrl.scheme().toLower();
    const bool socks = scheme == QStringLiteral("socks5") || scheme == QStringLiteral("socks5h");
    QNetworkProxy proxy(socks ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy,
                        proxyUrl.host(), static_cast<quint16>(proxyUrl.port(socks ? 1080 : 80)),
                        proxyUrl.userName(), proxyUrl.password());
    return proxy;
}

}  // namespace

bool HostIsInNoProxyList(const QString& host, const QString& noProxy)
{
    const QHostAddress hostAddress(host);
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const QStringList entries = noProxy.split(separators, Qt::SkipEmptyParts);
    return std::any_of(entries.begin(), entries.end(), [&](const QString& entry) {
        return EntryMatches(entry, host, hostAddress);
    });
}

QNetworkProxy ProxyFromEnvironment(const QUrl& url, const QProcessEnvironment& environment)
{
    const QNetworkProxy direct(QNetworkProxy::NoProxy);
    const QString host = url.host();
    if (host.isEmpty() || IsLoopback(host)) return direct;
    if (HostIsInNoProxyList(host, FirstSet(environment, {"no_proxy", "NO_PROXY"}))) return direct;
    const QString scheme = url.scheme().toLower();
    QString address;
    if (scheme == QStringLiteral("https")) {
        address = FirstSet(environment, {"https_proxy", "HTTPS_PROXY"});
    } else if (scheme == QStringLiteral("http")) {
        address = FirstSet(environment, {"http_proxy"});
    }
    // Schemes other than http and https leave the address empty and go direct.
    return address.isEmpty() ? direct : ProxyFromAddress(address);
}

EnvironmentProxyFactory::EnvironmentProxyFactory(QProcessEnvironment environment)
    : environment_(std::move(environment))
{
}

QList<QNetworkProxy> EnvironmentProxyFactory::queryProxy(const QNetworkProxyQuery& query)
{
    return {ProxyFromEnvironment(query.url(), environment_)};
}
