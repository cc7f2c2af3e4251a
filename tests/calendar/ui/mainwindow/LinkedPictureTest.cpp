/*
 * Checks where the main window's linked picture is placed and what a click on it does. The first
 * test calls the offset calculation directly. The window tests go through the fixture: Start
 * writes a data file, builds the app and window on it and paints once, then ReleaseAt sends a
 * mouse release, and the recorded shell calls show whether the link was opened.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QMouseEvent>
#include <memory>

#include "calendar/ui/app/CCalendarApp.h"
#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "calendar/ui/mainwindow/LinkedPicture.h"
#include "platform/base/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellOpen.h"
#include "resources/ResourceIds.h"
#include "tests/calendar/ui/mainwindow/CalendarTestFolder.h"
#include "tests/support/core/ScopedClockOverride.h"
#include "tests/support/ui/ScopedMessageBoxResponder.h"
#include "tests/support/ui/ScopedShellRecorder.h"
#include "tests/support/ui/WindowProbes.h"

using namespace calendar_test;

namespace {

TEST(LinkedPictureOffsetTest, CentresAcrossAndSitsOnePixelAboveTheBottom)
{
    struct Case {
        QSize area, picture;
        QPoint expected;
    };
    // For the first row, x is (180 - 100) / 2 = 40 and y is 49 - 20 - 1 = 28. In the last row (180
    // - 201) / 2 is -10.5 and must become -11; plain integer division would truncate it to -10.
    const Case cases[] = {
        {{180, 49}, {100, 20}, {40, 28}},
        {{180, 49}, {101, 49}, {39, -1}},    // odd difference rounds down
        {{180, 49}, {201, 10}, {-11, 38}},   // wider than the area: rounds toward the left
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinkedPictureOffset(c.area, c.picture), c.expected) << c.picture.width();
    }
}

class LinkedPictureWindowTest : public ::testing::Test {
protected:
    void Start(const std::vector<std::uint8_t>& bmp, const std::string& link)
    {
        DataFileContent content;
        content.linkedPictureSize = static_cast<std::int32_t>(bmp.size());
        content.linkedPictureBytes = bmp;
        content.linkedPictureLink = link;
        folder_.WriteDataFile(content);
        app_ = std::make_unique<CCalendarApp>(folder_.Folders());
        window_ = std::make_unique<CCalendarDlg>(*app_);
        window_->grab();  // paints, which places the picture
    }

    // Takes the point in window coordinates and sends a release with no press before it. The event
    // is delivered synchronously, so its effects can be checked on return.
    void ReleaseAt(const QPoint& point)
    {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point),
                            QPointF(window_->mapToGlobal(point)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &release);
    }

    CalendarTestFolder folder_;
    ScopedClockOverride clock_{SecondsFromLocal(2000, 3, 5, 12).value()};
    ScopedMessageBoxResponder boxes_;
    ScopedShellRecorder shell_;
    // Declared after the folder and the overrides, so it is destroyed before them; the window,
    // which was built on the app, goes first of all.
    std::unique_ptr<CCalendarApp> app_;
    std::unique_ptr<CCalendarDlg> window_;
};

TEST_F(LinkedPictureWindowTest, DrawnCentredInItsAreaAndOpensItsLinkWhenClicked)
{
    Start(BmpFile({100, 20}, Qt::yellow), "http://example.org/sponsor");
    const QRect area = FindControl(*window_, CalendarIds::kLinkedPicture)->geometry();
    // The 40 expected below is (180 - 100) / 2, so it holds only for this width.
    ASSERT_EQ(area.width(), 180);
    const QRect drawn = window_->Linked().DrawnRect();
    // 21 is the picture's height of 20 plus the one pixel left free below it.
    EXPECT_EQ(drawn, QRect(area.left() + 40, area.top() + area.height() - 21, 100, 20));
    const QImage shot = window_->grab().toImage();
    EXPECT_EQ(shot.pixelColor(drawn.center()), QColor(Qt::yellow));

    ReleaseAt(QPoint(area.left() + 2, area.top() + 2));  // beside the picture
    EXPECT_TRUE(shell_.Opened().empty());
    ReleaseAt(drawn.center());
    ASSERT_EQ(shell_.Opened().size(), 1u);
    EXPECT_EQ(shell_.Opened()[0].target, QStringLiteral("http://example.org/sponsor"));
    EXPECT_EQ(shell_.Opened()[0].workingFolder,
              QString::fromStdString(folder_.Folders().html));
}

TEST_F(LinkedPictureWindowTest, BytesThatAreNoBitmapDrawNothing)
{
    // Starts with the bitmap signature, but five bytes are too few for even the file header.
    Start({'B', 'M', 1, 2, 3}, "http://example.org/");
    EXPECT_FALSE(window_->Linked().IsPresent());
    ReleaseAt(FindControl(*window_, CalendarIds::kLinkedPicture)->geometry().center());
    EXPECT_TRUE(shell_.Opened().empty());
}

}  // namespace
