// The adder's rules without its window: folders, period dates, the form's checks and names, and
// the safe move into the still picture folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "adder/AdderFolders.h"
#include "adder/AdderForm.h"
#include "adder/PeriodRules.h"
#include "adder/StillMover.h"
#include "tests/adder/AdderTestSupport.h"

namespace {

TEST(AdderFolders, LieBelowTheProgramFolder)
{
    // The program folder may come with or without its closing slash; both must give the same
    // paths, each ending in one slash, because callers append file names directly.
    for (const QString& program : {QStringLiteral("/opt/Cal"), QStringLiteral("/opt/Cal/")}) {
        const AdderFolders folders = AdderFolders::ForProgramFolder(program);
        EXPECT_EQ(folders.program, "/opt/Cal/");
        EXPECT_EQ(folders.stills, "/opt/Cal/Media/Stills/");
        EXPECT_EQ(folders.newStills, "/opt/Cal/Media/New Stills/");
        EXPECT_EQ(folders.html, "/opt/Cal/Media/Html/");
    }
}

// --- periods -----------------------------------------------------------------------------

TEST(PeriodRules, EnableTable)
{
    struct Row {
        AllocationKind period;
        bool locked, begin, end;
    };
    // The end date can be edited only for a user defined period. Month and Day leave just the
    // begin date open, and None turns all three controls off.
    for (const Row& row : {Row{AllocationKind::Month, true, true, false},
                           Row{AllocationKind::UserDefined, true, true, true},
                           Row{AllocationKind::Day, true, true, false},
                           Row{AllocationKind::None, false, false, false}}) {
        const PeriodControls enabled = EnabledControlsFor(row.period);
        EXPECT_EQ(enabled.locked, row.locked) << static_cast<int>(row.period);
        EXPECT_EQ(enabled.begin, row.begin) << static_cast<int>(row.period);
        EXPECT_EQ(enabled.end, row.end) << static_cast<int>(row.period);
    }
}

TEST(PeriodRules, DatesOfEachPeriod)
{
    const ScopedTimeZone utc("UTC");
    struct Row {
        const char* name;
        AllocationKind period;
        std::int64_t begin, end;
        std::int64_t wantBegin, wantEnd;
        bool wantLocked;
    };
    // Month snaps to midnight of its first and last day, whatever the hour of the begin date. A
    // user defined period ends one calendar day after it begins, at the same time of day. Day and
    // None set the end to the begin, which is why their rows start with an end in June that has to
    // be overwritten.
    const Row rows[] = {
        {"month in March", AllocationKind::Month, Local(2001, 3, 15, 10, 20), 0,
         Local(2001, 3, 1), Local(2001, 3, 31), true},
        {"month in December", AllocationKind::Month, Local(2001, 12, 24, 18, 0), 0,
         Local(2001, 12, 1), Local(2001, 12, 31), true},
        {"month in a leap February", AllocationKind::Month, Local(2000, 2, 10), 0,
         Local(2000, 2, 1), Local(2000, 2, 29), true},
        {"user defined", AllocationKind::UserDefined, Local(2001, 5, 10, 14, 30), 0,
         Local(2001, 5, 10, 14, 30), Local(2001, 5, 11, 14, 30), true},
        {"user defined at the year's end", AllocationKind::UserDefined,
         Local(2001, 12, 31, 9, 0), 0, Local(2001, 12, 31, 9, 0), Local(2002, 1, 1, 9, 0), true},
        {"day", AllocationKind::Day, Local(2001, 5, 10, 14, 30), Local(2001, 6, 1),
         Local(2001, 5, 10, 14, 30), Local(2001, 5, 10, 14, 30), true},
        {"none", AllocationKind::None, Local(2001, 5, 10, 14, 30), Local(2001, 6, 1),
         Local(2001, 5, 10, 14, 30), Local(2001, 5, 10, 14, 30), false},
    };
    for (const Row& row : rows) {
        PeriodDates dates{row.begin, row.end};
        // Starts as true so that the None row passes only if the rule itself clears it.
        bool locked = true;
        ApplyPeriodRule(row.period, dates, locked);
        EXPECT_EQ(dates.begin, row.wantBegin) << row.name;
        EXPECT_EQ(dates.end, row.wantEnd) << row.name;
        EXPECT_EQ(locked, row.wantLocked) << row.name;
    }
}

// A day that is 23 or 25 hours long must not cost a month its last day or stretch a period.
TEST(PeriodRules, DaylightSavingChangesMoveNoDay)
{
    const ScopedTimeZone berlin("Europe/Berlin");
    // 31 March has 23 hours here. Going back 24 hours from midnight on 1 April would land at 23:00
    // on 30 March and lose the month's last day, so the rule has to count calendar days.
    PeriodDates march2002{Local(2002, 3, 12, 8, 0), 0};  // clocks go forward on 31 March
    bool locked = false;
    ApplyPeriodRule(AllocationKind::Month, march2002, locked);
    EXPECT_EQ(march2002.begin, Local(2002, 3, 1));
    EXPECT_EQ(march2002.end, Local(2002, 3, 31));

    // 24 hours after 23:30 on 30 March is 00:30 on 1 April by the new clock. The expected end
    // keeps the time of day instead and is only 23 hours away.
    PeriodDates beforeChange{Local(2002, 3, 30, 23, 30), 0};
    ApplyPeriodRule(AllocationKind::UserDefined, beforeChange, locked);
    EXPECT_EQ(beforeChange.end, Local(2002, 3, 31, 23, 30));
}

TEST(PeriodRules, EndDateRuleKeepsAUserDefinedPeriodAtLeastOneDayLong)
{
    const ScopedTimeZone utc("UTC");
    const std::int64_t begin = Local(2001, 5, 10, 14, 30);
    // The end equals the begin, so the period has no length: the rule moves the end to 14:30 the
    // next day and answers true to report the change.
    PeriodDates earlier{begin, Local(2001, 5, 10, 14, 30)};
    EXPECT_TRUE(ApplyEndDateRule(AllocationKind::UserDefined, earlier));
    EXPECT_EQ(earlier.end, Local(2001, 5, 11, 14, 30));

    PeriodDates later{begin, Local(2001, 5, 20)};
    EXPECT_FALSE(ApplyEndDateRule(AllocationKind::UserDefined, later));
    EXPECT_EQ(later.end, Local(2001, 5, 20));

    // This end lies nine days before the begin and is still left alone, since the rule acts on
    // user defined periods only.
    PeriodDates otherPeriod{begin, Local(2001, 5, 1)};
    EXPECT_FALSE(ApplyEndDateRule(AllocationKind::Day, otherPeriod));
    EXPECT_EQ(otherPeriod.end, Local(2001, 5, 1));
}

// --- the form ----------------------------------------------------------------------------

TEST(AdderForm, TitleIsTheFileNameUpToItsLastDot)
{
    // Only the last dot of the file name counts. Earlier dots stay in the title, a dot in a folder
    // name is not taken for an extension, and a name that is nothing but an extension gives an
    // empty title.
    EXPECT_EQ(TitleFromFileName(QStringLiteral("/x/My.Holiday.jpg")), "My.Holiday");
    EXPECT_EQ(TitleFromFileName(QStringLiteral("/x.y/Sunset")), "Sunset");
    EXPECT_EQ(TitleFromFileName(QStringLiteral("/x/.jpg")), "");
}

TEST(AdderForm, LengthProblemNamesTheFirstFieldOverItsLimit)
{
    // 37, 37 and 128 characters are all still accepted together; the steps below push one field at
    // a time one character further.
    AdderForm form;
    form.title = QString(37, QLatin1Char('t'));
    form.info = QString(37, QLatin1Char('i'));
    form.hyperlink = QString(128, QLatin1Char('h'));
    EXPECT_FALSE(LengthProblem(form));

    form.title += QLatin1Char('t');
    ASSERT_TRUE(LengthProblem(form));
    EXPECT_TRUE(LengthProblem(form)->contains(QLatin1String("title has 38 characters")));

    // The title goes back to 37 characters first, otherwise it would be reported again and the
    // hyperlink never reached.
    form.title.chop(1);
    form.hyperlink += QLatin1Char('h');
    ASSERT_TRUE(LengthProblem(form));
    EXPECT_TRUE(LengthProblem(form)->contains(QLatin1String("hyperlink has 129")));
}

TEST(AdderForm, SuccessText)
{
    EXPECT_EQ(SuccessText(QStringLiteral("Sunset")),
              "The picture\r\n\r\n'Sunset'\r\n\r\nhas been successfully added to Dovrin\r\n");
}

class PlanAddTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The form starts out valid, with a real JPEG behind it, so that a test which spoils one
        // thing knows that this one thing caused the refusal.
        form_ = EmptyForm(Local(2000, 5, 2));
        form_.title = QStringLiteral("Sunset");
        form_.file = folder_.NewStills() + QStringLiteral("sunset.jpg");
        ASSERT_TRUE(WriteJpeg(form_.file, 32, 24));
    }
    // Gives the reason PlanAdd refuses the fixture's form, or an empty string when it makes a
    // plan. Tests stream it into their assertions so that a failure shows the reason.
    QString Problem() const
    {
        const auto plan = PlanAdd(form_, folder_.Stills());
        return std::holds_alternative<QString>(plan) ? std::get<QString>(plan) : QString();
    }

    // Members are built in this order and destroyed in reverse, so the time zone is set before
    // SetUp calls Local and outlives the folder and the form.
    ScopedTimeZone utc_{"UTC"};
    ScratchProgramFolder folder_;
    AdderForm form_;
};

