#pragma once

// The hand cursor of links and hand buttons, and the wait cursor while a picture loads.

#include <QCursor>

QCursor HandCursor();

class ScopedWaitCursor {
public:
    ScopedWaitCursor();
    ~ScopedWaitCursor();
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;
};
