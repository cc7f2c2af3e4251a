/*
 * Turns the bytes of a .bmp into a header, colour table, pixel rows and a QImage, and draws or
 * writes the picture from them. Artwork and file loads both clear the old picture, parse, fill
 * these members and build the palette last; artwork is first brought to 24 bits or to a full
 * colour table. Drawing uses only the QImage, while saving serialises the header, table and rows,
 * so the two forms must be replaced together. A present header marks the object as holding a
 * picture.
 */
#include "shared/imaging/CDibImage.h"

#include <QFile>
#include <QIODevice>
#include <QPainter>

namespace {

// What a bitmap resource becomes: more than 8 bits per pixel turn into 24 with no colour
// table, 8 or fewer keep their bits with a full table.
DibParts ConvertForResource(DibParts dib)
{
    BitmapInfoHeader& h = dib.header;
    if (h.biBitCount > 8) {
        if (h.biBitCount == 32) {
            const std::size_t inRow = DibRowSize(h.biWidth, 32);
            const std::size_t outRow = DibRowSize(h.biWidth, 24);
            std::vector<unsigned char> rows(outRow * static_cast<std::size_t>(h.biHeight), 0);
            for (std::size_t y = 0; y < static_cast<std::size_t>(h.biHeight); ++y) {
                for (std::size_t x = 0; x < static_cast<std::size_t>(h.biWidth); ++x) {
                    // The fourth byte of each pixel is dropped. Rows are padded to 4 bytes, so at
                    // width 5 a 20-byte row becomes 16 bytes: 15 of colour and one zero left from
                    // the buffer's fill.
                    std::copy_n(dib.pixels.data() + y * inRow + 4 * x, 3,
                                rows.data() + y * outRow + 3 * x);
                }
            }
            dib.pixels = std::move(rows);
            h.biBitCount = 24;
        }
        dib.colourTable.clear();
    } else {
        // A 4-bit picture gets exactly 16 entries, however many the file carried.
        dib.colourTable.resize(std::size_t{1} << h.biBitCount);
    }
    // Taken after the repacking, so that it counts the new rows.
    h.biSizeImage = static_cast<std::uint32_t>(dib.pixels.size());
    h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
    // With biClrUsed at zero, NumberOfColours goes by the bit count and so agrees with the resized
    // table.
    h.biClrUsed = h.biClrImportant = 0;
    return dib;
}

}  // namespace

bool CDibImage::LoadResource(int id, ResourceSet set)
{
    const QByteArray bytes = LoadBitmapResource(id, set);
    // Returning before LoadResourceBytes clears anything is what keeps the previous picture.
    if (bytes.isEmpty()) return false;
    return LoadResourceBytes(bytes);
}

bool CDibImage::LoadResourceBytes(const QByteArray& bmpFile)
{
    Clear();
    auto dib = ParseBmpFile(bmpFile);
    if (!dib) return false;
    DibParts converted = ConvertForResource(std::move(*dib));
    // The image must be made before the table and pixels are moved out of the converted parts.
    image_ = DibToImage(converted);
    header_ = converted.header;
    colourTable_ = std::move(converted.colourTable);
    pixels_ = std::move(converted.pixels);
    BuildPalette();
    return true;
}

bool CDibImage::LoadFromBytes(const QByteArray& bmpFile)
{
    Clear();
    auto dib = ParseBmpFile(bmpFile);
    if (!dib) return false;
    image_ = DibToImage(*dib);
    header_ = dib->header;
    colourTable_ = std::move(dib->colourTable);
    pixels_ = std::move(dib->pixels);
    BuildPalette();
    return true;
}

bool CDibImage::Load(const QString& path)
{
    QFile file(path);
    // A file that does not open leaves the current picture in place; one that opens but does not
    // parse empties it.
    if (!file.open(QIODevice::ReadOnly)) return false;
    return Load(file);
}

bool CDibImage::Load(QIODevice& file)
{
    return LoadFromBytes(file.readAll());
}

bool CDibImage::Save(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return Save(file);
}

bool CDibImage::Save(QIODevice& file) const
{
    if (!header_) return false;
    const QByteArray bytes = SerializeBmpFile({*header_, colourTable_, pixels_});
    // A short write counts as failure.
    return file.write(bytes) == bytes.size();
}

int CDibImage::Draw(QPainter& painter, const QRect& destination, const QRect& source) const
{
    if (!header_) return 0;
    // Rows are counted from the bottom: destination.height() rows up from the source's
    // bottom row, as many columns as the destination is wide.
    const QRect wanted(source.left(), source.top() + source.height() - destination.height(),
                       destination.width(), destination.height());
    // Clipping keeps the rows in place: a destination 10 high and a source of rows 0 to 3 in a
    // 4-row picture give a wanted top of -6, so the rows land 6 pixels down. The source's width
    // plays no part.
    const QRect shown = wanted & image_.rect();
    if (!shown.isEmpty()) {
        painter.drawImage(destination.topLeft() + (shown.topLeft() - wanted.topLeft()), image_,
                          shown);
    }
    return Height();
}

void CDibImage::Draw(QPainter& painter, int x, int y, int width, int height) const
{
    if (!header_) return;
    painter.save();
    // Stretching takes nearest pixels; the save and restore around it keep the caller's own hint.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(x, y, width, height), image_);
    painter.restore();
}

void CDibImage::Draw(QPainter& painter, int x, int y) const
{
    Draw(painter, x, y, Width(), Height());
}

int CDibImage::ColourTableEntries() const
{
    switch (BitCount()) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

int CDibImage::NumberOfColours() const
{
    if (!header_) return 0;
    if (header_->biClrUsed != 0) return static_cast<int>(header_->biClrUsed);
    return header_->biBitCount <= 8 ? 1 << header_->biBitCount : 0;
}

std::size_t CDibImage::AlignedRowSize() const
{
    return header_ ? DibRowSize(header_->biWidth, header_->biBitCount) : 0;
}

void CDibImage::Clear()
{
    header_.reset();
    colourTable_.clear();
    pixels_.clear();
    image_ = QImage();
}

// The palette follows the last successful load; a failed one leaves it as it was.
void CDibImage::BuildPalette()
{
    palette_.reset();
    if (BitCount() > 8) return;
    // Colours the table does not reach stay black, and table entries beyond the count are ignored.
    std::vector<QRgb> colours(static_cast<std::size_t>(NumberOfColours()), qRgb(0, 0, 0));
    for (std::size_t i = 0; i < colours.size() && i < colourTable_.size(); ++i) {
        colours[i] = qRgb(colourTable_[i].red, colourTable_[i].green, colourTable_[i].blue);
    }
    palette_ = std::move(colours);
}
