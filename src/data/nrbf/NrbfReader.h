#pragma once
// NrbfReader: reads a .NET binary formatter stream into a Graph, hardened for damaged and
// hostile files: every count is checked against the bytes left and against the limits below
// before anything is allocated, nesting is bounded, and every reference must name an object of
// the stream. Any problem throws NrbfError; nothing else escapes (apart from std::bad_alloc).
//
// Accepted: the header (version 1.0), libraries anywhere before their first use (also between a
// member and its value), class records with and without member types, ClassWithId, strings,
// MemberReference, MemberPrimitiveTyped, nulls (single and in runs), BinaryArray of rank 1 and
// the three single-dimension array records. Rejected: remote method call and return records
// and arrays of more than one dimension, which no save file holds.

#include <cstddef>
#include <string_view>

#include "data/nrbf/NrbfGraph.h"

namespace qv::nrbf {

struct ReadLimits {
    /// Member and element values in the whole stream.
    size_t maxValues = size_t{1} << 17;
    /// Objects (strings, instances, arrays) in the whole stream.
    size_t maxObjects = size_t{1} << 16;
    size_t maxMembersPerClass = 1024;
    size_t maxArrayLength = size_t{1} << 16;
    /// Objects written inside other objects' values (value types).
    int maxNesting = 32;
};

Graph ReadGraph(std::string_view bytes, const ReadLimits& limits = {});

}  // namespace qv::nrbf
