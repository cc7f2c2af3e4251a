/*
 * Builds the About dialog without showing or running it, and checks its texts, logo, label widths
 * and OK button through the child widgets.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "calendar/ui/app/CAboutDlg.h"
#include "resources/Resources.h"
#include "shared/controls/CLinkLabel.h"
#include "tests/support/ui/TestApplication.h"

namespace {

TEST(AboutDlgTest, ShowsLogoVersionInFourteenPixelsAndTheWebSite)
{
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Dovrin"));

    CLinkLabel* version = about.VersionLabel();
    ASSERT_NE(version, nullptr);
    // Child widgets are identified by object names that are numbers in text form, here and for the
    // button "1" below.
    EXPECT_EQ(version->objectName(), QStringLiteral("1110"));
    EXPECT_EQ(version->text(), QStringLiteral("3.1"));
    EXPECT_EQ(version->font().pixelSize(), 14);

    bool webSiteShown = false;
    bool logoShown = false;
    bool platformShown = false;
    for (const QLabel* label : about.findChildren<QLabel*>()) {
        // The flags gather over the labels with |=, since a single label need not carry more than
        // one of the expected things.
        webSiteShown |= label->text() == ProductWebSiteAddress();
        platformShown |= label->text() == QStringLiteral("for Linux");
        EXPECT_FALSE(label->text().contains(QStringLiteral("Windows")))
            << label->text().toStdString();
        logoShown |= !label->pixmap().isNull();
        // Every text fits its label: "Version:" and the address are not cut.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->text().toStdString();
    }
    // An empty address would equal the text of any label without text, and the match above would
    // then prove nothing.
    EXPECT_FALSE(ProductWebSiteAddress().isEmpty());
    EXPECT_TRUE(webSiteShown);
    EXPECT_TRUE(logoShown);
    EXPECT_TRUE(platformShown);

    auto* ok = about.findChild<QPushButton*>(QStringLiteral("1"));
    ASSERT_NE(ok, nullptr);
    // The click has to close the dialog through its accept path; the result can be read without
    // exec().
    ok->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

}  // namespace
