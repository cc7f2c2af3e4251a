#pragma once

// One picture held as a device-independent bitmap: an information header with its colour
// table, bottom-up pixel rows padded to 4 bytes, and for 8 bits per pixel or fewer the palette
// made from the colour table. Used for the windows' artwork; it also reads and writes .bmp files.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "resources/Resources.h"
#include "shared/imaging/DibFormat.h"

class QIODevice;
class QPainter;

class CDibImage {
public:
    CDibImage() = default;
    virtual ~CDibImage() = default;
    CDibImage(const CDibImage&) = default;
    CDibImage& operator=(const CDibImage&) = default;

    // Bitmap `id` of the program's artwork. False, with the object unchanged, when there is no
    // such bitmap; false and empty when it cannot be converted.
    bool LoadResource(int id, ResourceSet set = ResourceSet::Calendar);
    // The conversion LoadResource applies to the bytes of a bitmap resource: more than 8 bits
    // per pixel become 24, 8 or fewer keep their bit count with a full colour table.
    bool LoadResourceBytes(const QByteArray& bmpFile);

    // A .bmp file: uncompressed, 1, 4, 8, 24 or 32 bits per pixel, rows bottom-up. Anything
    // else, or anything that does not fit in the bytes given, is refused: false and empty.
    bool LoadFromBytes(const QByteArray& bmpFile);
    virtual bool Load(const QString& path);
    virtual bool Load(QIODevice& file);  // read from the current position
    virtual bool Save(const QString& path) const;
    virtual bool Save(QIODevice& file) const;

    // Draws `source` (top row = 0) 1:1 into `destination`, taking destination.height() rows
    // ending at the source's bottom row, as a bottom-up bitmap is addressed. Returns the
    // number of scan lines handed over (the picture's height), 0 when empty.
    virtual int Draw(QPainter& painter, const QRect& destination, const QRect& source) const;
    // The whole picture stretched into x, y, width, height.
    virtual void Draw(QPainter& painter, int x, int y, int width, int height) const;
    // The whole picture at its own size.
    virtual void Draw(QPainter& painter, int x, int y) const;

    bool IsEmpty() const { return !header_; }
    const BitmapInfoHeader* Header() const { return header_ ? &*header_ : nullptr; }
    // Absent (nullptr) when there is no information block.
    const std::vector<RgbQuad>* ColourTable() const { return header_ ? &colourTable_ : nullptr; }
    const std::vector<unsigned char>& Pixels() const { return pixels_; }
    int Width() const { return header_ ? header_->biWidth : 0; }
    int Height() const { return header_ ? header_->biHeight : 0; }
    int BitCount() const { return header_ ? header_->biBitCount : 0; }
    int ColourTableEntries() const;  // by bit count: 2, 16, 256 or 0
    int NumberOfColours() const;     // biClrUsed, else 2 to the bit count
    // The palette made from the colour table; only for 8 bits per pixel or fewer.
    const std::optional<std::vector<QRgb>>& Palette() const { return palette_; }
    std::size_t AlignedRowSize() const;

private:
    void Clear();
    void BuildPalette();

    std::optional<BitmapInfoHeader> header_;
    std::vector<RgbQuad> colourTable_;
    std::vector<unsigned char> pixels_;
    std::optional<std::vector<QRgb>> palette_;
    QImage image_;  // top-down form of the rows, for drawing
};
