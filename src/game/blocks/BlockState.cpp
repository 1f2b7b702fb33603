/*
 * Maps each block state to the fixed text used for it in the log.
 */
#include "game/blocks/BlockState.h"

namespace qv {

const char* BlockStateName(BlockState state) {
    switch (state) {
        case BlockState::NULL_: return "NULL";
        case BlockState::Prop: return "Prop";
        case BlockState::MoveProp: return "MoveProp";
        case BlockState::MovePropError: return "MovePropError";
        case BlockState::Drop: return "Drop";
        case BlockState::MoveBlock: return "MoveBlock";
        case BlockState::MoveBlockError: return "MoveBlockError";
        case BlockState::Movable: return "Movable";
        case BlockState::Fixed: return "Fixed";
        case BlockState::Operation: return "Operation";
        case BlockState::Error: return "Error";
    }
    // Reached only by a value outside the enumeration, such as a bad integer cast; without a
    // default case compilers can warn about an unhandled state.
    return "?";
}

}  // namespace qv