TEST_F(PlanAddTest, PlansTheMoveIntoTheStillsFolder)
{
    const auto plan = PlanAdd(form_, folder_.Stills());
    ASSERT_TRUE(std::holds_alternative<AddPlan>(plan)) << Problem().toStdString();
    EXPECT_EQ(std::get<AddPlan>(plan).source, form_.file.toStdString());
    // Only the title is filled in. The empty fields keep their separators, which leaves three
    // carets in a row after it.
    EXPECT_EQ(std::get<AddPlan>(plan).target, (folder_.Stills() + "^Sunset^^^3^0").toStdString());
}

TEST_F(PlanAddTest, SaysWhyAPictureCannotBeAdded)
{
    // Each form below is a copy of the valid one with a single fault, so no row can pass because
    // of another row's problem.
    AdderForm noFile = form_;
    noFile.file.clear();
    AdderForm gone = form_;
    gone.file += QStringLiteral(".gone");
    AdderForm neverThere = form_;
    neverThere.file = folder_.Program() + QStringLiteral("nowhere/at all.jpg");
    AdderForm folder = form_;
    folder.file = folder_.NewStills();
    AdderForm link = form_;
    link.file = folder_.NewStills() + QStringLiteral("link.jpg");
    // The link points at the valid picture. Following it would find nothing wrong, so the refusal
    // has to come from looking at the link itself.
    ASSERT_TRUE(QFile::link(form_.file, link.file));
    AdderForm caret = form_;
    caret.info = QStringLiteral("sun^sea");
    // The letter is one that names may carry, so only the length can cause the refusal. With 37,
    // 37 and 128 letters, the lengths accepted above, the fields alone take 404 bytes in UTF-8.
    AdderForm longName = form_;
    // Every field at its limit in two-byte characters: far beyond 255 bytes.
    longName.title = QString(kTitleLimit, QChar(0xE4));
    longName.info = QString(kInfoLimit, QChar(0xE4));
    longName.hyperlink = QString(kHyperlinkLimit, QChar(0xE4));
    struct Row {
        const char* name;
        AdderForm form;
        QString stills;
        const char* words;
    };
    const Row rows[] = {
        {"no file", noFile, folder_.Stills(), "No picture is chosen"},
        {"file gone", gone, folder_.Stills(), "There is no file"},
        {"path that never was", neverThere, folder_.Stills(), "There is no file"},
        {"a folder", folder, folder_.Stills(), "is a folder, not a picture file"},
        {"a symbolic link", link, folder_.Stills(), "is a symbolic link"},
        {"folder missing", form_, folder_.Program() + "Media/Gone/", "is missing"},
        {"name too long", longName, folder_.Stills(), "at most 255"},
        {"separator in a field", caret, folder_.Stills(), "info contains '^'"},
    };
    for (const Row& row : rows) {
        const auto plan = PlanAdd(row.form, row.stills);
        // This has to stop the test on a mismatch, because std::get throws when the variant holds
        // the other alternative.
        ASSERT_TRUE(std::holds_alternative<QString>(plan)) << row.name;
        EXPECT_TRUE(std::get<QString>(plan).contains(QLatin1String(row.words)))
            << row.name << ": " << std::get<QString>(plan).toStdString();
        EXPECT_FALSE(std::get<QString>(plan).contains(QLatin1String("no longer")))
            << row.name << ": nothing says the file was there before";
    }
}

