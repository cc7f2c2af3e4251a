/*
 * Makes the picture files the imaging tests read: JPEGs encoded in memory with libjpeg, and BMPs
 * put together byte by byte. EncodeJpeg and EncodeManyScanJpeg set up a Compressor, send the
 * recipe's rows through WriteRows and copy out the finished bytes. PatchJpegSize can then falsify
 * the size in the header, and WriteFile puts the bytes on disk. The recipes let tests ask for
 * unusual files as easily as for ordinary ones.
 */
#include "tests/shared/imaging/TestPictures.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace {

// Owns one libjpeg compression that writes to memory. The error handler is libjpeg's standard one,
// which ends the process on a fatal error, so a bad recipe stops the test program.
struct Compressor {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    unsigned char* out = nullptr;
    unsigned long outSize = 0;

    Compressor()
    {
        // The error handler has to be in place before jpeg_create_compress, which may already
        // report through it.
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_compress(&cinfo);
        jpeg_mem_dest(&cinfo, &out, &outSize);
    }
    ~Compressor()
    {
        jpeg_destroy_compress(&cinfo);
        // jpeg_mem_dest has libjpeg allocate the buffer with malloc and leaves freeing it to the
        // caller.
        std::free(out);
    }
    // cinfo holds pointers to errors, out and outSize in this very object, so a copy would refer
    // to the original's members and free the same buffer twice.
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    // Valid only after jpeg_finish_compress, when libjpeg stores the final buffer and its length.
    Bytes Result() const { return Bytes(out, out + outSize); }
};

void SetColourSpace(jpeg_compress_struct& cinfo, JpegKind kind)
{
    switch (kind) {
    case JpegKind::Grayscale:
        cinfo.input_components = 1;
        cinfo.in_color_space = JCS_GRAYSCALE;
        break;
    case JpegKind::Cmyk:
        cinfo.input_components = 4;
        cinfo.in_color_space = JCS_CMYK;
        break;
    default:
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        break;
    }
}

void FillRow(const JpegRecipe& recipe, int y, int components, std::vector<JSAMPLE>& row)
{
    for (int x = 0; x < recipe.width; ++x) {
        const Rgb rgb = recipe.pixel(x, y);
        JSAMPLE* out = row.data() + x * components;
        for (int c = 0; c < components; ++c) {
            // CMYK rows are a flat 128 and ignore the recipe's colour. A grayscale row takes only
            // the first byte, so a red pixel becomes 255 and a green one 0.
            out[c] = components == 4 ? JSAMPLE{128} : rgb[static_cast<std::size_t>(c)];
        }
    }
}

void WriteRows(Compressor& c, const JpegRecipe& recipe)
{
    const int components = c.cinfo.input_components;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(recipe.width * components));
    jpeg_start_compress(&c.cinfo, TRUE);
    while (c.cinfo.next_scanline < c.cinfo.image_height) {
        FillRow(recipe, static_cast<int>(c.cinfo.next_scanline), components, row);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c.cinfo, rows, 1);
    }
    jpeg_finish_compress(&c.cinfo);
}

}  // namespace

Bytes EncodeJpeg(const JpegRecipe& recipe)
{
    Compressor c;
    c.cinfo.image_width = static_cast<JDIMENSION>(recipe.width);
    c.cinfo.image_height = static_cast<JDIMENSION>(recipe.height);
    // The input colour space must be set before jpeg_set_defaults, which derives the file's
    // components from it. Quality, sampling and progression follow, since the defaults would
    // overwrite them.
    SetColourSpace(c.cinfo, recipe.kind);
    jpeg_set_defaults(&c.cinfo);
    jpeg_set_quality(&c.cinfo, recipe.quality, TRUE);
    // Full-resolution colour, so that colours stay put right up to a picture's edge.
    for (int i = 0; i < c.cinfo.num_components; ++i) {
        c.cinfo.comp_info[i].h_samp_factor = 1;
        c.cinfo.comp_info[i].v_samp_factor = 1;
    }
    if (recipe.kind == JpegKind::Progressive) jpeg_simple_progression(&c.cinfo);
    WriteRows(c, recipe);
    return c.Result();
}

