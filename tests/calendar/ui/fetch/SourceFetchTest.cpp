// A day's picture fetched from a stand-in server that answers as each source does: the still
// written whole under the name the core gives it, or, for anything hostile or missing, nothing
// written at all and a result line that says why.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "calendar/ui/fetch/StillFileWriter.h"
#include "platform/base/FileSync.h"
#include "tests/calendar/ui/fetch/FetchFixture.h"
#include "tests/calendar/ui/fetch/SourceAnswers.h"

using namespace fetch_test;

namespace {

const QString kPotdPath = QStringLiteral("/w/api.php");
const QString kApodPath = QStringLiteral("/planetary/apod");
// The same day the tests ask for as Day(2026, 12, 17). Routes match on this text, and the expected
// lines and links spell the day out again, so a change of day has to reach all of them.
const QString kDecember17 = QStringLiteral("2026-12-17");

// The table's rows serve their answers through these.
class SourceFetchTest : public FetchFixture {
public:
    using FetchFixture::Address;
    // A fetch of 17 December from Commons, not started, that tells its days into `results` and
    // its end into `finished`.
    std::unique_ptr<SourceFetch> CommonsFetch(std::vector<DayFetchResult>& results, bool& finished)
    {
        // Both callbacks hold references to the caller's variables, so these have to outlive the
        // fetch: the tests declare them before it.
        return std::make_unique<SourceFetch>(
            client_, *data_, SourceName::Wikimedia, settings_,
            std::vector<CalendarDateTime>{Day(2026, 12, 17)},
            [&results](const DayFetchResult& result) { results.push_back(result); },
            [&finished] { finished = true; });
    }
    // The texts carry their JSON quotes. The default description has a tag and an entity in it,
    // which the expected info shows resolved to "A lake & mountains".
    void ServeCommonsAnswer(const QString& picturePath, const QString& objectName = "\"Mountain lake\"",
                         const QString& description = "\"A <b>lake</b> &amp; mountains\"")
    {
        server_.Serve({kPotdPath,
                       {{"titles", "Template:Potd/" + kDecember17}},
                       StandInResponse::Body(
                           WikimediaAnswer(Address(), picturePath, objectName, description),
                           "application/json")});
    }
    // The body is free, so that the error answers, which are shaped differently from a day's
    // answer, go through the same route.
    void ServeApod(const QByteArray& body, int status = 200)
    {
        server_.Serve({kApodPath, {{"date", kDecember17}},
                       StandInResponse::Body(body, "application/json", status)});
    }
    // Puts a still into the folder directly, not through a fetch. The file is closed before
    // ResetData, so the bytes are on disk by then. A failed open leaves just this function, not
    // the test that called it.
    void ServeStill(const std::string& name)
    {
        QFile file(QString::fromStdString(folders_.stills) + QString::fromStdString(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(JpegPicture());
        file.close();
        ResetData();
    }
};

// An empty `line` leaves the wording open, though a day that was not fetched must still have some
// line. An empty `title` is not compared; `info` and `link` are compared for each fetched still,
// empty or not.
struct Expected {
    FetchOutcome outcome;
    std::string line;  // the result line, whole
    // For a fetched still: what its name carries.
    std::string title = {}, info = {}, link = {};
};

struct Case {
    // Shown when a check fails, and also read by the test: a row with "PNG" in this text is
    // excused from the comparison of the still's bytes with the JPEG.
    const char* what;
    SourceName source;
    // Run inside the test with its own fixture and server, because the table is built before
    // either exists and the answers need the server's address.
    std::function<void(SourceFetchTest&, StandInHttpServer&)> serve;
    Expected expected;
};

// APOD's answer with a large picture (hdurl) beside its smaller one (url), served with the bytes
// given for each.
std::function<void(SourceFetchTest&, StandInHttpServer&)> ServeApodLargeAndSmall(
    const QByteArray& large, const QByteArray& small)
{
    // The bytes are captured by value, since the function is kept in the table long after the
    // arguments are gone.
    return [large, small](SourceFetchTest& test, StandInHttpServer& server) {
        test.ServeApod(ApodAnswer(test.Address(), kDecember17, "image",
                                  ",\"hdurl\":\"" + test.Address() + "/apod/hd.jpg\""));
        server.Serve("/apod/hd.jpg", StandInResponse::Body(large, "image/jpeg"));
        server.Serve("/apod/2026-12-17.jpg", StandInResponse::Body(small, "image/jpeg"));
    };
}

const std::vector<Case>& Cases()
{
    // These are static because the rows' functions use them after this call has returned. A [&]
    // takes no reference to a static; an ordinary local here would leave the functions with a
    // dangling one.
    static const QByteArray jpeg = JpegPicture();
    static const std::string commonsInfo = "A lake & mountains - Photo: Diego Delso, CC BY-SA 4.0";
    static const std::string commonsLink = "https://commons.wikimedia.org/wiki/File:Mountain_lake.jpg";
    // The page's name holds the day as two-digit year, month and day: 2026-12-17 gives ap261217.
    static const std::string apodLink = "https://apod.nasa.gov/apod/ap261217.html";
    static const Expected apodDay{FetchOutcome::Fetched, "December 17: Spiral galaxy, fetched",
                                  "Spiral galaxy", "A galaxy far away. - Photo: Jane Roe",
                                  apodLink};
    // A row's position is its test parameter, so a row put in the middle shifts the numbers of the
    // tests behind it.
    static const std::vector<Case> cases{
        {"a normal Commons day", SourceName::Wikimedia,
         [&](SourceFetchTest& test, StandInHttpServer& server) {
             test.ServeCommonsAnswer("/thumb/lake.jpg");
             server.Serve("/thumb/lake.jpg", StandInResponse::Body(jpeg, "image/jpeg"));
         },
         {FetchOutcome::Fetched, "December 17: Mountain lake, fetched", "Mountain lake",
          commonsInfo, commonsLink}},
        {"a Commons PNG rendition", SourceName::Wikimedia,
         [](SourceFetchTest& test, StandInHttpServer& server) {
             // The picture is a PNG by its bytes, its path and its content type, yet the still
             // written from it has to begin as a JPEG does.
             test.ServeCommonsAnswer("/thumb/lake.svg.png");
             server.Serve("/thumb/lake.svg.png", StandInResponse::Body(PngPicture(), "image/png"));
         },
         {FetchOutcome::Fetched, "December 17: Mountain lake, fetched", "Mountain lake",
          commonsInfo, commonsLink}},
        {"a normal APOD day", SourceName::Apod,
         [&](SourceFetchTest& test, StandInHttpServer& server) {
             test.ServeApod(ApodAnswer(test.Address(), kDecember17, "image"));
             server.Serve("/apod/2026-12-17.jpg", StandInResponse::Body(jpeg, "image/jpeg"));
         },
         {FetchOutcome::Fetched, "December 17: Spiral galaxy, fetched", "Spiral galaxy",
          "A galaxy far away. - Photo: Jane Roe", apodLink}},
        {"APOD's large picture over the size bound: its smaller one", SourceName::Apod,
         ServeApodLargeAndSmall(jpeg + QByteArray(kPictureBodyLimit, '\0'), jpeg), apodDay},
        {"APOD's large picture that is no picture: its smaller one", SourceName::Apod,
         ServeApodLargeAndSmall("<html>Moved</html>", jpeg), apodDay},
        {"APOD's large and small pictures both no picture", SourceName::Apod,
         ServeApodLargeAndSmall("<html>Moved</html>", "<html>Gone</html>"),
         {FetchOutcome::Failed, ""}},
        {"an APOD video with a thumbnail", SourceName::Apod,
         [&](SourceFetchTest& test, StandInHttpServer& server) {
             // The answer's url is filled in for a video as well, but no route serves it. A
             // fetched still therefore shows that the thumbnail's address was the one used.
             test.ServeApod(ApodAnswer(test.Address(), kDecember17, "video",
                                       ",\"thumbnail_url\":\"" + test.Address() + "/thumb.jpg\""));
             server.Serve("/thumb.jpg", StandInResponse::Body(jpeg, "image/jpeg"));
         },
         {FetchOutcome::Fetched, "December 17: Spiral galaxy, fetched", "Spiral galaxy",
          "A galaxy far away. - Photo: Jane Roe", apodLink}},
        {"an APOD video without a thumbnail", SourceName::Apod,
         [](SourceFetchTest& test, StandInHttpServer&) {
             // The url is still in the answer here, so this row also shows that a video's url is
             // not tried as a picture: the outcome is NoPicture, not Failed.
             test.ServeApod(ApodAnswer(test.Address(), kDecember17, "video"));
         },
         {FetchOutcome::NoPicture, "December 17: a video, no picture"}},
        {"APOD's rate limit", SourceName::Apod,
         [](SourceFetchTest& test, StandInHttpServer&) {
             // This error is nested, with a code and a message, and the line joins the two with a
             // colon. The next row's error is flat, and its line carries the message without the
             // number 400.
             test.ServeApod(R"({"error":{"code":"OVER_RATE_LIMIT","message":"You have exceeded your rate limit."}})",
                            429);
         },
         {FetchOutcome::Failed, "not reached: OVER_RATE_LIMIT: You have exceeded your rate limit."}},
        {"APOD's date error", SourceName::Apod,
         [](SourceFetchTest& test, StandInHttpServer&) {
             test.ServeApod(R"({"code":400,"msg":"Date must be between Jun 16, 1995 and Dec 16, 2026.","service_version":"v1"})",
                            400);
         },
         {FetchOutcome::Failed, "not reached: Date must be between Jun 16, 1995 and Dec 16, 2026."}},
        {"a normal Bing day", SourceName::Bing,
         [&](SourceFetchTest&, StandInHttpServer& server) {
             server.Serve("/HPImageArchive.aspx",
                          StandInResponse::Body(BingAnswer(20261217, 8), "application/json"));
             server.Serve({"/th", {{"id", "OHR.Day20261217_EN-US_1920x1080.jpg"}},
                           StandInResponse::Body(jpeg, "image/jpeg")});
         },
         {FetchOutcome::Fetched, "December 17: Lake 20261217, fetched", "Lake 20261217",
          "Lake number 20261217 - Photo: Jan Doe/Getty Images, for use as wallpaper only",
          "https://www.bing.com/search?q=lake20261217"}},
        {"HTML served as the picture", SourceName::Wikimedia,
         [](SourceFetchTest& test, StandInHttpServer& server) {
             test.ServeCommonsAnswer("/thumb/lake.jpg");
             // The content type claims a JPEG, so the page can be told from a picture by its bytes
             // alone.
             server.Serve("/thumb/lake.jpg",
                          StandInResponse::Body("<!DOCTYPE html><html><body>Sign in</body></html>",
                                                "image/jpeg"));
         },
         {FetchOutcome::Failed, ""}},
        {"a truncated JPEG", SourceName::Wikimedia,
         [&](SourceFetchTest& test, StandInHttpServer& server) {
             test.ServeCommonsAnswer("/thumb/lake.jpg");
             // The first half keeps the JPEG's opening bytes, so a look at the start is not enough
             // to refuse it.
             server.Serve("/thumb/lake.jpg",
                          StandInResponse::Body(jpeg.left(jpeg.size() / 2), "image/jpeg"));
         },
         {FetchOutcome::Failed, ""}},
        {"a picture over the size bound", SourceName::Wikimedia,
         [&](SourceFetchTest& test, StandInHttpServer& server) {
             test.ServeCommonsAnswer("/thumb/lake.jpg");
             // The body leads with a whole JPEG and exceeds the bound by exactly that JPEG's size,
             // so its length is what rules it out.
             server.Serve("/thumb/lake.jpg",
                          StandInResponse::Body(jpeg + QByteArray(kPictureBodyLimit, '\0'),
                                                "image/jpeg"));
         },
         {FetchOutcome::Failed, ""}},
        {"a redirect loop", SourceName::Wikimedia,
         [](SourceFetchTest& test, StandInHttpServer& server) {
             test.ServeCommonsAnswer("/thumb/lake.jpg");
             // The path redirects to itself, so following it never reaches a picture. The fetch
             // has to give up and report the day as failed.
             server.Serve("/thumb/lake.jpg", StandInResponse::Redirect("/thumb/lake.jpg"));
         },
         {FetchOutcome::Failed, ""}},
        {"a redirect to file:", SourceName::Wikimedia,
         [](SourceFetchTest& test, StandInHttpServer& server) {
             test.ServeCommonsAnswer("/thumb/lake.jpg");
             // The redirect leaves HTTP for a local file. The day has to fail with nothing
             // written, whatever that file holds.
             server.Serve("/thumb/lake.jpg", StandInResponse::Redirect("file:///etc/passwd"));
         },
         {FetchOutcome::Failed, ""}},
        {"no answer page for the day", SourceName::Wikimedia,
         [](SourceFetchTest&, StandInHttpServer& server) {
             // The answer is well-formed JSON without a "query" part. That counts as a day without
             // a picture, unlike an answer that reports an error, which is a failure.
             server.Serve(kPotdPath, StandInResponse::Body(R"({"batchcomplete":true})",
                                                          "application/json"));
         },
         {FetchOutcome::NoPicture, "December 17: no picture of the day, no picture"}},
        {"a title with ^, /, control characters and 300 characters", SourceName::Wikimedia,
         [&](SourceFetchTest& test, StandInHttpServer& server) {
             // The doubled backslashes pass the escapes on to the JSON parser. In the expected
             // title ^ becomes U+02C6, and the two control characters leave one space. The bytes
             // add up to 70: Lake 4, U+02C6 2, shore 5, the letter for / 2, north 5, the space 1,
             // 48 x and 3 for the ellipsis.
             test.ServeCommonsAnswer("/thumb/lake.jpg",
                                  "\"Lake^shore/north\\u0007\\u202e" + QString(300, 'x') + "\"",
                                  "\"Shore\"");
             server.Serve("/thumb/lake.jpg", StandInResponse::Body(jpeg, "image/jpeg"));
         },
         // Cut where the name's 70 bytes for the title end ('/' takes two), with the cut marked.
         {FetchOutcome::Fetched, "",
          "Lake\u02C6shore/north " + std::string(48, 'x') + "\u2026",
          "Shore - Photo: Diego Delso, CC BY-SA 4.0", commonsLink}},
        {"a description full of HTML and entities", SourceName::Wikimedia,
         [&](SourceFetchTest& test, StandInHttpServer& server) {
             // The expected info shows each rule at work: tags go, a script goes together with its
             // text, the no-break space becomes a plain one, and named, decimal and hexadecimal
             // entities become their characters.
             test.ServeCommonsAnswer(
                 "/thumb/lake.jpg", "\"Mountain lake\"",
                 R"("<div class=\"description en\"><p>Lake&nbsp;<i>Bled</i> &mdash; Slovenia&#39;s <a href=\"x\">jewel</a> &#x263A;<script>alert(1)</script></p></div>")");
             server.Serve("/thumb/lake.jpg", StandInResponse::Body(jpeg, "image/jpeg"));
         },
         {FetchOutcome::Fetched, "December 17: Mountain lake, fetched", "Mountain lake",
          "Lake Bled \u2014 Slovenia's jewel \u263A - Photo: Diego Delso, CC BY-SA 4.0",
          commonsLink}},
    };
    return cases;
}

// The parameter is an index into Cases(), not a row, so each test looks its row up itself.
class SourceFetchCaseTest : public SourceFetchTest, public ::testing::WithParamInterface<int> {};

// Sets up the row's routes, fetches the one day, then compares the result, the folder, the
// collection and the fields decoded from the still's name. A row that expects no still ends
// halfway, once the folder and the collection have proved empty.
TEST_P(SourceFetchCaseTest, WritesTheStillItShouldOrNothing)
{
    const QByteArray jpeg = JpegPicture();
    const Case& c = Cases().at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(c.what);
    {
        // The routes have to be in place before Fetch sends its first request.
        c.serve(*this, server_);
        const std::vector<DayFetchResult> results = Fetch(c.source, {Day(2026, 12, 17)});
        // One day asked for gives one result, also when it fails. The checks below read that
        // result, so the test stops here without it.
        ASSERT_EQ(results.size(), 1u);
        const DayFetchResult& result = results.front();
        EXPECT_EQ(result.outcome, c.expected.outcome) << result.line;
        if (!c.expected.line.empty()) {
            EXPECT_EQ(result.line, c.expected.line);
        }
        if (c.expected.outcome != FetchOutcome::Fetched) {
            EXPECT_FALSE(result.line.empty());
            EXPECT_TRUE(FilesInStills().empty());
            EXPECT_EQ(data_->Stills().Count(), 0u);
            return;
        }
        // The listing includes hidden files, so this also shows that no temporary file of the
        // write is left beside the still.
        ASSERT_EQ(FilesInStills(), std::vector<std::string>{result.still});
        EXPECT_TRUE(IsWellFormedStillName(result.still));
        // The collection has looked at the folder again: the window shows the still.
        ASSERT_NE(data_->Stills().FindStillByName(result.still), nullptr);
        // The still's name is where title, info, link and day are stored, so decoding it checks
        // what was really kept.
        const StillNameFields fields = DecodeStillName(result.still);
        if (!c.expected.title.empty()) {
            EXPECT_EQ(fields.title, c.expected.title);
        }
        EXPECT_EQ(fields.info, c.expected.info);
        EXPECT_EQ(fields.link, c.expected.link);
        EXPECT_EQ(fields.kind, AllocationKind::Day);
        EXPECT_EQ(fields.begin.DateOnly(), Day(2026, 12, 17));
        // A path separator travels in the name in its stand-in letter; the name stays one file name.
        EXPECT_EQ(fields.title.find_first_of("^\x07"), std::string::npos) << fields.title;
        EXPECT_EQ(fields.title.find("\u202e"), std::string::npos);
        const QByteArray bytes = StillBytes(result.still);
        ASSERT_GE(bytes.size(), 2);
        // These two bytes open a JPEG. The PNG row has to pass this too, which shows that its
        // picture was converted and not just renamed.
        EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xD8"));
        // A JPEG is kept as it came; only a PNG is made into one.
        if (std::string(c.what).find("PNG") == std::string::npos) {
            EXPECT_EQ(bytes, jpeg);
        }
    }
}

}  // namespace

// The range leaves out its upper end, so the last index is the size less one. A row added to the
// table is run without a change here.
INSTANTIATE_TEST_SUITE_P(Table, SourceFetchCaseTest,
                         ::testing::Range(0, static_cast<int>(Cases().size())));

TEST_F(SourceFetchTest, AServerThatNeverAnswersFailsWhenItsTimeRunsOutAndWritesNothing)
{
    // The route takes the request and gives no response, so nothing but a deadline can end the
    // fetch.
    server_.Serve(kPotdPath, StandInResponse::Silence());
    std::vector<DayFetchResult> results;
    bool finished = false;
    const std::unique_ptr<SourceFetch> fetch = CommonsFetch(results, finished);
    fetch->Start();
    // Waiting for the request to arrive makes sure that the fetch is really under way before its
    // deadlines are expired.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !server_.Requests().isEmpty(); }));
    EXPECT_FALSE(finished);
    // The deadlines are expired by hand, so the test does not wait for real time to pass. It
    // leaves open which of the two ends the fetch.
    deadlines_.Expire(HttpDeadlineKind::Connect);
    deadlines_.Expire(HttpDeadlineKind::WholeRequest);
    ASSERT_TRUE(ProcessEventsUntil([&] { return finished; }));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().outcome, FetchOutcome::Failed);
    // Searching backwards from position 0 can match at the start alone, so this checks the prefix
    // and leaves the rest of the wording open.
    EXPECT_EQ(results.front().line.rfind("not reached: ", 0), 0u) << results.front().line;
    EXPECT_TRUE(FilesInStills().empty());
}

// The collection as the user has it: a title another still has gets the day added; a day the
// user allocated, locked or not, by a still's name or in the Options window (an entry of the
// data file), keeps its picture, and the new one comes without a day; the same picture again is
// not stored twice.
TEST_F(SourceFetchTest, TheCollectionDecidesTheTitleTheAllocationAndWhetherToStoreAtAll)
{
    // Builds the name of a still that is allocated to 17 December, the day being both its begin
    // and its end.
    const auto allocatedTo17 = [](const char* title, bool locked) {
        return EncodeStillName({title, "", "", AllocationKind::Day, Day(2026, 12, 17),
                                Day(2026, 12, 17), locked});
    };
    struct Row {
        const char* what;
        std::string own;  // the still already there
        std::string title;
        // The kind the new still should get. It also tells whose picture the day shows afterwards:
        // the new still's for Day, the older one's for None.
        AllocationKind kind;
        // An allocation of the day to the still there, made in the Options window.
        std::optional<AllocationState> optionsDay = std::nullopt;
    };
    const Row rows[] = {
        {"a title already there", "^Mountain lake^^^3^0", "Mountain lake (2026-12-17)",
         AllocationKind::Day},
        {"the day allocated", allocatedTo17("Mine", false), "Mountain lake", AllocationKind::None},
        {"the day allocated and locked", allocatedTo17("Mine", true), "Mountain lake",
         AllocationKind::None},
        {"the day allocated in Options", "^Mine^^^3^0", "Mountain lake", AllocationKind::None,
         AllocationState::Added},
        {"the day allocated in Options and locked", "^Mine^^^3^0", "Mountain lake",
         AllocationKind::None, AllocationState::Locked},
    };
    // The routes are set once and answer both fetches of each row.
    ServeCommonsAnswer("/thumb/lake.jpg");
    server_.Serve("/thumb/lake.jpg", StandInResponse::Body(JpegPicture(), "image/jpeg"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The stills of the row before have to go first, or they would count as already there and
        // upset the file counts.
        for (const std::string& name : FilesInStills()) {
            QFile::remove(QString::fromStdString(folders_.stills + name));
        }
        ServeStill(row.own);
        // Added after ServeStill, because that ends by resetting the data. "Mine" is the title of
        // the still these rows put into the folder.
        if (row.optionsDay) {
            data_->AppendAllocation({Day(2026, 12, 17), Day(2026, 12, 17), AllocationKind::Day,
                                     "Mine", *row.optionsDay});
        }
        const std::vector<DayFetchResult> first = Fetch(SourceName::Wikimedia, {Day(2026, 12, 17)});
        ASSERT_EQ(first.size(), 1u);
        // The older still holds the very JPEG that is served, and in the first row the same title
        // too, yet the day counts as fetched. Equal bytes alone do not make a picture already
        // there.
        ASSERT_EQ(first.front().outcome, FetchOutcome::Fetched) << first.front().line;
        const StillNameFields fields = DecodeStillName(first.front().still);
        EXPECT_EQ(fields.title, row.title);
        EXPECT_EQ(fields.kind, row.kind);
        EXPECT_EQ(FilesInStills().size(), 2u);
        // Asks the collection which picture it would show on the day, so name allocations and
        // entries of the data file are weighed together.
        EXPECT_EQ(data_->Allocations().GetPictureForDate(Day(2026, 12, 17), data_->Stills()),
                  row.kind == AllocationKind::Day ? first.front().still : row.own);

        // The same fetch again, now with its own still in the folder. It has to be recognised even
        // where the still was stored without a day or under a title with the day added, and the
        // line then gives the source's title, without that day.
        const std::vector<DayFetchResult> again = Fetch(SourceName::Wikimedia, {Day(2026, 12, 17)});
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again.front().outcome, FetchOutcome::AlreadyThere);
        EXPECT_EQ(again.front().line, "December 17: Mountain lake, already there");
        EXPECT_EQ(FilesInStills().size(), 2u);
    }
}

// The picture's check and the still's write wait for their runner, away from the event loop,
// which goes on meanwhile; each continues on the event loop when done.
TEST_F(SourceFetchTest, ThePicturesCheckAndWriteRunAsideWhileTheEventLoopGoesOn)
{
    ServeCommonsAnswer("/thumb/lake.jpg");
    server_.Serve("/thumb/lake.jpg", StandInResponse::Body(JpegPicture(), "image/jpeg"));
    // Collects the work handed to the runner, so the test decides when each piece runs. Like the
    // results, it is declared before the fetch, whose runner refers to it.
    std::vector<std::function<void()>> aside;
    std::vector<DayFetchResult> results;
    bool finished = false;
    const std::unique_ptr<SourceFetch> fetch = CommonsFetch(results, finished);
    // Set before Start, so that the first piece of work already comes here.
    fetch->SetAsideRunner([&](std::function<void()> work) { aside.push_back(std::move(work)); });
    // Runs the oldest piece on a real second thread and waits for it. The event loop stands still
    // during the join, so nothing is added to the list while its first entry is taken out.
    const auto runOnAWorker = [&] {
        std::thread worker(std::move(aside.front()));
        worker.join();
        aside.erase(aside.begin());
    };
    fetch->Start();

    // Waiting for `finished` as well ends the wait at once if the fetch fails early; the check
    // below then reports it.
    ASSERT_TRUE(ProcessEventsUntil([&] { return finished || !aside.empty(); }));
    EXPECT_FALSE(finished);
    ASSERT_EQ(aside.size(), 1u);
    runOnAWorker();  // the check
    // The write is handed over only once the event loop has taken up the check's result, so events
    // have to be processed between the two.
    ASSERT_TRUE(ProcessEventsUntil([&] { return finished || !aside.empty(); }));
    EXPECT_FALSE(finished);
    // The write is waiting but has not run, so not even a temporary file may be in the folder yet.
    EXPECT_TRUE(FilesInStills().empty());
    ASSERT_EQ(aside.size(), 1u);
    runOnAWorker();  // the write
    ASSERT_TRUE(ProcessEventsUntil([&] { return finished; }));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().outcome, FetchOutcome::Fetched) << results.front().line;
    EXPECT_EQ(FilesInStills(), std::vector<std::string>{results.front().still});
    EXPECT_NE(data_->Stills().FindStillByName(results.front().still), nullptr);
}