// The five characters the name stores in place of others would come back as those others
// ("Café" as "Caf/"): each is refused by name, in whichever field it stands.
TEST_F(PlanAddTest, RefusesTheCharactersTheNameCannotCarry)
{
    struct Row {
        // A pointer to member lets a row say which field gets the text, so one loop covers title,
        // info and hyperlink.
        QString AdderForm::*field;
        const char* text;
        const char* words;
    };
    const Row rows[] = {
        {&AdderForm::title, "Caf\u00E9", "The title contains '\u00E9'"},
        {&AdderForm::info, "\u00E0 la carte", "The info contains '\u00E0'"},
        {&AdderForm::hyperlink, "sm\u00E5.htm", "The hyperlink contains '\u00E5'"},
        {&AdderForm::title, "Ch\u00E2teau", "The title contains '\u00E2'"},
        {&AdderForm::info, "\u00C7a va", "The info contains '\u00C7'"},
    };
    for (const Row& row : rows) {
        AdderForm form = form_;
        form.*row.field = QString::fromUtf8(row.text);
        const auto plan = PlanAdd(form, folder_.Stills());
        ASSERT_TRUE(std::holds_alternative<QString>(plan)) << row.text;
        EXPECT_TRUE(std::get<QString>(plan).contains(QString::fromUtf8(row.words)))
            << std::get<QString>(plan).toStdString();
    }
    // What the name carries by substitution, and other accented letters, go through.
    for (const char* text : {"a/b\\c:d?e\u00A9", "\u00E8\u00E1\u00E4\u00C9\u00E7\u00F8"}) {
        AdderForm form = form_;
        form.info = QString::fromUtf8(text);
        EXPECT_TRUE(std::holds_alternative<AddPlan>(PlanAdd(form, folder_.Stills()))) << text;
    }
}

