#include "tools/artwork/ArtworkOutput.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstdint>
#include <utility>

namespace {

QString SetFolder(ArtworkSet set)
{
    return set == ArtworkSet::Adder ? QStringLiteral("adder") : QStringLiteral("calendar");
}

void AppendLe16(QByteArray& bytes, std::uint16_t value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

void AppendLe32(QByteArray& bytes, std::uint32_t value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

// The PNG bytes of `image`, empty when it cannot be encoded.
QByteArray EncodePng(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", 9)) {
        return {};
    }
    return png;
}

}  // namespace

QByteArray EncodeBmp24(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const auto width = static_cast<std::uint32_t>(rgb.width());
    const auto height = static_cast<std::uint32_t>(rgb.height());
    const std::uint32_t stride = ((width * 24 + 31) / 32) * 4;
    const std::uint32_t pixelBytes = stride * height;
    constexpr std::uint32_t kHeaders = 14 + 40;

    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(kHeaders + pixelBytes));
    bytes.append("BM", 2);
    AppendLe32(bytes, kHeaders + pixelBytes);
    AppendLe32(bytes, 0);  // two reserved words
    AppendLe32(bytes, kHeaders);
    AppendLe32(bytes, 40);
    AppendLe32(bytes, width);
    AppendLe32(bytes, height);  // positive: rows bottom-up
    AppendLe16(bytes, 1);
    AppendLe16(bytes, 24);
    AppendLe32(bytes, 0);  // BI_RGB
    AppendLe32(bytes, pixelBytes);
    AppendLe32(bytes, 2835);  // 72 dpi
    AppendLe32(bytes, 2835);
    AppendLe32(bytes, 0);
    AppendLe32(bytes, 0);

    QByteArray row(static_cast<qsizetype>(stride), '\0');
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const uchar* source = rgb.constScanLine(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            row[3 * x] = static_cast<char>(source[3 * x + 2]);
            row[3 * x + 1] = static_cast<char>(source[3 * x + 1]);
            row[3 * x + 2] = static_cast<char>(source[3 * x]);
        }
        bytes.append(row);
    }
    return bytes;
}

ArtworkOutput::ArtworkOutput(QString folder) : folder_(std::move(folder)) {}

bool ArtworkOutput::WriteBitmap(ArtworkSet set, int id, const QImage& image)
{
    // The 2x bitmap beside the 1x one, named as Qt names its high-resolution files.
    const int scale = qRound(image.devicePixelRatio());
    const QString suffix = scale > 1 ? QStringLiteral("@%1x").arg(scale) : QString();
    return Store(QStringLiteral("%1/bitmaps/%2%3.bmp").arg(SetFolder(set)).arg(id).arg(suffix),
                 EncodeBmp24(image));
}

bool ArtworkOutput::WriteIcon(ArtworkSet set, int id, const QImage& image)
{
    const QByteArray png = EncodePng(image);
    return !png.isEmpty() &&
           Store(QStringLiteral("%1/icons/%2/%3.png").arg(SetFolder(set)).arg(id).arg(image.width()),
                 png);
}

bool ArtworkOutput::WriteDesktopIcon(const QString& name, int size, int scale, const QImage& image)
{
    const QByteArray png = EncodePng(image);
    const QString folder = scale == 1 ? QStringLiteral("%1x%1").arg(size)
                                      : QStringLiteral("%1x%1@%2").arg(size).arg(scale);
    return !png.isEmpty() && WriteFile(QStringLiteral("hicolor/%1/apps/%2.png").arg(folder, name), png);
}

bool ArtworkOutput::WriteScalableDesktopIcon(const QString& name, const QByteArray& svg)
{
    return WriteFile(QStringLiteral("hicolor/scalable/apps/%1.svg").arg(name), svg);
}

bool ArtworkOutput::Store(const QString& relativePath, const QByteArray& bytes)
{
    if (!WriteFile(relativePath, bytes)) {
        return false;
    }
    files_.append(relativePath);
    return true;
}

bool ArtworkOutput::WriteFile(const QString& relativePath, const QByteArray& bytes) const
{
    const QString path = folder_ + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool ArtworkOutput::WriteQrc() const
{
    QFile file(folder_ + QStringLiteral("/artwork.qrc"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        return false;
    }
    QByteArray text = "<!-- Written by tools/artwork (dovrin_artwork); do not edit. -->\n"
                      "<RCC>\n  <qresource prefix=\"/\">\n";
    for (const QString& relativePath : files_) {
        text += "    <file>" + relativePath.toUtf8() + "</file>\n";
    }
    text += "  </qresource>\n</RCC>\n";
    return file.write(text) == text.size();
}
