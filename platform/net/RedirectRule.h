#pragma once

// Which redirects the HTTP client follows: at most kMaxRedirects in one request, each to an
// http or https address, never from https down to http (which would send on in the clear what
// was asked for privately, and let anyone on the way answer).

#include <QString>
#include <QUrl>

#include <optional>

inline constexpr int kMaxRedirects = 5;

// True for the schemes the client fetches at all: http and https with a host.
bool IsWebAddress(const QUrl& url);

// "a file:" for file:///x, "a relative" for an address without a scheme.
QString SchemeText(const QUrl& url);

// An address as a failure text shows it, on screen and in logs: without its query, which may
// carry an API key, and without a user name or password.
QString ShownAddress(const QUrl& url);

// Why the redirect number `redirectNumber` (1 for the first) of a request for `requested`, from
// `from` to `to`, is not followed; nullopt when it is.
std::optional<QString> RedirectRefusal(const QUrl& requested, const QUrl& from, const QUrl& to,
                                       int redirectNumber);
