/*
 * Holds RGBA pixels in memory and moves them to and from PNG and JPEG bytes through SDL surfaces.
 * Decoding reads the bytes into a surface, copies its pixels into an Image and frees the surface.
 * Encoding goes the other way without a copy: a surface borrows the image's pixels while SDL_image
 * writes into a growing string. Each failure path fills the optional error text and returns
 * nothing, with SDL objects released on the way out.
 */
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace qv {

// The members are declared in the order width, height, rgba, so the buffer is sized from the
// clamped values. Moving rgba above them would size it from fields not yet set.
Image::Image(int w, int h)
    : width(std::max(w, 0)), height(std::max(h, 0)),
      rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

Color32 Image::AtTop(int x, int yFromTop) const {
    // Four bytes per pixel, rows packed without padding: in a 64-pixel-wide image, (2, 1) starts
    // at byte (64 + 2) * 4 = 264.
    const uint8_t* p = &rgba[(static_cast<size_t>(yFromTop) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetAtTop(int x, int yFromTop, Color32 c) {
    uint8_t* p = &rgba[(static_cast<size_t>(yFromTop) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

/// An SDL_RWops that appends whatever is written to a std::string (SDL2 has no growing
/// memory stream of its own).
SDL_RWops* StringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream only points at the string, so the string must outlive it and stay where it is
    // until the stream is closed.
    rw->hidden.unknown.data1 = &out;
    rw->hidden.unknown.data2 = nullptr;  // write position
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        auto* s = static_cast<std::string*>(ctx->hidden.unknown.data1);
        // The write position is an integer kept in the pointer field itself, so the stream needs
        // no allocation of its own for state.
        Sint64 pos = reinterpret_cast<intptr_t>(ctx->hidden.unknown.data2);
        if (whence == RW_SEEK_SET) pos = offset;
        else if (whence == RW_SEEK_CUR) pos += offset;
        else pos = static_cast<Sint64>(s->size()) + offset;
        if (pos < 0) return SDL_SetError("seek before the start");
        // A position past the end is accepted here; the string grows only when something is
        // written there.
        ctx->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(pos));
        return pos;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        auto* s = static_cast<std::string*>(ctx->hidden.unknown.data1);
        const size_t pos = static_cast<size_t>(reinterpret_cast<intptr_t>(ctx->hidden.unknown.data2));
        const size_t bytes = size * count;
        // Grows only by what is lacking, so an encoder can seek back and overwrite earlier bytes.
        // With 10 bytes held, writing 4 at position 8 gives 12; any gap left by a seek past the
        // end is filled with zeros.
        if (s->size() < pos + bytes) s->resize(pos + bytes);
        std::memcpy(s->data() + pos, data, bytes);
        ctx->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(pos + bytes));
        // SDL expects the number of objects written, not the number of bytes.
        return count;
    };
    // Frees only the stream object; the string with the encoded bytes stays with the caller.
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

/// A surface that borrows the image's pixels (no copy); null when SDL refuses.
SDL_Surface* BorrowSurface(const Image& image) {
    // SDL takes a non-const pointer, hence the cast. The surface is valid only while the image
    // lives and its pixel buffer is not reallocated.
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                              image.height, 32, image.width * 4,
                                              SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

namespace {

/// The surface's pixels as RGBA rows. Opaque RGB and RGBA pictures (what the art tools write)
/// are copied here directly: SDL's general conversion takes several times as long for them.
std::optional<Image> CopyPixels(SDL_Surface& surface) {
    const uint32_t format = surface.format->format;
    // A colour key (a PNG's tRNS chunk) needs SDL's conversion to become transparency.
    if ((format == SDL_PIXELFORMAT_RGB24 || format == SDL_PIXELFORMAT_RGBA32) && !SDL_HasColorKey(&surface)) {
        // Some surfaces, such as RLE-encoded ones, have usable pixels only between lock and
        // unlock.
        if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
        Image image(surface.w, surface.h);
        const auto* src = static_cast<const uint8_t*>(surface.pixels);
        const size_t rowBytes = static_cast<size_t>(image.width) * 4;
        for (int row = 0; row < image.height; ++row) {
            // Source rows are stepped by pitch, which can include padding: a 5-pixel RGB row holds
            // 15 bytes but may take up 16. The destination rows are tightly packed.
            const uint8_t* in = src + static_cast<ptrdiff_t>(row) * surface.pitch;
            uint8_t* out = &image.rgba[static_cast<size_t>(row) * rowBytes];
            if (format == SDL_PIXELFORMAT_RGBA32) {
                std::memcpy(out, in, rowBytes);
                continue;
            }
            for (int x = 0; x < image.width; ++x, in += 3, out += 4) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                // RGB24 carries no alpha, so each pixel is made opaque.
                out[3] = 255;
            }
        }
        if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
        return image;
    }
    // Other layouts, such as palette pictures, and pictures with a colour key come through here.
    // The converted surface is a separate one, freed below; the caller still owns the one passed
    // in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return std::nullopt;
    Image image(rgba->w, rgba->h);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int row = 0; row < image.height; ++row)
        std::memcpy(&image.rgba[static_cast<size_t>(row) * image.width * 4], src + row * rgba->pitch,
                    static_cast<size_t>(image.width) * 4);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace

std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.empty()) {
        SetError(error, "no data");
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream whether or not loading succeeds, so there is nothing
    // to free on the error path.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        SetError(error, std::string("not a readable image (") + SDL_GetError() + ")");
        return std::nullopt;
    }
    std::optional<Image> image = CopyPixels(*loaded);
    SDL_FreeSurface(loaded);
    if (!image) SetError(error, std::string("cannot convert the pixels (") + SDL_GetError() + ")");
    return image;
}

std::optional<std::string> EncodePng(const Image& image, std::string* error) {
    if (image.Empty()) {
        SetError(error, "the image is empty");
        return std::nullopt;
    }
    SDL_Surface* surface = BorrowSurface(image);
    std::string out;
    SDL_RWops* rw = surface ? StringWriter(out) : nullptr;
    // A failed surface or stream makes ok false without calling the encoder. The 1 has SDL_image
    // close the stream, which runs the close callback above.
    const bool ok = rw && IMG_SavePNG_RW(surface, rw, 1) == 0;
    if (!ok) SetError(error, std::string("PNG encoding failed (") + SDL_GetError() + ")");
    // Accepts null, and leaves borrowed pixels alone, so the image is untouched.
    SDL_FreeSurface(surface);
    if (!ok) return std::nullopt;
    return out;
}

std::optional<std::string> EncodeJpeg(const Image& image, int quality, std::string* error) {
    if (image.Empty()) {
        SetError(error, "the image is empty");
        return std::nullopt;
    }
    SDL_Surface* surface = BorrowSurface(image);
    std::string out;
    SDL_RWops* rw = surface ? StringWriter(out) : nullptr;
    const bool ok = rw && IMG_SaveJPG_RW(surface, rw, 1, std::clamp(quality, 1, 100)) == 0;
    if (!ok) SetError(error, std::string("JPEG encoding failed (") + SDL_GetError() + ")");
    SDL_FreeSurface(surface);
    if (!ok) return std::nullopt;
    return out;
}

Image PlaceholderImage(int size) {
    Image image(size, size);
    constexpr Color32 kMagenta{255, 0, 255, 255}, kBlack{0, 0, 0, 255};
    // Integer division gives the square's column and row, and an even sum is magenta: (0, 0) is
    // magenta, (8, 0) sums to 1 and is black, (8, 8) sums to 2 and is magenta again.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.SetAtTop(x, y, ((x / 8 + y / 8) % 2 == 0) ? kMagenta : kBlack);
    return image;
}

}  // namespace qv
