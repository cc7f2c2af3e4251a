#pragma once

// A stand-in server's script read from a folder of canned responses, for the end-to-end tests:
// the folder's routes.json lists the routes in order,
//
//   {"routes": [
//     {"path": "/w/api.php", "query": {"titles": "Template:Potd/2026-12-17"},
//      "status": 200, "headers": {"Content-Type": "application/json"}, "file": "day.json"},
//     {"path": "/old", "redirect": "/new"},
//     {"path": "/slow", "neverAnswer": true},
//     {"path": "/packed", "body": "text", "gzip": true},
//     {"path": "/cut", "file": "day.jpg", "declaredLength": 900000}
//   ]}
//
// "file" names a file of the folder that is the body; "body" gives it inline. In a body, a
// header value and a redirect, "{address}" stands for the server's own address, so that a
// response can name pictures on the same server.

#include <QList>
#include <QString>

#include <optional>

#include "tests/support/net/StandInHttpServer.h"

// The routes of `folder`, or nullopt with `error` set when routes.json or a file it names
// cannot be read.
std::optional<QList<StandInRoute>> ReadStandInRoutes(const QString& folder, const QString& address,
                                                     QString& error);
