#pragma once

// TLS for the stand-in server: a self-signed certificate for 127.0.0.1 and localhost, valid from
// 2000 to 2199, with its key, made once with openssl for the tests and kept in the source. The
// client trusts it only while a ScopedStandInTrust lives, as it would trust a server whose
// authority the system knows.

#include <QSslConfiguration>

// The server's side: certificate and key.
QSslConfiguration StandInTlsConfiguration();

// Adds the stand-in's certificate to the authorities of Qt's default TLS configuration, which
// every new request takes, and restores the configuration when it ends.
class ScopedStandInTrust {
public:
    ScopedStandInTrust();
    ~ScopedStandInTrust();
    ScopedStandInTrust(const ScopedStandInTrust&) = delete;
    ScopedStandInTrust& operator=(const ScopedStandInTrust&) = delete;

private:
    QSslConfiguration previous_;
};
