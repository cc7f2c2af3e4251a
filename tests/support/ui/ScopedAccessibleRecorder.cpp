/*
 * Puts a handler behind the seam that turns each accessibility event into a plain record, which
 * tests then read in full or by type.
 */
#include "tests/support/ui/ScopedAccessibleRecorder.h"

ScopedAccessibleRecorder::ScopedAccessibleRecorder()
    : seam_([this](QAccessibleEvent& event) {
          // The record outlives the event, so the name is copied out here; without an interface it
          // stays empty.
          QAccessibleInterface* target = event.accessibleInterface();
          updates_.push_back({event.type(), event.child(),
                              target ? target->text(QAccessible::Name) : QString()});
      })
{
}

std::vector<AccessibleUpdate> ScopedAccessibleRecorder::OfType(QAccessible::Event type) const
{
    std::vector<AccessibleUpdate> found;
    for (const AccessibleUpdate& update : updates_) {
        if (update.type == type) found.push_back(update);
    }
    return found;
}
