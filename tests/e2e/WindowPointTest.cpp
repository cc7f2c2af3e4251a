// window_point, which the end-to-end scripts click and photograph by: pixels worked out by hand
// from the fixed base units (x * 6 / 4, y * 13 / 8, halves rounded up).

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

namespace {

struct Answer {
    int exitCode = -1;
    QString out, err;
};

Answer Ask(const QStringList& arguments)
{
    QProcess tool;
    tool.start(WINDOW_POINT_PROGRAM, arguments);
    if (!tool.waitForFinished(60000)) return {};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

TEST(WindowPoint, PrintsWherePointsAndControlsLieInWindowPixels)
{
    const struct Case {
        QStringList arguments;
        const char* printed;
    } cases[] = {
        // 6 0 220 154 units.
        {{"--rect", "main", "picture-frame"}, "9 0 330 250\n"},
        // The grid's first cell, 10 193 31 14, and its 35th, four rows and six columns on.
        {{"--rect", "main", "cell-1"}, "15 314 47 22\n"},
        {{"--rect", "main", "cell-35"}, "285 398 47 23\n"},
        // 246 165 12 6 and 318 192 12 6.
        {{"--rect", "main", "letter-B"}, "369 268 18 10\n"},
        {{"--rect", "main", "letter-XYZ"}, "477 312 18 10\n"},
        // The closed drop-down list, 155 6 159 12 (its row is as high as its open list).
        {{"--rect", "options", "picture-box"}, "233 10 238 19\n"},
        // Centres: 176 166 46 10, and 155 145 65 10 by its number.
        {{"main", "today-button"}, "298 277\n"},
        {{"options", "1024"}, "281 243\n"},
        // 40 pixels into the notes list (234 212 156 69): at mid-height, and 7 below its top.
        {{"main", "notes-list", "40"}, "391 400\n"},
        {{"main", "notes-list", "40", "7"}, "391 352\n"},
        {{"--size", "main"}, "351 470\n"},
    };
    for (const Case& c : cases) {
        const Answer answer = Ask(c.arguments);
        EXPECT_EQ(answer.exitCode, 0) << c.arguments.join(' ').toStdString() << ": "
                                      << answer.err.toStdString();
        EXPECT_EQ(answer.out.toStdString(), c.printed) << c.arguments.join(' ').toStdString();
    }
}

TEST(WindowPoint, WhatNoWindowHasIsStatusTwo)
{
    const QStringList cases[] = {
        {"main", "cell-36"},        {"main", "cell-0"},         {"main", "letter-Y"},
        {"options", "letter-A"},    {"options", "notes-list"},  {"main", "99999"},
        {"side", "picture-frame"},  {"main"},                   {"main", "notes-list", "x"},
        {"--rect", "main"},
    };
    for (const QStringList& arguments : cases) {
        const Answer answer = Ask(arguments);
        EXPECT_EQ(answer.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(answer.out.toStdString(), "") << arguments.join(' ').toStdString();
        EXPECT_TRUE(answer.err.startsWith("window_point: ")) << answer.err.toStdString();
    }
}

}  // namespace
