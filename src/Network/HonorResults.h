#pragma once
// The honor group's result codes: the text each posts in the chat and the voice played before it.

// One row of the honor result table: the text posted for a code and the voice played before it.
struct HonorResultText {
    int text;           // 0: nothing is posted
    const char* voice;  // null: none
};

// The row of a code: codes 1..79 have their own line or none; every other code posts 8000004.
HonorResultText HonorResultFor(int code);
// The code's text posted (type 12) after its voice; a silent code or an empty text posts nothing.
void ShowHonorResult(int code);
