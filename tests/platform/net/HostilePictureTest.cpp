// A picture fetched from a hostile server, through the client and the picture check as the
// sources take it: only a whole JPEG or PNG within the bound comes out as a still's bytes; every
// other case ends with a reason and nothing to write. Without windows, as dovrinctl fetches.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "platform/net/NetworkHttpClient.h"
#include "shared/imaging/FetchedPicture.h"
#include "tests/shared/imaging/TestPictures.h"
#include "tests/support/CoreTestApplication.h"
#include "tests/support/net/FetchWait.h"
#include "tests/support/net/ScopedHttpDeadlines.h"
#include "tests/support/net/StandInHttpServer.h"

namespace {

// Serves good, damaged, oversized and misdirected pictures from a local server and takes each
// through the same two steps: the client's fetch, then FetchedPicture::Check on the body.
// FetchPicture folds both into an Outcome, in which the test expects either bytes or a reason. The
// deadlines object lets the silent case end without waiting out its real limit. One client serves
// all cases in turn, so a failed fetch must not spoil the next.
QByteArray Photo()
{
    JpegRecipe recipe;
    recipe.width = 320;
    recipe.height = 200;
    // The casts wrap at 256, so column 300 gets the red value 44; the pattern varies over the
    // whole picture.
    recipe.pixel = [](int x, int y) {
        return Rgb{static_cast<unsigned char>(x), static_cast<unsigned char>(y),
                   static_cast<unsigned char>((x * y) % 256)};
    };
    const Bytes bytes = EncodeJpeg(recipe);
    // The constructor with a length copies the bytes, so the result does not depend on the local
    // buffer that ends here.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// An opaque PNG of 200 by 100; the end of the test looks for the same size in the still made from
// it.
QByteArray Rendition()
{
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(QColor(20, 120, 220, 255));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to tell the format from, so it has to be named.
    image.save(&buffer, "PNG");
    return buffer.data();
}

// What a fetch of a picture comes to: the still's bytes, or why there are none.
struct Outcome {
    QByteArray still;
    QString reason;
};

Outcome FetchPicture(HttpClient& client, const QUrl& url, ScopedHttpDeadlines& deadlines,
                     bool runOutTheLimit)
{
    std::optional<HttpReply> reply;
    client.Get(url, kPictureBodyLimit, [&reply](const HttpReply& given) { reply = given; });
    if (runOutTheLimit) {
        // The server has the request and keeps silent: the whole request's limit runs out.
        ProcessEventsUntil([&] { return deadlines.Pending(HttpDeadlineKind::WholeRequest) == 1; });
        deadlines.Expire(HttpDeadlineKind::WholeRequest);
    }
    ProcessEventsUntil([&reply] { return reply.has_value(); });
    // The checks run from the outside in, and the first that fails gives the reason: no reply, a
    // failed fetch, a status other than 200, and only then the content of the body.
    if (!reply) return {{}, QStringLiteral("no reply")};
    if (!reply->Answered()) return {{}, reply->failure};
    if (reply->status != 200) return {{}, QStringLiteral("status %1").arg(reply->status)};
    const FetchedPicture::Checked checked = FetchedPicture::Check(reply->body);
    return {checked.jpeg, checked.refusal};
}

TEST(HostilePictureTest, OnlyAWholePictureWithinTheBoundBecomesAStill)
{
    // Declared before the client, so it is in place when the client is made and is destroyed after
    // it.
    ScopedHttpDeadlines deadlines;
    StandInHttpServer server;
    ASSERT_TRUE(server.Listen());
    NetworkHttpClient client;

    const QByteArray photo = Photo();
    const QByteArray rendition = Rendition();
    server.Serve("/photo.jpg", StandInResponse::Body(photo, "image/jpeg"));
    server.Serve("/rendition.png", StandInResponse::Body(rendition, "image/png"));
    // The header claims a JPEG. FetchPicture hands only the body to the check, so the bytes alone
    // must give the page away.
    server.Serve("/page.jpg", StandInResponse::Body(
                                  "<!DOCTYPE html><html><body>Too many requests</body></html>",
                                  "image/jpeg"));
    // Here the transfer succeeds and the picture check has to notice the missing quarter. In the
    // next case the declared length promises twice what is sent, so the client fails before any
    // check.
    server.Serve("/cut.jpg", StandInResponse::Body(photo.left(photo.size() * 3 / 4), "image/jpeg"));
    StandInResponse cutTransfer = StandInResponse::Body(photo.left(photo.size() / 2), "image/jpeg");
    cutTransfer.declaredLength = photo.size();
    server.Serve("/cut-transfer.jpg", cutTransfer);
    // One byte over the bound is enough to be refused.
    server.Serve("/huge.jpg", StandInResponse::Body(QByteArray(kPictureBodyLimit + 1, '\xff'),
                                                    "image/jpeg"));
    // Zeros pack to a small part of their size, so what travels stays far below the bound and only
    // counting the unpacked bytes can stop it.
    StandInResponse bomb =
        StandInResponse::Body(QByteArray(kPictureBodyLimit + 4096, '\0'), "image/png");
    bomb.gzip = true;
    server.Serve("/bomb.png", bomb);
    server.Serve("/loop-a.jpg", StandInResponse::Redirect("/loop-b.jpg"));
    server.Serve("/loop-b.jpg", StandInResponse::Redirect("/loop-a.jpg"));
    server.Serve("/file.jpg", StandInResponse::Redirect("file:///etc/passwd"));
    server.Serve("/silent.jpg", StandInResponse::Silence());

    struct Case {
        const char* path;
        const char* reason;  // a part of it; empty for a still
        bool silent = false;
    };
    const Case cases[] = {
        {"/photo.jpg", ""},
        {"/rendition.png", ""},
        {"/page.jpg", "a web page came where a picture should be"},
        {"/cut.jpg", "the JPEG picture is cut off"},
        {"/cut-transfer.jpg", "/cut-transfer.jpg could not be fetched: "},
        {"/huge.jpg", "the answer is larger than 40 MiB"},
        {"/bomb.png", "the answer is larger than 40 MiB"},
        {"/loop-a.jpg", "/loop-a.jpg is redirected more than 5 times"},
        {"/file.jpg", "/file.jpg is redirected to a file: address, which is not followed"},
        {"/silent.jpg", "127.0.0.1 did not answer within 120 s", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Outcome outcome =
            FetchPicture(client, server.Url(QString::fromLatin1(c.path)), deadlines, c.silent);
        if (*c.reason == '\0') {
            EXPECT_EQ(outcome.reason, QString());
            EXPECT_FALSE(outcome.still.isEmpty());
        } else {
            EXPECT_TRUE(outcome.reason.contains(QString::fromLatin1(c.reason)))
                << outcome.reason.toStdString();
            EXPECT_TRUE(outcome.still.isEmpty());
        }
    }
    // A JPEG passes through byte for byte, while a PNG comes out as a new picture of the same
    // size. An undecodable still would give a null image, whose size is 0 by 0.
    EXPECT_EQ(FetchPicture(client, server.Url("/photo.jpg"), deadlines, false).still, photo);
    const QImage stored = QImage::fromData(
        FetchPicture(client, server.Url("/rendition.png"), deadlines, false).still, "JPEG");
    EXPECT_EQ(stored.size(), QSize(200, 100));
}

}  // namespace
