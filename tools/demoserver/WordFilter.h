#pragma once
// The words players may not use: the sample word list the game folder's filter is made from
// (data/curse/curse.txt, built into the server), matched as the client's own filter matches them.
// Names, chat lines, guild texts and mail titles are checked against it on the server too.
#include <string>

namespace demo {

// True when the text holds a listed word (inside a longer word too, in any case).
bool HoldsListedWord(const std::string& text);

// What a speaker is told of a line refused for a listed word (the client's own wording).
constexpr const char* kListedWordNotice = "The text holds a word that is not allowed.";

}  // namespace demo
