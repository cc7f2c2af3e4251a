#pragma once

// A date picker that shows the short date and drops a calendar down, but holds a whole moment:
// picking another day keeps the time of day of its value. Values are seconds counts.

#include <QDateTimeEdit>
#include <cstdint>

class CDatePicker : public QDateTimeEdit {
    Q_OBJECT

public:
    explicit CDatePicker(QWidget* parent = nullptr);

    std::int64_t Seconds() const;
    void SetSeconds(std::int64_t seconds);
};
