#pragma once

// Records what a window tells assistive tools, in place of a screen reader: each update with the
// name of the object it concerns, read when it was sent.

#include <QAccessible>
#include <QString>
#include <vector>

#include "platform/ui/AccessibleUpdate.h"

struct AccessibleUpdate {
    QAccessible::Event type;
    int child;     // -1: the object itself
    QString name;  // of the object or child, as it was then
};

class ScopedAccessibleRecorder {
public:
    ScopedAccessibleRecorder();
    const std::vector<AccessibleUpdate>& Updates() const { return updates_; }
    // The updates of one type, in order.
    std::vector<AccessibleUpdate> OfType(QAccessible::Event type) const;
    void Clear() { updates_.clear(); }

private:
    std::vector<AccessibleUpdate> updates_;
    ScopedSeam<AccessibleUpdateSeam> seam_;
};
