// The HTTP client against a stand-in server on the loopback address: what a hostile server can
// send (redirect loops, redirects to other schemes, bodies over their bound before or after
// decompression, no answer at all) ends in a failure with a reason, and good answers come
// through whole. The loopback address is never reached through a proxy, so the developer's own
// proxy settings do not come between.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/net/NetworkHttpClient.h"
#include "tests/support/CoreTestApplication.h"
#include "tests/support/net/FetchWait.h"
#include "tests/support/net/ScopedHttpDeadlines.h"
#include "tests/support/net/StandInHttpServer.h"

namespace {

// Drives one client against one local server and checks the single reply that each Get must bring.
// Start sends a request and stores the reply in reply_; Fetch also runs the event loop until it is
// there. Tests about timing use Start, so they can act between sending and answer, and end limits
// through deadlines_ instead of waiting for them. A test that fetches several times has to clear
// reply_ before each fetch.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.Listen());
        client_ = std::make_unique<NetworkHttpClient>();
    }

    // Starts a Get; the reply lands in reply_.
    void Start(const QUrl& url, qint64 limit = kJsonBodyLimit)
    {
        // The callback keeps a pointer to the fixture, and a second call fails the test instead of
        // overwriting the first reply.
        client_->Get(url, limit, [this](const HttpReply& reply) {
            ASSERT_FALSE(reply_.has_value()) << "the reply came twice";
            reply_ = reply;
        });
    }

    HttpReply Fetch(const QUrl& url, qint64 limit = kJsonBodyLimit)
    {
        // With an old reply still in reply_, the wait would end at once and hand back the previous
        // answer. If none comes in time, the expectation fails and the caller gets an empty
        // HttpReply.
        Start(url, limit);
        EXPECT_TRUE(ProcessEventsUntil([this] { return reply_.has_value(); }));
        return reply_.value_or(HttpReply{});
    }

    // Members are destroyed in reverse order, so the client goes before the server and the
    // deadlines it works with.
    ScopedHttpDeadlines deadlines_;
    StandInHttpServer server_;
    std::unique_ptr<NetworkHttpClient> client_;
    std::optional<HttpReply> reply_;
};

TEST_F(HttpClientTest, AnswersComeWholeWithStatusTypeAndTheAddressThatAnswered)
{
    // 300 * 1024 is 307200 bytes. The same number is the bound for every fetch below, so this body
    // fills it exactly.
    const QByteArray picture(300 * 1024, 'p');  // more than one read of the network layer
    const QByteArray apodError = R"({"error":{"code":"OVER_RATE_LIMIT","message":"slow down"}})";
    server_.Serve("/a.json", StandInResponse::Body(R"({"x":1})", "application/json"));
    server_.Serve("/picture", StandInResponse::Body(picture, "image/jpeg"));
    server_.Serve("/limited", StandInResponse::Body(apodError, "application/json", 429));
    const QByteArray dateError = R"({"code":400,"msg":"Date must be between Jun 16, 1995"})";
    server_.Serve("/bad-date", StandInResponse::Body(dateError, "application/json", 400));
    server_.Serve("/moved", StandInResponse::Redirect("/a.json"));
    // A redirect whose own page never ends: followed without waiting for it.
    StandInResponse endless = StandInResponse::Redirect("/a.json", 301);
    // The shift needs a 64-bit one, as 40 is beyond the width of an int. The page promises
    // 1099511627776 bytes, so a client that waited for its end before following would never get to
    // /a.json.
    endless.declaredLength = qint64{1} << 40;
    server_.Serve("/moved-endless", endless);
    StandInResponse packed = StandInResponse::Body(picture, "image/jpeg");
    packed.gzip = true;
    server_.Serve("/packed", packed);

    struct Case {
        const char* path;
        int status;
        QByteArray body;
        const char* contentType;
        const char* finalPath;
    };
    // /nowhere is not registered above, so its row expects the server's own 404 page, which also
    // counts as an answer.
    const Case cases[] = {
        {"/a.json", 200, R"({"x":1})", "application/json", "/a.json"},
        {"/picture", 200, picture, "image/jpeg", "/picture"},
        // An error status with its JSON is an answer: the caller reads the message.
        {"/limited", 429, apodError, "application/json", "/limited"},
        {"/bad-date", 400, dateError, "application/json", "/bad-date"},
        {"/nowhere", 404, "no such page", "text/plain", "/nowhere"},
        {"/moved", 200, R"({"x":1})", "application/json", "/a.json"},
        {"/moved-endless", 200, R"({"x":1})", "application/json", "/a.json"},
        // Exactly at the bound is still within it; decompressed on the way.
        {"/packed", 200, picture, "image/jpeg", "/packed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        reply_.reset();
        const HttpReply reply = Fetch(server_.Url(QString::fromLatin1(c.path)), picture.size());
        EXPECT_EQ(reply.failure, QString());
        EXPECT_TRUE(reply.Answered());
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.body, c.body);
        EXPECT_EQ(reply.contentType, QString::fromLatin1(c.contentType));
        // After a redirect this is the address that answered, not the one asked for: /moved ends
        // at /a.json.
        EXPECT_EQ(reply.finalUrl, server_.Url(QString::fromLatin1(c.finalPath)));
    }
}

