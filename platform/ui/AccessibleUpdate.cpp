/*
 * Passes accessibility events through one gate, where an override takes them ahead of Qt, and
 * queues a focus event for a list's current row.
 */
#include "platform/ui/AccessibleUpdate.h"

#include <QAbstractItemView>
#include <QAccessible>

void UpdateAccessibility(QAccessibleEvent& event)
{
    if (const auto& seam = AccessibleUpdateSeam::Override()) return seam(event);
    // Without a listening tool the event would only make interfaces nobody asks for.
    if (QAccessible::isActive()) QAccessible::updateAccessibility(&event);
}

void ReadCurrentItemLater(QAbstractItemView* list)
{
    // The list is the call's context object, so Qt drops the queued call if the list is destroyed
    // first.
    QMetaObject::invokeMethod(
        list,
        [list] {
            const QModelIndex current = list->currentIndex();
            if (!list->hasFocus() || !current.isValid()) return;
            QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
            QAccessibleTableInterface* table = view ? view->tableInterface() : nullptr;
            // The row is told by its first cell, whichever column is current.
            QAccessibleInterface* cell = table ? table->cellAt(current.row(), 0) : nullptr;
            if (!cell) return;
            QAccessibleEvent focus(list, QAccessible::Focus);
            focus.setChild(view->indexOfChild(cell));
            UpdateAccessibility(focus);
        },
        Qt::QueuedConnection);
}