Bytes EncodeManyScanJpeg(int width, int height)
{
    constexpr int kTopBit = 10;  // highest point transform libjpeg accepts for 8-bit samples
    std::vector<jpeg_scan_info> scans;
    for (int k = 0; k < DCTSIZE2; ++k) {
        // Each of the 64 coefficients gets a scan of its own for the top bits and then ten more
        // that each refine one bit, from 10 down to 0. That makes 64 * 11 = 704 valid scans,
        // however small the picture.
        scans.push_back({1, {0, 0, 0, 0}, k, k, 0, kTopBit});
        for (int bit = kTopBit; bit > 0; --bit) scans.push_back({1, {0, 0, 0, 0}, k, k, bit, bit - 1});
    }
    JpegRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.kind = JpegKind::Grayscale;
    recipe.pixel = [](int x, int y) {
        const auto v = static_cast<unsigned char>((x * 37 + y * 11) % 256);
        return Rgb{v, v, v};
    };
    Compressor c;
    c.cinfo.image_width = static_cast<JDIMENSION>(width);
    c.cinfo.image_height = static_cast<JDIMENSION>(height);
    SetColourSpace(c.cinfo, JpegKind::Grayscale);
    jpeg_set_defaults(&c.cinfo);
    jpeg_simple_progression(&c.cinfo);
    // Replaces the script set by jpeg_simple_progression. libjpeg keeps only the pointer, so scans
    // must live until WriteRows has finished.
    c.cinfo.scan_info = scans.data();
    c.cinfo.num_scans = static_cast<int>(scans.size());
    WriteRows(c, recipe);
    return c.Result();
}

void PatchJpegSize(Bytes& jpeg, std::uint16_t width, std::uint16_t height)
{
    for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
        // Looks for the first baseline (C0) or progressive (C2) frame header. After the marker
        // come two length bytes and one precision byte, then height before width, high byte first:
        // 10000 is stored as 27 10. The scan data is left as it was.
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
            jpeg[i + 6] = static_cast<unsigned char>(height & 0xFF);
            jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
            jpeg[i + 8] = static_cast<unsigned char>(width & 0xFF);
            return;
        }
    }
    throw std::runtime_error("no frame header");
}

Rgb Quadrants(int x, int y, int width, int height)
{
    // With an odd side the middle column or row goes to the right or bottom half: a width of 37
    // gives 18 columns on the left and 19 on the right.
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom) return right ? Rgb{0, 255, 0} : Rgb{255, 0, 0};
    return right ? Rgb{255, 255, 255} : Rgb{0, 0, 255};
}

void WriteFile(const QString& path, const Bytes& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw std::runtime_error("cannot write test file");
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void EnsureGuiApplication()
{
    // QGuiApplication takes argc by reference and keeps using argv, so both must live as long as
    // the application does.
    static int argc = 1;
    static char name[] = "imaging_tests";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance()) return;
    static QGuiApplication application(argc, argv);
}

namespace {

template <typename T>
void Put(QByteArray& out, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        // Writes the low byte first, as BMP needs on any host. Negative values keep their two's
        // complement form: a 32-bit -2 becomes FE FF FF FF.
        out.append(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
    }
}

}  // namespace

QByteArray MakeBmp(const BmpRecipe& r)
{
    const std::size_t tableEnd = 14 + 40 + 4 * r.colourTable.size();
    // A negative pixelOffset asks for the true offset: 14 + 40 = 54 bytes of headers, the colour
    // table and the gap, so 256 colours and no gap give 1078. Any other value is written as given
    // and does not move the rows, which lets a test state a wrong offset.
    const std::int64_t offset = r.pixelOffset >= 0
                                    ? r.pixelOffset
                                    : static_cast<std::int64_t>(tableEnd + r.gapBeforeRows);
    QByteArray out;
    out.append(r.type, 2);
    Put(out, static_cast<std::uint32_t>(tableEnd + r.gapBeforeRows + r.rows.size()));
    Put(out, std::uint32_t{0});
    Put(out, static_cast<std::uint32_t>(offset));
    // infoSize is only the number written here; the info header takes 40 bytes whatever it says.
    Put(out, r.infoSize);
    Put(out, r.width);
    Put(out, r.height);
    Put(out, r.planes);
    Put(out, r.bitCount);
    Put(out, r.compression);
    Put(out, std::uint32_t{0});  // biSizeImage
    Put(out, std::int32_t{2835});
    Put(out, std::int32_t{2835});
    Put(out, r.clrUsed);
    Put(out, std::uint32_t{0});
    for (const auto& q : r.colourTable) out.append(reinterpret_cast<const char*>(q.data()), 4);
    // Fills the gap with a non-zero byte, so a reader that ignores the offset picks up visibly
    // wrong pixels.
    out.append(static_cast<qsizetype>(r.gapBeforeRows), '\x55');
    out.append(reinterpret_cast<const char*>(r.rows.data()), static_cast<qsizetype>(r.rows.size()));
    return out;
}
