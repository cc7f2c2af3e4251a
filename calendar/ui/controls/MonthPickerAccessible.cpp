/*
 * Answers assistive tools from the live CMonthPicker. The picker's object hands out month objects
 * by index, screen point or focus, and each month object reads its place and state back from the
 * picker whenever it is asked. Only the month and year it was made with are its own, so it can
 * tell when the picker has moved on.
 */
#include "calendar/ui/controls/MonthPickerAccessible.h"

#include <QWindow>

MonthPickerAccessible::MonthPickerAccessible(CMonthPicker* picker)
    : QAccessibleWidget(picker, QAccessible::Dialog)
{
}

CMonthPicker* MonthPickerAccessible::Picker() const { return static_cast<CMonthPicker*>(widget()); }

QAccessibleInterface* MonthPickerAccessible::child(int index) const
{
    // A kept month object serves only while its year is shown: after a change from 2026 to 2027,
    // index 0 gets a new object named "January 2027".
    return children_.Get(
        index,
        [](QAccessibleInterface* month) {
            return static_cast<MonthPickerMonthAccessible*>(month)->InYearShown();
        },
        [this, index] { return new MonthPickerMonthAccessible(Picker(), index); });
}

int MonthPickerAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return children_.IndexOf(child);
}

QAccessibleInterface* MonthPickerAccessible::childAt(int x, int y) const
{
    // MonthRect is in the picker's own coordinates, the question in screen coordinates. A point
    // outside all twelve months gives null.
    const QPoint point = Picker()->mapFromGlobal(QPoint(x, y));
    for (int month = 0; month < kMonthCount; ++month) {
        if (Picker()->MonthRect(month).contains(point)) return child(month);
    }
    return nullptr;
}

QAccessibleInterface* MonthPickerAccessible::focusChild() const
{
    return Picker()->hasFocus() ? child(Picker()->Month()) : nullptr;
}

MonthPickerMonthAccessible::MonthPickerMonthAccessible(CMonthPicker* picker, int month)
    : picker_(picker), month_(month), year_(picker->Year())
{
}

QWindow* MonthPickerMonthAccessible::window() const
{
    // A tool may still hold this object after the picker is destroyed; picker_ is null by then.
    return picker_ ? picker_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* MonthPickerMonthAccessible::parent() const
{
    return picker_ ? QAccessible::queryAccessibleInterface(picker_.data()) : nullptr;
}

QString MonthPickerMonthAccessible::text(QAccessible::Text type) const
{
    if (type != QAccessible::Name) return QString();
    // month_ counts from 0, EnglishMonthName from 1.
    return QString::fromLatin1(EnglishMonthName(month_ + 1)) + QLatin1Char(' ') +
           QString::number(year_);
}

QRect MonthPickerMonthAccessible::rect() const
{
    if (!isValid()) return QRect();
    const QRect local = picker_->MonthRect(month_);
    return QRect(picker_->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State MonthPickerMonthAccessible::state() const
{
    QAccessible::State result;
    if (!isValid()) {
        result.invalid = true;
        return result;
    }
    result.invisible = !picker_->isVisible();
    result.selectable = true;
    result.focusable = true;
    // The year counts too: April 2026's object is not selected while the picker shows April 2027.
    result.selected = InYearShown() && picker_->Month() == month_;
    result.focused = result.selected && picker_->hasFocus();
    return result;
}
