#pragma once

// What every test program with Qt shares: one application object for the whole program, and
// Qt's texts shown as text in test messages. A program registers the application of its kind
// once, through tests/support/ui/TestApplication.h (windows) or CoreTestApplication.h (none).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <memory>
#include <ostream>

// The application is made before the first test, so fixtures may hold widgets, timers and
// processes as members, and destroyed after the last one. Ending it before the program's exit
// matters: a function-static application outlives Qt's own registries (the input devices) and
// crashes in its destructor once a test has sent a mouse event.
template <typename Application>
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QCoreApplication::instance()) return;
        application_ = std::make_unique<Application>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "dovrin-tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<Application> application_;
};

template <typename Application>
::testing::Environment* RegisterTestApplication()
{
    return ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment<Application>);
}

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