// The calendar finds its pictures by title: a second picture with a title the collection holds
// would never show on its dates. The picture that has the very same name is the one the add
// would replace, and is not another.
TEST_F(PlanAddTest, FindsAnotherPictureWithTheSameTitle)
{
    // Asks anew on each call, so that the same form can be checked again after every file added to
    // the folder.
    const auto otherTitle = [this](const AdderForm& form) {
        return OtherPictureWithTitle(form, folder_.Stills());
    };
    EXPECT_FALSE(otherTitle(form_));
    WriteJpeg(folder_.Stills() + QStringLiteral("^Sunset^^^3^0"), 8, 8);
    EXPECT_FALSE(otherTitle(form_)) << "the picture the add replaces";
    WriteJpeg(folder_.Stills() + QStringLiteral("^sunset^^^3^0"), 8, 8);
    WriteJpeg(folder_.Stills() + QStringLiteral(".^Sunset^hidden^^3^0"), 8, 8);
    EXPECT_FALSE(otherTitle(form_)) << "another letter case; a name the calendar does not scan";

    // Same title but different info, hence a different file name: the add would not replace this
    // picture, so it counts as another. The answer is the bare file name, without its folder.
    WriteJpeg(folder_.Stills() + QStringLiteral("^Sunset^Beach^^21797552000^0"), 8, 8);
    ASSERT_TRUE(otherTitle(form_));
    EXPECT_EQ(*otherTitle(form_), "^Sunset^Beach^^21797552000^0");

    // The title as the calendar reads it back: '/' travels as é.
    AdderForm slash = form_;
    // Compared as typed, this title would never match a stored name. The file written below holds
    // é where the title has the slash, and must be found.
    slash.title = QStringLiteral("Sun/set");
    EXPECT_FALSE(otherTitle(slash));
    WriteJpeg(folder_.Stills() + QString::fromUtf8("^Sun\u00E9set^x^^3^0"), 8, 8);
    EXPECT_TRUE(otherTitle(slash));
}

