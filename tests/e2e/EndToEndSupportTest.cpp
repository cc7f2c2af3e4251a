// The rule of the end-to-end tests for missing tools: a skip on a developer's machine, a failure
// under CI.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/EndToEnd.h"

namespace {

void RequireAMissingTool() { DOVRIN_REQUIRE_TOOLS("sh", "dovrin-no-such-tool"); }

TEST(EndToEndSupport, AMissingToolFailsUnderCi)
{
    const QByteArray old = qgetenv("CI");
    qputenv("CI", "true");
    EXPECT_FATAL_FAILURE(RequireAMissingTool(),
                         "dovrin-no-such-tool is not installed, and CI is set");
    EXPECT_EQ(end_to_end::MissingTool({"sh"}), QString());
    for (const char* value : {"", "false", "0"}) {
        qputenv("CI", value);
        EXPECT_FALSE(end_to_end::InContinuousIntegration()) << value;
    }
    qputenv("CI", "1");
    EXPECT_TRUE(end_to_end::InContinuousIntegration());
    if (old.isNull()) {
        qunsetenv("CI");
    } else {
        qputenv("CI", old);
    }
}

}  // namespace
