#pragma once

// What the adder's tests share: a scratch program folder with its media folders, small JPEG
// files, a pinned time zone and local moments as seconds.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdint>
#include <string>

#include "platform/base/SecondsTime.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/core/ScopedTimeZone.h"

inline std::int64_t Local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return *SecondsFromLocal(year, month, day, hour, minute);
}

// A JPEG of the given size in one colour.
inline bool WriteJpeg(const QString& path, int width, int height, QColor colour = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG");
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program folder with Media/Stills, Media/New Stills (holding Default.jpg) and Media/Html.
class ScratchProgramFolder {
public:
    ScratchProgramFolder()
    {
        QDir root(dir_.path());
        root.mkpath(QStringLiteral("Media/Stills"));
        root.mkpath(QStringLiteral("Media/New Stills"));
        root.mkpath(QStringLiteral("Media/Html"));
        WriteJpeg(NewStills() + QStringLiteral("Default.jpg"), 160, 120, Qt::gray);
    }
    QString Program() const { return dir_.path() + QLatin1Char('/'); }
    QString Stills() const { return Program() + QStringLiteral("Media/Stills/"); }
    QString NewStills() const { return Program() + QStringLiteral("Media/New Stills/"); }
    QString Html() const { return Program() + QStringLiteral("Media/Html/"); }
    QStringList StillNames() const
    {
        return QDir(Stills()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

private:
    QTemporaryDir dir_;
};
