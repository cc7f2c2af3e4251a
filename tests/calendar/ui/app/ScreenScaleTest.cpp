// The windows on a screen of device pixel ratio 1 or 2 (QT_SCALE_FACTOR, which CTest sets for
// each of the two programs built from this file): every bitmap a window shows is the artwork
// drawn for that ratio, pixel for pixel up to the rounding of Qt's raster paths, at the place
// the layout gives it, and pictures and text are drawn at the device's own pixels.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "adder/CPictureAdderDlg.h"
#include "calendar/ui/app/CCalendarApp.h"
#include "calendar/ui/controls/CCalendarGrid.h"
#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "calendar/core/datafile/CalendarData.h"
#include "platform/base/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellOpen.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "shared/controls/CTextPopup.h"
#include "shared/imaging/CPicturePanel.h"
#include "tests/calendar/ui/mainwindow/CalendarTestFolder.h"
#include "tests/support/core/ScopedClockOverride.h"
#include "tests/support/ui/ImageCompare.h"
#include "tests/support/ui/ScopedMessageBoxResponder.h"
#include "tests/support/ui/ScopedShellRecorder.h"
#include "tests/support/ui/WindowProbes.h"

namespace {

using namespace calendar_test;

// The ratio this program runs at: 1 or 2, from the environment CTest gives it.
int ScreenRatio() { return qEnvironmentVariableIntValue("QT_SCALE_FACTOR"); }

// Bitmap `id` as the artwork tool wrote it for this ratio, read straight from the resources.
QImage Artwork(const char* set, int id)
{
    LoadBitmapResource(id);  // registers the embedded artwork
    const QString suffix = ScreenRatio() == 2 ? QStringLiteral("@2x") : QString();
    const QImage image(QStringLiteral(":/%1/bitmaps/%2%3.bmp")
                           .arg(QLatin1String(set))
                           .arg(id)
                           .arg(suffix));
    EXPECT_FALSE(image.isNull()) << set << " " << id;
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage Shot(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The window's own painting without its controls, at the screen's ratio.
QImage Background(QWidget& window)
{
    const int ratio = ScreenRatio();
    QImage image(window.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    window.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    image.setDevicePixelRatio(1);
    return image;
}

// The device pixels under `logical`, a rectangle in window pixels.
QImage Part(const QImage& image, const QRect& logical)
{
    const int ratio = ScreenRatio();
    return image.copy(QRect(logical.topLeft() * ratio, logical.size() * ratio));
}

// Whether some block of ratio x ratio device pixels (one window pixel) holds more than one
// colour: a picture drawn at the device's pixels does, an enlarged one never.
bool HasDetailFinerThanAWindowPixel(const QImage& image)
{
    const int ratio = ScreenRatio();
    for (int y = 0; y + ratio <= image.height(); y += ratio) {
        for (int x = 0; x + ratio <= image.width(); x += ratio) {
            for (int dy = 0; dy < ratio; ++dy) {
                for (int dx = 0; dx < ratio; ++dx) {
                    if (image.pixel(x + dx, y + dy) != image.pixel(x, y)) return true;
                }
            }
        }
    }
    return false;
}

// The share of the blocks of ratio x ratio device pixels that hold more than one colour.
double ShareOfWindowPixelsWithDetail(const QImage& image)
{
    const int ratio = ScreenRatio();
    int blocks = 0;
    int varied = 0;
    for (int y = 0; y + ratio <= image.height(); y += ratio) {
        for (int x = 0; x + ratio <= image.width(); x += ratio) {
            ++blocks;
            varied += HasDetailFinerThanAWindowPixel(image.copy(x, y, ratio, ratio)) ? 1 : 0;
        }
    }
    return blocks == 0 ? 0.0 : static_cast<double>(varied) / blocks;
}

class ScreenScaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCalendarApp::SetEnglishLocale();
        ASSERT_EQ(qApp->devicePixelRatio(), ScreenRatio());
    }

    void StartCalendar()
    {
        app_ = std::make_unique<CCalendarApp>(folder_.Folders());
        app_->LoadDayIcon();
        app_->ReadCommandLine({"dovrin"});
        window_ = std::make_unique<CCalendarDlg>(*app_);
        window_->show();
    }
    QWidget& Control(int id) { return *FindControl(*window_, id); }

    CalendarTestFolder folder_;
    ScopedMessageBoxResponder boxes_;
    ScopedShellRecorder shell_;
    ScopedClockOverride clock_{
        [] { return WallTime{std::chrono::seconds{SecondsFromLocal(2000, 3, 5, 12).value()}}; }};
    std::unique_ptr<CCalendarApp> app_;
    std::unique_ptr<CCalendarDlg> window_;
};

TEST_F(ScreenScaleTest, MainWindowDrawsTheArtworkOfItsRatio)
{
    StartCalendar();
    ASSERT_EQ(window_->devicePixelRatioF(), ScreenRatio());
    EXPECT_EQ(window_->size(), QSize(351, 470));  // the layout's size at every ratio

    const QImage narrow = Background(*window_);
    EXPECT_TRUE(ImagesMatch(narrow, Artwork("calendar", CalendarIds::kMainBackgroundBitmap)));

    struct Caption {
        int control;
        int bitmap;
    };
    const Caption hidden[] = {
        {CalendarIds::kOptionsCaption, CalendarIds::kOptionsCaptionBitmap},
        {CalendarIds::kTodayCaption, CalendarIds::kTodayCaptionBitmap},
        {CalendarIds::kNotesCaption, CalendarIds::kNotesHiddenCaptionBitmap},
    };
    // Each picture as its control draws it (neighbouring controls overlap their edges).
    for (const Caption& c : hidden) {
        SCOPED_TRACE(c.bitmap);
        EXPECT_EQ(Control(c.control).size(), QSize(68, 13));
        EXPECT_TRUE(ImagesMatch(Shot(Control(c.control)), Artwork("calendar", c.bitmap)));
    }

    static_cast<QAbstractButton&>(Control(CalendarIds::kNotesButton)).click();
    ASSERT_TRUE(window_->SidePanelShown());
    EXPECT_TRUE(ImagesMatch(Shot(Control(CalendarIds::kNotesCaption)),
                           Artwork("calendar", CalendarIds::kNotesShownCaptionBitmap)));
    QWidget& lamp = Control(CalendarIds::kTargetSwitch);
    EXPECT_EQ(lamp.size(), QSize(21, 97));
    EXPECT_TRUE(ImagesMatch(Shot(lamp), Artwork("calendar", CalendarIds::kPhoneBookLampBitmap)));
    const QImage wide = Background(*window_);
    EXPECT_TRUE(ImagesMatch(Part(wide, QRect(341, 0, 256, 470)),
                           Artwork("calendar", CalendarIds::kSidePanelBackgroundBitmap)));
}

TEST_F(ScreenScaleTest, MainWindowPictureAndTextAreDrawnAtDevicePixels)
{
    folder_.AddStill(DayStillName("Fine", 2000, 3, 5), Qt::darkGreen, QSize(1600, 1200));
    folder_.AddText("65.TXT", "Sharp letters at every scale\r\n");  // 5 March 2000
    StartCalendar();

    // Decoded for the frame's device pixels, not for its window pixels.
    const QSize frame = Control(CalendarIds::kPictureFrame).size();
    const QSize decoded = window_->PicturePanel().DecodedSize();
    EXPECT_GE(decoded.width(), frame.width() * ScreenRatio());
    EXPECT_GE(decoded.height(), frame.height() * ScreenRatio());

    auto* popup = window_->findChild<CTextPopup*>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOpen());
    const QImage text = Shot(*popup);
    EXPECT_EQ(text.size(), popup->size() * ScreenRatio());
    if (ScreenRatio() > 1) {
        EXPECT_TRUE(HasDetailFinerThanAWindowPixel(text));
    }
}

// The keyboard focus in the month grid: a dotted line one device pixel wide, at every ratio.
TEST_F(ScreenScaleTest, TheGridsFocusFrameIsDrawnInDevicePixels)
{
    StartCalendar();
    QApplication::setActiveWindow(window_.get());
    auto* grid = window_->findChild<CCalendarGrid*>();
    ASSERT_NE(grid, nullptr);
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(grid->hasFocus());

    const int ratio = ScreenRatio();
    const QImage shot = Shot(*window_);
    const QRect cell = grid->DayCellRect(4);  // 5 March 2000, the selected day
    // Dark and light pixels of a device column, down the middle of the cell's height, and the
    // longest run of dark ones.
    struct Column {
        int dark = 0, light = 0, longestDark = 0;
    };
    auto column = [&](int x) {
        Column found;
        int run = 0;
        for (int y = (cell.top() + 5) * ratio; y < (cell.bottom() - 5) * ratio; ++y) {
            const int grey = qGray(shot.pixel(x, y));
            run = grey < 60 ? run + 1 : 0;
            found.dark += grey < 60 ? 1 : 0;
            found.light += grey > 200 ? 1 : 0;
            found.longestDark = std::max(found.longestDark, run);
        }
        return found;
    };
    // Inside the selection's sunken edge: dots of one device pixel, black between white, with
    // the edge (no white in it) on the left and the grey fill on the right.
    const int line = (cell.left() + 4) * ratio;
    EXPECT_GE(column(line).dark, 3);
    EXPECT_GE(column(line).light, 3);
    EXPECT_EQ(column(line).longestDark, 1);
    EXPECT_EQ(column(line - 1).light, 0);
    EXPECT_EQ(column(line + 1).dark, 0);
    EXPECT_EQ(column(line + 1).light, 0);
}

TEST_F(ScreenScaleTest, OptionsLabelsAreTheArtworkOfTheRatio)
{
    CalendarData data(folder_.Folders());
    data.Load();
    COptionsDialog dialog(data, QString::fromStdString(folder_.Folders().packs));
    dialog.open();
    ASSERT_TRUE(dialog.BackgroundLoaded());
    struct Label {
        int control;
        int bitmap;
    };
    const Label labels[] = {
        {CalendarIds::kAllocateLabel, CalendarIds::kAllocateLabelBitmap},
        {CalendarIds::kAddPackLabel, CalendarIds::kAddLabelBitmap},
        {CalendarIds::kDownloadLabel, CalendarIds::kDownloadLabelBitmap},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.bitmap);
        // The label's control is a little wider than its picture, drawn from its left edge.
        const QImage artwork = Artwork("calendar", l.bitmap);
        const QImage shown = Shot(*FindControl(dialog, l.control));
        EXPECT_TRUE(ImagesMatch(shown.copy(artwork.rect()), artwork));
    }
    dialog.reject();
}

