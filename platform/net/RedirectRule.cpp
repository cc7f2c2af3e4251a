/*
 * Judges each redirect before it is followed and words the refusal for the user. The checks run
 * from count to target to downgrade, and the first that fails gives the text.
 */
#include "platform/net/RedirectRule.h"

bool IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

QString SchemeText(const QUrl& url)
{
    const QString scheme = url.scheme();
    return scheme.isEmpty() ? QStringLiteral("a relative") : QStringLiteral("a %1:").arg(scheme);
}

QString ShownAddress(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

std::optional<QString> RedirectRefusal(const QUrl& requested, const QUrl& from, const QUrl& to,
                                       int redirectNumber)
{
    // Counting starts at 1: the fifth redirect is still followed, the sixth refused.
    if (redirectNumber > kMaxRedirects) {
        return QStringLiteral("%1 is redirected more than %2 times")
            .arg(ShownAddress(requested))
            .arg(kMaxRedirects);
    }
    const QString address = ShownAddress(from);
    if (!IsWebAddress(to)) {
        return QStringLiteral("%1 is redirected to %2 address, which is not followed")
            .arg(address, SchemeText(to));
    }
    // Only the step from https to http is refused; http to https passes.
    if (from.scheme() == QStringLiteral("https") && to.scheme() == QStringLiteral("http")) {
        return QStringLiteral("%1 is redirected from https down to http, which is not followed")
            .arg(address);
    }
    return std::nullopt;
}
