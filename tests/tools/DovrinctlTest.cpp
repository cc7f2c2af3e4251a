/*
 * Runs dovrinctl as a child process and checks its commands for reading still names, the data file
 * and the choice of the day. RunCtl forks, sets up the child's environment and output files,
 * starts the program and returns exit code, output and error text together. Tests that need a
 * program folder use ProgramFolder or fill a temporary folder themselves, and data files are
 * written or compared through the library's own encoder. Good input is checked mostly by exact
 * output; bad input must give status 2 and one line on standard error.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "calendar/core/datafile/DataFile.h"
#include "tests/calendar/core/datafile/DataFileTestSupport.h"

using datafile_test::ReadFileBytes;
using datafile_test::TempFolder;
using datafile_test::WriteFileBytes;

namespace {

// The exit code is the program's own, 127 if it could not be started, or 128 plus the signal
// number if a signal ended it.
struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

// Variables set for the run of dovrinctl; a null value unsets the variable.
using Environment = std::vector<std::pair<const char*, const char*>>;

// Runs dovrinctl (or a copy of it) with the arguments; DOVRIN_HOME is set only when given.
RunResult RunCtl(const std::vector<std::string>& arguments, const char* dovrinHome = nullptr,
                 const std::string& program = DOVRINCTL, const Environment& environment = {})
{
    TempFolder capture;
    const std::string outPath = capture.File("out"), errPath = capture.File("err");
    // Everything up to execv happens in the child, so the environment of the test process stays as
    // it was for the next run.
    const pid_t child = ::fork();
    if (child == 0) {
        // A run that waits for ever fails its test instead of holding up the suite; the bound
        // only ends a hang, no run comes near it.
        ::alarm(120);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // The variable is removed when no folder is given, since one set in the shell that started
        // the tests would otherwise decide which folder dovrinctl uses.
        if (dovrinHome != nullptr) {
            ::setenv("DOVRIN_HOME", dovrinHome, 1);
        } else {
            ::unsetenv("DOVRIN_HOME");
        }
        // These come after DOVRIN_HOME is settled, so an entry of that name would win over the
        // parameter.
        for (const auto& [name, value] : environment) {
            if (value != nullptr) {
                ::setenv(name, value, 1);
            } else {
                ::unsetenv(name);
            }
        }
        // execv asks for pointers to non-const characters but does not change the strings, so the
        // casts are sound. The strings belong to the caller and outlive the call.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        // execv returns only when it fails. The child then leaves by _exit with 127, which skips
        // the exit handlers and output buffers it copied from the test process.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    RunResult result;
    // The alarm set before execv stays in force in the new program. A run that hangs is ended by
    // SIGALRM, signal 14 on Linux, and so gives 128 + 14 = 142.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // The files are read after waitpid, when the child has ended and can write no more.
    result.out = ReadFileBytes(outPath);
    result.err = ReadFileBytes(errPath);
    return result;
}

// A program folder with two stills, one text and a data file that reassigns one day.
class ProgramFolder {
public:
    // The stills are empty files, because the choice for a day rests on names and allocations and
    // no picture is opened for it here.
    ProgramFolder()
    {
        namespace fs = std::filesystem;
        fs::create_directories(folder_.File("Media/Stills"));
        fs::create_directories(folder_.File("Media/Text"));
        WriteFileBytes(folder_.File("Media/Stills/" + kMarchStill), "");
        WriteFileBytes(folder_.File("Media/Stills/" + kTulipStill), "");
        // The number is the day of the year: in 2000, a leap year, 4 March is day 31 + 29 + 4 =
        // 64.
        WriteFileBytes(folder_.File("Media/Text/64.TXT"), "Leap day soon\r\n");
        DataFileContent content;
        // Begin and end are the same day, 10 March. The allocation refers to the still by its
        // title, Tulip, and not by its file name.
        content.allocations.Append({CalendarDateTime::FromParts(2000, 3, 10),
                                    CalendarDateTime::FromParts(2000, 3, 10),
                                    AllocationKind::Day, "Tulip", AllocationState::Added});
        SaveDataFile(folder_.File("Dovrin.db"), content);
    }
    std::string Path() const { return folder_.Path(); }
    std::string File(const std::string& name) const { return folder_.File(name); }

    // The fifth field is the kind, 0, followed by two times in seconds since 1970: 951868800 is 1
    // March 2000 and 954460800 is 31 March, 30 days later.
    static inline const std::string kMarchStill = "^Harbour^^^0951868800-954460800^0";
    // This name carries no dates, so in these tests the still comes up just on the day the data
    // file gives it.
    static inline const std::string kTulipStill = "^Tulip^^^3^0";

private:
    TempFolder folder_;
};

}  // namespace

TEST(Dovrinctl, HelpNamesEveryCommand)
{
    const RunResult result = RunCtl({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* command :
         {"decode", "clear", "db dump", "db write", "show", "pack", "install-pack", "background", "--home"}) {
        EXPECT_NE(result.out.find(command), std::string::npos) << command;
    }
}

TEST(Dovrinctl, DecodePrintsOneObjectPerName)
{
    // Byte E2 stands for a colon in the info and E9 for a slash in the link, both of which are
    // awkward in file names. The literal is split after E9 because the "da" of "day" would
    // otherwise be read as more hex digits of the escape.
    const RunResult result = RunCtl({"decode", "^Harbour at dawn^Boats\xE2 early light^harbour\xE9"
                                  "day.htm^0951868800-954460800^0",
                                  "7^Lighthouse^^^2951868800^1^90-5-0-1", "^caf\xE8^^^x^0"});
    EXPECT_EQ(result.exitCode, 0);
    // A name with one time gets the same begin and end. In the second name 90 is seconds and 5 is
    // minutes, giving 90000 and 300000 milliseconds. The third has "x" where kind and dates
    // belong, which reads as kind 0 and the first day of 1970 and is no error. Its byte E8 is
    // Windows-1252 and comes out as the UTF-8 pair C3 A8.
    EXPECT_EQ(result.out,
              "{\"title\":\"Harbour at dawn\",\"info\":\"Boats: early light\","
              "\"link\":\"harbour/day.htm\",\"kind\":0,"
              "\"begin\":{\"date\":\"2000-03-01T00:00:00\",\"status\":\"valid\"},"
              "\"end\":{\"date\":\"2000-03-31T00:00:00\",\"status\":\"valid\"},\"locked\":0}\n"
              "{\"title\":\"Lighthouse\",\"info\":\"\",\"link\":\"\",\"kind\":2,"
              "\"begin\":{\"date\":\"2000-03-01T00:00:00\",\"status\":\"valid\"},"
              "\"end\":{\"date\":\"2000-03-01T00:00:00\",\"status\":\"valid\"},\"locked\":1,"
              "\"first_delay_ms\":90000,\"display_time_ms\":300000}\n"
              "{\"title\":\"caf\xC3\xA8\",\"info\":\"\",\"link\":\"\",\"kind\":0,"
              "\"begin\":{\"date\":\"1970-01-01T00:00:00\",\"status\":\"valid\"},"
              "\"end\":{\"date\":\"1970-01-01T00:00:00\",\"status\":\"valid\"},\"locked\":0}\n");
}

TEST(Dovrinctl, ClearPrintsTheNewNameOrSaysThereIsNone)
{
    // The allocation field 2951868800 becomes a bare 3, while the leading part, title, info, link,
    // lock and extension stay as they were.
    const RunResult cleared = RunCtl({"clear", "x^A^B^C^2951868800^0.jpg"});
    EXPECT_EQ(cleared.exitCode, 0);
    EXPECT_EQ(cleared.out, "x^A^B^C^3^0.jpg\n");
    // This name ends after the link and has no allocation to clear. That is status 1, apart from
    // the 2 for bad input, and nothing goes to standard output where a script might take it for a
    // name.
    const RunResult none = RunCtl({"clear", "^A^B^C"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("no new name"), std::string::npos);
}

TEST(Dovrinctl, DbWriteGivesTheCalendarsBytesAndDumpReadsThemBack)
{
    TempFolder folder;
    // The keys stand in the order in which dump prints them, so that the same text can serve as
    // input here and as the expected output below.
    const std::string json =
        "{\"allocations\":[{\"begin\":{\"date\":\"2000-03-05T00:00:00\",\"status\":\"valid\"},"
        "\"end\":{\"date\":\"2000-03-05T00:00:00\",\"status\":\"null\"},\"kind\":2,"
        "\"title\":\"Daisy \xD0\x96\",\"state\":-2}],\"names\":[\"Ann\"],\"numbers\":[\"1\"],"
        "\"headers\":[\"h\"],\"messages\":[\"m\\r\\nline\"],\"retained1\":\"r1\","
        "\"retained2\":\"r2\",\"linked_picture\":{\"size\":2,\"link\":\"http://x\"}}";
    // The last two characters, the closing braces of linked_picture and of the whole, are cut off
    // so that bytes_hex lands inside linked_picture. Its two bytes, 42 and 4d, are "BM" and agree
    // with the size of 2.
    const std::string withBytes = json.substr(0, json.size() - 2) + ",\"bytes_hex\":\"424d\"}}";
    ASSERT_EQ(RunCtl({"db", "write", withBytes, folder.File("a.db")}).exitCode, 0);

    DataFileContent expected;
    // The end keeps the day's number although its status is null, as the two are stored apart. The
    // JSON's kind 2 and state -2 are Day and Added here.
    expected.allocations.Append({CalendarDateTime::FromParts(2000, 3, 5),
                                 {CalendarDateTime::FromParts(2000, 3, 5).Value(),
                                  CalendarDateTime::Status::Null},
                                 AllocationKind::Day, "Daisy \xD0\x96", AllocationState::Added});
    expected.names = {"Ann"};
    expected.numbers = {"1"};
    expected.headers = {"h"};
    expected.messages = {"m\r\nline"};
    expected.retained1 = "r1";
    expected.retained2 = "r2";
    expected.linkedPictureSize = 2;
    expected.linkedPictureLink = "http://x";
    expected.linkedPictureBytes = {'B', 'M'};
    // Comparing whole files byte for byte also catches a fault that dump might hide by misreading
    // it in the same way.
    EXPECT_EQ(ReadFileBytes(folder.File("a.db")), EncodeDataFile(expected));

    const RunResult dump = RunCtl({"db", "dump", folder.File("a.db")});
    EXPECT_EQ(dump.exitCode, 0);
    // The dump gives the picture's size and link without its bytes, so it equals the text before
    // bytes_hex was added.
    EXPECT_EQ(dump.out, json + "\n");

    // Nothing at all is the 19-byte empty file.
    ASSERT_EQ(RunCtl({"db", "write", "{}", folder.File("empty.db")}).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(folder.File("empty.db")).size(), 19u);
}

TEST(Dovrinctl, DumpShowsWhatAShortOrDamagedFileHoldsAndLeavesItAlone)
{
    TempFolder folder;
    DataFileContent content;
    content.names = {"Ann", "Bob"};
    content.numbers = {"1", "2"};
    const std::string whole = EncodeDataFile(content);
    // The cut leaves 12 bytes.
    WriteFileBytes(folder.File("Dovrin.db"), whole.substr(0, 4 + 2 + 4 + 2));  // inside "Bob"
    const RunResult dump = RunCtl({"db", "dump", "--home", folder.Path()});
    EXPECT_EQ(dump.exitCode, 0);
    // Ann was read whole and stays, Bob is dropped, and the number that belongs to Ann, lost with
    // the rest of the file, is shown as an empty string so that both lists keep the same length.
    EXPECT_NE(dump.out.find("\"names\":[\"Ann\"],\"numbers\":[\"\"]"), std::string::npos)
        << dump.out;
    // The warning goes to standard error while the status stays 0, so what could be read remains
    // usable as JSON.
    EXPECT_NE(dump.err.find("ends early"), std::string::npos);

    // Bytes after the last item: no writer makes them.
    const std::string damaged = EncodeDataFile(datafile_test::SampleContent(1)) + "more";
    WriteFileBytes(folder.File("Dovrin.db"), damaged);
    // The folder comes from DOVRIN_HOME this time and from --home above, so both ways of finding
    // the data file are used.
    const RunResult damagedDump = RunCtl({"db", "dump"}, folder.Path().c_str());
    EXPECT_EQ(damagedDump.exitCode, 0);
    EXPECT_NE(damagedDump.err.find("damaged"), std::string::npos);
    // The extra bytes must still be there: a dump may not repair or rewrite the file it reads.
    EXPECT_EQ(ReadFileBytes(folder.File("Dovrin.db")), damaged);
}

// A data file may hold any number as a date: one that names no date is shown as the number, never
// as parts worked out past the range of their types.
TEST(Dovrinctl, DumpShowsADayCountOfNoDateAsTheNumber)
{
    TempFolder folder;
    DataFileContent content;
    // Both numbers are finite, the largest double being about 1.8e308, so they pass through the
    // file as ordinary values. Working out a year from them would overflow an int.
    content.allocations.Append({{1e308, CalendarDateTime::Status::Valid},
                                {-1e308, CalendarDateTime::Status::Invalid},
                                AllocationKind::Day, "Far", AllocationState::Added});
    WriteFileBytes(folder.File("a.db"), EncodeDataFile(content));
    const RunResult dump = RunCtl({"db", "dump", folder.File("a.db")});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    // The key is "value" in place of "date", and the status is printed as stored, even "valid" for
    // a number that is no date.
    EXPECT_NE(dump.out.find("{\"begin\":{\"value\":1e+308,\"status\":\"valid\"},"
                            "\"end\":{\"value\":-1e+308,\"status\":\"invalid\"},"),
              std::string::npos)
        << dump.out;
}

// A FIFO would hold the read until something writes to it and a device may never end: what is
// not a plain file is refused, as the calendar refuses it; a link to a data file is read.
TEST(Dovrinctl, DumpRefusesWhatIsNotAPlainFile)
{
    TempFolder folder;
    // Nothing ever writes to this FIFO, so a plain open for reading would block until the alarm in
    // RunCtl ended the run.
    ASSERT_EQ(::mkfifo(folder.File("fifo.db").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.File("folder.db"));
    for (const std::string& path :
         {folder.File("fifo.db"), folder.File("folder.db"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        const RunResult result = RunCtl({"db", "dump", path});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "dovrinctl: cannot read " + path + ": not a plain file\n");
    }

    WriteFileBytes(folder.File("a.db"), EncodeDataFile(datafile_test::BookContent()));
    // The target is relative and is looked up in the folder of the link, where a.db lies.
    std::filesystem::create_symlink("a.db", folder.File("link.db"));
    const RunResult linked = RunCtl({"db", "dump", folder.File("link.db")});
    EXPECT_EQ(linked.exitCode, 0) << linked.err;
    EXPECT_NE(linked.out.find("\"names\":[\"Ann\",\"Bob\"]"), std::string::npos) << linked.out;
}

// db write takes its JSON from anyone: whatever it is given ends in one short line naming the
// fault and status 2, and no data file.
TEST(Dovrinctl, DbWriteRefusesHostileJsonSayingWhy)
{
    TempFolder folder;
    // A begin and an end that are accepted, so that the fault reported is the one in the field
    // that follows them.
    const std::string ofDays = "\"begin\":{\"value\":1},\"end\":{\"value\":1}";
    // The second member is a part of the message that must appear, which ties each input to its
    // own fault and not just to some refusal.
    const struct Case {
        std::string json;
        const char* says;
    } cases[] = {
        {"{\"names\":[\"Ann\",2]}", "names must be a string"},
        {"{\"allocations\":{}}", "allocations must be an array"},
        {"{\"allocations\":[{\"begin\":\"2000-03-05\",\"end\":{}}]}", "begin must be an object"},
        {"{\"allocations\":[{" + ofDays + ",\"kind\":\"2\"}]}", "kind must be a whole number"},
        {"{\"linked_picture\":{\"size\":true}}", "linked_picture.size must be a whole number"},
        // Numbers past every integer type, past a double, and a fraction.
        {"{\"linked_picture\":{\"size\":99999999999999999999999}}",
         "linked_picture.size must be a whole number"},
        {"{\"allocations\":[{" + ofDays + ",\"state\":-1e300}]}", "state must be a whole number"},
        {"{\"allocations\":[{" + ofDays + ",\"state\":0.5}]}", "state must be a whole number"},
        {"{\"allocations\":[{\"begin\":{\"value\":1e999},\"end\":{}}]}", "number overflow"},
        // A day count of no date the calendar holds, whose parts would not even fit an int.
        {"{\"allocations\":[{\"begin\":{\"value\":1},\"end\":{\"value\":-1e308}}]}",
         "end.value must be a day count within the years 100 to 9999"},
        // Well formed, but nested far past any data file.
        {"{\"x\":" + std::string(50000, '[') + std::string(50000, ']') + "}", "nested deeper than"},
        // One of the two would be dropped without a word.
        {"{\"names\":[\"Ann\"],\"names\":[\"Bob\"]}", "\"names\" is given twice"},
        {"{\"names\":[\"\\ud800\"]}", "surrogate"},
        {"{\"names\":[\"caf\xE9\"]}", "UTF-8"},
        {"{\"names\":[]} {}", "expected end of input"},
        {"{\"names\":[\"" + std::string(100000, 'a'), "missing closing quote"},
    };
    for (const Case& c : cases) {
        // Some inputs run to 100,000 characters, so the trace shows the first 60.
        SCOPED_TRACE(c.json.substr(0, 60));
        // The JSON is passed as a single argument, which Linux limits to 128 KiB with the usual 4
        // KiB pages. The longest inputs, a little over 100,000 bytes, stay below that; larger ones
        // would fail in execv and give 127.
        const RunResult result = RunCtl({"db", "write", c.json, folder.File("x.db")});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err.rfind("dovrinctl: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // Together with the single line break above, this bound keeps a long input from being
        // echoed back whole in the message.
        EXPECT_LT(result.err.size(), 400u);
        EXPECT_FALSE(std::filesystem::exists(folder.File("x.db")));
    }
}

// Names on disk are bytes: one that is not UTF-8 is shown as the calendar reads it.
TEST(Dovrinctl, ShowGivesAStillNamedInWindows1252AsUtf8)
{
    TempFolder home;
    std::filesystem::create_directories(home.File("Media/Stills"));
    // Byte E9 is an accented e in Windows-1252. On its own it is not valid UTF-8, and JSON output
    // has to be UTF-8.
    WriteFileBytes(home.File("Media/Stills/^Caf\xE9^^^0951868800-954460800^0"), "");
    const RunResult result = RunCtl({"show", "2000-03-04", "--home", home.Path()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The letter is now the pair C3 A9, so this is the name as text and no longer the bytes on
    // disk. The text is null because the folder has no Media/Text.
    EXPECT_EQ(result.out,
              "{\"date\":\"2000-03-04\",\"still\":\"^Caf\xC3\xA9^^^0951868800-954460800^0\","
              "\"text\":null}\n");
}

TEST(Dovrinctl, ShowChoosesAsTheCalendarDoesAtStartUp)
{
    const ProgramFolder home;
    // On 4 March the month still applies, and the day is number 64, which has a text. 10 March is
    // day 70, with none. 1 April lies past the still's last day, 31 March, and Tulip has no day
    // there, so both are null.
    struct Case {
        const char* date;
        std::string expected;
    } const cases[] = {
        {"2000-03-04", "{\"date\":\"2000-03-04\",\"still\":\"" + ProgramFolder::kMarchStill +
                           "\",\"text\":64}\n"},
        // The data file's day allocation beats the month the still's name carries.
        {"2000-03-10", "{\"date\":\"2000-03-10\",\"still\":\"" + ProgramFolder::kTulipStill +
                           "\",\"text\":null}\n"},
        {"2000-04-01", "{\"date\":\"2000-04-01\",\"still\":null,\"text\":null}\n"},
    };
    for (const Case& c : cases) {
        const RunResult result = RunCtl({"show", c.date, "--home", home.Path()});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.expected);
    }
    // The data file is only read.
    DataFileContent after;
    // The one allocation written by ProgramFolder must still be there after all the runs.
    EXPECT_EQ(LoadDataFile(home.File("Dovrin.db"), after), DataFileLoadResult::Loaded);
    EXPECT_EQ(after.allocations.Count(), 1u);
}

TEST(Dovrinctl, ProgramFolderFromHomeEnvironmentExecutableOrUserData)
{
    const ProgramFolder home;
    // Each way of finding the folder must give this same line, which needs both the still and the
    // text of ProgramFolder.
    const std::string expected = "{\"date\":\"2000-03-04\",\"still\":\"" +
                                 ProgramFolder::kMarchStill + "\",\"text\":64}\n";
    EXPECT_EQ(RunCtl({"show", "2000-03-04"}, home.Path().c_str()).out, expected);
    // --home wins over DOVRIN_HOME.
    EXPECT_EQ(RunCtl({"--home", home.Path(), "show", "2000-03-04"}, "/nonexistent").out, expected);
    // Without either, the folder the program lies in, as it holds Media/.
    const std::string copy = home.File("dovrinctl");
    // The program is copied into the folder because this rule goes by where the running file lies,
    // and DOVRIN_HOME is unset for the run.
    std::filesystem::copy_file(DOVRINCTL, copy);
    EXPECT_EQ(RunCtl({"show", "2000-03-04"}, nullptr, copy).out, expected);

    // Installed, with no Media/ beside it: the user's data folder, only read, never made.
    TempFolder installed, user;
    const std::string installedCopy = installed.File("dovrinctl");
    std::filesystem::copy_file(DOVRINCTL, installedCopy);
    std::filesystem::create_directories(user.File("data"));
    // The folder looked for is "dovrin" under XDG_DATA_HOME. A link to the program folder made
    // above saves filling a second one.
    std::filesystem::create_directory_symlink(home.Path(), user.File("data/dovrin"));
    const std::string data = user.File("data"), userHome = user.File("home");
    const RunResult fromData = RunCtl({"show", "2000-03-04"}, nullptr, installedCopy,
                                      {{"XDG_DATA_HOME", data.c_str()}});
    EXPECT_EQ(fromData.out, expected) << fromData.err;
    // With XDG_DATA_HOME unset the search falls back on HOME, which names a folder that does not
    // exist. Having no data is no error: the status is 0 and both still and text are null.
    const RunResult unmade = RunCtl({"show", "2000-03-04"}, nullptr, installedCopy,
                                    {{"XDG_DATA_HOME", nullptr}, {"HOME", userHome.c_str()}});
    EXPECT_EQ(unmade.exitCode, 0) << unmade.err;
    EXPECT_EQ(unmade.out, "{\"date\":\"2000-03-04\",\"still\":null,\"text\":null}\n");
    // Not even the home folder may come into being, as show is a command that just reads.
    EXPECT_FALSE(std::filesystem::exists(userHome));
}

TEST(Dovrinctl, BadInputIsOneLineOnStderrAndExitTwo)
{
    TempFolder folder;
    // The cases cover a missing or unknown command, commands without their arguments, dates that
    // do not exist or are no dates, an option without its value, a missing data file, and JSON
    // that is cut short, of the wrong type or at odds with itself, such as a picture size of 4
    // with no bytes. The last one names a JSON file that is not there.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"decode"},
        {"clear"},
        {"show", "2000-02-30"},
        {"show", "yesterday"},
        {"show", "2000-03-04", "--home"},
        {"db"},
        {"db", "dump", folder.File("missing.db")},
        {"db", "write", "{\"names\":", folder.File("x.db")},
        {"db", "write", "{\"names\":[1]}", folder.File("x.db")},
        {"db", "write", "{\"allocations\":[{\"begin\":{\"date\":\"2000-02-30T00:00:00\"}}]}",
         folder.File("x.db")},
        {"db", "write", "{\"linked_picture\":{\"size\":4}}", folder.File("x.db")},
        {"db", "write", "{\"allocations\":[{\"begin\":{},\"end\":{},\"kind\":1e99}]}",
         folder.File("x.db")},
        {"db", "write", std::string(100000, '['), folder.File("x.db")},
        {"db", "write", folder.File("missing.json"), folder.File("x.db")},
    };
    for (const auto& arguments : cases) {
        const RunResult result = RunCtl(arguments);
        std::string shown;
        // Arguments are cut to 40 characters, since one of them is 100,000 brackets long.
        for (const auto& argument : arguments) shown += argument.substr(0, 40) + " ";
        EXPECT_EQ(result.exitCode, 2) << shown;
        EXPECT_EQ(result.out, "") << shown;
        // Exactly one line break means one line of message: an empty error text would fail here as
        // surely as a longer one.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << shown;
        EXPECT_EQ(result.err.rfind("dovrinctl: ", 0), 0u) << shown;
    }
    // All the write cases share this one path, so a single check after the loop shows that none of
    // them left a file.
    EXPECT_FALSE(std::filesystem::exists(folder.File("x.db")));
}
