#pragma once
// The result texts of the item-pet answers.

// Posts the text of an item-pet result code as message type 12; nothing for a code without a text.
void ShowItemPetError(int code);
// The game text of a code, or the literal of codes 42-44 in literal; 0 when the code has none.
int ItemPetErrorText(int code, const char** literal);
