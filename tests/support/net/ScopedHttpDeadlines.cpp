#include "tests/support/net/ScopedHttpDeadlines.h"

#include <algorithm>

ScopedHttpDeadlines::ScopedHttpDeadlines()
    : seam_([this](const HttpDeadline& deadline) { started_.push_back(deadline); })
{
}

int ScopedHttpDeadlines::Pending(HttpDeadlineKind kind) const
{
    return static_cast<int>(std::count_if(started_.begin(), started_.end(), [kind](const auto& d) {
        return d.kind == kind && d.guard;
    }));
}

int ScopedHttpDeadlines::Expire(HttpDeadlineKind kind)
{
    std::vector<HttpDeadline> due;
    std::erase_if(started_, [&](const HttpDeadline& deadline) {
        if (deadline.kind != kind) return false;
        if (deadline.guard) due.push_back(deadline);
        return true;
    });
    int expired = 0;
    for (const HttpDeadline& deadline : due) {
        if (!deadline.guard) continue;  // an earlier one ended its request
        deadline.expire();
        ++expired;
    }
    return expired;
}
