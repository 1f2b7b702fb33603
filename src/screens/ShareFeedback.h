#pragma once
// What the player sees and hears when a share card has been saved, or could not be: a short
// note over every screen ("share_saved" / "share_failed") for a few seconds and a sound.

#include <string>

namespace qv {

/// Seconds the note stays.
inline constexpr float kShareNoteSeconds = 2.5f;
/// Name of the note's root node (one at a time).
inline constexpr const char* kShareNoteNode = "ShareNote";

/// `result` is what the gallery saver reported: a picture's path, or "DENIED" / "TIMEOUT".
void ShowShareFeedback(const std::string& result);

/// True when `result` names a saved picture.
bool ShareSaved(const std::string& result);

}  // namespace qv
