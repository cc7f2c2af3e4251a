// The main window's grid by the keyboard: the date moves as a click or a spin arrow moves it,
// within the years 1900 to 2100, and the picture follows.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDate>
#include <QLineEdit>
#include <QTest>

#include "platform/ui/Accessibility.h"
#include "tests/calendar/ui/mainwindow/CalendarWindowFixture.h"
#include "tests/support/ui/ScopedAccessibleRecorder.h"
#include "tests/support/ui/ScopedBeepCounter.h"

namespace {

using namespace calendar_test;

CalendarDateTime Day(const QDate& date)
{
    return CalendarDateTime::FromParts(date.year(), date.month(), date.day());
}

class CalendarGridKeysTest : public CalendarWindowTest {
protected:
    // Starts the window on the date and gives its grid the focus, as Tab does.
    CCalendarGrid& StartWithGridFocused(const QDate& date)
    {
        window_.reset();  // it borrows the application object that StartAt makes anew
        StartAt(date.year(), date.month(), date.day());
        Window().show();
        QApplication::setActiveWindow(&Window());
        auto* grid = Window().findChild<CCalendarGrid*>();
        grid->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), grid);
        return *grid;
    }
    // A key as the keyboard gives it: to the widget that has the focus.
    void Press(int key, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), held);
    }
    QString Field(int id) { return static_cast<QLineEdit*>(Control(id))->text(); }

    ScopedBeepCounter beeps_;
};

