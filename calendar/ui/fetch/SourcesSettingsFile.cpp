/*
 * Keeps the picture sources' choices and each source's last fetched day in an INI file through
 * QSettings. The path is the only state held: each read or write opens the file afresh, so nothing
 * is cached between calls. With an empty path, reads give the defaults and writes report success
 * without storing anything. A source's address and the Bing market are only read here; writing the
 * choices leaves them as they stand in the file.
 */
#include "calendar/ui/fetch/SourcesSettingsFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <utility>

#include "platform/base/UserFolders.h"

namespace {

const QString kOrderKey = QStringLiteral("Sources/order");
const QString kApodKeyKey = QStringLiteral("Sources/apod/key");
const QString kBingMarketKey = QStringLiteral("Sources/bing/market");
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

// The source's key becomes part of the setting's name, so a source called apod with the field
// lastDay gives Sources/apod/lastDay. A changed spelling would no longer find the values already
// in users' files.
QString KeyOf(SourceName source, const char* field)
{
    return QStringLiteral("Sources/%1/%2")
        .arg(QString::fromUtf8(SourceKey(source)), QString::fromLatin1(field));
}

// Only a plain "true" (or 1) turns a source on: a value garbled by hand, which QVariant would
// take as true, leaves it off, as every source is until the user turns it on.
bool IsOn(const QVariant& value)
{
    // A missing value becomes an empty text and so reads as off; " TRUE " reads as on.
    const QString text = value.toString().trimmed();
    return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
           text == QStringLiteral("1");
}

// A file that holds the user's own API key is the user's alone; it is made so before the key
// goes in, and a rewrite of the file keeps its permissions.
void MakePrivate(const QString& path)
{
    QFile file(path);
    // WriteOnly empties a file that exists, so only a missing one is opened here.
    if (!file.exists()) file.open(QIODevice::WriteOnly);
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

SourcesSettingsFile::SourcesSettingsFile(QString file) : file_(std::move(file)) {}

QString SourcesSettingsFile::DefaultFile()
{
    const std::string folder = UserConfigFolderOfThisRun();
    if (folder.empty()) return {};
    // No separator is added: the folder has to end in '/'.
    return QFile::decodeName(QByteArray::fromStdString(folder)) + QStringLiteral("dovrin.conf");
}

SourceSettings SourcesSettingsFile::Read() const
{
    SourceSettings settings;
    // Set before the early return, so the locale's market holds without a file too; a non-empty
    // one in the file replaces it below.
    settings.bingMarket = BingMarketFromLocale(QLocale::system().name().toStdString());
    if (file_.isEmpty()) return settings;
    const QSettings file(file_, QSettings::IniFormat);
    if (file.contains(kOrderKey)) {
        std::vector<std::string> keys;
        for (const QString& key : file.value(kOrderKey).toStringList()) {
            keys.push_back(key.trimmed().toStdString());
        }
        settings.order = OrderFromKeys(keys);
    }
    for (const SourceName source : kAllSources) {
        SourceSetting& setting = settings.Of(source);
        setting.enabled = IsOn(file.value(KeyOf(source, "enabled")));
        const QString address = file.value(KeyOf(source, "address")).toString().trimmed();
        if (!address.isEmpty()) setting.address = address.toStdString();
    }
    const QString key = file.value(kApodKeyKey).toString().trimmed();
    if (!key.isEmpty()) settings.apodKey = key.toStdString();
    const QString market = file.value(kBingMarketKey).toString().trimmed();
    if (!market.isEmpty()) settings.bingMarket = market.toStdString();
    return settings;
}

bool SourcesSettingsFile::WriteChoices(const SourceSettings& settings) const
{
    if (file_.isEmpty()) return true;
    QDir().mkpath(QFileInfo(file_).path());
    // Going back to the default key does not loosen the permissions again.
    if (settings.apodKey != kDefaultApodKey) MakePrivate(file_);
    QSettings file(file_, QSettings::IniFormat);
    QStringList order;
    for (const SourceName source : settings.order) {
        order.append(QString::fromUtf8(SourceKey(source)));
    }
    file.setValue(kOrderKey, order);
    for (const SourceName source : kAllSources) {
        // QSettings writes a bool to an INI file as true or false, which IsOn accepts.
        file.setValue(KeyOf(source, "enabled"), settings.Of(source).enabled);
    }
    file.setValue(kApodKeyKey, QString::fromStdString(settings.apodKey));
    // Written out now rather than in the destructor, so that the status below can tell of a failed
    // write.
    file.sync();
    return file.status() == QSettings::NoError;
}

std::optional<CalendarDateTime> SourcesSettingsFile::LastDay(SourceName source) const
{
    if (file_.isEmpty()) return std::nullopt;
    const QSettings file(file_, QSettings::IniFormat);
    // A missing or impossible date, such as 2023-02-30, gives an invalid QDate and counts as no
    // day.
    const QDate day =
        QDate::fromString(file.value(KeyOf(source, "lastDay")).toString(), kDayFormat);
    if (!day.isValid()) return std::nullopt;
    return CalendarDateTime::FromParts(day.year(), day.month(), day.day());
}

bool SourcesSettingsFile::SetLastDay(SourceName source, const CalendarDateTime& day) const
{
    if (file_.isEmpty()) return true;
    QDir().mkpath(QFileInfo(file_).path());
    QSettings file(file_, QSettings::IniFormat);
    file.setValue(KeyOf(source, "lastDay"),
                  QDate(day.Year(), day.Month(), day.Day()).toString(kDayFormat));
    file.sync();
    return file.status() == QSettings::NoError;
}
