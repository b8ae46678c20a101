#pragma once
// Filling a game text's placeholders ("{0}", "{date}", ...), for the model's lines and the windows alike.
#include <string>
#include <vector>

// out = text with the first placeholder replaced; out is left as it was when there is none.
void ReplacePlaceholder(const std::string& text, const std::string& placeholder, const std::string& replacement,
                        std::string& out);
void ReplaceBraceZero(const std::string& text, const std::string& replacement, std::string& out);
void ReplaceBraceZeroWithNumber(const std::string& text, int number, std::string& out);

// A text with its own "%d" and "%s" places, filled in turn from values ("%%" gives "%"; a place
// beyond the values and any other '%' stay as they stand). The text is never used as a format, so
// a text whose places do not match what the code gives shows them plainly, never reads past them.
std::string FillPlaces(const std::string& text, const std::vector<std::string>& values);
