#pragma once
// ResourcePath: the way a resource request is served. Stored as a 32-bit integer.

#include <cstdint>

namespace qv {

enum class ResourcePath : int32_t {
    Default = 0,         ///< the loader's own way (BuiltIn)
    BuiltIn = 1,         ///< data/Resources beside the game; answered before the call returns
    ShippedPackage = 2,  ///< android/<folder>.pak in the shipped data; answered on a later frame
    PersistentData = 3,  ///< not served: no answer
};

}  // namespace qv
