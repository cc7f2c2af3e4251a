#pragma once

// The desktop portal's Wallpaper interface (org.freedesktop.portal.Wallpaper on the session
// bus), which GNOME and KDE provide and which works from a sandbox too. The file goes as an
// open descriptor, for the background only and without a preview. The portal answers the call
// with a request object and later tells the outcome through that request's Response signal;
// the way listens for it before calling and waits for it without blocking. A refusal by the user
// (the permission dialog's Deny, or a permission denied before) is a decline, after which no
// other way may be tried; an error or no answer within the time limit is a failure, and a
// request still open then is closed, so that its dialog does not stay behind.
// The dialog belongs to the window given as parent ("x11:<window id>"; empty where there is no
// handle to give, as under Wayland, where Qt exports none).

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include "platform/desktop/BackgroundWay.h"

class QDBusMessage;
class QDBusPendingCallWatcher;

class PortalBackground : public QObject, public BackgroundWay {
    Q_OBJECT
public:
    PortalBackground(QDBusConnection bus, QString parentWindow, int waitLimitMs,
                     QObject* parent = nullptr);
    ~PortalBackground() override;

    QString Id() const override { return QStringLiteral("portal"); }
    QString Name() const override { return QStringLiteral("the desktop portal"); }
    void Apply(const QString& file, WayDone done) override;
    void ReadNamedFiles(NamedFilesDone done) override;

    // The parent_window of a window of this platform (QGuiApplication::platformName()).
    static QString ParentWindow(const QString& platformName, quintptr windowId);

    // Where the portal puts the request of a call from `uniqueName` with this token.
    static QString RequestPath(const QString& uniqueName, const QString& token);

private slots:
    void OnResponse(const QDBusMessage& message);

private:
    void OnCallAnswered(QDBusPendingCallWatcher* watcher);
    void OnTimeLimit();
    void Listen(const QString& requestPath);
    void StopListening();
    void FinishLater(const QString& failure);
    void Finish(const WayAnswer& answer);

    QDBusConnection bus_;
    QString parentWindow_;
    int waitLimitMs_;
    QString requestPath_;
    WayDone done_;
    QTimer limit_;
};
