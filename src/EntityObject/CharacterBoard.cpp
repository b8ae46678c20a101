/*
 * Hands every caller the same board, built on the first call.
 */
#include "EntityObject/CharacterBoard.h"

CharacterBoard& GetCharacterBoard() {
    static CharacterBoard board;
    return board;
}
