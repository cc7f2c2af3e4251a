// The demo folder generator, run as run.sh runs it, and the folder it leaves read back through
// the calendar's own core: the still scan, the allocation merge and the texts of the day.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "calendar/core/media/AllocationKind.h"
#include "calendar/core/media/StillCollection.h"
#include "calendar/core/media/StillName.h"
#include "calendar/core/media/TextCollection.h"
#include "calendar/core/allocations/AllocationList.h"
#include "calendar/core/packs/ArchivePackInstaller.h"
#include "platform/base/CRuntimeRandom.h"

namespace {

// The code -1 stands for a generator that crashed, a value no exit code of a process can have.
struct RunResult {
    int exitCode = -1;
    QByteArray errors;
};

RunResult RunGenerator(const QStringList& arguments)
{
    QProcess generator;
    generator.start(DOVRIN_DEMO_PROGRAM, arguments);
    // EXPECT is used because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(generator.waitForFinished(120000)) << "the generator did not finish";
    return {generator.exitStatus() == QProcess::NormalExit ? generator.exitCode() : -1,
            generator.readAllStandardError()};
}

// The size of a baseline or progressive JPEG from its frame header; nothing for anything else.
std::optional<QSize> JpegSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A plain char may be signed, and 0xFF would then compare as -1.
    const auto at = [&](qsizetype i) { return static_cast<int>(static_cast<unsigned char>(bytes[i])); };
    if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) return std::nullopt;
    // After the two start bytes come segments: 0xFF, a marker, and a two-byte big-endian length
    // that counts itself but not the marker. A segment at 2 with the length bytes 0 and 16 is
    // therefore followed by one at 2 + 2 + 16 = 20. The bound keeps the reads up to i + 8 inside
    // the file, and a byte other than 0xFF in a marker's place ends the walk without a size.
    for (qsizetype i = 2; i + 9 < bytes.size() && at(i) == 0xFF; i += 2 + at(i + 2) * 256 + at(i + 3)) {
        const int marker = at(i + 1);
        // Markers C0 to CF begin a frame, except C4, C8 and CC, which carry tables or are
        // reserved. The height is stored before the width: bytes 1 and 224 give 480, then 2 and
        // 128 give 640.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return QSize(at(i + 7) * 256 + at(i + 8), at(i + 5) * 256 + at(i + 6));
    }
    return std::nullopt;
}

CalendarDateTime Day(int year, int month, int day)
{
    return CalendarDateTime::FromParts(year, month, day);
}

class DemoFolder : public ::testing::Test {
protected:
    // May run more than once on the same folder. A failed assertion here leaves this helper but
    // not the calling test, which goes on to its own checks.
    void LayOut(const char* today)
    {
        ASSERT_TRUE(folder_.isValid());
        const RunResult run = RunGenerator({folder_.path(), "--today", today});
        ASSERT_EQ(run.exitCode, 0) << run.errors.constData();
    }
    QString Path(const QString& relative) const { return QDir(folder_.path()).filePath(relative); }
    std::string Folder(const QString& relative) const { return Path(relative).toStdString() + "/"; }

    // Every still, decoded, by file name (raw bytes from the folder listing).
    std::map<std::string, StillNameFields> DecodedStills() const
    {
        std::map<std::string, StillNameFields> stills;
        for (const auto& entry : std::filesystem::directory_iterator(Folder("Media/Stills")))
            stills[entry.path().filename().string()] = DecodeStillName(entry.path().filename().string());
        return stills;
    }

    QTemporaryDir folder_;
};

