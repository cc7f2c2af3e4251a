#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>

#include "platform/ui/Beep.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/BrowserCommand.h"
#include "shared/controls/CUrlStatic.h"
#include "tests/support/ui/ScopedBeepCounter.h"
#include "tests/support/ui/ScopedMessageBoxResponder.h"
#include "tests/support/ui/ScopedShellRecorder.h"
#include "tests/support/ui/WidgetTestSupport.h"

namespace {

class UrlStaticTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApp();
        window_.resize(400, 200);
        link_ = new CUrlStatic(&window_);
        link_->setGeometry(20, 30, 200, 20);
        window_.show();
    }

    QImage RenderLink() { return Render(link_); }

    QWidget window_;
    // Owned by window_ through Qt's parent link, so the fixture never deletes it.
    CUrlStatic* link_ = nullptr;
    ScopedBeepCounter beeps_;
    ScopedMessageBoxResponder boxes_;
};

// The result of opening; the recording seams answer at once.
int OpenNow(CUrlStatic& link, const QString& target)
{
    // Stays -1 if the callback has not run by the time this function returns. No test expects -1,
    // so a late or missing answer fails the comparison.
    int result = -1;
    link.OpenTarget(target, [&](int code) { result = code; });
    return result;
}

struct NoBrowser {
    // An empty lookup takes away the fallback to a browser, so a failed open keeps its own code
    // instead of being rescued by a started process.
    ScopedSeam<BrowserCommandSeam> seam{[] { return std::optional<BrowserCommand>(); }};
};

// Covers both directions: with no target the text becomes the target and the tooltip, and with no
// text the target becomes the text.
TEST_F(UrlStaticTest, TextAndTargetCompleteEachOtherOnAttach)
{
    link_->setText("www.example.org");
    link_->Attach();
    EXPECT_EQ(link_->Target(), "www.example.org");
    EXPECT_EQ(link_->toolTip(), "www.example.org");
    EXPECT_EQ(link_->cursor().shape(), Qt::PointingHandCursor);

    // A child of window_ on the stack is destroyed at the end of the test body, before the
    // fixture's window, and so leaves its parent's list before the parent deletes its children.
    CUrlStatic empty(&window_);
    empty.SetTarget("https://example.org/a");
    empty.Attach();
    EXPECT_EQ(empty.text(), "https://example.org/a");
    EXPECT_TRUE(empty.font().underline());
}

TEST_F(UrlStaticTest, AutoSizeKeepsTheCornerOrTheCentreThatTheAlignmentNames)
{
    link_->setText("short");
    link_->Attach();
    // Measured after Attach, because attaching can change the font (the test above finds it
    // underlined) and the expected size must come from the font in use.
    const QFontMetrics metrics(link_->font());
    EXPECT_EQ(link_->geometry(),
              QRect(20, 30, metrics.horizontalAdvance("short"), metrics.height()));

    CUrlStatic centred(&window_);
    centred.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The odd sizes give an exact middle pixel: 100 + 200 / 2 = 200 across and 100 + 40 / 2 = 120
    // down.
    centred.setGeometry(100, 100, 201, 41);
    centred.setText("centred text");
    centred.Attach();
    const QRect fitted = centred.geometry();
    EXPECT_EQ(fitted.width(), QFontMetrics(centred.font()).horizontalAdvance("centred text"));
    // The fitted width or height may be even, which has no middle pixel, so the centre may be off
    // by one.
    EXPECT_LE(std::abs(fitted.center().x() - 200), 1);
    EXPECT_LE(std::abs(fitted.center().y() - 120), 1);

    CUrlStatic fixed(&window_);
    fixed.setGeometry(10, 10, 300, 30);
    // Turned off before Attach, so the label keeps 300 x 30 although "x" needs far less.
    fixed.SetAutoSize(false);
    fixed.setText("x");
    fixed.Attach();
    EXPECT_EQ(fixed.geometry(), QRect(10, 10, 300, 30));
}

TEST_F(UrlStaticTest, HoverTurnsTheTextToTheHoverColourAndBack)
{
    link_->setText("link");
    link_->Attach();
    EXPECT_TRUE(HasPixel(RenderLink(), link_->rect(), CUrlStatic::kLinkColor.rgb()));
    // Enter and leave are sent straight to the label, so the result does not depend on where the
    // real pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(link_->mapToGlobal(QPoint(2, 2))));
    QApplication::sendEvent(link_, &enter);
    EXPECT_TRUE(link_->IsHovering());
    // The hover colour is read from the label's palette and not from a constant, so the test holds
    // under any colour scheme.
    const QRgb hover = link_->palette().color(QPalette::Highlight).rgb();
    EXPECT_TRUE(HasPixel(RenderLink(), link_->rect(), hover));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link_, &leave);
    EXPECT_FALSE(link_->IsHovering());
    EXPECT_TRUE(HasPixel(RenderLink(), link_->rect(), CUrlStatic::kLinkColor.rgb()));
}

