/*
 * Checks how a command for opening a page is cut down to a program and its leading arguments.
 * Desktop Exec lines are split into words and the words kept up to the page placeholder; the
 * lookups by desktop entry and by browser variable then give that program with its arguments, or
 * nothing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ui/BrowserCommand.h"

namespace {

const QStringList kPage = {"%u", "%U", "%f", "%F"};

TEST(BrowserCommandTest, ExecLinesSplitByTheDesktopQuotingRules)
{
    // Blanks part words only outside quotes; inside them a backslash keeps the next quote or
    // backslash as it is, and an empty pair still counts as a word.
    const std::pair<QString, QStringList> cases[] = {
        {"firefox-esr %u", {"firefox-esr", "%u"}},
        {"  chromium   --incognito  %U ", {"chromium", "--incognito", "%U"}},
        {"\"/opt/My Browser/run\" --x \"%u\"", {"/opt/My Browser/run", "--x", "%u"}},
        {"sh \"a \\\"quoted\\\" \\\\ word\"", {"sh", "a \"quoted\" \\ word"}},
        {"\"\"", {""}},
    };
    for (const auto& [exec, words] : cases) EXPECT_EQ(SplitDesktopExec(exec), words) << exec.toStdString();
}

TEST(BrowserCommandTest, WordsStopAtThePagePlaceholder)
{
    // Text before the placeholder in its own word stays, so --app=%u gives --app=, while %i and %c
    // are dropped without ending the words and %% becomes one percent sign.
    const std::pair<QStringList, QStringList> cases[] = {
        {{"firefox", "--new-window", "%u", "--after"}, {"firefox", "--new-window"}},
        {{"browser", "--app=%u"}, {"browser", "--app="}},
        {{"browser", "%i", "--class", "%c", "%F"}, {"browser", "--class"}},
        {{"browser", "--percent=100%%"}, {"browser", "--percent=100%"}},
        {{"browser"}, {"browser"}},
    };
    for (const auto& [words, kept] : cases) {
        EXPECT_EQ(WordsBeforePlaceholder(words, kPage), kept) << words.join(' ').toStdString();
    }
}

TEST(BrowserCommandTest, DesktopEntryExecIsReadFromItsMainGroup)
{
    QTemporaryDir home;
    QTemporaryDir system;
    ASSERT_TRUE(QDir(system.path()).mkpath("applications"));
    QFile entry(system.path() + "/applications/web.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // The action group stands first with an Exec of its own, so taking the first Exec found would
    // give web --new-window instead.
    entry.write("[Desktop Action new-window]\nExec=web --new-window %u\n\n"
                "[Desktop Entry]\nName=Web\nExec=/usr/bin/web --private %u\nType=Application\n");
    entry.close();

    // The entry lies under the second folder, so an empty first folder must not end the search.
    const auto browser = BrowserFromDesktopEntry("web.desktop", {home.path(), system.path()});
    ASSERT_TRUE(browser.has_value());
    EXPECT_EQ(browser->program, "/usr/bin/web");
    EXPECT_EQ(browser->arguments, QStringList({"--private"}));

    EXPECT_FALSE(BrowserFromDesktopEntry("missing.desktop", {system.path()}).has_value());
    EXPECT_FALSE(BrowserFromDesktopEntry("../web.desktop", {system.path() + "/x"}).has_value());
    EXPECT_FALSE(BrowserFromDesktopEntry("", {system.path()}).has_value());
}

TEST(BrowserCommandTest, BrowserVariableTakesItsFirstCommand)
{
    auto first = BrowserFromBrowserVariable("w3m -o x %s:firefox");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->program, "w3m");
    EXPECT_EQ(first->arguments, QStringList({"-o", "x"}));

    // Empty entries between the colons are passed over, so the third one counts here.
    auto afterEmpty = BrowserFromBrowserVariable("::lynx");
    ASSERT_TRUE(afterEmpty.has_value());
    EXPECT_EQ(afterEmpty->program, "lynx");
    EXPECT_FALSE(BrowserFromBrowserVariable("").has_value());
}

}  // namespace
