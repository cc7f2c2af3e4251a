// The proxy of the environment: which variable a request reads, and which hosts no_proxy sends
// past the proxy.

#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include "platform/net/EnvironmentProxy.h"

namespace {

// Turns short lists of names and values into environments and runs one table of addresses through
// ProxyFromEnvironment, so a new rule needs only a new row. Describe flattens the proxy into one
// string, so type, host and port are compared together and a mismatch prints readably. No real
// environment variable is read here.
QProcessEnvironment Environment(std::initializer_list<std::pair<const char*, const char*>> values)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : values) {
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    }
    return environment;
}

// "direct", or "http host:port" / "socks host:port".
QString Describe(const QNetworkProxy& proxy)
{
    // A proxy type outside these three becomes "other", which no row expects, so it fails instead
    // of passing for direct.
    switch (proxy.type()) {
    case QNetworkProxy::NoProxy: return QStringLiteral("direct");
    case QNetworkProxy::HttpProxy:
        return QStringLiteral("http %1:%2").arg(proxy.hostName()).arg(proxy.port());
    case QNetworkProxy::Socks5Proxy:
        return QStringLiteral("socks %1:%2").arg(proxy.hostName()).arg(proxy.port());
    default: return QStringLiteral("other");
    }
}

TEST(EnvironmentProxyTest, EachSchemeReadsItsVariableAndNoProxyHostsGoDirect)
{
    // The https value has no scheme and still has to come out as an HTTP proxy.
    const QProcessEnvironment both = Environment(
        {{"http_proxy", "http://plain.proxy:3128"}, {"https_proxy", "secure.proxy:8080"}});
    const QProcessEnvironment upper = Environment(
        {{"HTTPS_PROXY", "http://upper.proxy:1"}, {"HTTP_PROXY", "http://ignored.proxy:2"}});
    const QProcessEnvironment socks = Environment({{"https_proxy", "socks5h://tunnel:9050"}});
    const QProcessEnvironment excluded =
        Environment({{"https_proxy", "http://p:1"},
                     {"no_proxy", "internal.example, .wikimedia.org 10.0.0.0/8,api.nasa.gov:443"}});
    // Upper-case NO_PROXY counts beside a lower-case https_proxy, and the star excludes every
    // host.
    const QProcessEnvironment everything =
        Environment({{"https_proxy", "http://p:1"}, {"NO_PROXY", "*"}});

    struct Case {
        const char* url;
        const QProcessEnvironment* environment;
        const char* expected;
    };
    const Case cases[] = {
        {"http://commons.wikimedia.org/w", &both, "http plain.proxy:3128"},
        {"https://commons.wikimedia.org/w", &both, "http secure.proxy:8080"},
        {"https://www.bing.com/", &upper, "http upper.proxy:1"},
        // HTTP_PROXY can come from a web server's request header: not read.
        {"http://www.bing.com/", &upper, "direct"},
        {"https://api.nasa.gov/", &socks, "socks tunnel:9050"},
        {"https://internal.example/", &excluded, "direct"},
        {"https://pictures.internal.example/", &excluded, "direct"},
        {"https://notinternal.example/", &excluded, "http p:1"},
        {"https://commons.wikimedia.org/", &excluded, "direct"},
        {"https://wikimedia.org/", &excluded, "direct"},
        {"https://10.1.2.3/", &excluded, "direct"},
        {"https://11.1.2.3/", &excluded, "http p:1"},
        {"https://api.nasa.gov/", &excluded, "direct"},
        {"https://www.bing.com/", &everything, "direct"},
        // The loopback host is never reached through a proxy.
        {"https://127.0.0.1:8080/", &both, "direct"},
        {"https://localhost/", &both, "direct"},
        {"https://[::1]/", &both, "direct"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Describe(ProxyFromEnvironment(QUrl(QString::fromLatin1(c.url)), *c.environment)),
                  QString::fromLatin1(c.expected));
    }
}

}  // namespace
