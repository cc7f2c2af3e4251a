// Which redirects the client follows, among them the one the stand-in cannot serve: from https
// down to http.

#include <gtest/gtest.h>

#include "platform/net/RedirectRule.h"

namespace {

// Puts single redirects to RedirectRefusal, without server or client, and compares the refusal, if
// there is one, word for word. The function gets the address first asked for, both ends of this
// redirect and its number. The start address differs from every other, which shows whose name a
// message carries: too many redirects names the start, the other refusals name the page that
// redirected.
TEST(RedirectRuleTest, FewRedirectsToWebAddressesAndNeverDownToHttp)
{
    struct Case {
        const char* from;
        const char* to;
        // Counts this redirect too: number 5 is still followed, number 6 is not.
        int number;
        const char* refusal;  // empty when followed
    };
    // The last row has an allowed scheme but no host, and is refused in the same words as a wrong
    // scheme.
    const Case cases[] = {
        {"https://a.example/x", "https://b.example/y", 1, ""},
        {"http://a.example/x", "https://a.example/x", 1, ""},
        {"http://a.example/x", "http://b.example/y", 5, ""},
        {"https://a.example/x", "https://a.example/x", 6,
         "https://start.example/p is redirected more than 5 times"},
        {"https://a.example/x", "http://a.example/x", 1,
         "https://a.example/x is redirected from https down to http, which is not followed"},
        {"https://a.example/x", "file:///etc/passwd", 1,
         "https://a.example/x is redirected to a file: address, which is not followed"},
        {"http://a.example/x", "ftp://a.example/x", 1,
         "http://a.example/x is redirected to a ftp: address, which is not followed"},
        {"http://a.example/x", "data:text/html,hi", 1,
         "http://a.example/x is redirected to a data: address, which is not followed"},
        {"http://a.example/x", "https:///no-host", 1,
         "http://a.example/x is redirected to a https: address, which is not followed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const auto refusal =
            RedirectRefusal(QUrl(QStringLiteral("https://start.example/p")),
                            QUrl(QString::fromLatin1(c.from)), QUrl(QString::fromLatin1(c.to)),
                            c.number);
        // No refusal becomes an empty string, so followed and refused rows share one comparison.
        EXPECT_EQ(refusal.value_or(QString()), QString::fromLatin1(c.refusal));
    }
}

}  // namespace
