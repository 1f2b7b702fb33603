#pragma once
// NameTable: the machinery behind the message-name tables Global and GameField. Each table lists
// its fields once, in order; a field's value is the table's name followed by its position
// (counting from 0), worked out at compile time, so no value is ever typed by hand and adding a
// field can only renumber the ones after it.
//
//   QV_NAME_TABLE_FIELD(Global, Game_Run)   ->   static const std::string Game_Run;  // "Global10"
//
// The strings are constant-initialised where the compiler allows it (GCC), so they hold their
// value even when read by another file's static initialiser. GCC's null-pointer sanitizer turns
// the string constructor's null check into something it cannot evaluate at compile time, so the
// sanitizer build (QUORVEL_SANITIZE) initialises them at start-up like other compilers do.

#include <cstddef>
#include <string_view>

namespace qv::names {

/// A name short enough for the string's inline buffer: table names stay under 12 characters.
struct NameText {
    char text[16] = {};
};

/// "<table><position>", e.g. ("GameField", 28) -> "GameField28".
constexpr NameText NameAt(std::string_view table, int position) {
    NameText out;
    std::size_t n = 0;
    for (char c : table) out.text[n++] = c;
    char digits[4] = {};
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + position % 10);
        position /= 10;
    } while (position > 0);
    while (count > 0) out.text[n++] = digits[--count];
    return out;
}

/// One constant per (table, position): the storage the strings are copied from.
template <NameText V>
inline constexpr NameText kNameText = V;

}  // namespace qv::names

#if defined(__GNUC__) && !defined(__clang__) && !defined(QUORVEL_SANITIZE)
#define QV_NAME_CONSTINIT constinit
#else
#define QV_NAME_CONSTINIT
#endif

/// Declares the position enumerator of a field (inside the table's `enum class Position`).
#define QV_NAME_TABLE_POSITION(field) field,
/// Declares the field itself, valued from its position.
#define QV_NAME_TABLE_FIELD(table, field)                                          \
    static QV_NAME_CONSTINIT inline const std::string field{                       \
        ::qv::names::kNameText<::qv::names::NameAt(#table, static_cast<int>(Position::field))>.text};
