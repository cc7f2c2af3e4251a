/*
 * Reads an uncompressed BMP from a byte buffer into a header, a colour table and raw pixel rows,
 * writes those parts back as a file, and turns them into a QImage. ParseBmpFile does the range
 * checks; the reading helpers below it take raw pointers and rely on them. Rows stay in file form,
 * bottom-up and padded, until DibToImage unpacks them. DibRowSize is the shared measure of a
 * stored row, so parsing, writing and drawing agree on where each row starts.
 */
#include "shared/imaging/DibFormat.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t kBmpType = 0x4D42;  // "BM"
// An 8-bit index reaches 256 colours. The cap also stops a huge biClrUsed before it is used in
// offsets or a resize.
constexpr std::size_t kMaxColourTableEntries = 256;

// Has no end check, so the caller must know that enough bytes follow. Each read moves on by the
// size of T, so the type chosen decides where the next field is found.
class LittleEndianReader {
public:
    explicit LittleEndianReader(const unsigned char* at) : at_(at) {}
    template <typename T>
    T Next()
    {
        const T value = qFromLittleEndian<T>(at_);
        at_ += sizeof(T);
        return value;
    }

private:
    const unsigned char* at_;
};

// The reads follow the file's field order and add up to 40 bytes: three of 4, two of 2 and six of
// 4. AppendInfoHeader mirrors this order, so the two must change together.
BitmapInfoHeader ReadInfoHeader(const unsigned char* at)
{
    LittleEndianReader in(at);
    BitmapInfoHeader h;
    h.biSize = in.Next<std::uint32_t>();
    h.biWidth = in.Next<std::int32_t>();
    h.biHeight = in.Next<std::int32_t>();
    h.biPlanes = in.Next<std::uint16_t>();
    h.biBitCount = in.Next<std::uint16_t>();
    h.biCompression = in.Next<std::uint32_t>();
    h.biSizeImage = in.Next<std::uint32_t>();
    h.biXPelsPerMeter = in.Next<std::int32_t>();
    h.biYPelsPerMeter = in.Next<std::int32_t>();
    h.biClrUsed = in.Next<std::uint32_t>();
    h.biClrImportant = in.Next<std::uint32_t>();
    return h;
}

// A positive height means bottom-up rows; a negative one marks a top-down bitmap and is turned
// away. Later casts of width and height to unsigned types depend on both being above zero.
bool IsSupportedLayout(const BitmapInfoHeader& h)
{
    const int bits = h.biBitCount;
    return h.biWidth > 0 && h.biHeight > 0 && h.biPlanes == 1 && h.biCompression == 0 &&
           (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32);
}

// A biClrUsed of 0 stands for the full table at 8 bits or fewer: 4 bits give 16 entries, 24 bits
// give none. A nonzero count is taken at any depth, since a 24-bit file may carry a table too.
std::size_t ColourTableEntriesToRead(const BitmapInfoHeader& h)
{
    if (h.biClrUsed != 0) return h.biClrUsed;
    return h.biBitCount <= 8 ? std::size_t{1} << h.biBitCount : 0;
}

// The type of the argument sets how many bytes are written, so constants need an explicit width,
// as in std::uint16_t{0}.
template <typename T>
void Append(QByteArray& out, T value)
{
    unsigned char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), sizeof(T));
}

void AppendInfoHeader(QByteArray& out, BitmapInfoHeader h)
{
    Append(out, h.biSize);
    Append(out, h.biWidth);
    Append(out, h.biHeight);
    Append(out, h.biPlanes);
    Append(out, h.biBitCount);
    Append(out, h.biCompression);
    Append(out, h.biSizeImage);
    Append(out, h.biXPelsPerMeter);
    Append(out, h.biYPelsPerMeter);
    Append(out, h.biClrUsed);
    Append(out, h.biClrImportant);
}

// For indexed depths only. A 4-bit picture with 3 entries gets 16 colours, the last 13 black;
// entries beyond the depth's range are dropped.
QList<QRgb> ImageColourTable(const DibParts& dib)
{
    // Qt reads past a short table; indices beyond the file's entries show black.
    QList<QRgb> table(qsizetype{1} << dib.header.biBitCount, qRgb(0, 0, 0));
    const std::size_t count = std::min<std::size_t>(dib.colourTable.size(), table.size());
    for (std::size_t i = 0; i < count; ++i) {
        const RgbQuad& q = dib.colourTable[i];
        table[static_cast<qsizetype>(i)] = qRgb(q.red, q.green, q.blue);
    }
    return table;
}

void ConvertRow(const unsigned char* in, int bits, int width, uchar* out)
{
    switch (bits) {
    // Ten pixels take (10 + 7) / 8 = 2 bytes; the row's padding is not copied.
    case 1: std::memcpy(out, in, static_cast<std::size_t>(width + 7) / 8); break;
    case 4:
        for (int x = 0; x < width; ++x) {
            // The high half of a byte is the left pixel: 0x3A gives index 3, then 10.
            out[x] = static_cast<uchar>(x % 2 == 0 ? in[x / 2] >> 4 : in[x / 2] & 0x0F);
        }
        break;
    case 8: std::memcpy(out, in, static_cast<std::size_t>(width)); break;
    case 24: std::memcpy(out, in, static_cast<std::size_t>(width) * 3); break;
    case 32: {
        auto* argb = reinterpret_cast<QRgb*>(out);
        for (int x = 0; x < width; ++x) {
            // The file stores blue, green, red and a fourth byte, which is ignored; qRgb sets full
            // opacity.
            argb[x] = qRgb(in[4 * x + 2], in[4 * x + 1], in[4 * x]);
        }
        break;
    }
    default: break;
    }
}

