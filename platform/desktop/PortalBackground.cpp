/*
 * Asks the desktop portal over D-Bus to set the background and waits for the outcome without
 * blocking. Apply opens the file, listens for the request's Response signal, sends the call and
 * starts the time limit. An error reply, the Response signal or the limit then ends the attempt
 * through Finish, which calls the callback and empties it, so that later events find nothing to
 * answer. The callback, the request path and the timer hold a single attempt, so one Apply must be
 * answered before the next begins.
 */
#include "platform/desktop/PortalBackground.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusMessage>
#include <QFile>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QRandomGenerator>
#include <QVariantMap>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Wallpaper");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The portal's answers in the Response signal. The Wallpaper portal answers 2 when the user
// denied the permission, now or before, and 1 when they cancelled its dialog.
constexpr uint kResponseSuccess = 0;
constexpr uint kResponseCancelled = 1;
constexpr uint kResponseEnded = 2;

}  // namespace

PortalBackground::PortalBackground(QDBusConnection bus, QString parentWindow, int waitLimitMs,
                                   QObject* parent)
    : QObject(parent),
      bus_(std::move(bus)),
      parentWindow_(std::move(parentWindow)),
      waitLimitMs_(waitLimitMs)
{
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this, &PortalBackground::OnTimeLimit);
}

// The callback of an attempt still open is dropped without being called.
PortalBackground::~PortalBackground() { StopListening(); }

// The window id is written in hexadecimal without a prefix: 60817415 on xcb gives "x11:3a00007".
// Other platforms, and id 0, give an empty string.
QString PortalBackground::ParentWindow(const QString& platformName, quintptr windowId)
{
    if (platformName == QStringLiteral("xcb") && windowId != 0) {
        return QStringLiteral("x11:") + QString::number(windowId, 16);
    }
    return {};
}

// Follows the portal's rule for request paths: the leading colon goes and dots become underscores.
// ":1.42" with the token "t7" gives "/org/freedesktop/portal/desktop/request/1_42/t7".
QString PortalBackground::RequestPath(const QString& uniqueName, const QString& token)
{
    QString sender = uniqueName;
    if (sender.startsWith(u':')) sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + u'/' + token;
}

void PortalBackground::Apply(const QString& file, WayDone done)
{
    // Stored before the checks, because their failures reach the caller through Finish, which
    // takes the callback from here.
    done_ = std::move(done);
    if (!bus_.isConnected()) {
        const QString why = bus_.lastError().message();
        return FinishLater(QStringLiteral("there is no session bus") +
                           (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')'));
    }
    // The picture travels as a descriptor, which a connection without this ability cannot carry.
    if (!bus_.connectionCapabilities().testFlag(QDBusConnection::UnixFileDescriptorPassing)) {
        return FinishLater(QStringLiteral("the session bus cannot pass files"));
    }
    // O_CLOEXEC keeps the descriptor out of programs that this process starts in the meantime.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return FinishLater(file + QStringLiteral(": ") +
                           QString::fromLocal8Bit(std::strerror(errno)));
    }
    // The message keeps a duplicate of the descriptor.
    const QDBusUnixFileDescriptor descriptor(fd);
    ::close(fd);

    // Listening before the call, at the path the portal will use, so that no answer comes
    // before anyone listens.
    const QString token =
        QStringLiteral("dovrin%1").arg(QRandomGenerator::global()->generate());
    Listen(RequestPath(bus_.baseService(), token));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kInterface,
                                                       QStringLiteral("SetWallpaperFile"));
    // The token must be the one in the path listened at above, since the portal builds the
    // request's path from it.
    const QVariantMap options{
        {QStringLiteral("handle_token"), token},
        {QStringLiteral("set-on"), QStringLiteral("background")},
        {QStringLiteral("show-preview"), false},
    };
    // The order is fixed by the portal's method: parent window, descriptor, options.
    call << parentWindow_ << QVariant::fromValue(descriptor) << options;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            &PortalBackground::OnCallAnswered);
    // One limit covers the reply and the Response after it, including the time a user takes over a
    // permission dialog.
    limit_.start(waitLimitMs_);
}

