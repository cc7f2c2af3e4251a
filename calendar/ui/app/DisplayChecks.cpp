/*
 * Decides from the screen's DPI and colour depth whether the start may go on. PassDisplayChecks
 * reads the metrics once and tests the fonts first; a screen that fails a test brings up a yes/no
 * question, and Yes starts the first settings program found. Only the font test ends the run,
 * whatever the answer.
 */
#include "calendar/ui/app/DisplayChecks.h"

#include <QStandardPaths>
#include <array>

#include "platform/ui/DisplayMetrics.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

// 125 % of the usual 96 DPI (96 * 1.25 = 120); 120 itself already counts as large.
constexpr int kLargeFontsDpi = 120;
// Inclusive: 8 bits give 2^8 = 256 colours and still bring the offer.
constexpr int kFewColoursBits = 8;

struct SettingsProgram {
    const char* program;
    // Null for a program started without arguments.
    const char* argument;
};

// In the order tried: GNOME, KDE Plasma, Xfce, LXQt.
constexpr std::array kSettingsPrograms{
    SettingsProgram{"gnome-control-center", "display"},
    SettingsProgram{"systemsettings", "kcm_kscreen"},
    SettingsProgram{"xfce4-display-settings", nullptr},
    SettingsProgram{"lxqt-config-monitor", nullptr},
};

bool UserWantsToChangeSettings(int questionId)
{
    const MessageBoxRequest request{LoadStringResource(questionId),
                                    LoadStringResource(CalendarIds::kAppTitleString), MessageBoxButtons::YesNo,
                                    MessageBoxIcon::Information};
    return ShowMessageBox(nullptr, request) == MessageBoxResult::Yes;
}

void OfferDisplaySettings(int questionId)
{
    if (!UserWantsToChangeSettings(questionId)) return;
    // Without a known settings program there is nothing to start; the answer changes nothing.
    if (const auto settings = FindDisplaySettings()) StartProcess(*settings);
}

}  // namespace

std::optional<ProcessStartRequest> FindDisplaySettings()
{
    for (const SettingsProgram& candidate : kSettingsPrograms) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(candidate.program));
        // Not found on PATH, so the next candidate gets its turn.
        if (path.isEmpty()) continue;
        ProcessStartRequest request{path, {}, {}};
        if (candidate.argument) request.arguments << QString::fromLatin1(candidate.argument);
        return request;
    }
    return std::nullopt;
}

bool PassDisplayChecks()
{
    const DisplayMetrics metrics = CurrentDisplayMetrics();
    if (metrics.logicalDpiX >= kLargeFontsDpi) {
        OfferDisplaySettings(CalendarIds::kLargeFontsString);
        // Also after Yes: the metrics are not read again in this run.
        return false;
    }
    if (metrics.bitsPerPixel <= kFewColoursBits) OfferDisplaySettings(CalendarIds::kFewColoursString);
    return true;
}
