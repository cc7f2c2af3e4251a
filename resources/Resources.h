#pragma once

// Resources by number, as the windows address them: the bitmaps and icons embedded in the
// program, the string table and the popup menus. Each program has its own artwork, so the same
// bitmap or icon number can exist in both sets; strings and menus share one table.

#include <QByteArray>
#include <QIcon>
#include <QString>

#include <vector>

enum class ResourceSet { Calendar, Adder };

// The whole .bmp file (file header, information header, pixel rows) of bitmap `id`; empty if the
// set has no such bitmap. `scale` 2 gives the same bitmap drawn at twice the resolution, for
// screens with two device pixels to a pixel (ArtworkBitmap picks the one a window needs).
QByteArray LoadBitmapResource(int id, ResourceSet set = ResourceSet::Calendar, int scale = 1);

// Icon `id` with all its drawn sizes (16 to 256 pixels, each drawn at its own pixels, so that a
// 2x screen gets the icon of twice the size rather than an enlargement), each size read when it
// is first drawn; a null icon if the set has no such icon.
QIcon LoadIconResource(int id, ResourceSet set = ResourceSet::Calendar);

// Text `id` of the string table; empty if there is none.
QString LoadStringResource(int id);

struct MenuItemResource {
    int commandId = 0;
    QString text;
    bool isDefault = false;
    bool isSeparator = false;
    bool isChecked = false;
};

// The items of popup menu `id` (132 and 133 of the calendar, 134 of the adder) in order; empty if
// there is no such menu.
std::vector<MenuItemResource> LoadMenuResource(int id);

// The product's web site address (a build setting) and its host name.
QString ProductWebSiteAddress();
QString ProductWebSiteHost();
// The page of the web site that offers image packs: the site's host with "/member_archive.htm",
// in the site's scheme (https where the setting names none).
QString PackDownloadAddress();
