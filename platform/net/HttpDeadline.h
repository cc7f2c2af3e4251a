#pragma once

// The time limits of an HTTP request: one for reaching the server, one for the whole exchange.
// A limit runs out by calling `expire`, unless `guard` has been destroyed first. Tests replace
// the timer through the seam and run the limits out when they choose, so no test waits.

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

#include "platform/base/Seam.h"

enum class HttpDeadlineKind { Connect, WholeRequest };

struct HttpDeadline {
    HttpDeadlineKind kind = HttpDeadlineKind::WholeRequest;
    std::chrono::milliseconds after{0};
    QPointer<QObject> guard;
    std::function<void()> expire;
};

struct HttpDeadlineTag;
using HttpDeadlineSeam = Seam<HttpDeadlineTag, void(const HttpDeadline&)>;

// Starts the limit: a single-shot timer of guard's, else the seam's replacement.
void StartHttpDeadline(const HttpDeadline& deadline);
