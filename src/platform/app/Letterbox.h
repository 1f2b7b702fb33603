#pragma once
// Letterbox: where the game's portrait canvas sits in a window of any shape.
//
// The game always lays out on a canvas of its design aspect (1080 x 1920). A window of another
// shape shows that canvas as large as it fits, centred, at one canvas pixel per window pixel,
// with bars beside it (a landscape window) or above and below it (a tall thin one). A window
// within a pixel of the design aspect is the canvas itself: no bars.
//
// Coordinates are window pixels (the drawable area), origin at the BOTTOM-LEFT like the rest of
// the game's screen coordinates. Free of SDL so it can be tested alone.

namespace qv {

struct Letterbox {
    static constexpr int kDesignWidth = 1080;
    static constexpr int kDesignHeight = 1920;

    int windowWidth = 0;
    int windowHeight = 0;
    /// The canvas inside the window.
    int canvasX = 0;
    int canvasY = 0;
    int canvasWidth = 0;
    int canvasHeight = 0;

    /// The canvas of the design aspect that fits a window of this size (sizes below 1 count as 1).
    static Letterbox Fit(int windowWidth, int windowHeight);

    /// A canvas filling the whole window.
    static Letterbox Whole(int windowWidth, int windowHeight);

    /// True when bars show: the canvas is smaller than the window.
    bool Boxed() const { return canvasWidth != windowWidth || canvasHeight != windowHeight; }
    /// The window point (x, y) lies on the canvas, not on a bar.
    bool OnCanvas(float x, float y) const;

    bool operator==(const Letterbox&) const = default;
};

}  // namespace qv
