// The client over TLS, as every picture source is reached: a server the system trusts answers,
// one it does not trust is never asked, and a redirect from https down to http is not followed.

#include <gtest/gtest.h>

#include "platform/net/NetworkHttpClient.h"
#include "tests/support/CoreTestApplication.h"
#include "tests/support/net/FetchWait.h"
#include "tests/support/net/ScopedHttpDeadlines.h"
#include "tests/support/net/StandInHttpServer.h"
#include "tests/support/net/StandInTls.h"

namespace {

// Runs the client against two servers, one over TLS and one in plain HTTP, which both serve /a
// with different bodies. The body, or the list of requests a server heard, therefore shows which
// of them was reached. Trust in the TLS server's certificate is not part of the setup: a test that
// needs it holds a ScopedStandInTrust, made before its client and kept to the end of the test.
class HttpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running against a server that does not
        // listen.
        ASSERT_TRUE(secure_.ListenTls(StandInTlsConfiguration()));
        ASSERT_TRUE(plain_.Listen());
        secure_.Serve("/a", StandInResponse::Body("over TLS", "text/plain"));
        plain_.Serve("/a", StandInResponse::Body("in the clear", "text/plain"));
    }

    ScopedHttpDeadlines deadlines_;
    StandInHttpServer secure_;
    StandInHttpServer plain_;
};

TEST_F(HttpsTest, ATrustedServerAnswers)
{
    const ScopedStandInTrust trust;
    NetworkHttpClient client;
    const auto reply = FetchAndWait(client, secure_.Url("/a"), kJsonBodyLimit);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->failure, QString());
    EXPECT_EQ(reply->body, "over TLS");
    EXPECT_EQ(reply->finalUrl.scheme(), QStringLiteral("https"));
}

TEST_F(HttpsTest, AServerWhoseCertificateIsNotTrustedIsNeverAsked)
{
    NetworkHttpClient client;
    const auto reply = FetchAndWait(client, secure_.Url("/a"), kJsonBodyLimit);
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(reply->Answered());
    // Only the opening is compared; the text after the colon is left open.
    EXPECT_TRUE(reply->failure.startsWith(secure_.Url("/a").toDisplayString() +
                                          QStringLiteral(" could not be fetched: ")))
        << reply->failure.toStdString();
    // The request would travel inside the TLS connection, so a refused certificate must leave this
    // list empty.
    EXPECT_TRUE(secure_.Requests().isEmpty());
}

TEST_F(HttpsTest, ARedirectFromHttpsDownToHttpIsNotFollowed)
{
    const ScopedStandInTrust trust;
    // The target is a live page that would answer, so the empty request list below shows that the
    // client stopped by itself.
    secure_.Serve("/down", StandInResponse::Redirect(plain_.Url("/a").toEncoded()));
    NetworkHttpClient client;
    const auto reply = FetchAndWait(client, secure_.Url("/down"), kJsonBodyLimit);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->failure,
              secure_.Url("/down").toDisplayString() +
                  QStringLiteral(" is redirected from https down to http, which is not followed"));
    EXPECT_TRUE(plain_.Requests().isEmpty());
}

TEST_F(HttpsTest, ASilentServerReachedOverTlsRunsOutTheWholeRequestsLimit)
{
    const ScopedStandInTrust trust;
    secure_.Serve("/silent", StandInResponse::Silence());
    NetworkHttpClient client;
    std::optional<HttpReply> reply;
    client.Get(secure_.Url("/silent"), kJsonBodyLimit,
               [&reply](const HttpReply& given) { reply = given; });
    // A request heard by the server proves that the handshake is over, which the check of the
    // connect limit relies on.
    ASSERT_TRUE(ProcessEventsUntil([this] { return secure_.Requests().size() == 1; }));
    // Reached through the handshake: the limit for reaching the server ends.
    EXPECT_TRUE(ProcessEventsUntil(
        [this] { return deadlines_.Pending(HttpDeadlineKind::Connect) == 0; }));
    // Expire returns how many limits it ended: exactly the one of this request.
    EXPECT_EQ(deadlines_.Expire(HttpDeadlineKind::WholeRequest), 1);
    ASSERT_TRUE(ProcessEventsUntil([&reply] { return reply.has_value(); }));
    EXPECT_EQ(reply->failure, QStringLiteral("127.0.0.1 did not answer within 120 s"));
}

}  // namespace
