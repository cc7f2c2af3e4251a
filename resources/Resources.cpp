/*
 * Turns resource numbers into bitmaps, icons, texts and menu items, and builds the web addresses.
 * Bitmaps and icons come from the embedded artwork, whose paths are composed from set, number and
 * size; texts and menus come from a front-to-back search of compiled tables. A number that is not
 * found gives an empty result rather than an error. The menu texts and the download address both
 * take their host from ProductWebSiteHost().
 */
#include "resources/Resources.h"

#include <QFile>
#include <QUrl>

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "resources/ArtworkIconEngine.h"
#include "resources/MenuTable.h"
#include "resources/StringTable.h"

#ifndef DOVRIN_WEB_SITE_ADDRESS
#error "DOVRIN_WEB_SITE_ADDRESS must be defined by the build"
#endif

// The artwork is compiled into this static library; registering it from here makes the linker
// keep it in every program and test that loads a resource.
static void RegisterArtwork()
{
    // This macro declares a function of the global namespace, so it cannot be moved into the
    // anonymous namespace below.
    Q_INIT_RESOURCE(artwork);
}

namespace {

// Sizes at which the artwork tool draws every icon.
constexpr std::array<int, 10> kIconSizes{16, 22, 24, 32, 44, 48, 64, 96, 128, 256};

void EnsureArtworkRegistered()
{
    // Loaders may be called in any order and from several threads; the flag lets the registration
    // run once, before the first path is looked up.
    static std::once_flag once;
    std::call_once(once, RegisterArtwork);
}

QString SetFolder(ResourceSet set)
{
    return set == ResourceSet::Adder ? QStringLiteral(":/adder") : QStringLiteral(":/calendar");
}

}  // namespace

QByteArray LoadBitmapResource(int id, ResourceSet set, int scale)
{
    EnsureArtworkRegistered();
    const QString suffix = scale > 1 ? QStringLiteral("@%1x").arg(scale) : QString();
    QFile file(QStringLiteral("%1/bitmaps/%2%3.bmp").arg(SetFolder(set)).arg(id).arg(suffix));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

QIcon LoadIconResource(int id, ResourceSet set)
{
    EnsureArtworkRegistered();
    std::vector<ArtworkIconEngine::SizedFile> files;
    for (int size : kIconSizes) {
        QString path = QStringLiteral("%1/icons/%2/%3.png").arg(SetFolder(set)).arg(id).arg(size);
        if (QFile::exists(path)) files.push_back({size, std::move(path)});
    }
    // Each size is read when it is first drawn.
    return files.empty() ? QIcon() : QIcon(new ArtworkIconEngine(std::move(files)));
}

QString LoadStringResource(int id)
{
    const auto found = std::find_if(kStringTable.begin(), kStringTable.end(),
                                    [id](const StringResource& row) { return row.id == id; });
    return found == kStringTable.end() ? QString() : QString::fromUtf8(found->text);
}

std::vector<MenuItemResource> LoadMenuResource(int id)
{
    const auto found = std::find_if(kMenuTable.begin(), kMenuTable.end(),
                                    [id](const MenuResourceRow& row) { return row.id == id; });
    if (found == kMenuTable.end()) {
        return {};
    }
    std::vector<MenuItemResource> items;
    items.reserve(found->items.size());
    for (const MenuItemRow& row : found->items) {
        MenuItemResource item;
        item.commandId = row.commandId;
        item.isSeparator = row.commandId == 0;
        item.isDefault = row.isDefault;
        item.text = QString::fromUtf8(row.text);
        // Tested first because QString::arg() warns when the text has no place marker.
        if (item.text.contains(QLatin1String("%1"))) {
            item.text = item.text.arg(ProductWebSiteHost());
        }
        items.push_back(item);
    }
    return items;
}

QString ProductWebSiteAddress()
{
    return QStringLiteral(DOVRIN_WEB_SITE_ADDRESS);
}

QString ProductWebSiteHost()
{
    const QUrl url(ProductWebSiteAddress());
    // QUrl reads a bare host name without a scheme as a path, which leaves host() empty; the
    // setting itself is then the host.
    return url.host().isEmpty() ? ProductWebSiteAddress() : url.host();
}

QString PackDownloadAddress()
{
    const QUrl site(ProductWebSiteAddress());
    const QString scheme = site.scheme().isEmpty() ? QStringLiteral("https") : site.scheme();
    return scheme + QStringLiteral("://") + ProductWebSiteHost() +
           QStringLiteral("/member_archive.htm");
}
