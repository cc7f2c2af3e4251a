// Which ways a session has, by its desktop: the portal first, then the desktop's own tool, or
// feh where no known desktop runs.

#include <QProcessEnvironment>
#include <QUrl>

#include "platform/desktop/DesktopBackground.h"
#include "platform/desktop/PortalBackground.h"
#include "platform/desktop/ToolBackgrounds.h"

namespace {

const QString kGsettings = QStringLiteral("gsettings");

enum class Desktop { Gnome, Budgie, Cinnamon, Mate, Plasma, Xfce, Sway, Other };

struct DesktopName {
    const char* name;  // as XDG_CURRENT_DESKTOP names it, compared without regard to case
    Desktop desktop;
};

// Unity and Pantheon keep their background in GNOME's keys.
constexpr DesktopName kDesktopNames[] = {
    {"GNOME", Desktop::Gnome},       {"Unity", Desktop::Gnome},
    {"Pantheon", Desktop::Gnome},    {"Budgie", Desktop::Budgie},
    {"X-Cinnamon", Desktop::Cinnamon}, {"Cinnamon", Desktop::Cinnamon},
    {"MATE", Desktop::Mate},         {"KDE", Desktop::Plasma},
    {"XFCE", Desktop::Xfce},         {"sway", Desktop::Sway},
};

// The first name of the list that is a known desktop ("ubuntu:GNOME" is GNOME).
Desktop DesktopOf(const QString& currentDesktop)
{
    for (const QString& entry : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        for (const DesktopName& known : kDesktopNames) {
            if (entry.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0) {
                return known.desktop;
            }
        }
    }
    return Desktop::Other;
}

QString FileUri(const QString& file)
{
    return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
}

ToolRun GsettingsSet(const char* schema, const char* key, const QString& value,
                     bool mayFail = false)
{
    return {kGsettings,
            {QStringLiteral("set"), QLatin1String(schema), QLatin1String(key),
             GVariantString(value)},
            mayFail};
}

// GNOME 42 and later have a key of their own for the dark style; older ones lack it, which is
// no failure.
std::vector<ToolRun> GnomeRuns(const QString& file)
{
    return {GsettingsSet("org.gnome.desktop.background", "picture-uri", FileUri(file)),
            GsettingsSet("org.gnome.desktop.background", "picture-uri-dark", FileUri(file),
                         true)};
}

std::unique_ptr<BackgroundWay> DesktopWay(Desktop desktop, bool wayland,
                                          const ToolSettings& tools)
{
    using Runs = std::vector<ToolRun>;
    switch (desktop) {
    case Desktop::Gnome:
        return std::make_unique<CommandBackground>(QStringLiteral("gnome"),
                                                   QStringLiteral("GNOME (gsettings)"),
                                                   GnomeRuns, tools);
    case Desktop::Budgie:
        return std::make_unique<CommandBackground>(QStringLiteral("budgie"),
                                                   QStringLiteral("Budgie (gsettings)"),
                                                   GnomeRuns, tools);
    case Desktop::Cinnamon:
        return std::make_unique<CommandBackground>(
            QStringLiteral("cinnamon"), QStringLiteral("Cinnamon (gsettings)"),
            [](const QString& file) {
                return Runs{GsettingsSet("org.cinnamon.desktop.background", "picture-uri",
                                         FileUri(file))};
            },
            tools);
    case Desktop::Mate:
        return std::make_unique<CommandBackground>(
            QStringLiteral("mate"), QStringLiteral("MATE (gsettings)"),
            [](const QString& file) {
                return Runs{GsettingsSet("org.mate.background", "picture-filename", file)};
            },
            tools);
    case Desktop::Plasma:
        return std::make_unique<CommandBackground>(
            QStringLiteral("plasma"), QStringLiteral("KDE Plasma (plasma-apply-wallpaperimage)"),
            [](const QString& file) {
                return Runs{{QStringLiteral("plasma-apply-wallpaperimage"), {file}}};
            },
            tools);
    case Desktop::Xfce: return std::make_unique<XfceBackground>(tools);
    case Desktop::Sway:
        // swaymsg joins its arguments into one sway command, which splits at spaces again:
        // the path goes in double quotes.
        return std::make_unique<CommandBackground>(
            QStringLiteral("sway"), QStringLiteral("sway (swaymsg)"),
            [](const QString& file) {
                QString quoted = file;
                quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
                return Runs{{QStringLiteral("swaymsg"),
                             {QStringLiteral("output"), QStringLiteral("*"), QStringLiteral("bg"),
                              u'"' + quoted + u'"', QStringLiteral("fill")}}};
            },
            tools);
    case Desktop::Other:
        if (wayland) {
            return std::make_unique<CommandBackground>(
                QStringLiteral("feh"), QStringLiteral("feh"),
                QStringLiteral("feh paints only the X root window, which this Wayland desktop "
                               "does not show"));
        }
        return std::make_unique<CommandBackground>(
            QStringLiteral("feh"), QStringLiteral("feh"),
            [](const QString& file) {
                return Runs{{QStringLiteral("feh"), {QStringLiteral("--bg-fill"), file}}};
            },
            tools);
    }
    return nullptr;
}

}  // namespace

DesktopEnvironment DesktopEnvironment::OfThisProcess()
{
    const QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    DesktopEnvironment environment;
    environment.currentDesktop = variables.value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    environment.searchPath =
        variables.value(QStringLiteral("PATH")).split(u':', Qt::SkipEmptyParts);
    environment.wayland =
        !variables.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
        variables.value(QStringLiteral("XDG_SESSION_TYPE")) == QStringLiteral("wayland");
    environment.sessionBus = QDBusConnection::sessionBus();
    return environment;
}

std::vector<std::unique_ptr<BackgroundWay>> BackgroundWaysFor(
    const DesktopEnvironment& environment)
{
    std::vector<std::unique_ptr<BackgroundWay>> ways;
    // Without a bus the portal still takes its turn, so the user hears why it was passed over.
    const QDBusConnection bus = environment.sessionBus.value_or(
        QDBusConnection(QStringLiteral("dovrin-no-session-bus")));
    ways.push_back(std::make_unique<PortalBackground>(bus, environment.waitLimitMs));
    const ToolSettings tools{environment.searchPath, environment.waitLimitMs};
    ways.push_back(DesktopWay(DesktopOf(environment.currentDesktop), environment.wayland, tools));
    return ways;
}
