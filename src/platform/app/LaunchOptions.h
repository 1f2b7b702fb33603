#pragma once
// LaunchOptions: what the command line asked for. Filled by ParseCommandLine (CommandLine.h);
// a new flag adds its field here and its entry in the flag table of CommandLine.cpp.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qv {

struct LaunchOptions {
    static constexpr int kDefaultWindowWidth = 540;
    static constexpr int kDefaultWindowHeight = 960;
    /// Frames a headless run steps when --frames is not given.
    static constexpr int kDefaultHeadlessFrames = 1;
    /// Frames a headless --quit-when-active run steps at most without --frames (a minute of
    /// game time), so a node that never shows cannot keep it running for ever.
    static constexpr int kDefaultQuitWhenActiveFrames = 3600;
    /// Frames a headless --autoplay run steps at most without --frames (about an hour of game
    /// time): the builder quits by itself when the last level is judged.
    static constexpr int kDefaultAutoplayFrames = 216000;

    bool help = false;
    /// No window: off-screen rendering and a virtual clock of 1/60 s per frame.
    bool headless = false;
    /// Stop after this many frames (both modes); headless without it steps kDefaultHeadlessFrames.
    std::optional<int> frames;
    std::optional<std::filesystem::path> dataDir;   ///< persistent data folder override
    std::optional<std::filesystem::path> cacheDir;  ///< temporary cache folder override
    /// Seed of the random integer source; without it a fresh seed is drawn (and logged).
    std::optional<uint64_t> seed;
    /// A pointer script of timed taps and drags to play (platform/input/PointerScript.h).
    std::optional<std::filesystem::path> script;
    /// --demo-ui: the demo scene of sprites and interface widgets instead of the game.
    bool demoUi = false;
    int windowWidth = kDefaultWindowWidth;
    int windowHeight = kDefaultWindowHeight;
    /// The game lays out on a canvas of its portrait design aspect, shown letterboxed in a
    /// window of any other shape (Letterbox.h). The command line always asks for it; left off,
    /// the canvas is the whole window (engine tests drawing at a chosen size).
    bool letterbox = false;
    /// --draw-every-frame: headless, draw every frame as a window does, even those nothing
    /// reads (long memory runs, drawing cost). Without it a headless run draws a frame only
    /// when it is read (screenshots, screen captures) and the frame it ends on.
    bool drawEveryFrame = false;
    /// --screenshot FILE: the last frame is written there as PNG.
    std::optional<std::filesystem::path> screenshotFile;
    /// --screenshot-every K DIR: every K-th frame is written into DIR (0: off).
    int screenshotEvery = 0;
    std::optional<std::filesystem::path> screenshotDir;
    /// --quit-when-active NAME: quit at the end of the first frame in which a node named NAME
    /// is active in the scene (scripted runs and the start-up benchmark).
    std::optional<std::string> quitWhenActive;
    /// --autoplay ID|all: the automatic builder rebuilds that level (or every level, one after
    /// another); headless, the run quits when the last level is judged.
    std::optional<std::string> autoplay;
    /// --rank-url URL: the ranking server ("" answers the ranking in-process); see README.
    std::optional<std::string> rankUrl;
    /// --ip-echo URLS: the public-address echo services, comma-separated, tried in order.
    std::optional<std::string> ipEchoUrls;

    /// The frame the run stops at: --frames, else for headless runs kDefaultQuitWhenActiveFrames
    /// with --quit-when-active and kDefaultHeadlessFrames without; windowed runs have none.
    std::optional<int> FrameLimit() const {
        if (frames) return frames;
        if (!headless) return std::nullopt;
        if (autoplay) return kDefaultAutoplayFrames;
        return quitWhenActive ? kDefaultQuitWhenActiveFrames : kDefaultHeadlessFrames;
    }
};

}  // namespace qv
