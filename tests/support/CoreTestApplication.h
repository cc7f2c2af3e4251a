#pragma once

// One QCoreApplication for a test program without windows (processes, D-Bus, event loops).

#include <QCoreApplication>

#include "tests/support/QtTestApplication.h"

inline ::testing::Environment* const kCoreTestApplication =
    RegisterTestApplication<QCoreApplication>();
