#pragma once

// The month picker as assistive tools see it: a dialog ("Choose a month") holding the twelve
// months of the year chosen, each named with that year ("January 2027"). The month chosen is
// selected, and focused while the picker has the focus, so that a screen reader speaks each month
// the arrows move to. Another year makes other month objects: a screen reader ignores a new name
// of the object it is on (and Qt 6.4 sends renames in a form Orca 43 cannot read).

#include <QAccessibleWidget>
#include <QPointer>

#include "calendar/ui/controls/AccessibleChildCache.h"
#include "calendar/ui/controls/CMonthPicker.h"

class MonthPickerAccessible : public QAccessibleWidget {
public:
    static constexpr int kMonthCount = 12;

    explicit MonthPickerAccessible(CMonthPicker* picker);

    CMonthPicker* Picker() const;

    // QAccessibleInterface
    int childCount() const override { return kMonthCount; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    mutable AccessibleChildCache<kMonthCount> children_;
};

// Month `month` (0 = January) of the year the picker showed when it was made, named with it.
class MonthPickerMonthAccessible : public AccessibleLeaf {
public:
    MonthPickerMonthAccessible(CMonthPicker* picker, int month);

    bool InYearShown() const { return picker_ && picker_->Year() == year_; }

    // QAccessibleInterface
    bool isValid() const override { return !picker_.isNull(); }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    QPointer<CMonthPicker> picker_;
    int month_;
    int year_;
};
