#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "calendar/core/datafile/CalendarData.h"
#include "tests/calendar/core/datafile/DataFileTestSupport.h"

namespace {

using datafile_test::ReadFileBytes;
using datafile_test::TempFolder;
using datafile_test::WriteFileBytes;

// 5 and 6 March 2000 as days (00:00 UTC seconds; tests run with TZ=UTC).
const std::string kFifth = "952214400";
const std::string kSixth = "952300800";

CalendarDateTime Date(int year, int month, int day)
{
    return CalendarDateTime::FromParts(year, month, day);
}

std::string DayStill(const std::string& title, const std::string& day = kFifth)
{
    return "^" + title + "^^^2" + day + "^0";
}

// A program folder with its Stills and Text folders, and the calendar's data over it; every
// notice the data gives is recorded once Listen is called.
class Program {
public:
    Program()
    {
        std::filesystem::create_directories(folders.stills);
        std::filesystem::create_directories(folders.text);
    }

    void AddStill(const std::string& name) const { std::ofstream(folders.stills + name); }
    bool HasStill(const std::string& name) const
    {
        return std::filesystem::exists(folders.stills + name);
    }
    void Listen()
    {
        subscription = data.Listen([this](const DataChange& change) { notices.push_back(change); });
    }
    // The allocation the still "Sun" carries, 5 March 2000.
    const AllocationEntry& SunEntry() const
    {
        return *data.Allocations().FindAllocation(Date(2000, 3, 5), AllocationKind::Day);
    }

