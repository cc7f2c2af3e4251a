/*
 * Encodes generated RGB pictures to JPEG in memory and decodes JPEG files at reduced size, both
 * through libjpeg. The encoder hands over one computed row at a time; the decoder fills one pixel
 * buffer and drops it. Both must keep libjpeg's order: error manager, create, data source or
 * destination, settings, start, scanlines, finish, destroy. The standard error manager exits the
 * process on a fatal error, so no call's result is checked.
 */
#include "tests/benchmarks/support/PhotoLikeJpeg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <jpeglib.h>

std::vector<unsigned char> PhotoLikeJpeg(int width, int height, unsigned seed, bool progressive)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg mallocs and enlarges this buffer, and its final address and length are set only by
    // jpeg_finish_compress. The bytes are therefore copied after that call and released with free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-12, 12);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            // Each channel's base lies in 0 to 254; the noise can leave the byte range, hence the
            // clamp. With width 100 and seed 1, x = 10 gives (10 + 97) % 100 = 7, then 7 * 255 /
            // 100 = 17 for red.
            const int base[3] = {(x + static_cast<int>(seed) * 97) % width * 255 / width,
                                 y * 255 / height, (x + y) * 255 / (width + height)};
            for (int c = 0; c < 3; ++c) {
                row[static_cast<std::size_t>(3 * x + c)] =
                    static_cast<JSAMPLE>(std::clamp(base[c] + noise(random), 0, 255));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

void DecodeEighth(const std::string& path)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) std::exit(2);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    // The scale must be set after the header is read and before the start call, which derives
    // output_width and output_height from it.
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride =
        std::size_t{cinfo.output_width} * static_cast<std::size_t>(cinfo.output_components);
    std::vector<JSAMPLE> pixels(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {pixels.data() + cinfo.output_scanline * stride};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
}