// Nothing is ever written over a file: a name taken meanwhile leaves both as they were.
TEST_F(SourceFetchTest, AStillIsNeverWrittenOverAFileOfItsName)
{
    const std::string name = "^Taken^^^3^0";
    ServeStill(name);
    const QByteArray before = StillBytes(name);
    // The writer returns what went wrong as text, and an empty text when the still was written.
    const std::string problem = WriteStillIntoPlace(folders_.stills, name, "new bytes");
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(StillBytes(name), before);
    // The refused write has to clean up after itself: a temporary file left behind would show in
    // this list.
    EXPECT_EQ(FilesInStills(), std::vector<std::string>{name});
    // A free name in the same folder works, so it was the taken name that stopped the first write.
    EXPECT_EQ(WriteStillIntoPlace(folders_.stills, "^Fresh^^^3^0", "bytes"), "");
    EXPECT_EQ(StillBytes("^Fresh^^^3^0"), QByteArray("bytes"));
}

// The name a still was renamed to is synced after the rename (the folder, once the still is
// there); a hidden file a crash left behind a day ago goes when a fetch starts, one of a write
// under way stays, and so does any other hidden file.
TEST_F(SourceFetchTest, TheNewNameIsSyncedAndHiddenFilesLeftByACrashGo)
{
    const std::string name = "^Fresh^^^3^0";
    // One call to sync: whether it was given a folder, and whether the still had its final name at
    // that moment.
    struct Sync {
        bool folder, stillThere;
        bool operator==(const Sync&) const = default;
    };
    std::vector<Sync> syncs;
    {
        // The seam sees each sync while this block lasts. The open descriptor tells a file from a
        // folder, and looking for the final name places the sync before or after the rename.
        const ScopedSeam<FileSyncSeam> seen([&](int fd) {
            struct stat info {};
            EXPECT_EQ(::fstat(fd, &info), 0);
            syncs.push_back({S_ISDIR(info.st_mode),
                             QFile::exists(QString::fromStdString(folders_.stills + name))});
            return true;
        });
        EXPECT_EQ(WriteStillIntoPlace(folders_.stills, name, "bytes"), "");
    }
    // First the file, while the final name does not exist yet, then the folder, once it does. The
    // other order could leave the name on disk without its bytes after a crash.
    EXPECT_EQ(syncs, (std::vector<Sync>{{false, false}, {true, true}}));
    // Removed so that the last check finds hidden files and nothing else.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(folders_.stills + name)));

    const auto hiddenFile = [&](const std::string& hidden, std::chrono::hours age) {
        const std::string path = folders_.stills + hidden;
        // The stream is a temporary that closes at the end of this statement. A later close would
        // write the text after the time below is set, and the file would look new again.
        std::ofstream(path) << "part of a picture";
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
    };
    // Each file tests one part of the rule: the first has the right name and is over a day old, so
    // it goes; the second is too young; the third is old enough but has another name.
    hiddenFile(".fetching-17-0", std::chrono::hours(48));
    hiddenFile(".fetching-18-0", std::chrono::hours(1));
    hiddenFile(".directory", std::chrono::hours(48));
    Fetch(SourceName::Wikimedia, {Day(2026, 12, 17)});  // no route: the server answers 404
    EXPECT_EQ(FilesInStills(), (std::vector<std::string>{".directory", ".fetching-18-0"}));
}