// --- the move ----------------------------------------------------------------------------

class StillMoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both folders lie in one temporary directory and so on one file system, where a plain
        // rename can work.
        ASSERT_TRUE(QDir(dir_.path()).mkpath("from"));
        ASSERT_TRUE(QDir(dir_.path()).mkpath("to"));
        WriteFile(source_, "new picture");
    }
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        // WriteOnly empties an existing file, and the destructor closes it on return, so the bytes
        // can be read back at once. The assertion inside is why this helper returns void.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList TargetFolder() const
    {
        // Hidden files are listed too, so that a leftover temporary file whose name starts with a
        // dot does not go unnoticed.
        return QDir(dir_.path() + "/to").entryList(QDir::Files | QDir::Hidden);
    }

    // Has to stay ahead of source_ and target_, whose initializers call dir_.path().
    QTemporaryDir dir_;
    QString source_ = dir_.path() + "/from/pick.jpg";
    QString target_ = dir_.path() + "/to/^A^^^3^0";
};

TEST_F(StillMoverTest, MovesAndReplacesOnlyWhenAllowed)
{
    using Move = MoveResult (*)(const std::string&, const std::string&, bool);
    // The rename of one file system and the copy that crosses file systems.
    for (Move move : {Move{&MoveStill}, Move{&CopyStillInto}}) {
        // Written anew for each function, since the round before has moved the source away.
        WriteFile(source_, "new picture");
        WriteFile(target_, "old picture");
        // Without leave to replace, an existing target ends the move and both files keep their
        // bytes. The same call with true then succeeds, which shows that the flag alone makes the
        // difference.
        EXPECT_EQ(move(source_.toStdString(), target_.toStdString(), false).outcome,
                  MoveOutcome::TargetExists);
        EXPECT_EQ(ReadAll(target_), "old picture");
        EXPECT_EQ(ReadAll(source_), "new picture");

        EXPECT_EQ(move(source_.toStdString(), target_.toStdString(), true).outcome,
                  MoveOutcome::Moved);
        EXPECT_EQ(ReadAll(target_), "new picture");
        EXPECT_FALSE(QFile::exists(source_));
        EXPECT_EQ(TargetFolder(), QStringList{"^A^^^3^0"}) << "no temporary file is left";
        QFile::remove(target_);
    }
}

// A symbolic link in New Stills is not a picture: moved as it is, the still folder would hold a
// link to a picture elsewhere (or to nothing). The file itself is looked at, not its target.
TEST_F(StillMoverTest, ASymbolicLinkIsRefusedAndLeftAlone)
{
    const QString link = dir_.path() + "/from/link.jpg";
    const QString dangling = dir_.path() + "/from/dangling.jpg";
    ASSERT_TRUE(QFile::link(source_, link));
    // The file this link names is never created. Following the link would end in ENOENT, so the
    // ELOOP expected below shows that the link itself was examined.
    ASSERT_TRUE(QFile::link(dir_.path() + "/from/gone.jpg", dangling));
    using Move = MoveResult (*)(const std::string&, const std::string&, bool);
    for (Move move : {Move{&MoveStill}, Move{&CopyStillInto}}) {
        for (const QString& path : {link, dangling}) {
            for (bool replace : {false, true}) {
                const MoveResult result =
                    move(path.toStdString(), target_.toStdString(), replace);
                EXPECT_EQ(result.outcome, MoveOutcome::Failed) << path.toStdString();
                EXPECT_EQ(result.error, ELOOP) << path.toStdString();
                // isSymLink also holds for the dangling link, for which QFile::exists would answer
                // false.
                EXPECT_TRUE(QFileInfo(path).isSymLink()) << path.toStdString();
                EXPECT_TRUE(TargetFolder().isEmpty()) << path.toStdString();
            }
        }
    }
    EXPECT_EQ(ReadAll(source_), "new picture");
}

