#pragma once
// Shared by the fuzz targets: a quiet log, and a check that stops the run (libFuzzer then keeps
// the input as a crash) when a reader breaks one of its own promises.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/app/Log.h"

namespace qv::fuzz {

/// Reports the broken promise and aborts: any abort is a finding for libFuzzer.
inline void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

/// The readers log every refused line; thousands of runs a second must not print them.
inline void QuietLog() {
    static const bool quiet = [] {
        Log::SetStderrEnabled(false);
        return true;
    }();
    (void)quiet;
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace qv::fuzz
