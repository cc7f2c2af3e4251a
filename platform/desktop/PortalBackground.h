#pragma once

// The desktop portal's Wallpaper interface (org.freedesktop.portal.Wallpaper on the session
// bus), which GNOME and KDE provide and which works from a sandbox too. The file goes as an
// open descriptor, for the background only and without a preview. The portal answers the call
// with a request object and later tells the outcome through that request's Response signal;
// the way listens for it before calling, waits for it without blocking, and counts a refusal,
// an error or no answer within the time limit as failure.

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include "platform/desktop/BackgroundWay.h"

class QDBusMessage;
class QDBusPendingCallWatcher;

class PortalBackground : public QObject, public BackgroundWay {
    Q_OBJECT
public:
    PortalBackground(QDBusConnection bus, int waitLimitMs, QObject* parent = nullptr);
    ~PortalBackground() override;

    QString Id() const override { return QStringLiteral("portal"); }
    QString Name() const override { return QStringLiteral("the desktop portal"); }
    void Apply(const QString& file, WayDone done) override;

    // Where the portal puts the request of a call from `uniqueName` with this token.
    static QString RequestPath(const QString& uniqueName, const QString& token);

private slots:
    void OnResponse(const QDBusMessage& message);

private:
    void OnCallAnswered(QDBusPendingCallWatcher* watcher);
    void Listen(const QString& requestPath);
    void StopListening();
    void FinishLater(const QString& failure);
    void Finish(const std::optional<QString>& failure);

    QDBusConnection bus_;
    int waitLimitMs_;
    QString requestPath_;
    WayDone done_;
    QTimer limit_;
};
