#pragma once

// One QApplication for a window test program.

#include <QApplication>

#include "tests/support/QtTestApplication.h"

inline ::testing::Environment* const kTestApplication = RegisterTestApplication<QApplication>();

inline QApplication& TestApp()
{
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}
