#pragma once
// Gallery: the desktop's photo gallery, the stand-in for the phone's gallery plug-in. The gallery
// is the user's pictures folder (QUORVEL_PICTURES_DIR when set, else `xdg-user-dir PICTURES`,
// else ~/Pictures) with one album folder per album name. Registering a picture copies it there
// under a temporary name and then moves it to its own name without ever replacing a picture
// that is already there ("name.jpg", else "name-2.jpg", "name-3.jpg" ...), so the album never
// holds a half-written or a lost picture.
//
// Thread-safe: the share card registers its pictures from a background thread.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/app/Environment.h"

namespace qv::Gallery {

/// The plug-in's answer, polled until it is not NOTSAVED.
enum class SaveStatus : int32_t { NOTSAVED = 0, SAVED = 1, DENIED = 2, TIMEOUT = 3 };

/// The user's pictures folder as described above; empty when none can be told (no HOME).
std::filesystem::path PicturesFolder(const EnvironmentLookup& environment = ProcessEnvironment());

struct Registered {
    SaveStatus status = SaveStatus::NOTSAVED;
    /// Where the picture now is in the gallery (SAVED only).
    std::filesystem::path picture;
    /// Why it was refused (DENIED only), for the log.
    std::string reason;
};

/// Copies `file` into the album folder `album` of `picturesFolder` as above: SAVED with the new
/// picture's path, or DENIED with the reason (unreadable file, folder that cannot be made or
/// written, full disk). Nothing is left behind when it is refused.
Registered AddImageToGallery(const std::filesystem::path& file, const std::string& album,
                             const std::filesystem::path& picturesFolder);

}  // namespace qv::Gallery
