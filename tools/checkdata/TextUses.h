#pragma once
// The text numbers the client's code can show, read from its sources: every call that looks a text
// up by its number (the text manager's lookups and the functions that hand their number on to one),
// with the numbers its argument can take (literals, named constants, the branches of a choice, the
// rows of a table in the code, the values a local variable or a small function gives, a run the code
// bounds), the table it reads (game texts or layout texts) and how the text is filled (shown as it
// stands, filled by placeholders {0}..{9}, or used as a printf format).
#include <string>
#include <vector>

namespace textscan {

enum class Table { kGame, kLayout };
enum class Form {
    kPlain,         // shown as it stands (or as one piece of a line the code puts together)
    kPlaceholders,  // its {0}..{n-1} filled from n fields
    kFormat,        // a printf format for n arguments
    kBraceZero,     // its "{0}" replaced n times in turn, each by the next value
};

struct Site {
    std::string file;  // relative to the source folder
    int line = 0;
};

struct Use {
    Table table = Table::kGame;
    int number = 0;
    Form form = Form::kPlain;
    int fields = 0;     // placeholders or format arguments
    std::string kinds;  // a format's arguments: 's' text, 'd' number, '?' unknown, one a field
    Site site;
    // Named by a comment as "any of texts N to M": the code shows those the table holds and skips
    // the rest, so a missing one is no fault, but a site none of whose texts is there shows nothing.
    bool anyOf = false;
    int run = 0;  // such a use's run: the first number of the comment's "N to M"
};

// A lookup whose number the scan cannot tell: a number from a data table or a run the code does
// not bound. A comment on its line or the line before naming "text N", "texts N to M" or
// "texts N, M" gives its numbers ("any of texts N to M" those of them the table holds); one saying the lookup "shows no text" (or "show no text") (it only compares, or
// shows a number a person types) gives none.
struct Unread {
    Site site;
    std::string expression;
};

struct Scan {
    std::vector<Use> uses;
    std::vector<Unread> unread;
    int files = 0;
    int lookups = 0;  // functions that look a text up by a number they are given
};

// Reads every .cpp and .h below folder.
Scan ScanSources(const std::string& folder);

}  // namespace textscan