// A good reply only names the request object. Whether the background was set comes with the
// Response signal, so the callback stays in place here.
void PortalBackground::OnCallAnswered(QDBusPendingCallWatcher* watcher)
{
    watcher->deleteLater();
    // The Response or the time limit may have ended the attempt already; going on would start
    // listening again for a finished request.
    if (!done_) return;
    const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    if (reply.isError()) {
        const QDBusError error = reply.error();
        return Finish({error.name() + QStringLiteral(": ") + error.message()});
    }
    // Portals before version 0.9 choose their own path: the answer comes there.
    const QString path = reply.value().path();
    if (path != requestPath_) {
        StopListening();
        Listen(path);
    }
}

void PortalBackground::OnResponse(const QDBusMessage& message)
{
    if (!done_) return;
    const QList<QVariant> arguments = message.arguments();
    if (arguments.isEmpty()) return Finish({QStringLiteral("the portal answered without a response")});
    const uint response = arguments.first().toUInt();
    if (response == kResponseSuccess) return Finish({});
    if (response == kResponseCancelled) {
        // The second field marks a decline by the user, as opposed to a failure of the portal.
        return Finish({QStringLiteral("declined: the request was cancelled (response 1)"), true});
    }
    if (response == kResponseEnded) {
        return Finish(
            {QStringLiteral("declined: changing the background was not allowed (response 2)"),
             true});
    }
    Finish({QStringLiteral("the portal could not set it (response %1)").arg(response)});
}

// The request is closed, so that a permission dialog still open goes away with it.
void PortalBackground::OnTimeLimit()
{
    // This has to come before Finish, which clears the path through StopListening. The answer to
    // Close is not awaited.
    if (!requestPath_.isEmpty()) {
        bus_.asyncCall(QDBusMessage::createMethodCall(kService, requestPath_, kRequestInterface,
                                                      QStringLiteral("Close")));
    }
    // Dividing by 1000.0 keeps fractions: 2500 ms reads as 2.5 s.
    Finish({QStringLiteral("the portal did not answer within %1 s").arg(waitLimitMs_ / 1000.0)});
}

void PortalBackground::ReadNamedFiles(NamedFilesDone done)
{
    // The portal's desktops keep a copy of their own, or name the file handed to them, which
    // is the newest copy: none of the earlier ones.
    QTimer::singleShot(0, this, [done = std::move(done)] { done(QStringList()); });
}

// The path is kept because disconnecting needs the same values as connecting. The slot is found by
// its name and signature at run time, so renaming OnResponse, or no longer declaring it as a slot,
// still compiles but loses the answer.
void PortalBackground::Listen(const QString& requestPath)
{
    requestPath_ = requestPath;
    bus_.connect(kService, requestPath_, kRequestInterface, QStringLiteral("Response"), this,
                 SLOT(OnResponse(QDBusMessage)));
}

// An empty path means nobody is listening, so calling this twice does no harm.
void PortalBackground::StopListening()
{
    if (requestPath_.isEmpty()) return;
    bus_.disconnect(kService, requestPath_, kRequestInterface, QStringLiteral("Response"), this,
                    SLOT(OnResponse(QDBusMessage)));
    requestPath_.clear();
}

// Used for failures found inside Apply: the queued call lets Apply return before the callback
// runs.
void PortalBackground::FinishLater(const QString& failure)
{
    QMetaObject::invokeMethod(this, [this, failure] { Finish({failure}); }, Qt::QueuedConnection);
}

// The timer and the signal are put away before the callback runs, as it may call Apply again and
// these lines would then stop the new attempt. Emptying done_ first makes a second Finish do
// nothing.
void PortalBackground::Finish(const WayAnswer& answer)
{
    limit_.stop();
    StopListening();
    if (auto done = std::exchange(done_, {})) done(answer);
}
