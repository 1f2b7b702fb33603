/*
 * Turns a font name and pixel size into a face that can measure and draw glyphs, through SDL_ttf.
 * Get picks a file, built-in or found by name, and State::Open returns the cached face for that
 * file and size or opens one from the file's memory mapping. Unknown names and files that do not
 * open end at a built-in font, and null comes back only when neither built-in font opens. State
 * owns the faces, so the pointers from Get and the fallback links hold until Reset. Failed files
 * are not retried before then.
 */
#include "platform/uirender/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "platform/app/Application.h"
#include "platform/app/Log.h"

namespace qv {

namespace {

const std::filesystem::path kWqyMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const std::filesystem::path kQuicksandBold = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
const std::filesystem::path kComfortaaBold = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

/// A font file name without any folder part, so a name from data cannot reach other files.
bool IsBareFileName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name != "." && name != "..";
}

class TtfFace : public FontFace {
public:
    TtfFace(TTF_Font* font, int size) : m_font(font), m_size(size) {}
    ~TtfFace() override { TTF_CloseFont(m_font); }

    int PixelSize() const override { return m_size; }
    int Ascent() const override { return TTF_FontAscent(m_font); }
    int LineSkip() const override { return std::max(1, TTF_FontLineSkip(m_font)); }
    bool HasGlyph(char32_t c) const override {
        return c == U' ' || TTF_GlyphIsProvided32(m_font, static_cast<Uint32>(c)) != 0;
    }
    int Advance(char32_t c) const override {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(m_font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
        return advance;
    }
    Image RenderGlyph(char32_t c) const override {
        SDL_Surface* glyph = TTF_RenderGlyph32_Blended(m_font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
        if (!glyph) return {};
        // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which is why
        // alpha is read at x * 4 + 3 below: byte 11 for x = 2. Only this coverage is kept; the
        // colour is written as plain white.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(glyph);
        if (!rgba) return {};
        Image image(rgba->w, rgba->h);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) image.SetAtTop(x, y, {255, 255, 255, row[x * 4 + 3]});
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        return image;
    }
    FontFace* Fallback() const override { return m_fallback; }
    void SetFallback(FontFace* f) { m_fallback = f; }

private:
    TTF_Font* m_font;
    int m_size;
    FontFace* m_fallback = nullptr;
};

/// A font file mapped into memory: the faces of every size read their tables and outlines from
/// it instead of seeking and reading the file for each glyph. Pages load as they are touched.
class MappedFont {
public:
    explicit MappedFont(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat info {};
        // mmap refuses a length of zero, so an empty file stays unmapped, and Open then returns
        // null. The mapping outlives the descriptor, which can be closed right after.
        if (::fstat(fd, &info) == 0 && info.st_size > 0) {
            void* data = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                m_data = data;
                m_size = static_cast<size_t>(info.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFont() {
        if (m_data) ::munmap(m_data, m_size);
    }
    MappedFont(const MappedFont&) = delete;
    MappedFont& operator=(const MappedFont&) = delete;

    /// A face at `size`; null when the file could not be mapped or is no font.
    TTF_Font* Open(int size) const {
        if (!m_data) return nullptr;
        // SDL reads straight from the mapping without a copy, so the mapping has to stay until the
        // face is closed. The 1 passed below hands the stream to SDL_ttf, which frees it with the
        // font or on failure.
        SDL_RWops* stream = SDL_RWFromConstMem(m_data, static_cast<int>(m_size));
        return stream ? TTF_OpenFontIndexRW(stream, 1, size, 0) : nullptr;
    }

private:
    void* m_data = nullptr;
    size_t m_size = 0;
};

}  // namespace

struct FontLibrary::State {
    bool ttfTried = false;
    bool ttfReady = false;
    std::map<std::string, std::filesystem::path> builtInOverrides;
    std::map<std::string, std::unique_ptr<MappedFont>> files;  // declared first: outlives the faces
    std::map<std::pair<std::string, int>, std::unique_ptr<TtfFace>> faces;  // by file, size
    std::set<std::string> failedFiles;  // opened once, failed: not retried
    std::set<std::string> reported;     // names already logged

    bool EnsureTtf() {
        if (!ttfTried) {
            // Set before the attempt, so a failed start is neither repeated nor logged again;
            // Reset leaves it alone.
            ttfTried = true;
            ttfReady = TTF_WasInit() > 0 || TTF_Init() == 0;
            if (!ttfReady) Log::Error(std::string("FontLibrary: SDL_ttf does not start (") + TTF_GetError() + "); texts draw as boxes");
        }
        return ttfReady;
    }

    std::filesystem::path BuiltIn(const std::string& name) const {
        // An override wins without a check that its file exists; a bad one shows up in
        // OpenBuiltIn, which then turns to the other font.
        if (auto it = builtInOverrides.find(name); it != builtInOverrides.end()) return it->second;
        if (name == kChinese) return kWqyMicroHei;
        return Exists(kQuicksandBold) ? kQuicksandBold : kComfortaaBold;
    }

    void ReportOnce(const std::string& key, const std::string& message) {
        if (reported.insert(key).second) Log::Error(message);
    }

    /// The file behind a name other than the built-in ones, or empty.
    std::filesystem::path FindFile(std::string_view name) const {
        if (!IsBareFileName(name)) return {};
        std::vector<std::filesystem::path> folders;
        if (const Application* app = Application::Current()) folders.push_back(app->ResourcesPath() / "fonts");
        folders.push_back("/usr/share/fonts/truetype");
        for (const auto& folder : folders) {
            // The application's own folder comes first, so its file wins over a system font of the
            // same name. Subfolders are searched one level deep only.
            if (Exists(folder / name)) return folder / name;
            std::error_code ec;
            for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
                if (it->is_directory(ec) && Exists(it->path() / name)) return it->path() / name;
        }
        return {};
    }

    TtfFace* Open(const std::filesystem::path& file, int size) {
        const std::string key = file.string();
        auto found = faces.find({key, size});
        if (found != faces.end()) return found->second.get();
        // Failure is remembered by file, not by size, so one failed size also blocks the sizes not
        // yet opened. A failed SDL_ttf start does not mark the file.
        if (failedFiles.count(key) || !EnsureTtf()) return nullptr;
        TTF_Font* font = nullptr;
        if (Exists(file)) {
            // Sizes 24 and 48 of one file make two faces over a single mapping.
            auto& mapped = files[key];
            if (!mapped) mapped = std::make_unique<MappedFont>(key);
            font = mapped->Open(size);
        }
        if (!font) {
            failedFiles.insert(key);
            return nullptr;
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        auto face = std::make_unique<TtfFace>(font, size);
        TtfFace* raw = face.get();
        faces[{key, size}] = std::move(face);
        return raw;
    }

    /// A built-in font with the other built-in one as its fallback.
    TtfFace* OpenBuiltIn(const std::string& name, int size) {
        const std::string other = name == kChinese ? kEnglish : kChinese;
        TtfFace* face = Open(BuiltIn(name), size);
        if (!face) {
            ReportOnce("file:" + name, "FontLibrary: the " + name + " font " + BuiltIn(name).string() +
                                           " cannot be opened; using the " + other + " font");
            face = Open(BuiltIn(other), size);
            if (!face) {
                ReportOnce("none", "FontLibrary: no font can be opened; texts draw as boxes");
                return nullptr;
            }
        }
        if (!face->Fallback()) {
            TtfFace* fallback = Open(BuiltIn(other), size);
            // If the first font failed, face already is the other font and the cache returns it
            // here again; the test keeps it from becoming its own fallback. Otherwise, once both
            // names were asked for at one size, the two faces point at each other, so a walk along
            // Fallback() needs its own end.
            if (fallback != face) face->SetFallback(fallback);
        }
        return face;
    }
};

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : m_state(std::make_unique<State>()) {}
FontLibrary::~FontLibrary() = default;

FontFace* FontLibrary::Get(std::string_view name, int pixelSize) {
    // Clamped before the lookup, so 2 and 4 share the face of size 4, and 1000 gives 400.
    const int size = std::clamp(pixelSize, 4, 400);
    const std::string n(name);
    if (n.empty() || n == kEnglish) return m_state->OpenBuiltIn(kEnglish, size);
    if (n == kChinese) return m_state->OpenBuiltIn(kChinese, size);
    const std::filesystem::path file = m_state->FindFile(n);
    if (TtfFace* face = file.empty() ? nullptr : m_state->Open(file, size)) {
        if (!face->Fallback()) face->SetFallback(m_state->OpenBuiltIn(kChinese, size));
        return face;
    }
    m_state->ReportOnce("name:" + n, "FontLibrary: no font named '" + n + "'; using the default font");
    return m_state->OpenBuiltIn(kEnglish, size);
}

void FontLibrary::SetBuiltInFile(const std::string& name, std::filesystem::path path) {
    // Faces opened earlier may hold fallback links to the old file's face, so they are all
    // dropped. An empty path brings the default file back.
    Reset();
    if (path.empty()) m_state->builtInOverrides.erase(name);
    else m_state->builtInOverrides[name] = std::move(path);
}

void FontLibrary::Reset() {
    // Faces go before files, since an open font still reads from its mapping. After this, pointers
    // from earlier Get calls dangle; m_generation goes up with each reset. The overrides stay.
    m_state->faces.clear();
    m_state->files.clear();
    m_state->failedFiles.clear();
    m_state->reported.clear();
    ++m_generation;
}

}  // namespace qv