// Must match what ConvertRow writes. QImage has no 4-bit format, so those indices are widened to a
// byte each.
QImage::Format ImageFormat(int bits)
{
    switch (bits) {
    case 1: return QImage::Format_Mono;
    case 4:
    case 8: return QImage::Format_Indexed8;
    case 24: return QImage::Format_BGR888;
    case 32: return QImage::Format_RGB32;
    default: return QImage::Format_Invalid;
    }
}

}  // namespace

std::size_t DibRowSize(std::int64_t width, int bitCount)
{
    // Three pixels at 24 bits are 72 bits: (72 + 31) / 32 = 3 words, so 12 bytes for 9 bytes of
    // colour. The 64-bit width keeps the product from overflowing.
    return static_cast<std::size_t>((width * bitCount + 31) / 32 * 4);
}

std::optional<DibParts> ParseBmpFile(QByteArrayView bytes)
{
    const std::size_t available = static_cast<std::size_t>(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (available < kBmpFileHeaderSize + kBmpInfoHeaderSize) return std::nullopt;
    if (qFromLittleEndian<std::uint16_t>(data) != kBmpType) return std::nullopt;
    const std::size_t pixelOffset = qFromLittleEndian<std::uint32_t>(data + 10);

    DibParts dib;
    dib.header = ReadInfoHeader(data + kBmpFileHeaderSize);
    if (dib.header.biSize != kBmpInfoHeaderSize || !IsSupportedLayout(dib.header)) {
        return std::nullopt;
    }
    // The table size depends on the bit count, so the layout check has to come first.
    const std::size_t entries = ColourTableEntriesToRead(dib.header);
    if (entries > kMaxColourTableEntries) return std::nullopt;
    const std::size_t tableOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize;
    const std::size_t tableEnd = tableOffset + 4 * entries;
    // The rows come after the headers and the table, and all of them must be there.
    const std::uint64_t pixelBytes =
        std::uint64_t{DibRowSize(dib.header.biWidth, dib.header.biBitCount)} *
        static_cast<std::uint64_t>(dib.header.biHeight);
    // The order matters: pixelOffset is known to be within the data before it is subtracted, so
    // the difference cannot wrap. A gap between table and rows is accepted, and bytes after the
    // last row are ignored.
    if (tableEnd > available || pixelOffset < tableEnd || pixelOffset > available ||
        pixelBytes > available - pixelOffset) {
        return std::nullopt;
    }
    dib.colourTable.resize(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        const unsigned char* q = data + tableOffset + 4 * i;
        dib.colourTable[i] = {q[0], q[1], q[2], q[3]};
    }
    dib.pixels.assign(data + pixelOffset, data + pixelOffset + pixelBytes);
    return dib;
}

// The file size and pixel offset are computed afresh from the parts. With 256 table entries the
// rows start at 14 + 40 + 1024 = 1078.
QByteArray SerializeBmpFile(const DibParts& dib)
{
    const std::size_t tableBytes = 4 * dib.colourTable.size();
    const auto pixelOffset =
        static_cast<std::uint32_t>(kBmpFileHeaderSize + kBmpInfoHeaderSize + tableBytes);
    const auto rowsBytes = static_cast<std::uint32_t>(
        DibRowSize(dib.header.biWidth, dib.header.biBitCount) *
        static_cast<std::size_t>(dib.header.biHeight));
    QByteArray out;
    out.reserve(static_cast<qsizetype>(pixelOffset + rowsBytes));
    Append(out, kBmpType);
    Append(out, pixelOffset + rowsBytes);
    Append(out, std::uint16_t{0});
    Append(out, std::uint16_t{0});
    Append(out, pixelOffset);
    BitmapInfoHeader header = dib.header;
    // Zero is allowed for uncompressed bitmaps, and it avoids repeating a stale size from the
    // source file.
    header.biSizeImage = 0;
    AppendInfoHeader(out, header);
    for (const RgbQuad& q : dib.colourTable) {
        const char entry[4] = {static_cast<char>(q.blue), static_cast<char>(q.green),
                               static_cast<char>(q.red), static_cast<char>(q.reserved)};
        out.append(entry, 4);
    }
    // Bytes beyond the rows the header calls for are left out, so the file does not outgrow the
    // size written at its start.
    out.append(reinterpret_cast<const char*>(dib.pixels.data()),
               static_cast<qsizetype>(std::min<std::size_t>(dib.pixels.size(), rowsBytes)));
    return out;
}

QImage DibToImage(const DibParts& dib)
{
    const int width = dib.header.biWidth;
    const int height = dib.header.biHeight;
    const int bits = dib.header.biBitCount;
    QImage image(width, height, ImageFormat(bits));
    // Null for an unsupported depth or when the image memory cannot be had; the caller gets the
    // null image.
    if (image.isNull()) return image;
    if (bits <= 8) image.setColorTable(ImageColourTable(dib));
    const std::size_t rowSize = DibRowSize(width, bits);
    for (int row = 0; row < height; ++row) {
        // The first row held is the picture's bottom row.
        const unsigned char* in = dib.pixels.data() + static_cast<std::size_t>(row) * rowSize;
        ConvertRow(in, bits, width, image.scanLine(height - 1 - row));
    }
    return image;
}
