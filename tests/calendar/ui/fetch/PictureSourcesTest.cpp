// The sources the user turned on, fetched in the user's order over the days they missed, with
// their settings and their last days in dovrin.conf.

#include "calendar/ui/fetch/PictureSources.h"

#include <gtest/gtest.h>

#include <QSettings>

#include "tests/calendar/ui/fetch/FetchFixture.h"
#include "tests/calendar/ui/fetch/SourceAnswers.h"

using namespace fetch_test;

namespace {

class PictureSourcesTest : public FetchFixture {
protected:
    QString SettingsFile() const { return home_.filePath(QStringLiteral("dovrin.conf")); }

    // dovrin.conf with the sources on, in this order, at the stand-in's address.
    void TurnOn(const QStringList& order)
    {
        QSettings file(SettingsFile(), QSettings::IniFormat);
        file.setValue("Sources/order", order);
        for (const QString& source : order) {
            file.setValue("Sources/" + source + "/enabled", true);
            file.setValue("Sources/" + source + "/address", Address());
        }
    }
    void SetLastDay(const QString& source, const QString& day)
    {
        QSettings(SettingsFile(), QSettings::IniFormat)
            .setValue("Sources/" + source + "/lastDay", day);
    }
    QString LastDay(const QString& source) const
    {
        return QSettings(SettingsFile(), QSettings::IniFormat)
            .value("Sources/" + source + "/lastDay")
            .toString();
    }

    std::unique_ptr<PictureSources> Start(const QString& settingsFile = {})
    {
        auto sources = std::make_unique<PictureSources>(
            *data_, SourcesSettingsFile(settingsFile.isEmpty() ? SettingsFile() : settingsFile),
                                                        std::make_unique<NetworkHttpClient>());
        QObject::connect(sources.get(), &PictureSources::ResultChanged,
                         [this](const QString& source, const QString& line) {
                             lines_.append(source + ": " + line);
                         });
        return sources;
    }
    void FetchDue(PictureSources& sources, const CalendarDateTime& today)
    {
        sources.FetchDue(today);
        EXPECT_TRUE(ProcessEventsUntil([&] { return !sources.Running(); }));
    }

    void ServeCommons(int day)
    {
        const QString date = QStringLiteral("2026-12-%1").arg(day);
        ServeCommonsDay(server_, date, "Lake " + date);
    }

    int RequestsTo(const QByteArray& path) const
    {
        int count = 0;
        for (const ReceivedRequest& request : server_.Requests()) {
            count += request.target.startsWith(path) ? 1 : 0;
        }
        return count;
    }

    // The day each still of the folder is allocated to (0 without one), by title.
    std::map<std::string, int> AllocatedDays() const
    {
        std::map<std::string, int> days;
        for (const std::string& name : FilesInStills()) {
            const StillNameFields fields = DecodeStillName(name);
            days[fields.title] = fields.kind == AllocationKind::Day ? fields.begin.Day() : 0;
        }
        return days;
    }

    QStringList lines_;
};

}  // namespace

TEST_F(PictureSourcesTest, NothingIsFetchedWhileEverySourceIsOff)
{
    auto sources = Start();
    sources->FetchDue(Day(2026, 12, 17));
    EXPECT_FALSE(sources->Running());
    QCoreApplication::processEvents();
    EXPECT_TRUE(server_.Requests().isEmpty());
}

