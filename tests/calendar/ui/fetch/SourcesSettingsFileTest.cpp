// The picture sources' part of dovrin.conf: what the user set, read back; the rest at its
// defaults (every source off, the public addresses, DEMO_KEY), whatever the file holds.

#include "calendar/ui/fetch/SourcesSettingsFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Takes one settings file through four states: absent, written by hand through QSettings,
// rewritten by WriteChoices, and given a last day by SetLastDay. The same SourcesSettingsFile
// object reads it after each change, so values come from the disk and not from an earlier read.
// Each stage builds on what the one before left in the file, so the stages can't be reordered.
TEST(SourcesSettingsFile, ReadsWhatTheUserSetAndKeepsTheDefaultsForTheRest)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("dovrin/dovrin.conf");
    const SourcesSettingsFile settingsFile(file);
    const SourceSettings defaults = settingsFile.Read();
    EXPECT_EQ(defaults.order, (std::vector<SourceName>(kAllSources.begin(), kAllSources.end())));
    for (const SourceName source : kAllSources) {
        EXPECT_FALSE(defaults.Of(source).enabled);
        EXPECT_EQ(defaults.Of(source).address, DefaultSourceAddress(source));
    }
    EXPECT_EQ(defaults.apodKey, kDefaultApodKey);

    {
        // The inner block ends this object's life before the next Read: QSettings writes its
        // pending values to disk at the latest when destroyed.
        QSettings written(file, QSettings::IniFormat);
        // An unknown name and a repeat are dropped, and a source left out goes to the end: bing,
        // flickr, bing, apod is read as Bing, Apod, Wikimedia.
        written.setValue("Sources/order", QStringList{"bing", "flickr", "bing", "apod"});
        written.setValue("Sources/bing/enabled", true);
        written.setValue("Sources/apod/enabled", "not a truth value");
        written.setValue("Sources/apod/address", "  http://127.0.0.1:8080/nasa  ");
        written.setValue("Sources/wikimedia/address", "");
        written.setValue("Sources/apod/key", "  ");
        written.setValue("Sources/bing/market", "de-CH");
    }
    const SourceSettings read = settingsFile.Read();
    EXPECT_EQ(read.order,
              (std::vector<SourceName>{SourceName::Bing, SourceName::Apod, SourceName::Wikimedia}));
    EXPECT_TRUE(read.Of(SourceName::Bing).enabled);
    // QVariant's own toBool would take this text for true, as it does any string but an empty one,
    // "0" or "false".
    EXPECT_FALSE(read.Of(SourceName::Apod).enabled);
    EXPECT_FALSE(read.Of(SourceName::Wikimedia).enabled);
    EXPECT_EQ(read.Of(SourceName::Apod).address, "http://127.0.0.1:8080/nasa");
    EXPECT_EQ(read.Of(SourceName::Wikimedia).address,
              DefaultSourceAddress(SourceName::Wikimedia));
    EXPECT_EQ(read.apodKey, kDefaultApodKey);
    EXPECT_EQ(read.bingMarket, "de-CH");

    // The window's choices go back without touching what only the file sets.
    SourceSettings chosen = read;
    chosen.order = {SourceName::Apod, SourceName::Wikimedia, SourceName::Bing};
    chosen.Of(SourceName::Apod).enabled = true;
    chosen.apodKey = "MINE";
    ASSERT_TRUE(settingsFile.WriteChoices(chosen));
    // The user's own key is readable by the user alone, and stays so when the file is written.
    const auto othersMay = [&] {
        // Gives the permission bits held by group and others; an empty set converts to false.
        return QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                           QFileDevice::WriteGroup | QFileDevice::WriteOther);
    };
    EXPECT_FALSE(othersMay());
    const SourceSettings again = settingsFile.Read();
    EXPECT_EQ(again.order, chosen.order);
    EXPECT_TRUE(again.Of(SourceName::Apod).enabled);
    // Bing was switched on in the hand-written file and reached WriteChoices through the copy of
    // `read`.
    EXPECT_TRUE(again.Of(SourceName::Bing).enabled);
    EXPECT_EQ(again.apodKey, "MINE");
    EXPECT_EQ(again.Of(SourceName::Apod).address, "http://127.0.0.1:8080/nasa");
    EXPECT_EQ(again.bingMarket, "de-CH");

    EXPECT_FALSE(settingsFile.LastDay(SourceName::Apod).has_value());
    settingsFile.SetLastDay(SourceName::Apod, CalendarDateTime::FromParts(2026, 12, 17));
    EXPECT_EQ(settingsFile.LastDay(SourceName::Apod), CalendarDateTime::FromParts(2026, 12, 17));
    EXPECT_FALSE(othersMay());
    // The temporary QSettings dies at the end of the statement and so writes the file before
    // LastDay reads it. A day that doesn't exist, 30 February, counts as no day.
    QSettings(file, QSettings::IniFormat).setValue("Sources/apod/lastDay", "2026-02-30");
    EXPECT_FALSE(settingsFile.LastDay(SourceName::Apod).has_value());
}

}  // namespace
