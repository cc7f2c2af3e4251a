// The main of every test program: tests run in UTC, with Qt offscreen unless a display platform
// is asked for explicitly, and in a UTF-8 locale, whatever the developer's shell has set. The
// user's settings folder is one of the test program's own, so that no test reads or changes the
// settings of the developer who runs it (the calendar keeps its dovrin.conf there).

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::string config =
        (std::filesystem::temp_directory_path() / "dovrin-test-config-XXXXXX").string();
    const bool ownConfig = mkdtemp(config.data()) != nullptr;
    if (ownConfig) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    if (ownConfig) std::filesystem::remove_all(config, ignored);
    return result;
}