    TempFolder folder;
    ProgramFolders folders = ProgramFolders::Below(folder.Path());
    CalendarData data{folders};
    CalendarData::Subscription subscription;
    std::vector<DataChange> notices;
};

TEST(CalendarData, LoadReadsTheDataFileTextsAndStillsAndMergesTheStillsAllocations)
{
    Program program;
    CalendarData& data = program.data;
    const DataFileContent content = datafile_test::BookContent();
    ASSERT_TRUE(SaveDataFile(program.folders.dataFile, content));
    program.AddStill(DayStill("Sun"));
    std::ofstream(program.folders.text + "65.TXT") << "Sixty-five\r\n";

    EXPECT_EQ(data.Load(), DataFileLoadResult::Loaded);

    EXPECT_TRUE(data.SaveAllowed());
    EXPECT_EQ(data.Stills().Count(), 1u);
    EXPECT_EQ(data.Texts().Count(), 1u);
    // The data file's entries first, then the one the still's name carries.
    ASSERT_EQ(data.Allocations().Count(), 2u);
    EXPECT_EQ(data.Allocations().At(0).title, "kept");
    EXPECT_EQ(data.Allocations().At(1).title, "Sun");
    EXPECT_EQ(data.TelephoneBook().keys, content.names);
    EXPECT_EQ(data.Notes().values, content.messages);
}

// What a run changes is saved whole, with the bytes the data file's own writer makes; a run
// that changes nothing writes the file it read byte for byte.
TEST(CalendarData, SaveWritesWhatTheRunHoldsInTheDataFilesBytes)
{
    Program program;
    CalendarData& data = program.data;
    const std::string& path = program.folders.dataFile;
    const DataFileContent sample = datafile_test::SampleContent(2);
    ASSERT_TRUE(SaveDataFile(path, sample));
    const std::string read = ReadFileBytes(path);
    ASSERT_EQ(data.Load(), DataFileLoadResult::Loaded);

    ASSERT_TRUE(data.Save().value());
    EXPECT_EQ(ReadFileBytes(path), read);

    data.TelephoneBook().keys.push_back("Cleo");
    data.TelephoneBook().values.push_back("333");
    data.AppendAllocation({Date(2000, 3, 6), Date(2000, 3, 6), AllocationKind::Day, "Moon",
                           AllocationState::Added});
    ASSERT_TRUE(data.Save().value());
    EXPECT_EQ(ReadFileBytes(path), data.EncodedContent());
    DataFileContent saved;
    ASSERT_EQ(LoadDataFile(path, saved), DataFileLoadResult::Loaded);
    EXPECT_EQ(saved.names.back(), "Cleo");
    EXPECT_EQ(saved.allocations.At(saved.allocations.Count() - 1).title, "Moon");
    EXPECT_EQ(saved.retained1, sample.retained1);
    EXPECT_EQ(saved.linkedPictureBytes, sample.linkedPictureBytes);
}

// A data file that cannot be read is never written; what the run changed is then lost at the
// end, which the window tells the user.
TEST(CalendarData, AnUnreadableDataFileIsNeverSavedAndChangesAreKnownToBeLost)
{
    Program program;
    CalendarData& data = program.data;
    std::filesystem::create_directory(program.folders.dataFile);
    EXPECT_EQ(data.Load(), DataFileLoadResult::Unreadable);

    EXPECT_FALSE(data.SaveAllowed());
    EXPECT_FALSE(data.Save().has_value());
    EXPECT_FALSE(data.ChangesLostAtExit());
    data.Notes().keys.push_back("Note");
    data.Notes().values.push_back("Text");
    EXPECT_TRUE(data.ChangesLostAtExit());
    EXPECT_TRUE(std::filesystem::is_directory(program.folders.dataFile));
}

// A program that only looks (dovrinctl) reads what the calendar reads, and a damaged file stays
// where it is.
TEST(CalendarData, LookingLeavesADamagedDataFileWhereItIs)
{
    Program program;
    CalendarData& data = program.data;
    const datafile_test::DamagedFile damaged = datafile_test::DamagedFiles().front();
    WriteFileBytes(program.folders.dataFile, damaged.bytes);
    program.AddStill(DayStill("Sun"));

    data.LoadToLook();

    EXPECT_EQ(ReadFileBytes(program.folders.dataFile), damaged.bytes);
    EXPECT_FALSE(std::filesystem::exists(program.folders.dataFile + ".damaged"));
    DataFileContent read;
    DecodeDataFile(damaged.bytes, read);
    EXPECT_EQ(data.TelephoneBook().keys, read.names);
    EXPECT_EQ(data.Allocations().Count(), damaged.allocationsRead + 1);
    EXPECT_FALSE(data.Save().has_value());
}

// Every change to the stills or the allocations gives one notice saying what changed; what
// changes nothing gives none.
TEST(CalendarData, EachChangeOfStillsOrAllocationsGivesOneNotice)
{
    struct Case {
        const char* what;
        void (*change)(Program& program);
        std::optional<DataChange> notice;  // none: no notice at all
    };
    const Case cases[] = {
        {"a scan that finds nothing new", [](Program& p) { p.data.RescanStills(); },
         std::nullopt},
        {"a still added by another program",
         [](Program& p) {
             p.AddStill(DayStill("Moon", kSixth));
             p.data.RescanStills();
         },
         DataChange{true, true}},
        // Entries whose picture has gone stay in the list.
        {"a still removed by another program",
         [](Program& p) {
             std::filesystem::remove(p.folders.stills + "^Field^^^3^0");
             p.data.RescanStills();
         },
         DataChange{true, false}},
        {"an allocation made",
         [](Program& p) {
             p.data.AppendAllocation({Date(2000, 3, 6), Date(2000, 3, 6), AllocationKind::Day,
                                      "Field", AllocationState::Added});
         },
         DataChange{false, true}},
        {"another picture for an allocation",
         [](Program& p) { EXPECT_TRUE(p.data.ReassignAllocation(p.SunEntry(), "Field")); },
         DataChange{false, true}},
        {"the picture an allocation has already",
         [](Program& p) {
             ASSERT_TRUE(p.data.ReassignAllocation(p.SunEntry(), "Field"));
             p.notices.clear();
             EXPECT_TRUE(p.data.ReassignAllocation(p.SunEntry(), "Field"));
         },
         std::nullopt},
        {"an allocation cleared, its still renamed",
         [](Program& p) {
             EXPECT_FALSE(p.data.ClearAllocation(p.SunEntry()));
             EXPECT_TRUE(p.HasStill("^Sun^^^3^0"));
         },
         DataChange{true, true}},
        {"an allocation whose still cannot be renamed",
         [](Program& p) {
             p.AddStill("^Sun^^^3^0");
             p.data.RescanStills();
             p.notices.clear();
             EXPECT_TRUE(p.data.ClearAllocation(p.SunEntry()));
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program program;
        program.AddStill(DayStill("Sun"));
        program.AddStill("^Field^^^3^0");
        program.data.Load();
        program.Listen();

        c.change(program);

        if (!c.notice) {
            EXPECT_TRUE(program.notices.empty());
            continue;
        }
        ASSERT_EQ(program.notices.size(), 1u);
        EXPECT_EQ(program.notices.front().stills, c.notice->stills);
        EXPECT_EQ(program.notices.front().allocations, c.notice->allocations);
    }
}

TEST(CalendarData, AListenerHearsUntilItsSubscriptionEnds)
{
    Program program;
    CalendarData& data = program.data;
    data.Load();
    int heard = 0;
    std::optional<CalendarData::Subscription> first =
        data.Listen([&](const DataChange&) { ++heard; });
    // One that ends its own subscription while it is told, and one told after it.
    std::optional<CalendarData::Subscription> second;
    second = data.Listen([&](const DataChange&) { second.reset(); });
    CalendarData::Subscription third = data.Listen([&](const DataChange&) { heard += 10; });

    program.AddStill(DayStill("Sun"));
    data.RescanStills();
    EXPECT_EQ(heard, 11);
    EXPECT_FALSE(second.has_value());

    CalendarData::Subscription moved = std::move(*first);
    first.reset();
    program.AddStill("^Moon^^^3^0");
    data.RescanStills();
    EXPECT_EQ(heard, 22);

    moved = CalendarData::Subscription();
    third = CalendarData::Subscription();
    program.AddStill("^Star^^^3^0");
    data.RescanStills();
    EXPECT_EQ(heard, 22);
}

}  // namespace
