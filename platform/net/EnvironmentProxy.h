#pragma once

// The system proxy as Linux programs know it: the https_proxy (or HTTPS_PROXY) and http_proxy
// variables, with the hosts of no_proxy (or NO_PROXY) reached directly. Qt's own system proxy
// support depends on how Qt was built (libproxy, which may also read a desktop's settings, or
// its generic code), so the rules are ours, the ones curl and wget follow:
// - no_proxy is a list of names, addresses and subnets separated by commas or spaces; "*"
//   matches every host, a name matches itself and every name below it (a leading dot is
//   ignored), a port after a name is ignored, an address or subnet (10.0.0.0/8) matches the
//   addresses in it;
// - http_proxy is read only in lower case (HTTP_PROXY can be set by a web server's request);
// - a proxy address without a scheme is an HTTP proxy; socks5:// and socks5h:// are SOCKS 5;
// - the loopback host (localhost, 127.0.0.0/8, ::1) is never reached through a proxy.

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QProcessEnvironment>
#include <QUrl>

// The proxy for a request to `url`; QNetworkProxy::NoProxy for a direct connection.
QNetworkProxy ProxyFromEnvironment(const QUrl& url, const QProcessEnvironment& environment);

// True when `host` is one of the no_proxy list's.
bool HostIsInNoProxyList(const QString& host, const QString& noProxy);

class EnvironmentProxyFactory final : public QNetworkProxyFactory {
public:
    explicit EnvironmentProxyFactory(
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;

private:
    QProcessEnvironment environment_;
};
