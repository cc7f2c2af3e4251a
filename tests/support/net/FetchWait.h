#pragma once

// Waiting in a test for what the event loop brings: an HTTP reply, a request heard by the
// stand-in. Each wait is for a condition, with a long guard against a hang that no passing test
// ever reaches.

#include <QUrl>

#include <functional>
#include <optional>

#include "platform/net/HttpClient.h"

inline constexpr int kEventLoopGuardMs = 60000;

// Runs the event loop until `condition` holds, or the guard runs out; answers the condition.
bool ProcessEventsUntil(const std::function<bool()>& condition);

// Gets `url` through `client` and waits for the reply; nullopt when none came within the guard.
std::optional<HttpReply> FetchAndWait(HttpClient& client, const QUrl& url, qint64 maxBodyBytes);
