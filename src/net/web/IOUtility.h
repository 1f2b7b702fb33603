#pragma once
// IOUtility: checks that a folder path can be made, and deletes files and folders (never a
// root), for the web loader's cache folder.

#include <string>

namespace qv {

class IOUtility {
public:
    /// True when `path` could be created. Otherwise false, or with `exception` a
    /// std::invalid_argument carrying the reason and the parameter name "path".
    static bool CheckCreatable(const std::string& path, bool exception = false);
    /// Deletes the file or the folder (with its contents) at `path`; with `ancestor` also every
    /// empty folder above it, up to the first that cannot go. Failures end it quietly.
    static void Delete(const std::string& path, bool ancestor = false);
    /// Characters no file name of the game may hold (the strictest common set, so a cache
    /// folder copied between systems stays valid).
    static bool IsForbiddenInFileName(char c);
};

}  // namespace qv