TEST_F(PictureSourcesTest, TheDaysMissedSinceTheLastFetchComeAfterARestartAndOnlyOnce)
{
    TurnOn({"wikimedia"});
    SetLastDay("wikimedia", "2026-12-13");
    for (int day = 13; day <= 17; ++day) ServeCommons(day);
    auto sources = Start();
    FetchDue(*sources, Day(2026, 12, 17));
    EXPECT_EQ(AllocatedDays(), (std::map<std::string, int>{{"Lake 2026-12-14", 14},
                                                            {"Lake 2026-12-15", 15},
                                                            {"Lake 2026-12-16", 16},
                                                            {"Lake 2026-12-17", 17}}));
    EXPECT_EQ(LastDay("wikimedia"), "2026-12-17");
    EXPECT_EQ(sources->LastResult(SourceName::Wikimedia), "December 17: Lake 2026-12-17, fetched");

    // The next start on the same day asks for today alone, which is there.
    const auto asked = server_.Requests().size();
    ResetData();
    sources = Start();
    FetchDue(*sources, Day(2026, 12, 17));
    EXPECT_EQ(server_.Requests().size(), asked + 1);
    EXPECT_EQ(sources->LastResult(SourceName::Wikimedia),
              "December 17: Lake 2026-12-17, already there");
    EXPECT_EQ(FilesInStills().size(), 4u);
}

// Bing answers with its last eight days at once: one request serves them all, and the day
// whose picture is there already is left alone.
TEST_F(PictureSourcesTest, BingsEightDaysComeFromOneRequestAndADayAlreadyFetchedStays)
{
    TurnOn({"bing"});
    SetLastDay("bing", "2026-11-30");
    server_.Serve("/HPImageArchive.aspx",
                  StandInResponse::Body(BingAnswer(20261217, 8), "application/json"));
    for (int day = 10; day <= 17; ++day) {
        server_.Serve({"/th", {{"id", QStringLiteral("OHR.Day202612%1_EN-US_1920x1080.jpg").arg(day)}},
                       StandInResponse::Body(JpegPicture(), "image/jpeg")});
    }
    // Fetched before, by an earlier run or dovrinctl.
    const std::vector<DayFetchResult> earlier = Fetch(SourceName::Bing, {Day(2026, 12, 15)});
    ASSERT_EQ(earlier.front().outcome, FetchOutcome::Fetched);

    auto sources = Start();
    FetchDue(*sources, Day(2026, 12, 17));
    EXPECT_EQ(RequestsTo("/HPImageArchive.aspx"), 2);  // the earlier fetch's and this run's
    EXPECT_EQ(RequestsTo("/th"), 8);
    const std::map<std::string, int> days = AllocatedDays();
    EXPECT_EQ(days.size(), 8u);
    for (int day = 10; day <= 17; ++day) {
        EXPECT_EQ(days.at("Lake 202612" + std::to_string(day)), day);
    }
    EXPECT_EQ(LastDay("bing"), "2026-12-17");
}

// Today's picture may come out after the calendar asked (at midnight, or Bing before its switch,
// APOD behind a time zone ahead of the US): it is "not published yet", no failure, and the day
// stays due, so the first fetch of the next day asks for it again.
TEST_F(PictureSourcesTest, TodayNotYetPublishedIsAskedForAgainNextDay)
{
    TurnOn({"bing", "apod"});
    SetLastDay("bing", "2026-12-15");
    server_.Serve("/HPImageArchive.aspx",
                  StandInResponse::Body(BingAnswer(20261216, 8), "application/json"));
    server_.Serve({"/th", {{"id", "OHR.Day20261216_EN-US_1920x1080.jpg"}},
                   StandInResponse::Body(JpegPicture(), "image/jpeg")});
    server_.Serve({"/planetary/apod", {{"date", "2026-12-17"}},
                   StandInResponse::Body(R"({"code":400,"msg":"Date must be between Jun 16, 1995 and Dec 16, 2026.","service_version":"v1"})",
                                         "application/json", 400)});
    server_.Serve({"/planetary/apod", {{"date", "2026-12-18"}},
                   StandInResponse::Body(ApodAnswer(Address(), "2026-12-18", "video"),
                                         "application/json")});
    auto sources = Start();
    FetchDue(*sources, Day(2026, 12, 17));
    EXPECT_EQ(AllocatedDays(), (std::map<std::string, int>{{"Lake 20261216", 16}}));
    EXPECT_EQ(LastDay("bing"), "2026-12-16");
    EXPECT_EQ(sources->LastResult(SourceName::Bing), "December 17: not published yet");
    EXPECT_EQ(sources->LastResult(SourceName::Apod), "December 17: not published yet");
    EXPECT_TRUE(LastDay("apod").isEmpty());

    lines_.clear();
    FetchDue(*sources, Day(2026, 12, 18));
    EXPECT_EQ(lines_, (QStringList{"bing: December 17: no picture that day, no picture",
                                   "bing: December 18: not published yet",
                                   "apod: December 18: a video, no picture"}));
}

