#pragma once
// The states of a playable block, and two groupings of them that nothing uses yet. The values
// are stored as 32-bit integers and their names appear in the error log, so neither changes.

#include <cstdint>

namespace qv {

enum class BlockState : int32_t {
    NULL_ = 0,          ///< being destroyed
    Prop = 1,           ///< waiting in a tray slot
    MoveProp = 2,       ///< taken from the tray, being dragged
    MovePropError = 3,  ///< declared, never entered
    Drop = 4,           ///< released, falling
    MoveBlock = 5,      ///< a placed block picked up again, being dragged
    MoveBlockError = 6, ///< declared, never entered
    Movable = 7,        ///< lying in the field, may be picked up
    Fixed = 8,          ///< lying in the field with something on top
    Operation = 9,      ///< request only: an operation starts
    Error = 10,         ///< request only: the operation ended at a bad place
};

enum class BlockMainState : int32_t { Prop = 0, Move = 1, Drop = 2, Block = 3 };
enum class BlockSubState : int32_t { Null = 0, ActiveDrop = 1, Movable = 2, Operation = 3, Fixed = 4 };

/// The enumeration name as the log writes it ("NULL" for NULL_).
const char* BlockStateName(BlockState state);

}  // namespace qv