TEST_F(DemoFolder, WritesATextForEveryDayOfTheYearInCrLfLines)
{
    // A day in a leap year, so the names run from 1.TXT to 366.TXT, without padding.
    LayOut("2024-02-29");
    const QStringList names = QDir(Path("Media/Text")).entryList(QDir::Files);
    ASSERT_EQ(names.size(), 366);
    for (int day = 1; day <= 366; ++day) {
        QFile file(Path(QString("Media/Text/%1.TXT").arg(day)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << day;
        const QByteArray text = file.readAll();
        ASSERT_TRUE(text.endsWith("\r\n")) << day;
        // Equal counts mean that each line feed has a carriage return before it. Together with the
        // ending checked above, the count of pairs is also the number of lines.
        EXPECT_EQ(text.count('\n'), text.count("\r\n")) << "bare line feed in text " << day;
        const int lines = static_cast<int>(text.count("\r\n"));
        EXPECT_GE(lines, 1) << day;
        EXPECT_LE(lines, 3) << day;
        EXPECT_FALSE(text.contains("\r\n\r\n") || text.startsWith("\r\n")) << "empty line in " << day;
    }
    // The calendar reads them all: the last day of a leap year has its own text.
    TextCollection texts(Folder("Media/Text"));
    texts.LoadTexts();
    CRuntimeRandom random;
    EXPECT_EQ(texts.Count(), 366u);
    EXPECT_TRUE(texts.GetText(366, random).has_value());
    EXPECT_NE(texts.GetText(1, random), texts.GetText(2, random));
}

// One run of the generator and the dates its allocations must get, written out rather than
// computed. The week is the seven days after today, the locked month is the one after today's, and
// previousBegin is the first day of the month before. For 2025-01-15 that gives 16 to 22 January,
// February, and 1 December 2024.
struct AllocationCase {
    const char* today;
    CalendarDateTime day, monthBegin, monthEnd, weekBegin, weekEnd, lockedBegin, lockedEnd,
        previousBegin;
};

class DemoStills : public DemoFolder, public ::testing::WithParamInterface<AllocationCase> {};

TEST_P(DemoStills, NamesCarryTheAllocationsAroundToday)
{
    const AllocationCase& c = GetParam();
    LayOut(c.today);
    const auto stills = DecodedStills();
    ASSERT_GE(stills.size(), 12u);
    // A multiset keeps equal periods apart, so has() below can demand exactly one of each.
    std::multiset<std::tuple<int, double, double, int>> periods;  // kind, begin, end, locked
    std::set<std::string> titles;
    int unallocated = 0, timed = 0;
    for (const auto& [name, fields] : stills) {
        // Titles must differ, since the test of the calendar's choice tells the pictures apart by
        // title.
        EXPECT_TRUE(titles.insert(fields.title).second) << "title twice: " << fields.title;
        EXPECT_FALSE(fields.info.empty()) << name;
        EXPECT_TRUE(QFile::exists(Path(QString::fromStdString("Media/Html/" + fields.link)))) << name;
        // A file that is no JPEG gives an empty optional, which equals neither of the two allowed
        // sizes.
        const auto size = JpegSize(Path("Media/Stills/" + QString::fromStdString(name)));
        EXPECT_TRUE(size == QSize(640, 480) || size == QSize(320, 240)) << name;
        if (fields.kind == AllocationKind::None) ++unallocated;
        else periods.insert({static_cast<int>(fields.kind), fields.begin.Value(),
                             fields.end.Value(), fields.locked});
        if (fields.hasTimer) {
            ++timed;
            EXPECT_GT(fields.firstDelayMs, 0);
            EXPECT_LE(fields.firstDelayMs, 60000);
            EXPECT_GT(fields.displayTimeMs, 0);
            EXPECT_LE(fields.displayTimeMs, 60000);
        }
    }
    using K = AllocationKind;
    const auto has = [&](K kind, CalendarDateTime begin, CalendarDateTime end, int locked) {
        return periods.count({static_cast<int>(kind), begin.Value(), end.Value(), locked}) == 1;
    };
    EXPECT_TRUE(has(K::Day, c.day, c.day, 0));
    EXPECT_TRUE(has(K::Month, c.monthBegin, c.monthEnd, 0));
    EXPECT_TRUE(has(K::UserDefined, c.weekBegin, c.weekEnd, 0));
    EXPECT_TRUE(has(K::Month, c.lockedBegin, c.lockedEnd, 1));
    EXPECT_GE(unallocated, 3);
    EXPECT_EQ(timed, 1);
}

TEST_P(DemoStills, TheCalendarPicksThePromisedPictureForEachDay)
{
    const AllocationCase& c = GetParam();
    LayOut(c.today);
    StillCollection stills(Folder("Media/Stills"));
    stills.ScanStills();
    ASSERT_GE(stills.Count(), 12u);
    EXPECT_EQ(std::count_if(stills.begin(), stills.end(),
                            [](const StillRecord& record) { return record.timer.has_value(); }),
              1);
    AllocationList allocations;
    allocations.MergeStillAllocations(stills);
    // A name the collection does not know becomes a readable text, so the comparison fails with a
    // message instead of reading through null.
    const auto titleOn = [&](const CalendarDateTime& date) {
        const std::string name = allocations.GetPictureForDate(date, stills);
        const StillRecord* record = stills.FindStillByName(name);
        return record ? record->title : std::string("(random)");
    };
    // The periods overlap, so these lines fix which one wins. Today also lies in its month's
    // period, and the day's picture is shown. For 2024-02-29 the week of 1 to 7 March lies inside
    // the locked March, and the week's picture is shown; the locked month's picture follows on 31
    // March, after the week.
    EXPECT_EQ(titleOn(c.day), "Morning over the hills");
    EXPECT_EQ(titleOn(c.weekBegin), "Mountain lake");
    EXPECT_EQ(titleOn(c.weekEnd), "Mountain lake");
    EXPECT_EQ(titleOn(c.lockedEnd), "Lavender rows");
    EXPECT_EQ(titleOn(c.previousBegin), "Evening sea");
    // In the case of 2023-12-31 this day lies in the month allocated as a whole, and its own
    // picture must still win.
    EXPECT_EQ(titleOn(Day(c.day.Year(), 12, 21)), "Northern lights");
}

INSTANTIATE_TEST_SUITE_P(
    Days, DemoStills,
    ::testing::Values(
        // A leap day: the week runs into March, the locked month is March.
        AllocationCase{"2024-02-29", Day(2024, 2, 29), Day(2024, 2, 1), Day(2024, 2, 29),
                       Day(2024, 3, 1), Day(2024, 3, 7), Day(2024, 3, 1), Day(2024, 3, 31),
                       Day(2024, 1, 1)},
        // The year's last day: the week and the locked month lie in the next year.
        AllocationCase{"2023-12-31", Day(2023, 12, 31), Day(2023, 12, 1), Day(2023, 12, 31),
                       Day(2024, 1, 1), Day(2024, 1, 7), Day(2024, 1, 1), Day(2024, 1, 31),
                       Day(2023, 11, 1)},
        // January: the month before lies in the previous year.
        AllocationCase{"2025-01-15", Day(2025, 1, 15), Day(2025, 1, 1), Day(2025, 1, 31),
                       Day(2025, 1, 16), Day(2025, 1, 22), Day(2025, 2, 1), Day(2025, 2, 28),
                       Day(2024, 12, 1)}),
    [](const ::testing::TestParamInfo<AllocationCase>& param) {
        // gtest allows letters, digits and underscores in these names, so 2024-02-29 becomes
        // day_2024_02_29.
        std::string name = std::string("day_") + param.param.today;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_F(DemoFolder, HoldsTheHelpPagesAndTheAddersPictures)
{
    LayOut("2024-06-01");
    for (const char* page : {"Media/Html/Help.html", "Media/Html/fotavelhelp.htm"}) {
        QFile file(Path(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
        const QByteArray html = file.readAll();
        EXPECT_TRUE(html.contains("</html>")) << page;
        EXPECT_GT(html.size(), 3000) << page;
    }
    const QDir newStills(Path("Media/New Stills"));
    const QStringList pictures = newStills.entryList({"*.jpg"}, QDir::Files);
    EXPECT_TRUE(pictures.contains("Default.jpg"));
    EXPECT_GE(pictures.size(), 3);
    // Reaching a frame header shows that the file is a JPEG in content and not by name alone.
    for (const QString& picture : pictures)
        EXPECT_TRUE(JpegSize(newStills.filePath(picture)).has_value()) << picture.toStdString();
    const QDir cal(Path("Media/Cal"));
    EXPECT_TRUE(cal.exists());
    EXPECT_TRUE(cal.isEmpty());
}

// One pack of each form, each bringing pictures with still names of which the first is allocated
// to a day that has no picture of the folder's own (the longest night has one): the archive
// unpacked by the calendar's installer, the program run as the calendar runs it, in the Packs
// folder.
struct PackDaysCase {
    // The expected days are the second and third after today, with 21 December passed over because
    // it has a picture already. From 2026-12-19 the second day would be the 21st, so bay gets the
    // 22nd and meadow the 23rd.
    const char* today;
    CalendarDateTime bay, meadow;
};
class DemoPacks : public DemoFolder, public ::testing::WithParamInterface<PackDaysCase> {};

TEST_P(DemoPacks, HoldAnArchivePackAndAProgramPackThatInstallTheirPictures)
{
    const PackDaysCase& c = GetParam();
    LayOut(c.today);
    const QDir packs(Path("Media/Packs"));
    // The listing is sorted by name and must match as a whole, so a stray file in Packs fails too.
    EXPECT_EQ(packs.entryList(QDir::Files),
              (QStringList{"Dovrin-Demo-Coast.tar.gz", "Dovrin-Demo-Meadows.run"}));
    const std::string stills = Path("Media/Stills").toStdString();
    const auto before = DecodedStills();

    const ArchivePackSummary archive = InstallArchivePack(
        packs.filePath("Dovrin-Demo-Coast.tar.gz").toStdString(), stills);
    EXPECT_TRUE(archive.complete) << archive.detail;
    EXPECT_EQ(archive.installedCount, 3u);
    EXPECT_EQ(archive.refusedCount, 0u);

    QProcess program;
    program.setWorkingDirectory(packs.path());
    program.start(packs.filePath("Dovrin-Demo-Meadows.run"), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();

    std::map<std::string, CalendarDateTime> dayPictures;
    int added = 0;
    for (const auto& [name, fields] : DecodedStills()) {
        // A pack picture under a name the folder already had would be skipped here and bring the
        // count below 5, that is 3 from the archive and 2 from the program.
        if (before.count(name) != 0) continue;
        ++added;
        EXPECT_TRUE(IsWellFormedStillName(name)) << name;
        // Pictures without a day allocation are counted but not listed, so the map must hold
        // exactly the two expected below.
        if (fields.kind == AllocationKind::Day) dayPictures[fields.title] = fields.begin;
    }
    EXPECT_EQ(added, 5);
    EXPECT_EQ(dayPictures, (std::map<std::string, CalendarDateTime>{{"Bay at dusk", c.bay},
                                                                     {"Summer meadow", c.meadow}}));
}

INSTANTIATE_TEST_SUITE_P(
    Days, DemoPacks,
    ::testing::Values(PackDaysCase{"2024-06-01", Day(2024, 6, 3), Day(2024, 6, 4)},
                      // The longest night lies between the two.
                      PackDaysCase{"2026-12-18", Day(2026, 12, 20), Day(2026, 12, 22)},
                      PackDaysCase{"2026-12-19", Day(2026, 12, 22), Day(2026, 12, 23)},
                      // Today is the longest night: the folder's own moves to the 22nd.
                      PackDaysCase{"2026-12-21", Day(2026, 12, 23), Day(2026, 12, 24)}),
    [](const ::testing::TestParamInfo<PackDaysCase>& param) {
        std::string name = std::string("day_") + param.param.today;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_F(DemoFolder, ALaterRunReplacesThePicturesAndKeepsTheDataFile)
{
    LayOut("2024-06-01");
    // The content need not be a valid data file: the generator has to leave the bytes alone,
    // whatever they are.
    QFile dataFile(Path("Dovrin.db"));
    ASSERT_TRUE(dataFile.open(QIODevice::WriteOnly));
    dataFile.write("the user's entries");
    dataFile.close();
    // The next day on the same folder: the first run's picture for 1 June must be gone afterwards.
    LayOut("2024-06-02");
    ASSERT_TRUE(dataFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(dataFile.readAll(), "the user's entries");
    int dayPictures = 0;
    for (const auto& [name, fields] : DecodedStills()) {
        // The month filter leaves out the picture for the longest night, which is in December.
        if (fields.kind != AllocationKind::Day || fields.begin.Month() != 6) continue;
        ++dayPictures;
        EXPECT_EQ(fields.begin, Day(2024, 6, 2)) << "left over from the first run: " << name;
    }
    EXPECT_EQ(dayPictures, 1);
}

TEST(DemoGenerator, RefusesADayItCannotRead)
{
    QTemporaryDir folder;
    // A day that does not exist, a word, and a date with the wrong separators.
    for (const char* day : {"2024-02-30", "tomorrow", "2024/03/01"}) {
        const RunResult run = RunGenerator({folder.path(), "--today", day});
        EXPECT_EQ(run.exitCode, 2) << day;
        EXPECT_TRUE(run.errors.contains("YYYY-MM-DD")) << day;
    }
    // None of the three runs may have begun to write before refusing its day.
    EXPECT_FALSE(QDir(folder.path()).exists("Media"));
}

}  // namespace
