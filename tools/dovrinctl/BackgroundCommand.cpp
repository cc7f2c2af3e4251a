// background: the picture of a day handed to the desktop as its background, by the calendar's
// own service, in the ways and the order the calendar uses.

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <filesystem>
#include <iostream>

#include "calendar/core/datafile/CalendarData.h"
#include "calendar/core/pictureofday/BackgroundStill.h"
#include "calendar/core/pictureofday/PictureOfTheDay.h"
// The years the calendar shows, so that no other date is taken here.
#include "calendar/core/navigation/ShownDate.h"
#include "platform/base/CRuntimeRandom.h"
#include "platform/base/Clock.h"
#include "platform/desktop/DesktopBackground.h"
#include "tools/dovrinctl/Commands.h"
#include "tools/dovrinctl/DateJson.h"
#include "tools/dovrinctl/Json.h"

namespace {

// Waits, with Qt's events running, for the service's answer.
DesktopBackgroundResult HandToTheDesktop(const DesktopBackgroundRequest& request)
{
    // QCoreApplication keeps referring to argc and argv for as long as it lives, hence static
    // storage and a writable name.
    static int argc = 1;
    static char name[] = "dovrinctl";
    static char* argv[] = {name, nullptr};
    // The event loop needs an application object. Qt allows one at a time, so this function can't
    // be used while another exists.
    const QCoreApplication application(argc, argv);
    QEventLoop loop;
    std::optional<DesktopBackgroundResult> answer;
    // The callback holds references to `loop` and `answer`, so this function must not return
    // before it has run.
    SetDesktopBackground(request, DesktopEnvironment::OfThisProcess(), nullptr,
                         [&](const DesktopBackgroundResult& result) {
                             answer = result;
                             loop.quit();
                         });
    // The answer may arrive during the call above. Quitting a loop that isn't running yet has no
    // effect, so entering it then would wait for an answer already given.
    if (!answer) loop.exec();
    return *answer;
}

std::string Utf8(const QString& text) { return text.toStdString(); }

std::string DesktopNamed()
{
    // An unset variable reads as an empty string, so unset and empty give the same text.
    const std::string desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString();
    return desktop.empty() ? "no desktop named" : "desktop: " + desktop;
}

}  // namespace

int RunBackground(const Arguments& arguments, const std::optional<std::string>& home)
{
    if (arguments.size() > 1) throw UsageError("background takes at most one DATE");
    CalendarDateTime date = LocalNow().DateOnly();
    if (!arguments.empty()) {
        const auto given = ParseDay(arguments[0]);
        if (!given) throw UsageError("DATE must be a real day written YYYY-MM-DD");
        // Both end years are allowed.
        if (given->Year() < kFirstShownYear || given->Year() > kLastShownYear) {
            throw UsageError("DATE must lie in the years the calendar shows, " +
                             std::to_string(kFirstShownYear) + " to " +
                             std::to_string(kLastShownYear));
        }
        date = *given;
    }
    std::error_code error;
    // The overload with an error code doesn't throw; a path that can't be examined counts as
    // missing. An empty home skips the check and is passed on.
    if (home && !home->empty() && !std::filesystem::is_directory(*home, error)) {
        throw UsageError("the program folder " + *home + " does not exist");
    }
    const ProgramFolders folders = ProgramFolderOfCommand(home);

    CalendarData media(folders);
    media.LoadToLook();
    // A day without an allocation gets a still drawn at random, as the calendar's start does.
    CRuntimeRandom random;
    // The seed has a resolution of one second, so two runs within the same second start from the
    // same seed.
    random.Seed(static_cast<std::uint32_t>(NowSeconds()));
    BackgroundStillChoice choice(media.Stills(), media.Allocations(), random);
    const std::optional<std::string> still = choice.ForDate(date);
    if (!still) {
        std::cerr << "dovrinctl: there are no still pictures in " << folders.stills << '\n';
        return 1;
    }

    // Folder and file name are joined without a separator, so `folders.stills` has to end with
    // one. decodeName turns the bytes of the path into Qt's form, and encodeName reverses that for
    // the copy below.
    const DesktopBackgroundResult result = HandToTheDesktop(
        {QFile::decodeName(QByteArray::fromStdString(folders.stills + *still)),
         DefaultBackgroundCopyFolder()});
    // Failures go to stderr as one line, with line breaks turned into semicolons, and leave stdout
    // without JSON.
    if (!result.set) {
        std::cerr << "dovrinctl: the desktop background "
                  << (result.declined ? "was not set, since changing it was declined"
                                      : "could not be set")
                  << " (" << DesktopNamed() << "): "
                  << Utf8(DescribeFailures(result).replace(u'\n', QStringLiteral("; ")))
                  << '\n';
        return 1;
    }
    const Json out = Json::object({
        {"date", FormatDay(date)},
        {"still", *still},
        {"way", Utf8(result.wayId)},
        {"copy", QFile::encodeName(result.copy).toStdString()},
    });
    std::cout << DumpJson(out) << '\n';
    return 0;
}
