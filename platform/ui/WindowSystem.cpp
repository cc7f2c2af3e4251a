#include "platform/ui/WindowSystem.h"

#include <QGuiApplication>
#include <QWidget>

bool ClientPlacesWindows()
{
    if (const auto& seam = ClientPlacesWindowsSeam::Override()) return seam();
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QString StartActivationToken()
{
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const QString token = qEnvironmentVariable(name);
        if (!token.isEmpty()) return token;
    }
    return {};
}

void UseActivationToken(const QString& token)
{
    if (token.isEmpty()) return;
    // Qt's Wayland plugin takes the token from here at the next activation, and clears it.
    qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
}

void SetFixedWindowSize(QWidget& window, const QSize& size)
{
    // The base first: the resize in setFixedSize is measured against it.
    window.setBaseSize(size);
    window.setFixedSize(size);
}
