// Which ways a session has, and in which order. A desktop with a tool of its own is asked through
// that tool first: the portal may answer through another desktop's backend (Debian's portal
// takes whichever is installed), which reports success while this desktop shows nothing new.
// GNOME's own backend sets the very keys that GNOME (and Unity, Pantheon and Budgie, which read
// them) shows, and a sandbox reaches the desktop only through the portal: there the portal comes
// first. Where no known desktop runs, a bare X session shows what feh paints on the root window,
// so feh comes first there and the portal after it; under Wayland feh paints nothing anyone
// sees, and the portal comes first.

#include <QFile>
#include <QProcessEnvironment>

#include "platform/desktop/DesktopBackground.h"
#include "platform/desktop/PortalBackground.h"
#include "platform/desktop/ToolBackgrounds.h"

namespace {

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

// The file name on one line: each control character as \xNN.
QString WithControlsShown(const QString& file)
{
    QString shown;
    for (const QChar c : file) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    return shown;
}

// GNOME 42 and later have a key of their own for the dark style; older ones lack it.
const std::vector<GsettingsKey> kGnomeKeys{
    {"org.gnome.desktop.background", "picture-uri", true, false},
    {"org.gnome.desktop.background", "picture-uri-dark", true, true},
};

std::unique_ptr<BackgroundWay> DesktopWay(Desktop desktop, bool wayland,
                                          const ToolSettings& tools)
{
    using Plan = CommandBackground::Plan;
    switch (desktop) {
    case Desktop::Gnome:
        return std::make_unique<GsettingsBackground>(
            QStringLiteral("gnome"), QStringLiteral("GNOME (gsettings)"), kGnomeKeys, tools);
    case Desktop::Budgie:
        return std::make_unique<GsettingsBackground>(
            QStringLiteral("budgie"), QStringLiteral("Budgie (gsettings)"), kGnomeKeys, tools);
    case Desktop::Cinnamon:
        return std::make_unique<GsettingsBackground>(
            QStringLiteral("cinnamon"), QStringLiteral("Cinnamon (gsettings)"),
            std::vector<GsettingsKey>{
                {"org.cinnamon.desktop.background", "picture-uri", true, false}},
            tools);
    case Desktop::Mate:
        return std::make_unique<GsettingsBackground>(
            QStringLiteral("mate"), QStringLiteral("MATE (gsettings)"),
            std::vector<GsettingsKey>{{"org.mate.background", "picture-filename", false, false}},
            tools);
    case Desktop::Plasma:
        return std::make_unique<CommandBackground>(
            QStringLiteral("plasma"), QStringLiteral("KDE Plasma (plasma-apply-wallpaperimage)"),
            [](const QString& file) {
                return Plan{{{QStringLiteral("plasma-apply-wallpaperimage"), {file}}}, {}};
            },
            tools);
    case Desktop::Xfce: return std::make_unique<XfceBackground>(tools);
    case Desktop::Sway:
        // swaymsg joins its arguments into one sway command, which sway parses again.
        return std::make_unique<CommandBackground>(
            QStringLiteral("sway"), QStringLiteral("sway (swaymsg)"),
            [](const QString& file) {
                const std::optional<QString> word = SwayPathWord(file);
                if (!word) {
                    return Plan{{},
                                QStringLiteral("sway cannot take a file name with a line break "
                                               "or another control character: ") +
                                    WithControlsShown(file)};
                }
                return Plan{{{QStringLiteral("swaymsg"),
                              {QStringLiteral("output"), QStringLiteral("*"), QStringLiteral("bg"),
                               *word, QStringLiteral("fill")}}},
                            {}};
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
                return Plan{{{QStringLiteral("feh"), {QStringLiteral("--bg-fill"), file}}}, {}};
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
    environment.sandboxed = QFile::exists(QStringLiteral("/.flatpak-info")) ||
                            !variables.value(QStringLiteral("SNAP")).isEmpty();
    environment.sessionBus = QDBusConnection::sessionBus();
    return environment;
}

std::vector<std::unique_ptr<BackgroundWay>> BackgroundWaysFor(
    const DesktopEnvironment& environment, const QString& parentWindow)
{
    // Without a bus the portal still takes its turn, so the user hears why it was passed over.
    const QDBusConnection bus = environment.sessionBus.value_or(
        QDBusConnection(QStringLiteral("dovrin-no-session-bus")));
    auto portal = std::make_unique<PortalBackground>(bus, parentWindow, environment.waitLimitMs);
    const Desktop desktop = DesktopOf(environment.currentDesktop);
    const ToolSettings tools{environment.searchPath, environment.waitLimitMs};
    std::unique_ptr<BackgroundWay> own = DesktopWay(desktop, environment.wayland, tools);
    const bool portalFirst = environment.sandboxed || desktop == Desktop::Gnome ||
                             desktop == Desktop::Budgie ||
                             (desktop == Desktop::Other && environment.wayland);
    std::vector<std::unique_ptr<BackgroundWay>> ways;
    if (portalFirst) {
        ways.push_back(std::move(portal));
        ways.push_back(std::move(own));
    } else {
        ways.push_back(std::move(own));
        ways.push_back(std::move(portal));
    }
    return ways;
}
