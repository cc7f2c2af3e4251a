#pragma once

// End-to-end tests drive the real programs with tools from outside the repository (Xvfb,
// xdotool, ...). Where one is missing, a test is skipped on a developer's machine, but fails
// where the environment variable CI is set (CI runs with CI=true): there a missing tool is a
// fault of the set-up, not a reason to pass.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <initializer_list>

namespace end_to_end {

// The first of the tools that is not on PATH; empty when all are there.
inline QString MissingTool(std::initializer_list<const char*> tools)
{
    for (const char* tool : tools) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            return QString::fromLatin1(tool);
        }
    }
    return {};
}

inline bool InContinuousIntegration()
{
    const QByteArray ci = qgetenv("CI").trimmed().toLower();
    return !ci.isEmpty() && ci != "0" && ci != "false" && ci != "no";
}

}  // namespace end_to_end

// Ends the current test or fixture set-up when a tool is missing: a skip, or under CI a failure.
#define DOVRIN_REQUIRE_TOOLS(...)                                                              \
    if (const QString missingTool = ::end_to_end::MissingTool({__VA_ARGS__});                  \
        !missingTool.isEmpty()) {                                                              \
        if (::end_to_end::InContinuousIntegration()) {                                         \
            FAIL() << missingTool.toStdString()                                                \
                   << " is not installed, and CI is set (tools/install-deps.sh)";              \
        }                                                                                      \
        GTEST_SKIP() << missingTool.toStdString() << " is not installed (tools/install-deps.sh)"; \
    }