// The first source on takes the day; the next one's picture joins the collection without a
// day. A source that fails keeps its last day, so the next fetch asks again, and says why.
TEST_F(PictureSourcesTest, TheFirstSourceTakesTheDayAndAFailedSourceIsAskedAgain)
{
    TurnOn({"apod", "wikimedia"});
    ServeCommons(17);
    server_.Serve({"/planetary/apod", {{"date", "2026-12-17"}, {"api_key", "DEMO_KEY"}},
                   StandInResponse::Body(R"({"error":{"code":"OVER_RATE_LIMIT","message":"Slow down."}})",
                                         "application/json", 429)});
    auto sources = Start();
    FetchDue(*sources, Day(2026, 12, 17));
    EXPECT_EQ(AllocatedDays(), (std::map<std::string, int>{{"Lake 2026-12-17", 17}}));
    EXPECT_EQ(sources->LastResult(SourceName::Apod), "not reached: OVER_RATE_LIMIT: Slow down.");
    EXPECT_TRUE(LastDay("apod").isEmpty());
    EXPECT_EQ(lines_, (QStringList{"apod: not reached: OVER_RATE_LIMIT: Slow down.",
                                   "wikimedia: December 17: Lake 2026-12-17, fetched"}));

    // With the user's own key APOD answers; its picture comes without the day Commons took.
    SourceSettings ownKey = sources->Settings();
    ownKey.apodKey = "MINE";
    sources->ChangeChoices(ownKey, Day(2026, 12, 17));
    EXPECT_FALSE(sources->Running());
    server_.Serve({"/planetary/apod", {{"date", "2026-12-17"}},
                   StandInResponse::Body(ApodAnswer(Address(), "2026-12-17", "image"),
                                         "application/json")});
    server_.Serve("/apod/2026-12-17.jpg", StandInResponse::Body(JpegPicture(), "image/jpeg"));
    FetchDue(*sources, Day(2026, 12, 17));
    EXPECT_EQ(AllocatedDays(), (std::map<std::string, int>{{"Lake 2026-12-17", 17},
                                                           {"Spiral galaxy", 0}}));
    EXPECT_EQ(LastDay("apod"), "2026-12-17");
    EXPECT_EQ(QSettings(SettingsFile(), QSettings::IniFormat).value("Sources/apod/key"), "MINE");
}

// Settings that cannot be written (their folder gave way to a file) live for this run only: the
// source's line says so, after the day's own result.
TEST_F(PictureSourcesTest, SettingsThatCannotBeSavedAreSaid)
{
    TurnOn({"wikimedia"});
    ServeCommons(17);
    const QString folder = home_.filePath(QStringLiteral("settings"));
    const QString file = folder + QStringLiteral("/dovrin.conf");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(SettingsFile(), file));
    auto sources = Start(file);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const QString unsaved = "could not save the settings in " + file;
    FetchDue(*sources, Day(2026, 12, 17));
    EXPECT_EQ(lines_, (QStringList{"wikimedia: December 17: Lake 2026-12-17, fetched",
                                   "wikimedia: " + unsaved}));
    EXPECT_EQ(sources->LastResult(SourceName::Wikimedia), unsaved);

    lines_.clear();
    SourceSettings ownKey = sources->Settings();
    ownKey.apodKey = "MINE";
    sources->ChangeChoices(ownKey, Day(2026, 12, 17));
    EXPECT_EQ(lines_, (QStringList{"wikimedia: " + unsaved, "apod: " + unsaved,
                                   "bing: " + unsaved}));
}
