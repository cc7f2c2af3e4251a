#include "tests/support/net/FetchWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

bool ProcessEventsUntil(const std::function<bool()>& condition)
{
    QElapsedTimer guard;
    guard.start();
    while (!condition() && guard.elapsed() < kEventLoopGuardMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return condition();
}

std::optional<HttpReply> FetchAndWait(HttpClient& client, const QUrl& url, qint64 maxBodyBytes)
{
    std::optional<HttpReply> reply;
    client.Get(url, maxBodyBytes, [&reply](const HttpReply& given) { reply = given; });
    ProcessEventsUntil([&reply] { return reply.has_value(); });
    return reply;
}
