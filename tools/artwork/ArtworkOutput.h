#pragma once

// Writes the drawn pictures where the resource loader expects them and lists every file in the
// resource collection file artwork.qrc:
//   calendar/bitmaps/<id>.bmp (and <id>@2x.bmp for a picture of device pixel ratio 2),
//   calendar/icons/<id>/<size>.png, and the same under adder/.
// The desktop icons that the install puts into the icon theme are written beside them, in the
// theme's own layout, and are not listed:
//   hicolor/<size>x<size>[@2]/apps/<name>.png, hicolor/scalable/apps/<name>.svg.

#include <QImage>
#include <QString>
#include <QStringList>

enum class ArtworkSet { Calendar, Adder };

class ArtworkOutput {
public:
    explicit ArtworkOutput(QString folder);

    // Stores `image` as an uncompressed 24-bit Windows bitmap.
    bool WriteBitmap(ArtworkSet set, int id, const QImage& image);
    bool WriteIcon(ArtworkSet set, int id, const QImage& image);
    // The icon of a theme size for screens of scale 1 or 2 (then the image is twice the size).
    bool WriteDesktopIcon(const QString& name, int size, int scale, const QImage& image);
    bool WriteScalableDesktopIcon(const QString& name, const QByteArray& svg);
    bool WriteQrc() const;

private:
    // Writes the file and lists it in artwork.qrc.
    bool Store(const QString& relativePath, const QByteArray& bytes);
    bool WriteFile(const QString& relativePath, const QByteArray& bytes) const;

    QString folder_;
    QStringList files_;
};

// The bytes of a bottom-up 24-bit BI_RGB bitmap file of `image`.
QByteArray EncodeBmp24(const QImage& image);
