#pragma once

// A date picker that shows the short date and drops a calendar down, but holds a whole moment:
// picking another day keeps the time of day of its value. Values are seconds counts.
// The calendar drops down aligned to the picker's right edge. Tab leaves the picker, as it leaves
// any other field; the arrow keys move between day, month and year, and a click selects the one
// under the pointer for typing. Where the widest date of the locale's format would not fit, the
// font is smaller.
//
// For assistive tools the picker is a spin box valued by its moment (Qt's spin box reading asks
// for the "value" property), so each step is heard; the calendar that drops down is silent until
// it is shown, as a hidden calendar following every step would take a screen reader's focus.

#include <QDateTimeEdit>
#include <cstdint>

class CDatePicker : public QDateTimeEdit {
    Q_OBJECT
    Q_PROPERTY(qint64 value READ Seconds)

public:
    explicit CDatePicker(QWidget* parent = nullptr);

    std::int64_t Seconds() const;
    void SetSeconds(std::int64_t seconds);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitFontToField();
    void AlignDropDownRight(QWidget& dropDown) const;
    void KeepDropDownSilentWhileHidden(bool hidden) const;
};
