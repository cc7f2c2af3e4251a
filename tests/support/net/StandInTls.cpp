#include "tests/support/net/StandInTls.h"

#include <QSslCertificate>
#include <QSslKey>

namespace {

constexpr char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBczCCARmgAwIBAgIBATAKBggqhkjOPQQDAjAaMRgwFgYDVQQDDA9Eb3ZyaW4g
c3RhbmQtaW4wIBcNMDAwMTAxMDAwMDAwWhgPMjE5OTEyMzEyMzU5NTlaMBoxGDAW
BgNVBAMMD0RvdnJpbiBzdGFuZC1pbjBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IA
BCi7/Ckdu6OowXyFMht/d9CQ7bCbZY/05MPaVqKrpiJrGO8AhK8WOjBpWIKXlmoi
QjdF05tscnxUszrIGd6WJHCjTjBMMA8GA1UdEwEB/wQFMAMBAf8wGgYDVR0RBBMw
EYcEfwAAAYIJbG9jYWxob3N0MB0GA1UdDgQWBBRRUdPfiee3Zt5ve2OYFRkYN5uB
ZDAKBggqhkjOPQQDAgNIADBFAiBOWpjFuqGhtBDgk4egwCvGl0L+mbfw1y0I4mtP
bR5jkQIhAJI49mcCrpBtvzR6UekCXXUI2tQ8pgHLhqzlFMPkf3Sx
-----END CERTIFICATE-----
)";

constexpr char kKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg7wx7Y1zaFuPMMWQf
kljsQ60moqCXHLX56JYQwc8DMKKhRANCAAQou/wpHbujqMF8hTIbf3fQkO2wm2WP
9OTD2laiq6YiaxjvAISvFjowaViCl5ZqIkI3RdObbHJ8VLM6yBneliRw
-----END PRIVATE KEY-----
)";

QSslCertificate Certificate() { return QSslCertificate(QByteArray(kCertificate), QSsl::Pem); }

}  // namespace

QSslConfiguration StandInTlsConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(Certificate());
    configuration.setPrivateKey(QSslKey(QByteArray(kKey), QSsl::Ec, QSsl::Pem));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

ScopedStandInTrust::ScopedStandInTrust() : previous_(QSslConfiguration::defaultConfiguration())
{
    QSslConfiguration trusting = previous_;
    trusting.addCaCertificate(Certificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
}

ScopedStandInTrust::~ScopedStandInTrust()
{
    QSslConfiguration::setDefaultConfiguration(previous_);
}