TEST_F(StillMoverTest, CopyKeepsTheSourcesPermissions)
{
    // Read and write for the owner and read for group and others make 0644, the mode checked on
    // the target.
    ASSERT_TRUE(QFile::setPermissions(source_, QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ReadGroup | QFile::ReadOther));
    ASSERT_EQ(CopyStillInto(source_.toStdString(), target_.toStdString(), false).outcome,
              MoveOutcome::Moved);
    struct stat info {};
    ASSERT_EQ(::stat(target_.toLocal8Bit().constData(), &info), 0);
    // The mask drops the file type bits that st_mode also carries. A copy left readable by its
    // owner only, 0600, would fail here.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(StillMoverTest, AFailedMoveLeavesTheSourceAndNoTrace)
{
    const QString intoMissing = dir_.path() + "/gone/^A^^^3^0";
    // Rename and copy must report the same error for a missing target folder, so a caller need not
    // know which of them ran.
    for (auto move : {&MoveStill, &CopyStillInto}) {
        const MoveResult result = move(source_.toStdString(), intoMissing.toStdString(), false);
        EXPECT_EQ(result.outcome, MoveOutcome::Failed);
        EXPECT_EQ(result.error, ENOENT);
        EXPECT_EQ(ReadAll(source_), "new picture");
    }
    // Here the source is what does not exist; the target folder has to stay empty all the same.
    EXPECT_EQ(MoveStill(source_.toStdString() + "x", target_.toStdString(), false).outcome,
              MoveOutcome::Failed);
    EXPECT_TRUE(TargetFolder().isEmpty());
}

// Runs the move as an unprivileged user (root gives up root in the child, since permissions
// do not bind root); the child's exit code is the outcome.
int MoveOutcomeAsUnprivileged(const std::string& source, const std::string& target)
{
    // Root given up with setuid cannot be taken back, so the move runs in a child and the test
    // process keeps its rights for the checks and the cleanup.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. Exit
        // code 100 means the rights could not be dropped. _exit skips the exit handlers and the
        // output buffers copied from the parent.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        ::_exit(static_cast<int>(MoveStill(source, target, false).outcome));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 200 stands for a child that did not exit by itself, for example one ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// A picture in a folder the user may not change, on the same file system: the rename fails, the
// copy goes through the temporary name and the source stays.
TEST_F(StillMoverTest, ASourceInAFolderTheUserMayNotChangeIsCopiedAndStays)
{
    using P = QFile::Permission;
    const QFile::Permissions open = P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup |
                                    P::ExeGroup | P::ReadOther | P::ExeOther;
    // QTemporaryDir makes its folder for the owner alone. The child may be another user and needs
    // 0755 here to reach the folders inside.
    ASSERT_TRUE(QFile::setPermissions(dir_.path(), open));
    ASSERT_TRUE(QFile::setPermissions(dir_.path() + "/to",
                                      open | P::WriteGroup | P::WriteOther));
    // Readable by all, writable by its owner only; the unprivileged child is not the owner
    // where the test runs as root, and nobody may write it where it runs as a user.
    const QFile::Permissions fromMode =
        ::geteuid() == 0 ? open : open & ~QFile::Permissions(P::WriteOwner);
    // A rename needs write permission on the folder that holds the file, not on the file. Taking
    // it away here, 0555 when not root, makes the rename fail while the source can still be read.
    ASSERT_TRUE(QFile::setPermissions(dir_.path() + "/from", fromMode));
    // Read permission for others is what lets the child copy the picture when it runs under a
    // different user.
    ASSERT_TRUE(QFile::setPermissions(source_, P::ReadOwner | P::WriteOwner | P::ReadOther));

    EXPECT_EQ(MoveOutcomeAsUnprivileged(source_.toStdString(), target_.toStdString()),
              static_cast<int>(MoveOutcome::SourceKept));
    // The owner needs write permission again, or the temporary directory could not delete the
    // source at the end.
    QFile::setPermissions(dir_.path() + "/from", open);
    EXPECT_EQ(ReadAll(target_), "new picture");
    EXPECT_EQ(ReadAll(source_), "new picture");
    EXPECT_EQ(TargetFolder(), QStringList{"^A^^^3^0"}) << "no temporary file is left";
}

}  // namespace
