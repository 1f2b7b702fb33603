#pragma once
// FontLibrary: fonts by name and pixel size, over SDL2_ttf.
//
// Names: "Chinese" is WenQuanYi Micro Hei, "English" (and the empty name) the rounded Latin
// font; any other name is a font file name looked up in the game's resources/fonts folder and
// the system's TrueType folders. A font that cannot be found or opened is logged once and
// replaced by the default font; when no font at all can be opened, texts draw as boxes.
// Each face also knows a fallback face of the same size for code points it lacks (Chinese
// inside an English text and the other way round).
//
// Process-wide, main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Image.h"

namespace qv {

/// One opened font at one pixel size. Opaque outside the text renderer.
class FontFace {
public:
    virtual ~FontFace() = default;
    virtual int PixelSize() const = 0;
    /// Pixels from a line's top to its baseline, and from one line's top to the next.
    virtual int Ascent() const = 0;
    virtual int LineSkip() const = 0;
    virtual bool HasGlyph(char32_t c) const = 0;
    /// Horizontal advance of a glyph this face has.
    virtual int Advance(char32_t c) const = 0;
    /// White pixels with the glyph's coverage as alpha, the line's full height (its top row is
    /// the line's top). Empty when the glyph cannot be drawn.
    virtual Image RenderGlyph(char32_t c) const = 0;
    /// The face used for code points this one lacks; null when none.
    virtual FontFace* Fallback() const = 0;
};

class FontLibrary {
public:
    static constexpr const char* kChinese = "Chinese";
    static constexpr const char* kEnglish = "English";

    static FontLibrary& Instance();

    /// The face for `name` at `pixelSize` (clamped to 4..400); the default font for an unknown
    /// name; null only when no font can be opened at all.
    FontFace* Get(std::string_view name, int pixelSize);
    /// Points a built-in name ("Chinese", "English") at another file; an empty path restores
    /// the installed one. Opened faces are closed. For tests of missing fonts.
    void SetBuiltInFile(const std::string& name, std::filesystem::path path);
    /// Closes every face and forgets what was reported.
    void Reset();
    /// Changes whenever faces are closed: caches keyed by faces start over.
    uint64_t Generation() const { return m_generation; }

    struct State;

private:
    FontLibrary();
    ~FontLibrary();
    std::unique_ptr<State> m_state;
    uint64_t m_generation = 1;
};

}  // namespace qv
