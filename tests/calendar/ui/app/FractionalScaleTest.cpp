// The windows on a screen of a fractional device pixel ratio (QT_SCALE_FACTOR 1.25 or 1.5, which
// CTest sets for each of the programs built from this file), where a window pixel covers one
// device pixel or two by its place: the main window keeps its size through NOTES, the side
// panel's lists keep their frames on every side, and the month grids' lines keep one weight.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <cmath>
#include <memory>
#include <vector>

#include "calendar/core/media/StillCollection.h"
#include "calendar/ui/controls/CCalendarGrid.h"
#include "calendar/core/datafile/CalendarData.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "resources/ResourceIds.h"
#include "tests/calendar/ui/mainwindow/CalendarWindowFixture.h"

namespace {

using namespace calendar_test;

// The ratio this program runs at, from the environment CTest gives it.
double ScreenRatio() { return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(); }

// The window as the screen shows it, in device pixels.
QImage Shot(QWidget& window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The window drawn at one device pixel a window pixel, as on a screen at 100 percent.
QImage ShotAtOneToOne(QWidget& window)
{
    QImage image(window.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    window.render(&image);
    return image;
}

// The device pixel whose area holds the centre of window pixel `windowPixel`.
int DevicePixel(int windowPixel, double ratio)
{
    return static_cast<int>(std::floor((windowPixel + 0.5) * ratio));
}

// Plain fills of opaque colours: equal but for a step of rounding.
bool Near(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) <= 1 &&
           std::abs(qGreen(pixel) - colour.green()) <= 1 &&
           std::abs(qBlue(pixel) - colour.blue()) <= 1;
}

// ---------------------------------------------------------------------------------------------
// The grid's lines: along a row or a column of pixels, each run of the frames' dark or light
// colour, in order. Pixels of other colours (the cells, their numbers) only separate runs.

struct LineRun {
    bool dark;
    int length;
};

std::vector<LineRun> LineRuns(const std::vector<QRgb>& pixels, const QPalette& palette)
{
    const QColor dark = palette.color(QPalette::Dark);
    const QColor light = palette.color(QPalette::Light);
    std::vector<LineRun> runs;
    bool inRun = false;
    for (const QRgb pixel : pixels) {
        const bool isDark = Near(pixel, dark);
        const bool isLine = isDark || Near(pixel, light);
        if (isLine && inRun && runs.back().dark == isDark) {
            ++runs.back().length;
        } else if (isLine) {
            runs.push_back({isDark, 1});
        }
        inRun = isLine;
    }
    return runs;
}

std::vector<QRgb> Row(const QImage& image, int y, int fromX, int toX)
{
    std::vector<QRgb> pixels;
    for (int x = fromX; x < toX; ++x) pixels.push_back(image.pixel(x, y));
    return pixels;
}

std::vector<QRgb> Column(const QImage& image, int x, int fromY, int toY)
{
    std::vector<QRgb> pixels;
    for (int y = fromY; y < toY; ++y) pixels.push_back(image.pixel(x, y));
    return pixels;
}

// The lines of `scaled` are those of `oneToOne` with every window pixel of a line as `weight`
// device pixels: the same runs in the same order, each `weight` times as long.
testing::AssertionResult SameLinesWithWeight(const std::vector<LineRun>& scaled,
                                             const std::vector<LineRun>& oneToOne, int weight)
{
    if (oneToOne.size() < 4) {
        return testing::AssertionFailure() << "only " << oneToOne.size() << " lines at 1:1";
    }
    if (scaled.size() != oneToOne.size()) {
        return testing::AssertionFailure() << scaled.size() << " runs of line colours, "
                                           << oneToOne.size() << " at 1:1";
    }
    for (std::size_t i = 0; i < scaled.size(); ++i) {
        if (scaled[i].dark != oneToOne[i].dark ||
            scaled[i].length != oneToOne[i].length * weight) {
            return testing::AssertionFailure()
                   << "run " << i << " is " << (scaled[i].dark ? "dark" : "light") << " x"
                   << scaled[i].length << ", at 1:1 " << (oneToOne[i].dark ? "dark" : "light")
                   << " x" << oneToOne[i].length << " (weight " << weight << ")";
        }
    }
    return testing::AssertionSuccess();
}

// Across the grid of `window` through day cell rows 1 to 4 and down it through day column 2,
// at this ratio and at 1:1: every line keeps the weight of the first one. Row 0 and column 4
// hold the 5th, the selected day with an edge of its own. The rows are scanned just above the
// cells' bottom frames, below their numbers; the column near the cells' right frames, right of
// them.
void ExpectGridLinesOfOneWeight(QWidget& window, const CCalendarGrid& grid)
{
    const double ratio = ScreenRatio();
    const QImage scaled = Shot(window);
    const QImage oneToOne = ShotAtOneToOne(window);
    const QPalette& palette = grid.palette();
    const QRect bounds = grid.geometry();
    const auto weight = [](const std::vector<LineRun>& runs) {
        return runs.empty() ? 0 : runs.front().length;
    };
    const std::vector<LineRun> firstLines =
        LineRuns(Row(scaled, DevicePixel(grid.DayCellRect(7).bottom() - 3, ratio),
                     DevicePixel(bounds.left(), ratio), DevicePixel(bounds.right(), ratio) + 1),
                 palette);
    const int lineWeight = weight(firstLines);
    EXPECT_GE(lineWeight, 1);
    for (int row = 1; row < 5; ++row) {
        SCOPED_TRACE(testing::Message() << "across day row " << row);
        const int y = grid.DayCellRect(7 * row).bottom() - 3;
        EXPECT_TRUE(SameLinesWithWeight(
            LineRuns(Row(scaled, DevicePixel(y, ratio), DevicePixel(bounds.left(), ratio),
                         DevicePixel(bounds.right(), ratio) + 1),
                     palette),
            LineRuns(Row(oneToOne, y, bounds.left(), bounds.right() + 1), palette), lineWeight));
    }
    SCOPED_TRACE("down day column 2");
    const int x = grid.DayCellRect(2).right() - 4;
    EXPECT_TRUE(SameLinesWithWeight(
        LineRuns(Column(scaled, DevicePixel(x, ratio), DevicePixel(bounds.top(), ratio),
                        DevicePixel(bounds.bottom(), ratio) + 1),
                 palette),
        LineRuns(Column(oneToOne, x, bounds.top(), bounds.bottom() + 1), palette), lineWeight));
}

// ---------------------------------------------------------------------------------------------
// A frame's side: along the middle half of the side, some column (or row) of the device pixels
// under the frame's outermost window pixel is all of the line's colour.

enum class Side { Left, Top, Right, Bottom };

testing::AssertionResult HasLineAlong(const QImage& shot, const QRect& frame, Side side,
                                      const QColor& line)
{
    const double ratio = ScreenRatio();
    const bool upright = side == Side::Left || side == Side::Right;
    // The window pixel the line lies in, across the side; the middle half along it.
    const int across = side == Side::Left    ? frame.left()
                       : side == Side::Right ? frame.right()
                       : side == Side::Top   ? frame.top()
                                             : frame.bottom();
    const int first = upright ? frame.top() + frame.height() / 4 : frame.left() + frame.width() / 4;
    const int last = upright ? frame.bottom() - frame.height() / 4
                             : frame.right() - frame.width() / 4;
    const int fromDevice = static_cast<int>(std::floor(across * ratio));
    const int toDevice = static_cast<int>(std::ceil((across + 1) * ratio));
    for (int device = fromDevice; device < toDevice; ++device) {
        bool whole = true;
        for (int along = DevicePixel(first, ratio); along <= DevicePixel(last, ratio); ++along) {
            const QRgb pixel = upright ? shot.pixel(device, along) : shot.pixel(along, device);
            whole = whole && Near(pixel, line);
        }
        if (whole) return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "no line of the frame's colour in device pixels "
                                       << fromDevice << " to " << toDevice - 1;
}

class FractionalScaleTest : public CalendarWindowTest {
protected:
    void SetUp() override
    {
        CalendarWindowTest::SetUp();
        ASSERT_GT(ScreenRatio(), 1.0);
        ASSERT_EQ(qApp->devicePixelRatio(), ScreenRatio());
    }

    // 5 March 2000 is selected: day cell 4, in the grid's first row.
    void StartCalendar()
    {
        StartAt(2000, 3, 5);
        Window().show();
    }
    void PressNotes()
    {
        static_cast<QAbstractButton*>(Control(CalendarIds::kNotesButton))->click();
    }
};

// The sizes of the layout, each time: read back from the window system they come divided and
// rounded. The base size is the size itself, so a window manager that resizes in Qt's steps
// (two device pixels at 150 percent, counted from the base) keeps an odd width or height.
TEST_F(FractionalScaleTest, NotesOpensAndClosesTheWindowToTheLayoutsSizes)
{
    StartCalendar();
    const QSize narrow(351, 470);
    const QSize wide(597, 470);
    EXPECT_EQ(Window().size(), narrow);
    EXPECT_EQ(Window().baseSize(), narrow);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        PressNotes();
        ASSERT_TRUE(Window().SidePanelShown());
        EXPECT_EQ(Window().size(), wide);
        EXPECT_EQ(Window().baseSize(), wide);
        PressNotes();
        ASSERT_FALSE(Window().SidePanelShown());
        EXPECT_EQ(Window().size(), narrow);
        EXPECT_EQ(Window().baseSize(), narrow);
    }
}

TEST_F(FractionalScaleTest, SidePanelListsShowTheirFrameOnEverySide)
{
    StartCalendar();
    PressNotes();
    ASSERT_TRUE(Window().SidePanelShown());
    const QImage shot = Shot(Window());
    for (const int id : {CalendarIds::kPhoneList, CalendarIds::kNotesList}) {
        const QWidget& list = *Control(id);
        const QColor line = list.palette().color(QPalette::Mid);
        for (const Side side : {Side::Left, Side::Top, Side::Right, Side::Bottom}) {
            SCOPED_TRACE(testing::Message() << "list " << id << ", side " << int(side));
            EXPECT_TRUE(HasLineAlong(shot, list.geometry(), side, line));
        }
    }
}

TEST_F(FractionalScaleTest, MainWindowsGridLinesHaveOneWeight)
{
    StartCalendar();
    const auto* grid = Window().findChild<const CCalendarGrid*>();
    ASSERT_NE(grid, nullptr);
    ExpectGridLinesOfOneWeight(Window(), *grid);
}

TEST_F(FractionalScaleTest, OptionsGridLinesHaveOneWeight)
{
    CalendarData data(folder_.Folders());
    data.Load();
    COptionsDialog dialog(data, QString::fromStdString(folder_.Folders().packs));
    dialog.open();
    const auto* grid = dialog.findChild<const CCalendarGrid*>();
    ASSERT_NE(grid, nullptr);
    ExpectGridLinesOfOneWeight(dialog, *grid);
    dialog.reject();
}

}  // namespace
