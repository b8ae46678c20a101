#pragma once
// Filling a game text's placeholders ("{0}", "{date}", ...), for the model's lines and the windows alike.
#include <string>

// out = text with the first placeholder replaced; out is left as it was when there is none.
void ReplacePlaceholder(const std::string& text, const std::string& placeholder, const std::string& replacement,
                        std::string& out);
void ReplaceBraceZero(const std::string& text, const std::string& replacement, std::string& out);
void ReplaceBraceZeroWithNumber(const std::string& text, int number, std::string& out);
