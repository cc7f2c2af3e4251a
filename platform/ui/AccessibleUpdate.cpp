#include "platform/ui/AccessibleUpdate.h"

void UpdateAccessibility(QAccessibleEvent& event)
{
    if (const auto& seam = AccessibleUpdateSeam::Override()) return seam(event);
    // Without a listening tool the event would only make interfaces nobody asks for.
    if (QAccessible::isActive()) QAccessible::updateAccessibility(&event);
}
