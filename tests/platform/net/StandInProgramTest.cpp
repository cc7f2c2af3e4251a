// The stand-in server as the end-to-end tests run it: a program serving a folder of canned
// responses, which says its port once it listens.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/net/NetworkHttpClient.h"
#include "tests/support/CoreTestApplication.h"
#include "tests/support/net/FetchWait.h"

namespace {

// Writes a folder with a route table and a body file, starts the server program on it, and fetches
// through the real client. The order matters: the files must exist before the program starts, and
// its printed port must be read before an address can be built.
void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(StandInProgramTest, ServesTheFolderOnTheLoopbackAddressItPrints)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Both /w/api.php routes fit the title of 2026-12-17, and the one with the query, listed
    // first, has to win; 2026-12-16 falls to the second. {address} stands for the server's own
    // address, unknown until it listens.
    WriteText(folder.filePath("routes.json"), R"({"routes": [
        {"path": "/w/api.php", "query": {"titles": "Template:Potd/2026-12-17"},
         "headers": {"Content-Type": "application/json"}, "file": "day.json"},
        {"path": "/w/api.php", "body": "{}", "status": 200},
        {"path": "/old", "redirect": "{address}/w/api.php?titles=Template:Potd/2026-12-17"},
        {"path": "/limited", "body": "{\"code\":400,\"msg\":\"bad date\"}", "status": 400}
    ]})");
    WriteText(folder.filePath("day.json"), R"({"thumburl": "{address}/p.png"})");

    QProcess server;
    server.start(QStringLiteral(STAND_IN_HTTP_SERVER), {folder.path()});
    ASSERT_TRUE(server.waitForStarted());
    // The port is printed once the server listens, so no request can come too early.
    ASSERT_TRUE(ProcessEventsUntil([&] { return server.canReadLine(); }));
    const QString address =
        QStringLiteral("http://127.0.0.1:%1").arg(QString::fromLatin1(server.readLine().trimmed()));

    NetworkHttpClient client;
    struct Case {
        const char* path;
        int status;
        QByteArray body;
    };
    // The first row sends the title percent-encoded with an extra parameter, and must still match
    // the plain title in the table.
    const Case cases[] = {
        {"/w/api.php?action=query&titles=Template%3APotd%2F2026-12-17", 200,
         R"({"thumburl": ")" + address.toUtf8() + R"(/p.png"})"},
        {"/w/api.php?titles=Template:Potd/2026-12-16", 200, "{}"},
        {"/old", 200, R"({"thumburl": ")" + address.toUtf8() + R"(/p.png"})"},
        {"/limited", 400, R"({"code":400,"msg":"bad date"})"},
        {"/missing", 404, "no such page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto reply =
            FetchAndWait(client, QUrl(address + QString::fromLatin1(c.path)), kJsonBodyLimit);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->status, c.status) << reply->failure.toStdString();
        EXPECT_EQ(reply->body, c.body);
    }
    // Waiting lets the program end before its folder is removed.
    server.kill();
    server.waitForFinished();
}

}  // namespace
