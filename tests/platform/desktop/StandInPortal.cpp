// A stand-in for the desktop portal's Wallpaper interface, for tests on a private session bus:
//
//   stand_in_portal ADDRESS RECORD_FOLDER ANSWER
//
// It owns org.freedesktop.portal.Desktop on the bus at ADDRESS and prints "ready" once it does.
// Each call n of SetWallpaperFile (1, 2, ...) leaves in RECORD_FOLDER n.bytes, what the file
// descriptor held, and n.call, the parent window and the options, one "key=value" a line.
// It then answers as the real portal does: the call returns the request's object path at once
// (/org/freedesktop/portal/desktop/request/SENDER/TOKEN), and the request's Response signal
// tells the outcome. ANSWER chooses it:
//   success  Response 0             refuse   Response 1 (the user said no)
//   fail     Response 2             error    the call fails with a D-Bus error
//   silent   no Response ever
// A Close of a request leaves TOKEN.closed in RECORD_FOLDER.

#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantMap>
#include <QDBusVirtualObject>
#include <cstdio>

namespace {

QByteArray ReadAll(int fd)
{
    QByteArray bytes;
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got <= 0) break;
        bytes.append(buffer, static_cast<qsizetype>(got));
        offset += got;
    }
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

QString Text(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    return value.toString();
}

}  // namespace

// Every request the portal exports: a Close of one leaves TOKEN.closed in the record folder.
// Registered for the whole subtree before any call comes, as a request must be there as soon as
// its call has been answered.
class StandInRequests : public QDBusVirtualObject {
public:
    explicit StandInRequests(QString recordFolder) : recordFolder_(std::move(recordFolder)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != QStringLiteral("org.freedesktop.portal.Request") ||
            message.member() != QStringLiteral("Close")) {
            return false;
        }
        const QString token = message.path().section(u'/', -1);
        WriteFile(QDir(recordFolder_).filePath(token + QStringLiteral(".closed")), "closed\n");
        connection.send(message.createReply());
        return true;
    }

private:
    QString recordFolder_;
};

class StandInWallpaper : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Wallpaper")

public:
    StandInWallpaper(QString recordFolder, QString answer)
        : recordFolder_(std::move(recordFolder)), answer_(std::move(answer))
    {
    }

public slots:
    QDBusObjectPath SetWallpaperFile(const QString& parentWindow,
                                     const QDBusUnixFileDescriptor& file,
                                     const QVariantMap& options)
    {
        ++calls_;
        const QString stem = QDir(recordFolder_).filePath(QString::number(calls_));
        WriteFile(stem + QStringLiteral(".bytes"),
                  file.isValid() ? ReadAll(file.fileDescriptor()) : QByteArray());
        QStringList lines{QStringLiteral("parent_window=") + parentWindow};
        for (auto option = options.cbegin(); option != options.cend(); ++option) {
            lines << option.key() + u'=' + Text(option.value());
        }
        WriteFile(stem + QStringLiteral(".call"), lines.join(u'\n').toUtf8() + '\n');

        if (answer_ == QStringLiteral("error")) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.Failed"),
                           QStringLiteral("the stand-in portal refuses"));
            return {};
        }
        QString sender = message().service();
        sender.remove(0, 1).replace(u'.', u'_');
        const QString token = options.value(QStringLiteral("handle_token"),
                                            QStringLiteral("t%1").arg(calls_))
                                  .toString();
        const QString path =
            QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + u'/' + token;
        // The handle first, then the outcome, as the portal does.
        setDelayedReply(true);
        connection().send(message().createReply(QVariant::fromValue(QDBusObjectPath(path))));
        const int response = answer_ == QStringLiteral("success")  ? 0
                             : answer_ == QStringLiteral("refuse") ? 1
                             : answer_ == QStringLiteral("fail")   ? 2
                                                                   : -1;
        if (response >= 0) {
            QDBusMessage signal = QDBusMessage::createSignal(
                path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            signal << static_cast<uint>(response) << QVariantMap();
            connection().send(signal);
        }
        return {};
    }

private:
    QString recordFolder_;
    QString answer_;
    int calls_ = 0;
};

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4) {
        std::fputs("usage: stand_in_portal ADDRESS RECORD_FOLDER ANSWER\n", stderr);
        return 2;
    }
    QDBusConnection bus =
        QDBusConnection::connectToBus(arguments[1], QStringLiteral("stand-in-portal"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "stand_in_portal: %s\n", qUtf8Printable(bus.lastError().message()));
        return 1;
    }
    StandInWallpaper wallpaper(arguments[2], arguments[3]);
    StandInRequests requests(arguments[2]);
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop/request"),
                                   &requests, QDBusConnection::SubPath)) {
        std::fprintf(stderr, "stand_in_portal: %s\n", qUtf8Printable(bus.lastError().message()));
        return 1;
    }
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &wallpaper,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "stand_in_portal: %s\n", qUtf8Printable(bus.lastError().message()));
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    return application.exec();
}

#include "StandInPortal.moc"