TEST_F(CalendarGridKeysTest, KeysMoveTheDateAcrossMonthEndsWithinTheShownYears)
{
    struct Case {
        QDate start;
        int key;
        Qt::KeyboardModifiers held;
        QDate expected;
        bool beeps;
        const char* title;
    };
    const Case cases[] = {
        // Within the month the key selects a day as a click does: the title stays.
        {QDate(2026, 12, 15), Qt::Key_Right, {}, QDate(2026, 12, 16), false, " December 15, 2026"},
        {QDate(2026, 12, 15), Qt::Key_Up, {}, QDate(2026, 12, 8), false, " December 15, 2026"},
        {QDate(2026, 12, 15), Qt::Key_Home, {}, QDate(2026, 12, 1), false, " December 15, 2026"},
        {QDate(2026, 12, 15), Qt::Key_End, {}, QDate(2026, 12, 31), false, " December 15, 2026"},
        // Into another month, which the window shows with the new day.
        {QDate(2026, 12, 31), Qt::Key_Right, {}, QDate(2027, 1, 1), false, " January 1, 2027"},
        {QDate(2024, 3, 1), Qt::Key_Left, {}, QDate(2024, 2, 29), false, " February 29, 2024"},
        {QDate(2023, 3, 1), Qt::Key_Left, {}, QDate(2023, 2, 28), false, " February 28, 2023"},
        {QDate(2026, 1, 31), Qt::Key_Down, {}, QDate(2026, 2, 7), false, " February 7, 2026"},
        {QDate(2026, 3, 31), Qt::Key_PageUp, {}, QDate(2026, 2, 28), false, " February 28, 2026"},
        {QDate(2099, 12, 31), Qt::Key_Right, {}, QDate(2100, 1, 1), false, " January 1, 2100"},
        {QDate(1901, 1, 1), Qt::Key_Left, {}, QDate(1900, 12, 31), false, " December 31, 1900"},
        // Past 1900 or 2100: a beep, and nothing changes.
        {QDate(2100, 12, 31), Qt::Key_Right, {}, QDate(2100, 12, 31), true, " December 31, 2100"},
        {QDate(2100, 12, 25), Qt::Key_Down, {}, QDate(2100, 12, 25), true, " December 25, 2100"},
        {QDate(2100, 6, 15), Qt::Key_PageDown, Qt::ShiftModifier, QDate(2100, 6, 15), true,
         " June 15, 2100"},
        {QDate(1900, 1, 1), Qt::Key_Left, {}, QDate(1900, 1, 1), true, " January 1, 1900"},
        {QDate(1900, 1, 5), Qt::Key_Up, {}, QDate(1900, 1, 5), true, " January 5, 1900"},
        {QDate(1900, 1, 20), Qt::Key_PageUp, {}, QDate(1900, 1, 20), true, " January 20, 1900"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString() + " key " +
                     std::to_string(c.key));
        CCalendarGrid& grid = StartWithGridFocused(c.start);
        const int beepsBefore = beeps_.Count();
        Press(c.key, c.held);
        EXPECT_EQ(beeps_.Count() - beepsBefore, c.beeps ? 1 : 0);
        EXPECT_EQ(Window().DisplayedDate(), Day(c.expected));
        EXPECT_EQ(grid.Year(), c.expected.year());
        EXPECT_EQ(grid.Month(), c.expected.month());
        EXPECT_EQ(grid.SelectedDay(), c.expected.day());
        EXPECT_EQ(Window().windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(Field(CalendarIds::kYearField), QString::number(c.expected.year()));
        EXPECT_EQ(QApplication::focusWidget(), &grid);
    }
}

TEST_F(CalendarGridKeysTest, AKeyMoveShowsThePictureOfTheNewDate)
{
    const std::string fifteenth = DayStillName("Fifteenth", 2026, 12, 15);
    const std::string sixteenth = DayStillName("Sixteenth", 2026, 12, 16);
    const std::string newYear = DayStillName("New Year", 2027, 1, 1);
    folder_.AddStill(fifteenth, Qt::green);
    folder_.AddStill(sixteenth, Qt::red);
    folder_.AddStill(newYear, Qt::blue);

    StartWithGridFocused(QDate(2026, 12, 15));
    ASSERT_EQ(Window().PictureOfDay().CurrentStill(), fifteenth);
    Press(Qt::Key_Right);
    EXPECT_EQ(Window().PictureOfDay().CurrentStill(), sixteenth);
    Press(Qt::Key_Left);
    EXPECT_EQ(Window().PictureOfDay().CurrentStill(), fifteenth);
    Press(Qt::Key_End);
    Press(Qt::Key_Right);
    EXPECT_EQ(Window().DisplayedDate(), Day(QDate(2027, 1, 1)));
    EXPECT_EQ(Window().PictureOfDay().CurrentStill(), newYear);
}

// Each day's text shows over the picture without taking the focus: the next key moves on.
TEST_F(CalendarGridKeysTest, TheTextOfTheDayLeavesTheFocusInTheGrid)
{
    folder_.AddText("350.TXT", "The sixteenth\r\n");  // 16 December 2026
    folder_.AddText("351.TXT", "The seventeenth\r\n");
    CCalendarGrid& grid = StartWithGridFocused(QDate(2026, 12, 15));
    Press(Qt::Key_Right);
    EXPECT_TRUE(Window().TextPopup().IsOpen());
    EXPECT_EQ(Window().TextPopup().Text(), "The sixteenth\r\n");
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    Press(Qt::Key_Right);
    EXPECT_EQ(Window().DisplayedDate(), Day(QDate(2026, 12, 17)));
    EXPECT_EQ(Window().TextPopup().Text(), "The seventeenth\r\n");
    EXPECT_EQ(QApplication::focusWidget(), &grid);
}

// Keys on a spin step it every time: the text of each month's day shows, the focus stays.
TEST_F(CalendarGridKeysTest, KeysOnASpinStepEveryTimeAndTheTextLeavesTheFocusThere)
{
    folder_.AddText("319.TXT", "November the fifteenth\r\n");  // 15 November 2026
    folder_.AddText("288.TXT", "October the fifteenth\r\n");
    StartWithGridFocused(QDate(2026, 12, 15));
    QWidget* spin = Control(CalendarIds::kMonthSpin);
    spin->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Down);
    EXPECT_EQ(Window().DisplayedDate(), Day(QDate(2026, 11, 15)));
    EXPECT_EQ(Window().TextPopup().Text(), "November the fifteenth\r\n");
    EXPECT_EQ(QApplication::focusWidget(), spin);
    Press(Qt::Key_Down);
    EXPECT_EQ(Window().DisplayedDate(), Day(QDate(2026, 10, 15)));
    EXPECT_EQ(Window().TextPopup().Text(), "October the fifteenth\r\n");
    EXPECT_TRUE(Window().TextPopup().IsOpen());
    EXPECT_EQ(QApplication::focusWidget(), spin);

    Control(CalendarIds::kYearSpin)->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    EXPECT_EQ(Window().DisplayedDate(), Day(QDate(2028, 10, 15)));
    EXPECT_EQ(QApplication::focusWidget(), Control(CalendarIds::kYearSpin));
}

