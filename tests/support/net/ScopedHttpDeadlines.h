#pragma once

// Takes the HTTP time limits (platform/net/HttpDeadline.h) out of the timers' hands for its
// lifetime: a limit runs out only when the test says so, so that a test of a server that never
// answers waits for nothing.

#include <vector>

#include "platform/net/HttpDeadline.h"

class ScopedHttpDeadlines {
public:
    ScopedHttpDeadlines();
    ScopedHttpDeadlines(const ScopedHttpDeadlines&) = delete;
    ScopedHttpDeadlines& operator=(const ScopedHttpDeadlines&) = delete;

    // Limits of this kind still running: their request has neither ended nor passed them.
    int Pending(HttpDeadlineKind kind) const;
    // Runs out every pending limit of this kind, as its timer would; answers how many ran out.
    int Expire(HttpDeadlineKind kind);

private:
    std::vector<HttpDeadline> started_;
    ScopedSeam<HttpDeadlineSeam> seam_;
};