// A photograph of small blocks of random colours: whatever size it is made for, its neighbouring
// pixels differ.
void AddBusyStill(CalendarTestFolder& folder, const std::string& name)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); y += 8) {
        for (int x = 0; x < image.width(); x += 8) {
            image.setPixel(x, y, random.generate() | 0xff000000u);
        }
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, image.pixel(x & ~7, y & ~7));
    }
    image.save(QString::fromStdString(folder.Folders().stills + name), "JPG", 95);
}

TEST_F(ScreenScaleTest, OptionsThumbnailsAreDrawnAtDevicePixels)
{
    AddBusyStill(folder_, DayStillName("Busy", 2000, 3, 5));
    CalendarData data(folder_.Folders());
    data.Load();
    COptionsDialog dialog(data, QString::fromStdString(folder_.Folders().packs));
    dialog.open();
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(std::chrono::seconds(60));
    while (dialog.ThumbnailsLoading() && bound.isActive()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    ASSERT_FALSE(dialog.ThumbnailsLoading());

    // The 5th sits in the fifth day cell; the number's corner is left out.
    const auto* grid = dialog.findChild<const CCalendarGrid*>();
    ASSERT_NE(grid, nullptr);
    const QRect cell = grid->DayCellRect(4);
    const QImage shown = Part(Shot(dialog), cell.adjusted(cell.width() / 2, cell.height() / 2, -3, -3));
    const QRgb first = shown.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < shown.height() && !varied; ++y) {
        for (int x = 0; x < shown.width() && !varied; ++x) varied = shown.pixel(x, y) != first;
    }
    EXPECT_TRUE(varied) << "no thumbnail drawn in the cell";
    // Decoded for window pixels and enlarged, only about half the blocks would: those where the
    // enlargement's rounding falls.
    if (ScreenRatio() > 1) {
        EXPECT_GT(ShareOfWindowPixelsWithDetail(shown), 0.9);
    }
    dialog.reject();
}

TEST_F(ScreenScaleTest, AdderBackgroundIsTheArtworkOfTheRatio)
{
    CPictureAdderDlg adder(AdderFolders::ForProgramFolder(
        QString::fromStdString(folder_.Program())));
    adder.show();
    EXPECT_EQ(adder.size(), QSize(351, 470));
    EXPECT_TRUE(ImagesMatch(Background(adder), Artwork("adder", AdderIds::kBackgroundBitmap)));
}

}  // namespace