// What a screen reader speaks of a grid move: the focused cell, named by its date and described
// by its picture's title; the same day of another month is another object, so it is spoken too.
// A spin tells the shown date with the title as the focus reaches it.
TEST_F(CalendarGridKeysTest, AMoveIsHeardAsTheDateWithItsPicturesTitle)
{
    folder_.AddStill(DayStillName("Fifteenth", 2026, 12, 15), Qt::green);
    folder_.AddStill(DayStillName("Sixteenth", 2026, 12, 16), Qt::red);
    folder_.AddStill(DayStillName("New snow", 2027, 1, 16), Qt::blue);
    CCalendarGrid& grid = StartWithGridFocused(QDate(2026, 12, 15));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    QCoreApplication::processEvents();  // the cell's focus follows the grid's
    struct Case {
        int key;
        const char* date;
        const char* title;
    };
    const Case cases[] = {
        {Qt::Key_Right, "Wednesday, December 16, 2026", "Sixteenth"},
        {Qt::Key_PageDown, "Saturday, January 16, 2027", "New snow"},
        {Qt::Key_PageUp, "Wednesday, December 16, 2026", "Sixteenth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const QAccessible::Id before = QAccessible::uniqueId(table->focusChild());
        ScopedAccessibleRecorder told;
        Press(c.key);
        const std::vector<AccessibleUpdate> focus = told.OfType(QAccessible::Focus);
        ASSERT_EQ(focus.size(), 1u);
        EXPECT_EQ(focus[0].name, c.date);
        QAccessibleInterface* cell = table->focusChild();
        ASSERT_NE(cell, nullptr);
        EXPECT_NE(QAccessible::uniqueId(cell), before);
        EXPECT_EQ(cell->text(QAccessible::Name), c.date);
        EXPECT_EQ(cell->text(QAccessible::Description), c.title);
        // The weekday is the date's, never a column header's read before it.
        EXPECT_EQ(cell->tableCellInterface(), nullptr);
        const QString reading = QString::fromLatin1(c.date) + ", " + c.title;
        EXPECT_EQ(Control(CalendarIds::kMonthSpin)->accessibleDescription(), reading);
        EXPECT_EQ(Control(CalendarIds::kYearSpin)->accessibleDescription(), reading);
    }
    // The other cells tell no picture: the window shows one date's.
    EXPECT_EQ(table->child(7 + 14)->text(QAccessible::Description), "");
    // A frame, not a dialog: a screen reader reads a dialog's labels (the title again) with the
    // text of the day that each move shows.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&Window())->role(), QAccessible::Window);
}

// A step of a focused spin is heard as its new value only: the text of the day tells the date
// first. A grid move speaks its date through the focused cell, and the text is the text alone.
TEST_F(CalendarGridKeysTest, TheTextOfTheDayTellsTheDateWhereTheFocusCannot)
{
    folder_.AddText("319.TXT", "November the fifteenth\r\n");  // 15 November 2026
    folder_.AddText("320.TXT", "November the sixteenth\r\n");
    StartWithGridFocused(QDate(2026, 12, 15));
    const auto spoken = [this] { return Window().TextPopup().accessibleName(); };
    Control(CalendarIds::kMonthSpin)->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Down);
    EXPECT_EQ(spoken(), "Sunday, November 15, 2026. November the fifteenth");

    Window().findChild<CCalendarGrid*>()->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Right);
    EXPECT_EQ(spoken(), "November the sixteenth");

    // A day without a text: the date, as a notification of its own.
    Control(CalendarIds::kMonthSpin)->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Up);
    ASSERT_NE(AnnouncementOf(&Window()), nullptr);
    EXPECT_TRUE(AnnouncementOf(&Window())->accessibleName().startsWith(
        "Wednesday, December 16, 2026"))
        << AnnouncementOf(&Window())->accessibleName().toStdString();
}

TEST_F(CalendarGridKeysTest, EnterAndEscapeStillCloseTheWindowFromTheGrid)
{
    StartWithGridFocused(QDate(2026, 12, 15));
    Press(Qt::Key_Return);
    EXPECT_EQ(Window().result(), QDialog::Accepted);
    EXPECT_FALSE(Window().isVisible());

    StartWithGridFocused(QDate(2026, 12, 15));
    Press(Qt::Key_Escape);
    EXPECT_EQ(Window().result(), QDialog::Rejected);
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(CalendarGridKeysTest, TodayAndTheSpinArrowsAnnounceTheNewDateToo)
{
    StartWithGridFocused(QDate(2026, 12, 15));
    ScopedAccessibleRecorder told;
    StepMonth(+1);
    ASSERT_FALSE(told.OfType(QAccessible::Focus).empty());
    EXPECT_EQ(told.OfType(QAccessible::Focus).back().name, "Friday, January 15, 2027");
    EXPECT_EQ(told.OfType(QAccessible::NameChanged).front().name, "January 2027");

    told.Clear();
    ClickToday();
    ASSERT_FALSE(told.OfType(QAccessible::Selection).empty());
    EXPECT_EQ(told.OfType(QAccessible::Selection).back().name, "Tuesday, December 15, 2026");
    EXPECT_EQ(told.Updates().back().type, QAccessible::Focus);
    EXPECT_EQ(told.Updates().back().name, "Tuesday, December 15, 2026");
}

}  // namespace