TEST_F(HttpClientTest, EveryRequestNamesTheProgramItsVersionAndWebSite)
{
    server_.Serve("/a", StandInResponse::Body("x", "text/plain"));
    Fetch(server_.Url("/a"));
    ASSERT_EQ(server_.Requests().size(), 1);
    const QByteArray agent = server_.Requests()[0].Header("User-Agent");
    EXPECT_EQ(agent, NetworkHttpClient::UserAgent());
    // Comparing with UserAgent() alone would pass for any text, so the opening is written out. A
    // new program version has to change it here too.
    EXPECT_TRUE(agent.startsWith("Dovrin/3.1 (https://")) << agent.constData();
    EXPECT_EQ(server_.Requests()[0].method, "GET");
}

TEST_F(HttpClientTest, RedirectsSchemesAndBoundsEndInAFailureWithTheReasonAndNoBody)
{
    // A chain: /loop/0 -> /loop/1 -> ... -> /loop/5, which answers.
    server_.Serve("/loop/5", StandInResponse::Body("five redirects are followed", "text/plain"));
    for (int i = 0; i < 10; ++i) {
        server_.Serve(QStringLiteral("/loop/%1").arg(i),
                      StandInResponse::Redirect("/loop/" + QByteArray::number(i + 1)));
    }
    // Puts one more redirect in front of the chain, so the step from /loop/4 to /loop/5 becomes
    // the sixth and is refused.
    server_.Serve("/long/0", StandInResponse::Redirect("/loop/0"));
    server_.Serve("/self", StandInResponse::Redirect("/self", 301));
    server_.Serve("/to-file", StandInResponse::Redirect("file:///etc/passwd"));
    server_.Serve("/to-data", StandInResponse::Redirect("data:text/plain,hello", 307));
    // 2097153 bytes, one more than the 2 MiB that Fetch allows by default.
    server_.Serve("/big", StandInResponse::Body(QByteArray(2 * 1024 * 1024 + 1, 'j'),
                                                "application/json"));
    // Unpacked past the bound, where only the unpacked size can tell.
    StandInResponse packed =
        StandInResponse::Body(QByteArray(2 * 1024 * 1024 + 1, ' '), "application/json");
    packed.gzip = true;
    server_.Serve("/packed", packed);

    struct Case {
        QString address;
        const char* reason;
        // Counts the first request and each redirect followed. Five redirects make six requests; a
        // sixth redirect is refused without being asked, so the endless cases stop at six as well.
        // A refused target scheme leaves one request, and a refused first address none.
        int requestsHeard;
    };
    const Case cases[] = {
        {server_.Url("/loop/0").toString(), "OK", 6},  // five redirects: followed
        {server_.Url("/long/0").toString(), "is redirected more than 5 times", 6},
        {server_.Url("/self").toString(), "is redirected more than 5 times", 6},
        {server_.Url("/to-file").toString(), "is redirected to a file: address", 1},
        {server_.Url("/to-data").toString(), "is redirected to a data: address", 1},
        {server_.Url("/big").toString(), "the answer is larger than 2 MiB", 1},
        {server_.Url("/packed").toString(), "the answer is larger than 2 MiB", 1},
        {QStringLiteral("file:///etc/passwd"), "only http and https addresses", 0},
        {QStringLiteral("ftp://127.0.0.1/x"), "only http and https addresses", 0},
        {QStringLiteral("/relative"), "only http and https addresses", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        // The server's list grows over all cases, so each one is measured by the difference.
        const qsizetype before = server_.Requests().size();
        reply_.reset();
        const HttpReply reply = Fetch(QUrl(c.address));
        // Made a QByteArray so that the text is compared; two plain char pointers would compare as
        // addresses.
        if (QByteArray(c.reason) == "OK") {
            EXPECT_TRUE(reply.Answered()) << reply.failure.toStdString();
            EXPECT_EQ(reply.body, "five redirects are followed");
        } else {
            EXPECT_FALSE(reply.Answered());
            EXPECT_TRUE(reply.failure.contains(QString::fromLatin1(c.reason)))
                << reply.failure.toStdString();
            // Holds for the oversized answers too: what had arrived before the bound was passed is
            // not handed out.
            EXPECT_TRUE(reply.body.isEmpty());
        }
        EXPECT_EQ(server_.Requests().size() - before, c.requestsHeard);
    }
}

TEST_F(HttpClientTest, FailuresNeverShowTheQueryWhereAnApiKeyGoes)
{
    // The key stands in the address asked for and again in the redirect's target, so a message
    // quoting either one would show it.
    server_.Serve("/loop", StandInResponse::Redirect("/loop?api_key=SECRET"));
    StandInResponse cut = StandInResponse::Body("{\"title\":", "application/json");
    // Nine bytes arrive of a declared thousand, so this failure comes from the transfer and not
    // from a redirect rule.
    cut.declaredLength = 1000;
    server_.Serve("/cut", cut);
    server_.Serve("/file", StandInResponse::Redirect("file:///etc/passwd?api_key=SECRET"));

    for (const char* path : {"/loop", "/cut", "/file"}) {
        SCOPED_TRACE(path);
        reply_.reset();
        const HttpReply reply = Fetch(server_.Url(QString::fromLatin1(path) +
                                                  QStringLiteral("?api_key=SECRET&date=x")));
        // The space right after the path shows that the whole query is gone, not just the value of
        // the key.
        EXPECT_TRUE(reply.failure.startsWith(server_.Url(QString::fromLatin1(path)).toString() +
                                             u' '))
            << reply.failure.toStdString();
        EXPECT_FALSE(reply.failure.contains(QStringLiteral("SECRET")))
            << reply.failure.toStdString();
    }
}

TEST_F(HttpClientTest, TheReplyNeverComesBeforeGetReturns)
{
    // This address is refused without any network traffic, so the result could be known at once.
    // It must still arrive through the event loop: callers may finish their own setup after Get
    // returns.
    Start(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(reply_.has_value());
    EXPECT_TRUE(ProcessEventsUntil([this] { return reply_.has_value(); }));
}

TEST_F(HttpClientTest, AServerThatNeverAnswersFailsWhenTheWholeRequestsLimitRunsOut)
{
    server_.Serve("/silent", StandInResponse::Silence());
    Start(server_.Url("/silent"));
    // The server must have heard the request first; only then does it follow that the connect
    // limit has done its work.
    ASSERT_TRUE(ProcessEventsUntil([this] { return server_.Requests().size() == 1; }));
    // Connected and sent: the limit for reaching the server ends.
    EXPECT_TRUE(ProcessEventsUntil(
        [this] { return deadlines_.Pending(HttpDeadlineKind::Connect) == 0; }));
    // Zero limits ended: the finished connect limit can no longer fail a request that is waiting
    // for its answer.
    EXPECT_EQ(deadlines_.Expire(HttpDeadlineKind::Connect), 0);
    EXPECT_FALSE(reply_.has_value());

    EXPECT_EQ(deadlines_.Expire(HttpDeadlineKind::WholeRequest), 1);
    ASSERT_TRUE(ProcessEventsUntil([this] { return reply_.has_value(); }));
    EXPECT_EQ(reply_->failure, QStringLiteral("127.0.0.1 did not answer within 120 s"));
    // The limit is gone together with its request and cannot fire a second time.
    EXPECT_EQ(deadlines_.Pending(HttpDeadlineKind::WholeRequest), 0);
}

TEST_F(HttpClientTest, AServerNotReachedWithinTheConnectLimitFails)
{
    server_.Serve("/a", StandInResponse::Body("x", "text/plain"));
    Start(server_.Url("/a"));
    // Before the event loop has run, nothing has been sent.
    EXPECT_EQ(deadlines_.Expire(HttpDeadlineKind::Connect), 1);
    // Ending the limit does not have to bring the reply at once, so the event loop runs until it
    // is there.
    ASSERT_TRUE(ProcessEventsUntil([this] { return reply_.has_value(); }));
    EXPECT_EQ(reply_->failure, QStringLiteral("127.0.0.1 could not be reached within 20 s"));
}

TEST_F(HttpClientTest, NoReplyAfterTheClientIsGone)
{
    server_.Serve("/a", StandInResponse::Body("x", "text/plain"));
    Start(server_.Url("/a"));
    // The request is still under way here. The fixture outlives the client, so a late callback
    // would show up in reply_.
    client_.reset();
    // The answer would have come by the time a second request through a new client is done.
    NetworkHttpClient other;
    bool otherDone = false;
    other.Get(server_.Url("/a"), kJsonBodyLimit, [&](const HttpReply&) { otherDone = true; });
    ASSERT_TRUE(ProcessEventsUntil([&] { return otherDone; }));
    EXPECT_FALSE(reply_.has_value());
}

TEST_F(HttpClientTest, RequestsGoThroughTheProxyOfTheEnvironment)
{
    // The stand-in plays the proxy: it hears the request for the other host in absolute form.
    setenv("http_proxy", server_.Address().toUtf8().constData(), 1);
    // The client from SetUp was made before the variable was set, so a new one is needed. The
    // variable is removed before the fetch: the client has to keep what it read when it was made,
    // and later tests do not see it.
    client_ = std::make_unique<NetworkHttpClient>();
    unsetenv("http_proxy");
    server_.Serve("/potd", StandInResponse::Body("through the proxy", "text/plain"));

    // The .example domain is reserved and leads to no real host, so an answer can only come by way
    // of the proxy.
    const HttpReply reply = Fetch(QUrl(QStringLiteral("http://pictures.example/potd")));

    EXPECT_EQ(reply.body, "through the proxy");
    ASSERT_EQ(server_.Requests().size(), 1);
    // A request sent straight to a server would name only /potd; the full address is the form used
    // towards a proxy.
    EXPECT_EQ(server_.Requests()[0].target, "http://pictures.example/potd");
}

}  // namespace
