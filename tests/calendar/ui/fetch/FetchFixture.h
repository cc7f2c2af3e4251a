#pragma once

// A program folder with an empty Stills folder, the calendar's data read from it, and a stand-in
// server on the loopback address that every source's setting names; the HTTP client's time
// limits in the test's hands.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "calendar/core/datafile/CalendarData.h"
#include "calendar/core/media/StillName.h"
#include "calendar/core/sources/SourceSettings.h"
#include "calendar/ui/fetch/SourceFetch.h"
#include "platform/net/NetworkHttpClient.h"
#include "tests/support/CoreTestApplication.h"
#include "tests/support/net/FetchWait.h"
#include "tests/support/net/ScopedHttpDeadlines.h"
#include "tests/support/net/StandInHttpServer.h"

namespace fetch_test {

inline CalendarDateTime Day(int year, int month, int day)
{
    return CalendarDateTime::FromParts(year, month, day);
}

class FetchFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No proxy of the developer's shell between the client and the stand-in.
        unsetenv("http_proxy");
        unsetenv("https_proxy");
        unsetenv("HTTPS_PROXY");
        ASSERT_TRUE(server_.Listen());
        ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("Media/Stills")));
        folders_ = ProgramFolders::Below(home_.path().toStdString());
        ResetData();
        for (const SourceName source : kAllSources) {
            settings_.Of(source).address = server_.Address().toStdString();
        }
    }

    // The calendar's data read afresh from the folder, as a new start reads it.
    void ResetData()
    {
        data_ = std::make_unique<CalendarData>(folders_);
        data_->Load();
    }

    // The fetch of the days, to its end.
    std::vector<DayFetchResult> Fetch(SourceName source, std::vector<CalendarDateTime> days)
    {
        std::vector<DayFetchResult> results;
        bool finished = false;
        SourceFetch fetch(
            client_, *data_, source, settings_, std::move(days),
            [&](const DayFetchResult& result) { results.push_back(result); },
            [&] { finished = true; });
        fetch.Start();
        EXPECT_TRUE(ProcessEventsUntil([&] { return finished; }));
        return results;
    }

    // Every entry of the Stills folder, hidden ones too.
    std::vector<std::string> FilesInStills() const
    {
        std::vector<std::string> names;
        const QDir stills(QString::fromStdString(folders_.stills));
        for (const QString& name :
             stills.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            names.push_back(QFile::encodeName(name).toStdString());
        }
        return names;
    }

    QByteArray StillBytes(const std::string& name) const
    {
        QFile file(QString::fromStdString(folders_.stills + name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString Address() const { return server_.Address(); }

    ScopedHttpDeadlines deadlines_;
    StandInHttpServer server_;
    NetworkHttpClient client_;
    QTemporaryDir home_;
    ProgramFolders folders_;
    std::unique_ptr<CalendarData> data_;
    SourceSettings settings_;
};

}  // namespace fetch_test
