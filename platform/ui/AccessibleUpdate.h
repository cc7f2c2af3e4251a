#pragma once

// Tells assistive tools (a screen reader over AT-SPI) what changed in a window: the focus moved
// to another cell, a name or a selection changed. Qt passes the update on only while such a tool
// listens; tests watch the updates through the seam instead, since no tool listens to them.

#include <QAccessibleEvent>

#include "platform/base/Seam.h"

struct AccessibleUpdateTag;
using AccessibleUpdateSeam = Seam<AccessibleUpdateTag, void(QAccessibleEvent&)>;

void UpdateAccessibility(QAccessibleEvent& event);

class QAbstractItemView;
// Tells the list's current item as the one with the focus, once the list's own focus handling
// is done: Qt tells a screen reader of the list alone when it takes the focus, and an item told
// before that would be talked over.
void ReadCurrentItemLater(QAbstractItemView* list);
