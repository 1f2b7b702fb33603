#pragma once
// What a share card says: its texts, which of them show and how big the picture is, worked out
// from a share record and the level table. A map share shows the building's introduction and
// its target height; a result share shows "I built ... !" on the popup, and the introduction
// (in the wider place) on the saved card.

#include <string>

#include "share/ShareCardView.h"

namespace qv {

class LevelManager;
struct ShareParameters;

/// "{high}: {metres} 米" in Chinese, "{high}: {metres} m" otherwise; the number in its
/// shortest form.
std::string ShareHeightLine(float metres);

/// The card the map share's popup shows (and saves).
ShareCard MapShareCard(const ShareParameters& record, LevelManager* levels);
/// The card the result share's popup shows.
ShareCard ResultShareCard(const ShareParameters& record, LevelManager* levels);
/// The card that is saved: the map share's when `record.showHeight`, else the result share's
/// saved card (introduction in the height line's place, no separate introduction).
ShareCard SavedShareCard(const ShareParameters& record, LevelManager* levels);

}  // namespace qv
