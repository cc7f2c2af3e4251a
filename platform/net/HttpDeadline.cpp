/*
 * Hands a limit to the seam's replacement, or else to a timer that the guard's destruction
 * cancels.
 */
#include "platform/net/HttpDeadline.h"

#include <QTimer>

void StartHttpDeadline(const HttpDeadline& deadline)
{
    if (const auto& replacement = HttpDeadlineSeam::Override()) {
        replacement(deadline);
        return;
    }
    if (!deadline.guard) return;
    QTimer::singleShot(deadline.after, deadline.guard.data(), deadline.expire);
}
