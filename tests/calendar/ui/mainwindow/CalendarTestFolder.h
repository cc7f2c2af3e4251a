#pragma once

// A program folder for one test of the calendar: Media/Stills with small JPEG stills of one
// colour each, Media/Text with texts of the day, and Dovrin.db. Removed at the end of the test.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/core/datafile/DataFile.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/SecondsTime.h"
#include "tests/support/ui/TestApplication.h"

namespace calendar_test {

inline std::string Seconds(int year, int month, int day)
{
    return std::to_string(SecondsFromLocal(year, month, day).value());
}

// Still names as the adder writes them ("^title^info^link^<kind><begin>[-end]^<locked>").
// The texts must not hold '/', which a file name cannot carry.
inline std::string DayStillName(const std::string& title, int year, int month, int day)
{
    return "^" + title + "^^^2" + Seconds(year, month, day) + "^0";
}
inline std::string MonthStillName(const std::string& title, int year, int month)
{
    return "^" + title + "^^^0" + Seconds(year, month, 1) + "-" +
           Seconds(year, month, CalendarDateTime::DaysInMonth(year, month)) + "^0";
}
inline std::string UnallocatedStillName(const std::string& title)
{
    return "^" + title + "^info of " + title + "^www.example.org^3^0";
}

// A Windows bitmap file of one colour, as a data file's linked picture holds it.
inline std::vector<std::uint8_t> BmpFile(const QSize& size, const QColor& colour = Qt::yellow)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return {bytes.begin(), bytes.end()};
}

class CalendarTestFolder {
public:
    CalendarTestFolder()
    {
        QDir(dir_.path()).mkpath(QStringLiteral("Media/Stills"));
        QDir(dir_.path()).mkpath(QStringLiteral("Media/Text"));
    }

    std::string Program() const { return dir_.path().toStdString() + "/"; }
    ProgramFolders Folders() const { return ProgramFolders::Below(Program()); }
    std::string DataFilePath() const { return Program() + "Dovrin.db"; }

    // A still of one colour; its file name is the name bytes as given.
    void AddStill(const std::string& name, const QColor& colour, const QSize& size = {320, 240})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QFile::decodeName(QByteArray::fromStdString(Folders().stills + name));
        image.save(path, "JPG", 95);
    }

    void AddText(const std::string& fileName, const std::string& text)
    {
        QFile file(QString::fromStdString(Folders().text + fileName));
        file.open(QIODevice::WriteOnly);
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    void WriteDataFile(const DataFileContent& content) const
    {
        SaveDataFile(DataFilePath(), content);
    }

private:
    QTemporaryDir dir_;
};

}  // namespace calendar_test