TEST_F(UrlStaticTest, SuccessfulClickVisitsAndAFailedOneBeepsReportsAndUnvisits)
{
    // Needed for the second half: with a browser available, the failing shell could still end in a
    // successful open.
    NoBrowser noBrowser;
    link_->SetTarget("https://example.org/");
    link_->setText("example");
    link_->Attach();
    {
        ScopedShellRecorder shell(true);
        Click(link_, QPoint(2, 2));
        // Stops the test here if nothing was opened, since the next line indexes the list.
        ASSERT_EQ(shell.Opened().size(), 1u);
        EXPECT_EQ(shell.Opened()[0].target, "https://example.org/");
    }
    EXPECT_TRUE(link_->IsVisited());
    EXPECT_TRUE(HasPixel(RenderLink(), link_->rect(), CUrlStatic::kVisitedColor.rgb()));
    EXPECT_EQ(beeps_.Count(), 0);

    ScopedShellRecorder shell(false);
    // The link is visited at this point, so this click shows that a failure takes the visited
    // state away again and does not merely fail to set it.
    Click(link_, QPoint(2, 2));
    EXPECT_FALSE(link_->IsVisited());
    EXPECT_EQ(beeps_.Count(), 1);
    ASSERT_EQ(boxes_.Requests().size(), 1u);
    EXPECT_EQ(boxes_.Requests()[0].icon, MessageBoxIcon::Warning);
    EXPECT_EQ(boxes_.Requests()[0].text,
              "Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
              "filename extension.");
    EXPECT_TRUE(HasPixel(RenderLink(), link_->rect(), CUrlStatic::kLinkColor.rgb()));
}

// Codes without a message of their own, be they small, above 32 or negative, fall back to a text
// with the number in it. Zero is not such a case. The blank at the end of the text for 26 is part
// of what is compared.
TEST_F(UrlStaticTest, ErrorTextsFollowTheShellCodes)
{
    const std::pair<int, const char*> cases[] = {
        {26, "A sharing violation occurred. "},
        {4, "Unknown Error (4) occurred."},
        {0, "The operating system is out\nof memory or resources."},
        {33, "Unknown Error (33) occurred."},
        {-7, "Unknown Error (-7) occurred."},
    };
    for (const auto& [code, message] : cases) {
        EXPECT_EQ(CUrlStatic::ErrorText(code),
                  QStringLiteral("Unable to open hyperlink:\n\n") + QString::fromUtf8(message))
            << code;
    }
}

TEST_F(UrlStaticTest, MissingLocalFilesGiveTheFileAndPathCodes)
{
    NoBrowser noBrowser;
    ScopedShellRecorder shell(false);
    // A missing folder gives 3, while a missing file in a folder that exists gives 2. The file URL
    // below gets the same answer as the plain path.
    EXPECT_EQ(OpenNow(*link_, "/nonexistent-dovrin-folder/page.htm"), 3);
    EXPECT_EQ(OpenNow(*link_, "/tmp/nonexistent-dovrin-page.htm"), 2);
    EXPECT_EQ(OpenNow(*link_, "file:///tmp/nonexistent-dovrin-page.htm"), 2);
    EXPECT_TRUE(shell.Started().empty());
}

TEST_F(UrlStaticTest, BrowserFallbackPassesFolderAndTargetAsOneArgumentWithoutAShell)
{
    ScopedSeam<BrowserCommandSeam> browser([] {
        return std::optional<BrowserCommand>(BrowserCommand{"/usr/bin/browser", {"--new-window"}});
    });
    link_->SetHtmlFolder("/opt/dovrin/Media/Html/");
    {
        ScopedShellRecorder shell(false);
        // Only the desktop's open fails; the browser starts.
        ScopedSeam<ProcessStartSeam> start([&](const ProcessStartRequest&) { return true; });
        EXPECT_GT(OpenNow(*link_, "a b;rm -rf ~ $(x).htm"), 32);
    }
    ScopedShellRecorder shell(false);
    // With the recorder alone the browser's start fails too, and the result is 2; the request is
    // recorded all the same.
    const int result = OpenNow(*link_, "a b;rm -rf ~ $(x).htm");
    EXPECT_EQ(result, 2);  // the browser could not be started
    ASSERT_EQ(shell.Started().size(), 1u);
    const ProcessStartRequest& started = shell.Started()[0];
    EXPECT_EQ(started.program, "/usr/bin/browser");
    // Blanks, semicolon and $(x) arrive unchanged inside one list item. Splitting the target or
    // passing it through a command line would change the number or the content of the arguments.
    EXPECT_EQ(started.arguments,
              QStringList({"--new-window", "/opt/dovrin/Media/Html/a b;rm -rf ~ $(x).htm"}));
}

