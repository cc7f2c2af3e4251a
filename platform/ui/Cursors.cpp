/*
 * Supplies the program's cursors; waits may nest, since Qt stacks override cursors and each
 * destructor pops one.
 */
#include "platform/ui/Cursors.h"

#include <QGuiApplication>

QCursor HandCursor() { return QCursor(Qt::PointingHandCursor); }

ScopedWaitCursor::ScopedWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
ScopedWaitCursor::~ScopedWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
