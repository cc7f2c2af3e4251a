/*
 * Checks the month grid's layout, painting and mouse handling, mostly in full size and once in
 * compact form. The tests set a date, then query texts and cell rectangles, send mouse events, or
 * render the owner window and sample grey levels. Cell indexes are zero-based from the first of
 * the month, while hit tests and click signals report the index plus one. Clicks go in at owner
 * coordinates, so that both the grid's signals and the presses it passes on to the owner can be
 * counted.
 */
#include <gtest/gtest.h>

#include "calendar/ui/controls/CCalendarGrid.h"
#include "resources/ResourceIds.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "tests/support/ui/WidgetTestSupport.h"

namespace {

// The owner window: counts the presses that reach it past the grid.
class Owner : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

int Lightest(const QImage& image, const QRect& area)
{
    // Starting from black, any pixel can raise the result; an empty area returns 0. QRect's bottom
    // and right are inclusive, hence the <= in both loops.
    int lightest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            lightest = std::max(lightest, qGray(image.pixel(x, y)));
    return lightest;
}

int Darkest(const QImage& image, const QRect& area)
{
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

class CalendarGridTest : public ::testing::Test {
protected:
    CalendarGridTest()
    {
        QPalette colors = owner_.palette();
        colors.setColor(QPalette::Window, QColor(233, 233, 233));
        owner_.setPalette(colors);
        owner_.setAutoFillBackground(true);
        owner_.resize(351, 470);
        grid_->AttachCells(CalendarMainLayout::kLayout, CalendarIds::kFirstHeaderCell,
                           CalendarIds::kFirstDayCell);
        connect();
        owner_.show();
    }

    void connect()
    {
        QObject::connect(grid_, &CCalendarGrid::dayClicked,
                         [this](int day, Qt::KeyboardModifiers) { days_.push_back(day); });
        // For a grey cell the signal carries the position in the grid, not the date: cell index 30
        // arrives as 31.
        QObject::connect(grid_, &CCalendarGrid::nextMonthCellClicked,
                         [this](int cell, Qt::KeyboardModifiers) { greyCells_.push_back(cell); });
    }

    // A click as the window system delivers it: at a point of the owner, to the widget there.
    void ClickOwnerPoint(const QPoint& point, QEvent::Type type = QEvent::None)
    {
        QWidget* target = owner_.childAt(point);
        // childAt returns null where no child lies, and there the window itself gets the event.
        if (!target) target = &owner_;
        const QPoint local = target->mapFrom(&owner_, point);
        // QEvent::None stands for a whole click; any other type is sent alone, which lets a test
        // press without releasing.
        if (type != QEvent::None) {
            SendMouse(target, type, local);
            return;
        }
        Click(target, local);
    }

    // Four pixels in from each side, clear of the frame and the sunken edge, so that samples hit
    // the fill or the number.
    QRect Inside(int index) const { return grid_->DayCellRect(index).adjusted(4, 4, -4, -4); }

    Owner owner_;
    CCalendarGrid* grid_ = new CCalendarGrid(CCalendarGrid::Mode::FullSize, &owner_);
    std::vector<int> days_;
    std::vector<int> greyCells_;
};

TEST_F(CalendarGridTest, FebruaryStartingOnSundayFillsFourRowsAndGreysTheLast)
{
    // With the 10th selected, cells 0 and 28, whose number colours are compared below, are both
    // drawn unselected.
    grid_->SetDate(2015, 2, 10);
    EXPECT_EQ(grid_->FirstWeekday(), 1);
    EXPECT_EQ(grid_->MonthLength(), 28);
    const char* headers[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int column = 0; column < 7; ++column) EXPECT_EQ(grid_->HeaderText(column), headers[column]);
    EXPECT_EQ(CCalendarGrid::DayCellText(27, 28), "28 ");
    // Past the month's length the count starts again: index 28 of a 28-day month is 28 - 28 + 1 =
    // 1, and index 34 is 7.
    EXPECT_EQ(CCalendarGrid::DayCellText(28, 28), "1 ");
    EXPECT_EQ(CCalendarGrid::DayCellText(34, 28), "7 ");

    const QImage image = Render(&owner_);
    // Grey numbers for the next month, black ones for this month's days: the "1" of 1 March
    // against the "1" of 1 February, whose upright stroke is a full-strength pixel.
    const int greyDarkest = Darkest(image, grid_->DayCellRect(28).adjusted(3, 3, -3, -3));
    EXPECT_GE(greyDarkest, 95);
    EXPECT_LE(greyDarkest, 130);  // anti-aliased edges of a (100, 100, 100) stroke
    EXPECT_LT(Darkest(image, grid_->DayCellRect(0).adjusted(3, 3, -3, -3)), 40);
    // Saturday and Sunday are white on the header grey, the other days black.
    const QRect sunday = grid_->HeaderCellRect(0).adjusted(3, 3, -3, -3);
    const QRect monday = grid_->HeaderCellRect(1).adjusted(3, 3, -3, -3);
    EXPECT_GT(Lightest(image, sunday), 240);
    // White text on a grey of 190 leaves nothing dark in the cell, so this bound rules out black
    // strokes, which the lightest pixel alone would not.
    EXPECT_GT(Darkest(image, sunday), 150);
    EXPECT_LT(Darkest(image, monday), 40);
    EXPECT_EQ(image.pixel(grid_->HeaderCellRect(3).topLeft() + QPoint(3, 3)) & 0xFFFFFF,
              qRgb(190, 190, 190) & 0xFFFFFF);
}

TEST_F(CalendarGridTest, MonthStartingOnSaturdayLeadsWithSatAndSun)
{
    grid_->SetDate(2000, 1, 31);
    EXPECT_EQ(grid_->HeaderText(0), "Sat");
    EXPECT_EQ(grid_->HeaderText(1), "Sun");
    EXPECT_EQ(grid_->HeaderText(6), "Fri");
    EXPECT_EQ(grid_->MonthLength(), 31);
    // Every start weekday turns the header row, and Saturday and Sunday, white on the header
    // grey, move with it.
    struct Case {
        int month;
        int firstWeekday;  // 1 = Sunday
        const char* firstHeader;
        int saturday, sunday;  // their columns
    };
    // The months of 2023 begin on all seven weekdays. A weekday's column is its number minus
    // firstWeekday, plus 7 if negative: for a Wednesday start (4), Saturday (7) is in column 3 and
    // Sunday (1) in 1 - 4 + 7 = 4.
    const Case months2023[] = {
        {1, 1, "Sun", 6, 0}, {2, 4, "Wed", 3, 4},  {3, 4, "Wed", 3, 4},  {4, 7, "Sat", 0, 1},
        {5, 2, "Mon", 5, 6}, {6, 5, "Thu", 2, 3},  {7, 7, "Sat", 0, 1},  {8, 3, "Tue", 4, 5},
        {9, 6, "Fri", 1, 2}, {10, 1, "Sun", 6, 0}, {11, 4, "Wed", 3, 4}, {12, 6, "Fri", 1, 2},
    };
    for (const Case& c : months2023) {
        SCOPED_TRACE(c.month);
        grid_->SetDate(2023, c.month, 1);
        EXPECT_EQ(grid_->FirstWeekday(), c.firstWeekday);
        EXPECT_EQ(grid_->HeaderText(0), c.firstHeader);
        EXPECT_EQ(grid_->HeaderText(c.saturday), "Sat");
        EXPECT_EQ(grid_->HeaderText(c.sunday), "Sun");
        const QImage image = Render(&owner_);
        for (int column = 0; column < 7; ++column) {
            const QRect header = grid_->HeaderCellRect(column).adjusted(3, 3, -3, -3);
            if (column == c.saturday || column == c.sunday) {
                EXPECT_GT(Lightest(image, header), 240) << column;
                EXPECT_GT(Darkest(image, header), 150) << column;
            } else {
                EXPECT_LT(Darkest(image, header), 40) << column;
            }
        }
    }
}

TEST_F(CalendarGridTest, HitTestFindsEachDayCellAndNothingElse)
{
    for (int index = 0; index < CCalendarGrid::kDayCellCount; ++index) {
        EXPECT_EQ(grid_->HitTest(grid_->DayCellRect(index).center()), index + 1);
    }
    // Neighbours overlap by their frames; the first cell in reading order takes the point.
    const QRect first = grid_->DayCellRect(0);
    const QRect second = grid_->DayCellRect(1);
    // The next check means something only if the two cells really share the point.
    ASSERT_TRUE(first.intersects(second));
    EXPECT_EQ(grid_->HitTest(QPoint(second.left(), second.center().y())), 1);
    EXPECT_EQ(grid_->HitTest(grid_->HeaderCellRect(2).center()), -1);
    EXPECT_EQ(grid_->HitTest(QPoint(first.left() - 1, first.center().y())), -1);
    // bottom() is the last row of the header, so one more is the first row of the gap above the
    // days.
    const int gapY = grid_->HeaderCellRect(0).bottom() + 1;
    ASSERT_LT(gapY, first.top());
    EXPECT_EQ(grid_->HitTest(QPoint(first.center().x(), gapY)), -1);
}

TEST_F(CalendarGridTest, ClicksReportDaysAndGreyCellsAndPassGapsToTheOwner)
{
    grid_->SetDate(2015, 2, 10);
    ClickOwnerPoint(grid_->DayCellRect(4).center());
    ClickOwnerPoint(grid_->DayCellRect(30).center());
    ClickOwnerPoint(grid_->HeaderCellRect(3).center());
    EXPECT_EQ(days_, std::vector<int>{5});
    EXPECT_EQ(greyCells_, std::vector<int>{31});
    EXPECT_EQ(owner_.presses, 0);

    const QPoint gap(grid_->DayCellRect(0).center().x(), grid_->HeaderCellRect(0).bottom() + 1);
    // Proves that the press goes to the grid first; otherwise ClickOwnerPoint would send it
    // straight to the owner and the count would show nothing about passing it on.
    ASSERT_EQ(owner_.childAt(gap), grid_);
    ClickOwnerPoint(gap);
    EXPECT_EQ(owner_.presses, 1);
    EXPECT_EQ(days_.size(), 1u);

    // Full size answers the release: a press alone reports nothing.
    ClickOwnerPoint(grid_->DayCellRect(6).center(), QEvent::MouseButtonPress);
    EXPECT_EQ(days_.size(), 1u);
}

TEST_F(CalendarGridTest, SelectionIsTheSunkenGreyCellAndMoves)
{
    grid_->SetDate(2015, 2, 5);
    QImage image = Render(&owner_);
    const QRgb selectedFill = qRgb(150, 150, 150) & 0xFFFFFF;
    EXPECT_EQ(image.pixel(Inside(4).bottomRight()) & 0xFFFFFF, selectedFill);
    EXPECT_NE(image.pixel(Inside(9).bottomRight()) & 0xFFFFFF, selectedFill);
    // This month's numbers on the selected cell are white.
    EXPECT_GT(Lightest(image, Inside(4)), 240);

    // The new cell comes first, then the old one, both as zero-based indexes: from day 5 to day
    // 10.
    grid_->MoveSelection(9, 4);
    EXPECT_EQ(grid_->SelectedDay(), 10);
    image = Render(&owner_);
    EXPECT_NE(image.pixel(Inside(4).bottomRight()) & 0xFFFFFF, selectedFill);
    EXPECT_EQ(image.pixel(Inside(9).bottomRight()) & 0xFFFFFF, selectedFill);
}

TEST(CompactCalendarGridTest, LowerRowsMoveUpAPixelAndPressesReport)
{
    Owner owner;
    owner.resize(400, 200);
    QPalette colors = owner.palette();
    // This green has a qGray of 128 * 16 / 32 = 64, so bare background counts neither as a black
    // box nor as a white one.
    colors.setColor(QPalette::Window, QColor(0, 128, 0));
    owner.setPalette(colors);
    owner.setAutoFillBackground(true);
    // Declared after its parent so that it is destroyed first; the other way round, the owner
    // would try to delete an object on the stack.
    CCalendarGrid grid(CCalendarGrid::Mode::Compact, &owner);
    std::vector<QRect> headers;
    std::vector<QRect> days;
    for (int column = 0; column < 7; ++column) headers.emplace_back(12 + 30 * column, 36, 32, 20);
    for (int cell = 0; cell < 35; ++cell) {
        days.emplace_back(12 + 30 * (cell % 7), 57 + 24 * (cell / 7), 32, 25);
    }
    grid.AttachCells(headers, days);
    EXPECT_EQ(grid.DayCellRect(13), days[13]);
    // From the third row on, cells sit one pixel higher than given: cell 14 moves from y = 57 + 2
    // * 24 = 105 to 104. The shift does not add up by row, as cell 34 in the last one also moves
    // by one.
    EXPECT_EQ(grid.DayCellRect(14), days[14].translated(0, -1));
    EXPECT_EQ(grid.DayCellRect(34), days[34].translated(0, -1));

    std::vector<std::pair<int, Qt::KeyboardModifiers>> clicks;
    QObject::connect(&grid, &CCalendarGrid::dayClicked,
                     [&](int day, Qt::KeyboardModifiers modifiers) { clicks.emplace_back(day, modifiers); });
    grid.SetDate(2015, 2, 3);
    owner.show();
    const QPoint cell = grid.mapFrom(&owner, grid.DayCellRect(7).center());
    // A press without a release is enough in compact mode, and the held modifiers arrive with the
    // day.
    SendMouse(&grid, QEvent::MouseButtonPress, cell, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, 8);
    EXPECT_EQ(clicks[0].second, Qt::ControlModifier);

    // The numbers sit in small boxes: white ones, and a black one for the selected day, on the
    // owner's own background.
    const QImage image = Render(&owner);
    auto share = [&](int index, int gray) {
        const QRect box(grid.DayCellRect(index).topLeft() + QPoint(2, 2), QSize(8, 6));
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                count += qGray(image.pixel(x, y)) == gray ? 1 : 0;
        // Percentage of the 48 sampled pixels, rounded down: more than 50 takes at least 25
        // matching pixels, and less than 20 allows at most 9.
        return count * 100 / (box.width() * box.height());
    };
    EXPECT_GT(share(2, 0), 50);
    EXPECT_GT(share(5, 255), 50);
    // Next month's numbers have no box.
    EXPECT_LT(share(30, 255), 20);
}

}  // namespace
