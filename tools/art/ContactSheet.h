#pragma once
// A picture of every sprite on one sheet, for looking the set over (not shipped).

#include <string>
#include <vector>

#include <cairo.h>

namespace qv::art {

struct Drawn {
    std::string name;
    cairo_surface_t* surface;  ///< not owned
};

/// Lays the sprites out in a grid, scaled down to fit their cells, labelled by name.
cairo_surface_t* MakeContactSheet(const std::vector<Drawn>& sprites);

}  // namespace qv::art