TEST_F(UrlStaticTest, WithoutABrowserTheShellCodeIsReported)
{
    NoBrowser noBrowser;
    const std::pair<ShellOpenResult, int> cases[] = {
        {ShellOpenResult::NoOpener, 31},
        {ShellOpenResult::Failed, 27},
        {ShellOpenResult::NotFound, 2},
    };
    // With no browser to fall back on, the opener's result is translated into its code and no
    // process is started.
    for (const auto& [result, code] : cases) {
        ScopedShellRecorder shell(result, false);
        EXPECT_EQ(OpenNow(*link_, "https://example.org/"), code);
        EXPECT_TRUE(shell.Started().empty());
    }
}

// A relative link that the opener cannot find ends in the browser, with the HTML folder before
// the target, and counts as opened.
TEST_F(UrlStaticTest, ALinkTheOpenerCannotFindEndsInTheBrowserWithTheHtmlFolder)
{
    ScopedSeam<ShellOpenSeam> open(
        [](const ShellOpenRequest&) { return ShellOpenResult::NotFound; });
    std::vector<ProcessStartRequest> started;
    // Records and succeeds, where the recorder built with false above makes the start fail.
    ScopedSeam<ProcessStartSeam> start([&](const ProcessStartRequest& request) {
        started.push_back(request);
        return true;
    });
    ScopedSeam<BrowserCommandSeam> browser(
        [] { return std::optional<BrowserCommand>(BrowserCommand{"browser", {}}); });
    link_->SetTarget("pictures.htm");
    link_->setText("pictures");
    link_->SetHtmlFolder("/opt/dovrin/Media/Html/");
    link_->Attach();
    std::vector<int> clicks;
    // The connection lasts as long as link_, which outlives the local vector, so no click may be
    // sent after this test body ends.
    QObject::connect(link_, &CUrlStatic::clicked, [&](int result) { clicks.push_back(result); });
    Click(link_, QPoint(2, 2));
    ASSERT_EQ(clicks.size(), 1u);
    // NotFound alone would give 2, as in the test above; the started browser turns it into a
    // success.
    EXPECT_GT(clicks[0], 32);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].arguments, QStringList{"/opt/dovrin/Media/Html/pictures.htm"});
    EXPECT_TRUE(link_->IsVisited());
    EXPECT_EQ(beeps_.Count(), 0);
}

// A listener hears a link named by its text and described by its target; Tab reaches it while
// it has a target, and Enter or Space open the target as a click does.
TEST_F(UrlStaticTest, ReadAsALinkThatTheKeyboardReachesAndOpens)
{
    ScopedShellRecorder shell;
    link_->setText("www.example.org");
    link_->Attach();
    // Qt keeps this interface for the widget, so it is not deleted here, and it is asked again
    // below after the target has changed.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(link_);
    EXPECT_EQ(read->role(), QAccessible::Link);
    EXPECT_EQ(read->text(QAccessible::Name), "www.example.org");
    EXPECT_EQ(read->text(QAccessible::Description), "www.example.org");
    EXPECT_TRUE(link_->focusPolicy() & Qt::TabFocus);
    // Tab may give the link the focus, but a mouse click must not.
    EXPECT_FALSE(link_->focusPolicy() & Qt::ClickFocus);

    // Two keys must give two openings, so being visited after the first does not stop the second.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(link_, &press);
        EXPECT_TRUE(press.isAccepted());
    }
    ASSERT_EQ(shell.Opened().size(), 2u);
    EXPECT_EQ(shell.Opened()[1].target, "www.example.org");
    EXPECT_TRUE(link_->IsVisited());

    // Another key is the window's.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // An ignored key event travels on to the parent widget; it ends up not accepted because the
    // window does not use Escape either.
    QApplication::sendEvent(link_, &tab);
    EXPECT_FALSE(tab.isAccepted());

    // Without a target there is nothing to reach.
    link_->SetTarget(QString());
    EXPECT_EQ(link_->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(read->text(QAccessible::Description), "");
}

TEST_F(UrlStaticTest, TheFocusShowsOnlyWhileTheLinkHasIt)
{
    auto* other = new QWidget(&window_);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(0, 100, 20, 20);
    // A child added to a window that is already visible stays hidden until shown, and a hidden
    // widget cannot take the focus.
    other->show();
    link_->setText("www.example.org");
    link_->Attach();
    // hasFocus is true only in the active window, so without this the assertion below could fail
    // for a reason outside the label.
    QApplication::setActiveWindow(&window_);
    other->setFocus();
    const QImage unfocused = RenderLink();
    link_->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(link_->hasFocus());
    EXPECT_NE(RenderLink(), unfocused);
    other->setFocus();
    // The picture must match the first one exactly, so no trace of the focus mark may remain.
    EXPECT_EQ(RenderLink(), unfocused);
}

}  // namespace
