/*
 * Re-encodes a PNG so that its rows carry no filter and a decoder has nothing to undo after
 * inflating. ReadRows decodes the picture into one pixel buffer, and Unfiltered writes that buffer
 * out again with the same size and colour type. Both run libpng on memory through callbacks, and a
 * libpng error jumps back to the setjmp of the function at work, which frees its structs and
 * reports failure.
 */
#include "FastDecodePng.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace qv::png {

namespace {

struct Reader {
    // Only a view: the encoded bytes must outlive the reader.
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    // The position never passes the end, so the subtraction cannot wrap. png_error does not
    // return, so the copy is reached only with enough bytes left.
    if (reader->bytes.size() - reader->position < count) png_error(png, "truncated PNG");
    std::memcpy(out, reader->bytes.data() + reader->position, count);
    reader->position += count;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// Given a null flush function, libpng may fall back to its own, which expects a FILE rather than
// this vector.
void NoFlush(png_structp) {}

bool SupportedColourType(int type) {
    return type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA || type == PNG_COLOR_TYPE_RGB ||
           type == PNG_COLOR_TYPE_RGB_ALPHA;
}

/// The rows of `encoded`, with its size and colour type; false when it cannot be read as a
/// supported picture.
bool ReadRows(std::span<const uint8_t> encoded, png_uint_32& width, png_uint_32& height, int& colourType,
              std::vector<uint8_t>& pixels, size_t& rowBytes) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers a failure of either create call; the destroy function accepts a null png.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    Reader reader{encoded};
    std::vector<png_bytep> rows;  // before setjmp: a read error jumps back over nothing to destroy
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, ReadBytes);
    png_read_info(png, info);
    int depth = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    // With eight bits per channel and no interlacing, each row is plain whole bytes: 100 RGB
    // pixels take 300.
    if (depth != 8 || interlace != PNG_INTERLACE_NONE || !SupportedColourType(colourType)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    rowBytes = png_get_rowbytes(png, info);
    pixels.assign(rowBytes * height, 0);
    rows.resize(height);
    // The row pointers lead into the pixel buffer, which must not be resized until the image is
    // read.
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + y * rowBytes;
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels is refused too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> Unfiltered(std::span<const uint8_t> encoded) {
    png_uint_32 width = 0, height = 0;
    int colourType = 0;
    std::vector<uint8_t> pixels;
    size_t rowBytes = 0;
    if (!ReadRows(encoded, width, height, colourType, pixels, rowBytes)) return std::nullopt;

    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return std::nullopt;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::nullopt;
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Must be set before the first row is written, otherwise libpng picks filters by its own
    // defaults.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);  // costs the generator, not the game: inflating is as quick
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < height; ++y) png_write_row(png, pixels.data() + y * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace qv::png
