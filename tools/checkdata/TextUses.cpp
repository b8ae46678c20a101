// The scan of the client's sources for the text numbers it can show (TextUses.h). It reads tokens,
// not a full parse: enough of declarations, calls, tables and expressions to follow a number from
// where the code writes it to the call that looks its text up.
#include "TextUses.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>

namespace fs = std::filesystem;

namespace textscan {
namespace {

// kStr and kChr tokens keep their prefix and quotes, and comments are not tokens at all; they go
// into a list of their own.
enum class Kind { kId, kNum, kStr, kChr, kOp };

// The text is a view into SourceFile::content, so that string must not change or move while tokens
// are in use. This is why Sources keeps each file behind a unique_ptr.
struct Token {
    Kind kind;
    std::string_view text;
    int line;
};

// The two lines differ for block comments. Directive compares them with a call's line and with
// each other to find comment lines that touch.
struct Comment {
    int firstLine, lastLine;
    std::string_view text;
};

using Numbers = std::set<long long>;

// Parameter ranges run from the first token to one past the last, while bodyBegin and bodyEnd are
// the brace tokens themselves. bodyBegin also serves as the function's identity within its file,
// in m_wrappers and in the names of local structs.
struct Def {
    std::string name, qualifier;
    std::vector<std::pair<size_t, size_t>> params;  // token ranges
    size_t bodyBegin = 0, bodyEnd = 0;              // the braces
    bool lambda = false;
};

// The element type is a struct's name, a name marked with "@" and a body's position for a struct
// local to a function, "@" and a position for an unnamed struct, or empty when it was not
// recognised.
struct ArrayDecl {
    size_t begin = 0, end = 0;  // the initialiser's braces
    std::string elementType;
};

// The order of the members matters: a cell of a braced row is matched to a member by its position
// alone.
struct StructDecl {
    std::vector<std::string> members;                          // data members in order
    std::map<std::string, std::string> types;                  // member -> its type's words
    std::map<std::string, std::pair<size_t, size_t>> defaults;  // member -> its initialiser's tokens
};

// All ranges stored here are indexes into this file's own tokens, so a range must travel together
// with its file. The multimaps allow one name to be declared in several scopes of the file.
struct SourceFile {
    std::string path, relative;
    std::string content;
    std::vector<Token> tokens;
    std::vector<Comment> comments;
    std::vector<Def> defs;
    std::multimap<std::string, std::pair<size_t, size_t>> constants;  // name -> value tokens
    std::multimap<std::string, std::pair<std::string, long long>> enumerators;  // name -> (the one before, + offset)
    std::multimap<std::string, ArrayDecl> arrays;
    std::map<std::string, StructDecl> structs;
    std::set<std::string> declaredCalls;  // names followed by '(' (a header's declarations)
    std::vector<std::string> includes;    // the quoted #include names
    std::vector<const SourceFile*> included;
    std::set<std::string> classes;        // the classes whose functions the file defines
    std::set<std::string> scopes;         // the namespaces and classes the file opens
    const SourceFile* header = nullptr;   // the .h of a .cpp's stem
    bool isHeader = false;
};

// The cast matters for bytes above 127: as a negative char they would be outside what isalpha
// accepts.
bool IsIdStart(char c) { return std::isalpha(uint8_t(c)) || c == '_'; }
bool IsIdChar(char c) { return std::isalnum(uint8_t(c)) || c == '_'; }

// Cuts the content into tokens and comments in one pass. Each branch takes its piece, moves i
// behind it and continues, so the order of the branches is part of the rules: comments come before
// operators, and literals before identifiers, because u8"x" begins like a name.
void Tokenize(SourceFile& file) {
    const std::string& s = file.content;
    size_t i = 0;
    int line = 1;
    bool lineStart = true;
    auto push = [&](Kind kind, size_t from, size_t to) { file.tokens.push_back({kind, std::string_view(s).substr(from, to - from), line}); };
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            ++line, ++i, lineStart = true;
            continue;
        }
        if (std::isspace(uint8_t(c))) {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            // min turns "not found" into the end of the content. The newline itself is left for
            // the next round, which counts it and marks a new line start.
            const size_t end = std::min(s.find('\n', i), s.size());
            file.comments.push_back({line, line, std::string_view(s).substr(i, end - i)});
            i = end;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            size_t end = s.find("*/", i + 2);
            // An unclosed comment runs to the end of the content. The line number at its start is
            // saved before the newlines inside are counted, so the comment knows both its first
            // and its last line.
            end = end == std::string::npos ? s.size() : end + 2;
            const int first = line;
            line += int(std::count(s.begin() + std::ptrdiff_t(i), s.begin() + std::ptrdiff_t(end), '\n'));
            file.comments.push_back({first, line, std::string_view(s).substr(i, end - i)});
            i = end;
            continue;
        }
        // Blanks and comments do not clear lineStart, so an indented directive is recognised too.
        if (c == '#' && lineStart) {
            // A directive: #define NAME VALUE gives a constant; every other directive is skipped.
            size_t end = i;
            while (end < s.size() && s[end] != '\n') {
                // A backslash at the end of a line joins the next one to the directive. Both
                // characters are stepped over and the line is counted, which keeps later line
                // numbers right.
                if (s[end] == '\\' && end + 1 < s.size() && s[end + 1] == '\n') ++end, ++line;
                ++end;
            }
            static const std::regex include(R"re(#\s*include\s*"([^"]+)")re");
            static const std::regex define(R"(#\s*define\s+([A-Za-z_]\w*)\s+(\(?-?\s*(?:0[xX][0-9a-fA-F]+|\d+)\)?)\s*$)");
            std::smatch m;
            const std::string directive = s.substr(i, end - i);
            // Only quoted names are taken; an include in angle brackets does not enter the list.
            if (std::regex_search(directive, m, include)) file.includes.push_back(m[1].str());
            if (std::regex_match(directive, m, define)) {
                // Kept as a constant whose value is the directive's own tokens, tokenized apart.
                file.tokens.push_back({Kind::kOp, "#", line});
                const size_t at = i + size_t(m.position(1));
                push(Kind::kId, at, at + size_t(m.length(1)));
                const size_t value = i + size_t(m.position(2));
                push(Kind::kNum, value, value + size_t(m.length(2)));
                file.tokens.push_back({Kind::kOp, ";", line});
            }
            // The directive is passed over, but the code between directives is not: both sides of
            // an #if and #else are tokenized.
            i = end;
            continue;
        }
        lineStart = false;
        // String and character literals, with their prefixes (u8, u, U, L) and raw strings.
        size_t at = i;
        // This only steps over a possible prefix. When no quote follows, neither literal branch
        // takes it and the identifier branch starts again from i, so a word such as unsigned stays
        // whole.
        if (s.compare(i, 2, "u8") == 0) at = i + 2;
        else if (c == 'u' || c == 'U' || c == 'L') at = i + 1;
        if (at < s.size() && s[at] == 'R' && at + 1 < s.size() && s[at + 1] == '"') {
            const size_t open = s.find('(', at + 2);
            if (open != std::string::npos) {
                // The closing mark is made from the opening one: R"re(x)re" has the delimiter re
                // and ends at )re", so quotes inside do not end it.
                const std::string close = ")" + s.substr(at + 2, open - at - 2) + "\"";
                size_t end = s.find(close, open);
                end = end == std::string::npos ? s.size() : end + close.size();
                // Pushed before the newlines inside are counted, so the token carries the line on
                // which the literal starts.
                push(Kind::kStr, i, end);
                line += int(std::count(s.begin() + std::ptrdiff_t(i), s.begin() + std::ptrdiff_t(end), '\n'));
                i = end;
                continue;
            }
        }
        if (at < s.size() && (s[at] == '"' || s[at] == '\'')) {
            const char quote = s[at];
            // A backslash steps over two characters, so an escaped quote does not end the literal.
            size_t end = at + 1;
            while (end < s.size() && s[end] != quote && s[end] != '\n') end += s[end] == '\\' ? 2 : 1;
            // Takes in the closing quote. The limit is needed because a backslash as the last
            // character would carry end past the content.
            end = std::min(end + 1, s.size());
            push(quote == '"' ? Kind::kStr : Kind::kChr, i, end);
            i = end;
            continue;
        }
        if (std::isdigit(uint8_t(c)) || (c == '.' && i + 1 < s.size() && std::isdigit(uint8_t(s[i + 1])))) {
            // The number takes in suffixes, digit separators and signed exponents, so 10u, 1'000
            // and 1e-5 are one token each. In a hexadecimal number e is a digit, so 0xE+1 must
            // split into three tokens; the test on 0x does that.
            size_t end = i;
            while (end < s.size() && (IsIdChar(s[end]) || s[end] == '.' || (s[end] == '\'' && end + 1 < s.size() && IsIdChar(s[end + 1])) ||
                                      ((s[end] == '+' || s[end] == '-') && (s[end - 1] == 'e' || s[end - 1] == 'E') &&
                                       !(s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')))))
                ++end;
            push(Kind::kNum, i, end);
            i = end;
            continue;
        }
        if (IsIdStart(c)) {
            size_t end = i;
            while (end < s.size() && IsIdChar(s[end])) ++end;
            push(Kind::kId, i, end);
            i = end;
            continue;
        }
        static const char* const kOps[] = {"<<=", ">>=", "...", "::", "->", "++", "--", "<<", ">>", "<=", ">=", "==", "!=",
                                           "&&", "||", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="};
        size_t length = 1;
        // The first match wins, so the list has longer operators before the shorter ones they
        // begin with. ">>" comes out as one token even where it closes two template lists, and the
        // code that counts angle brackets allows for that in several places.
        for (const char* op : kOps)
            if (s.compare(i, std::strlen(op), op) == 0) {
                length = std::strlen(op);
                break;
            }
        push(Kind::kOp, i, i + length);
        i += length;
    }
}

// Digit separators and the u and l suffixes are dropped first. Base 0 then lets the text choose:
// 0x10 gives 16 and 010 gives 8. A point, or characters left over as in 1e5, where only the 1 is
// read, means that there is no integer.
std::optional<long long> ParseNumber(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c != '\'') digits += c;
    while (!digits.empty() && (digits.back() == 'u' || digits.back() == 'U' || digits.back() == 'l' || digits.back() == 'L'))
        digits.pop_back();
    if (digits.empty() || digits.find('.') != std::string::npos) return std::nullopt;
    // stoll throws for text without a number as well as for a value too large for long long; both
    // end as no value.
    try {
        size_t used = 0;
        const long long value = std::stoll(digits, &used, 0);
        if (used != digits.size()) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

// auto is on the list so that a parameter of deduced type can carry a number. ArgumentKind, which
// needs a sure sign of a number, leaves auto out again.
bool IsIntegerTypeWord(std::string_view word) {
    static const std::set<std::string_view> kWords = {"int",     "short",    "long",    "unsigned", "int32_t", "uint32_t",
                                                      "int16_t", "uint16_t", "int64_t", "uint64_t", "size_t",  "int8_t",
                                                      "uint8_t", "auto",     "signed"};
    return kWords.count(word) != 0;
}

// These words can stand before a parenthesis without naming a function. Without the list, "if (x)
// {" would be filed as the definition of a function called if.
bool IsKeyword(std::string_view word) {
    static const std::set<std::string_view> kWords = {
        "if",       "while",  "for",     "switch", "catch",        "return",       "sizeof",    "decltype", "alignof",
        "static_assert", "new", "delete", "throw", "case",         "else",         "do",        "typeid",   "noexcept",
        "operator", "alignas", "co_return", "static_cast", "reinterpret_cast", "const_cast", "dynamic_cast"};
    return kWords.count(word) != 0;
}

// Reads the source folder once and then answers in which files a name is declared. The constructor
// works in rounds: tokenize all files, link includes and headers, then collect declarations and
// index them by name. After that nothing changes, so the pointers it hands out stay good as long
// as the object lives.
class Sources {
public:
    explicit Sources(const std::string& folder) {
        std::error_code ec;
        std::vector<fs::path> paths;
        // A folder that cannot be opened sets ec, so the loop does not start and the scan ends
        // with no files.
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && (it->path().extension() == ".cpp" || it->path().extension() == ".h"))
                paths.push_back(it->path());
        // The order of a directory walk is not specified; sorting makes the order of the results
        // repeatable.
        std::sort(paths.begin(), paths.end());
        for (const fs::path& path : paths) {
            auto file = std::make_unique<SourceFile>();
            file->path = path.string();
            file->relative = fs::relative(path, folder, ec).generic_string();
            file->isHeader = path.extension() == ".h";
            std::ifstream in(path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            file->content = text.str();
            Tokenize(*file);
            m_files.push_back(std::move(file));
        }
        std::map<std::string, SourceFile*> byStem;
        // Foo.h and Foo.cpp in one folder reduce to the same key by dropping two and four
        // characters, which pairs a .cpp with its own header.
        for (auto& file : m_files)
            if (file->isHeader) byStem[file->path.substr(0, file->path.size() - 2)] = file.get();
        std::map<std::string, SourceFile*> byRelative;
        for (auto& file : m_files) byRelative[file->relative] = file.get();
        for (auto& file : m_files)
            for (const std::string& name : file->includes) {
                // A name is first read as a path from the scanned folder and then from the
                // including file's folder: "../Text/A.h" in ui/B.cpp becomes Text/A.h. A name that
                // fits neither is dropped.
                auto it = byRelative.find(name);
                if (it == byRelative.end())
                    it = byRelative.find((fs::path(file->relative).parent_path() / name).lexically_normal().generic_string());
                if (it != byRelative.end()) file->included.push_back(it->second);
            }
        for (auto& file : m_files) {
            if (!file->isHeader) {
                auto it = byStem.find(file->path.substr(0, file->path.size() - 4));
                if (it != byStem.end()) file->header = it->second;
            }
            Declarations(*file);
            // The file is added once for each declaration, so a name declared twice in one file
            // lists that file twice. Callers that ask for a list of size one therefore ask for a
            // single declaration, not merely for a single file.
            for (const auto& [name, range] : file->constants) m_constantFiles[name].push_back(file.get());
            for (const auto& [name, previous] : file->enumerators) m_constantFiles[name].push_back(file.get());
            for (const auto& [name, array] : file->arrays) m_arrayFiles[name].push_back(file.get());
            for (const auto& [name, decl] : file->structs) m_structFiles[name].push_back(file.get());
            for (const Def& def : file->defs) m_defFiles[def.name].push_back(file.get());
        }
    }

    const std::vector<std::unique_ptr<SourceFile>>& Files() const { return m_files; }
    const std::vector<SourceFile*>* ConstantFiles(const std::string& name) const { return Find(m_constantFiles, name); }
    const std::vector<SourceFile*>* ArrayFiles(const std::string& name) const { return Find(m_arrayFiles, name); }
    const std::vector<SourceFile*>* StructFiles(const std::string& name) const { return Find(m_structFiles, name); }
    const std::vector<SourceFile*>* DefFiles(const std::string& name) const { return Find(m_defFiles, name); }

private:
    // Null means that no file declares the name; a list that does come back has at least one file
    // in it.
    static const std::vector<SourceFile*>* Find(const std::map<std::string, std::vector<SourceFile*>>& map, const std::string& name) {
        auto it = map.find(name);
        return it == map.end() ? nullptr : &it->second;
    }

    // Returns the index of the bracket that closes the one at open, counting only brackets of the
    // same sort. When there is none the last token is returned, so the result can still be used as
    // an index. open must point at "(", "[" or "{", as anything else is taken for a brace.
    static size_t Match(const std::vector<Token>& t, size_t open) {
        const std::string_view o = t[open].text;
        const std::string_view c = o == "(" ? ")" : o == "[" ? "]" : "}";
        int depth = 0;
        for (size_t j = open; j < t.size(); ++j) {
            if (t[j].kind != Kind::kOp) continue;
            if (t[j].text == o) ++depth;
            else if (t[j].text == c && --depth == 0) return j;
        }
        return t.size() - 1;
    }

public:
    static size_t MatchOf(const std::vector<Token>& t, size_t open) { return Match(t, open); }

    // The top-level pieces between two brackets, split at commas.
    static std::vector<std::pair<size_t, size_t>> Split(const std::vector<Token>& t, size_t open, size_t close) {
        std::vector<std::pair<size_t, size_t>> pieces;
        // For f(a, g(b, c)) there are two pieces, because the inner comma stands at depth 1. Empty
        // brackets give none, and a trailing comma adds no empty piece at the end.
        int depth = 0;
        size_t start = open + 1;
        for (size_t k = open + 1; k < close; ++k) {
            const std::string_view x = t[k].text;
            if (t[k].kind == Kind::kOp && (x == "(" || x == "[" || x == "{")) ++depth;
            else if (t[k].kind == Kind::kOp && (x == ")" || x == "]" || x == "}")) --depth;
            else if (t[k].kind == Kind::kOp && x == "<" && depth == 0 && k > open + 1 && t[k - 1].kind == Kind::kId &&
                     (t[k - 1].text == "array" || t[k - 1].text == "pair" || t[k - 1].text == "vector" || t[k - 1].text == "map" ||
                      t[k - 1].text == "function" || t[k - 1].text == "static_cast")) {
                // A template's argument list holds commas of its own.
                int angle = 1;
                while (++k < close && angle > 0) {
                    if (t[k].text == "<") ++angle;
                    else if (t[k].text == ">") --angle;
                    else if (t[k].text == ">>") angle -= 2;
                }
                // The loop's test has already stepped past the closing angle bracket when it ends,
                // so k goes back by one for the increment of the outer loop.
                --k;
            } else if (x == "," && depth == 0 && t[k].kind == Kind::kOp) {
                pieces.push_back({start, k});
                start = k + 1;
            }
        }
        if (close > start) pieces.push_back({start, close});
        return pieces;
    }

private:
    // A declaration NAME = value belongs to a constant: const or constexpr in its statement, or an
    // enumeration's body.
    static bool IsConstantDeclaration(const std::vector<Token>& t, size_t at) {
        int depth = 0;
        // Walks back from the name to the start of its statement. In "const int a = 1, b = 2;" the
        // walk from b passes a and reaches const. An unopened parenthesis means a parameter or an
        // argument, and a ";" or "}" means that the statement began without const.
        for (size_t k = at; k-- > 0;) {
            const std::string_view y = t[k].text;
            if (t[k].kind != Kind::kOp && t[k].kind != Kind::kId) continue;
            if (y == ")" || y == "]") ++depth;
            else if (y == "(" || y == "[") {
                if (depth == 0) return false;
                --depth;
            } else if (depth == 0 && (y == "}" || y == ";")) return false;
            else if (depth == 0 && y == "{") {
                // At an open brace the words before it decide: "enum Kind : int {" leads back to
                // enum, while the brace of a function or class does not.
                for (size_t j = k; j-- > 0 && t[j].text != ";" && t[j].text != "{" && t[j].text != "}";)
                    if (t[j].text == "enum") return true;
                return false;
            } else if (depth == 0 && (y == "constexpr" || y == "const")) return true;
        }
        return false;
    }

    // Files everything the scanner needs as token ranges: functions, named lambdas, constants,
    // arrays and structs. Values are not worked out here, since they may use constants of files
    // that have not been read yet. The rules below are separate tests on the same token, so one
    // token can enter more than one table.
    void Declarations(SourceFile& file) {
        const std::vector<Token>& t = file.tokens;
        const size_t n = t.size();
        // Both lists work as stacks. Entries whose closing brace has been passed are dropped at
        // the top of the loop, so the last entry is the innermost open class or function.
        std::vector<std::pair<std::string, size_t>> classes;  // open class bodies: name, closing brace
        std::vector<std::pair<size_t, size_t>> bodies;        // open function bodies
        // A struct declared in a function is that function's own: its name carries the body.
        auto local = [&](const std::string& name) {
            // The suffix is the position of the body's opening brace, as in Row@120. FindStruct
            // builds the same name from Def::bodyBegin, so the two must be changed together.
            return bodies.empty() ? name : name + "@" + std::to_string(bodies.back().first);
        };
        for (size_t i = 0; i + 1 < n; ++i) {
            const Token& x = t[i];
            while (!classes.empty() && i > classes.back().second) classes.pop_back();
            while (!bodies.empty() && i > bodies.back().second) bodies.pop_back();
            if ((x.text == "namespace" || x.text == "struct" || x.text == "class") && t[i + 1].kind == Kind::kId) {
                // Stopping at "(", ")" and "=" keeps a variable or parameter written as "struct
                // Row r" from being taken for an opened scope.
                size_t k = i + 2;
                while (k < n && t[k].text != "{" && t[k].text != ";" && t[k].text != "(" && t[k].text != ")" && t[k].text != "=") ++k;
                if (k < n && t[k].text == "{") {
                    file.scopes.insert(std::string(t[i + 1].text));
                    if (x.text != "namespace") classes.push_back({std::string(t[i + 1].text), Match(t, k)});
                }
            }
            if (x.text == "enum") {
                size_t k = i + 1;
                while (k < n && t[k].text != "{" && t[k].text != ";") ++k;
                if (k < n && t[k].text == "{") {
                    // Values not written out are kept as an anchor and a distance. For {A, B, C =
                    // 10, D, E}, A and B have no anchor and the offsets 0 and 1, C is a constant,
                    // D is C + 1, and E is D + 1.
                    std::string previous;
                    long long offset = 0;
                    for (const auto& [from, to] : Split(t, k, Match(t, k))) {
                        if (t[from].kind != Kind::kId) continue;
                        const std::string name(t[from].text);
                        if (to > from + 2 && t[from + 1].text == "=") {
                            file.constants.insert({name, {from + 2, to}});
                            previous = name, offset = 1;
                        } else {
                            file.enumerators.insert({name, {previous, offset}});
                            if (previous.empty()) ++offset;
                            else previous = name, offset = 1;
                        }
                    }
                }
            }
            if (x.kind == Kind::kId && t[i + 1].text == "(" && !IsKeyword(x.text)) {
                // Calls inside a header's inline code get in as well, so the set is wider than the
                // functions the header declares. It is only used to ask whether a known definition
                // is named there.
                if (file.isHeader) file.declaredCalls.insert(std::string(x.text));
                // A definition is told from a call or a declaration by what follows the
                // parentheses: after trailing words and a return type there has to be an opening
                // brace, as in "int F(int n) const {".
                const size_t close = Match(t, i + 1);
                size_t k = close + 1;
                while (k < n && (t[k].text == "const" || t[k].text == "noexcept" || t[k].text == "override" || t[k].text == "final" ||
                                 t[k].text == "mutable" || t[k].text == "&" || t[k].text == "&&"))
                    ++k;
                if (k < n && t[k].text == "->")
                    while (k < n && t[k].text != "{" && t[k].text != ";") ++k;
                if (k < n && t[k].text == "{" && !(i > 0 && (t[i - 1].text == "." || t[i - 1].text == "->"))) {
                    Def def;
                    def.name = std::string(x.text);
                    // Q::Name outside a class gives Q, the nearest name before the last "::". A
                    // body written inside a class takes the innermost open class instead.
                    if (i >= 2 && t[i - 1].text == "::" && t[i - 2].kind == Kind::kId) def.qualifier = std::string(t[i - 2].text);
                    else if (!classes.empty()) def.qualifier = classes.back().first;
                    if (!def.qualifier.empty()) file.classes.insert(def.qualifier);
                    def.params = Split(t, i + 1, close);
                    def.bodyBegin = k;
                    def.bodyEnd = Match(t, k);
                    // The body is opened here so that a struct declared inside it gets the
                    // function's mark in its name.
                    bodies.push_back({def.bodyBegin, def.bodyEnd});
                    file.defs.push_back(std::move(def));
                }
            } else if (x.text == "]" && x.kind == Kind::kOp && t[i + 1].text == "(") {
                const size_t close = Match(t, i + 1);
                size_t k = close + 1;
                while (k < n && (t[k].text == "const" || t[k].text == "noexcept" || t[k].text == "mutable")) ++k;
                if (k < n && t[k].text == "->")
                    while (k < n && t[k].text != "{" && t[k].text != ";") ++k;
                if (k < n && t[k].text == "{") {
                    // Goes back from "]" to its "[" to see what the lambda is assigned to. "auto
                    // show = [&](int n) {" is filed as show; a lambda passed straight to a call
                    // has no name and is not filed.
                    size_t b = i;
                    for (int depth = 0; b > 0; --b) {
                        if (t[b].text == "]") ++depth;
                        else if (t[b].text == "[" && --depth == 0) break;
                    }
                    if (b >= 2 && t[b - 1].text == "=" && t[b - 2].kind == Kind::kId) {
                        Def def;
                        def.name = std::string(t[b - 2].text);
                        def.params = Split(t, i + 1, close);
                        def.bodyBegin = k;
                        def.bodyEnd = Match(t, k);
                        // The flag keeps FindLookups from treating the lambda as callable from
                        // other files, whatever its name is.
                        def.lambda = true;
                        bodies.push_back({def.bodyBegin, def.bodyEnd});
                        file.defs.push_back(std::move(def));
                    }
                }
            }
            // Constants: NAME = value or NAME{value} in a constant declaration, #define NAME value.
            if (x.kind == Kind::kId && i > 0 && (t[i + 1].text == "=" || t[i + 1].text == "{") &&
                (t[i - 1].kind == Kind::kId || t[i - 1].text == "," || t[i - 1].text == "{" || t[i - 1].text == "*" ||
                 t[i - 1].text == "#") &&
                !IsKeyword(x.text) && (t[i - 1].text == "#" || IsConstantDeclaration(t, i))) {
                // The value ends at the first "," or ";" outside brackets, or at a bracket that
                // closes something opened earlier. The comma in "a = f(1, 2), b" that ends the
                // value is therefore the second one.
                size_t k = i + 2, end = k;
                if (t[i + 1].text == "{") {
                    end = Match(t, i + 1);
                } else {
                    for (int depth = 0; k < n; ++k) {
                        const std::string_view y = t[k].text;
                        if (y == "(" || y == "[" || y == "{") ++depth;
                        else if (y == ")" || y == "]" || y == "}") {
                            if (depth == 0) break;
                            --depth;
                        } else if ((y == "," || y == ";") && depth == 0) break;
                    }
                    end = k;
                }
                // Empty braces hold no value, so "int n{}" is not filed as a constant.
                if (t[i + 1].text != "{" || end > i + 2) file.constants.insert({std::string(x.text), {i + 2, end}});
            }
            // Arrays with an initialiser: NAME[...] = { ... } or NAME[] { ... }, and std::array or
            // std::vector ones: NAME = { ... } after array<T or vector<T.
            if (x.kind == Kind::kId && t[i + 1].text == "[" && i > 0 &&
                (t[i - 1].kind == Kind::kId || t[i - 1].text == "*" || t[i - 1].text == ">" || t[i - 1].text == "}" ||
                 (t[i - 1].text == "," && i >= 2 && t[i - 2].text == "}"))) {
                // Goes past the first pair of square brackets, and the loop below past any further
                // ones, so arrays of several dimensions reach their initialiser too.
                size_t k = Match(t, i + 1) + 1;
                while (k < n && t[k].text == "[") k = Match(t, k) + 1;
                if (k < n && t[k].text == "=") ++k;
                if (k < n && t[k].text == "{") {
                    ArrayDecl array;
                    array.begin = k;
                    array.end = Match(t, k);
                    // Steps back over stars and const to the type's own word: "const char* const
                    // NAMES[]" gives char and "static const Row ROWS[]" gives Row.
                    size_t type = i - 1;
                    while (type > 0 && (t[type].text == "*" || t[type].text == "const")) --type;
                    array.elementType = std::string(t[type].text);
                    // When the open function has a struct of that name, the array takes the marked
                    // name, so its rows are read with that struct's members and not with those of
                    // an equally named struct outside.
                    if (file.structs.count(local(array.elementType))) array.elementType = local(array.elementType);
                    if (t[type].text == "}") {
                        // struct { ... } NAME[] = {...}: the struct has no name of its own.
                        size_t open = type;
                        for (int depth = 0; open > 0; --open) {
                            if (t[open].text == "}") ++depth;
                            else if (t[open].text == "{" && --depth == 0) break;
                        }
                        if (open >= 1 && (t[open - 1].text == "struct" || (open >= 2 && t[open - 2].text == "struct"))) {
                            // "@" cannot occur in a C++ identifier, so a name made from the
                            // brace's position cannot clash with a real one.
                            array.elementType = "@" + std::to_string(open);
                            Struct(file, array.elementType, open);
                        } else {
                            array.elementType.clear();
                        }
                    }
                    file.arrays.insert({std::string(x.text), array});
                }
            }
            if (x.kind == Kind::kId && i > 1 && (t[i + 1].text == "=" || t[i + 1].text == "{") && t[i - 1].text == ">") {
                // Walk back over the template arguments to array< or vector<.
                int angle = 0;
                size_t k = i - 1;
                for (; k > 0; --k) {
                    // In std::array<std::pair<int, std::vector<int>>, 3> the ">>" counts for two
                    // closings, and the walk ends at the "<" after array, where the count returns
                    // to zero.
                    if (t[k].text == ">") ++angle;
                    else if (t[k].text == ">>") angle += 2;
                    else if (t[k].text == "<" && --angle == 0) break;
                }
                if (k > 0 && (t[k - 1].text == "array" || t[k - 1].text == "vector")) {
                    size_t open = i + 1;
                    if (t[open].text == "=") ++open;
                    if (open < n && t[open].text == "{") {
                        ArrayDecl array;
                        array.begin = open;
                        array.end = Match(t, open);
                        // std::array's rows may sit in a second pair of braces.
                        const auto rows = Split(t, open, array.end);
                        // In {{ {1, 2}, {3, 4} }} the outer braces hold a single piece that is
                        // itself braced, so the range moves inwards and the rows become the
                        // pieces. A vector with one row looks the same, which is why only array is
                        // treated so.
                        if (rows.size() == 1 && t[rows[0].first].text == "{" && Match(t, rows[0].first) + 1 == rows[0].second &&
                            t[k - 1].text == "array") {
                            array.begin = rows[0].first;
                            array.end = rows[0].second - 1;
                        }
                        // For std::pair the word wanted comes after std and "::"; for a plain type
                        // it is the first one after the angle bracket.
                        array.elementType = std::string(t[k + 1].text == "std" && k + 3 < i ? t[k + 3].text : t[k + 1].text);
                        file.arrays.insert({std::string(x.text), array});
                    }
                }
            }
            if ((x.text == "struct" || x.text == "class") && i + 2 < n && t[i + 1].kind == Kind::kId) {
                size_t k = i + 2;
                while (k < n && t[k].text != "{" && t[k].text != ";" && t[k].text != "(" && t[k].text != ")") ++k;
                if (k < n && t[k].text == "{") Struct(file, local(std::string(t[i + 1].text)), k);
            }
        }
    }

    // A struct's data members in their order, with their default values.
    void Struct(SourceFile& file, const std::string& name, size_t open) {
        const std::vector<Token>& t = file.tokens;
        const size_t close = Match(t, open);
        StructDecl decl;
        size_t k = open + 1;
        while (k < close) {
            // One member declaration: up to ';' at this level; a function's body ends it too.
            std::vector<size_t> statement;
            // The statement holds token indexes, with bracket groups copied whole, so a ";" inside
            // a group does not end it. function is set by a parenthesis that stands outside
            // braces.
            bool function = false;
            while (k < close && t[k].text != ";") {
                if (t[k].text == "(" || t[k].text == "[") {
                    if (t[k].text == "(") function = true;
                    const size_t end = Match(t, k);
                    for (size_t j = k; j <= end; ++j) statement.push_back(j);
                    k = end + 1;
                    continue;
                }
                if (t[k].text == "{") {
                    const size_t end = Match(t, k);
                    // A brace after ")" or a trailing qualifier is a function's body and ends the
                    // statement without a ";". A brace after a member's name is its initial value,
                    // and the statement runs on.
                    const bool body = !statement.empty() && (t[statement.back()].text == ")" || t[statement.back()].text == "const" ||
                                                              t[statement.back()].text == "override" || t[statement.back()].text == "noexcept");
                    const bool nested = !statement.empty() && (t[statement.front()].text == "struct" || t[statement.front()].text == "class" ||
                                                                t[statement.front()].text == "enum" || t[statement.front()].text == "union");
                    for (size_t j = k; j <= end; ++j) statement.push_back(j);
                    k = end + 1;
                    if (body) break;
                    if (nested && (k >= close || t[k].text != ";")) break;
                    continue;
                }
                if (t[k].text == ":" && k > open + 1 &&
                    (t[k - 1].text == "public" || t[k - 1].text == "private" || t[k - 1].text == "protected")) {
                    // The label's word has already been added to the statement, so clearing
                    // removes it and the member after it starts afresh.
                    statement.clear();
                    ++k;
                    continue;
                }
                statement.push_back(k++);
            }
            ++k;
            if (statement.empty()) continue;
            // Statements that begin with these words add no member that a braced row would fill.
            // Counting one of them would shift the positions by which cells are matched to
            // members.
            const std::string_view first = t[statement.front()].text;
            if (first == "static" || first == "using" || first == "typedef" || first == "friend" || first == "enum" ||
                first == "struct" || first == "class" || first == "template" || first == "virtual" || first == "explicit" ||
                first == "union" || first == "~")
                continue;
            // A member function declares a call; a member's braces or '=' hold its value.
            std::vector<std::pair<size_t, size_t>> pieces;  // [first, last] of each declarator
            // Cuts "int a = 1, b = 2;" into two pieces. Their ends are positions in statement, not
            // token indexes, so they go through statement[...] before a token is read.
            size_t start = 0;
            int depth = 0;
            for (size_t s = 0; s < statement.size(); ++s) {
                const std::string_view y = t[statement[s]].text;
                if (y == "(" || y == "[" || y == "{") ++depth;
                else if (y == ")" || y == "]" || y == "}") --depth;
                else if (y == "," && depth == 0) {
                    pieces.push_back({start, s});
                    start = s + 1;
                }
            }
            pieces.push_back({start, statement.size()});
            if (function) {
                // A pointer to a function or member function is a data member: bool (C::*name)(float).
                std::string pointer;
                for (size_t s = 0; s + 2 < statement.size(); ++s)
                    if (t[statement[s]].text == "(" && t[statement[s + 1]].text != ")") {
                        size_t e = s + 1;
                        while (e < statement.size() && t[statement[e]].text != ")") ++e;
                        if (e < statement.size() && e >= s + 3 && t[statement[e - 2]].text == "*" && t[statement[e - 1]].kind == Kind::kId)
                            pointer = std::string(t[statement[e - 1]].text);
                        break;
                    }
                if (!pointer.empty()) {
                    // The member is listed for its place in the row only; no type and no default
                    // are kept for it.
                    decl.members.push_back(pointer);
                    continue;
                }
                // Only members with a value in braces or after '=' may hold parentheses ("int a = f(1);").
                bool assigned = false;
                for (size_t s : statement)
                    if (t[s].text == "=") assigned = true;
                if (!assigned) continue;
            }
            for (const auto& [from, to] : pieces) {
                // The name is the last identifier before "=", a brace or a square bracket, so
                // "const int* limit = 5" gives limit. A default written in braces is kept without
                // the braces.
                size_t nameAt = to;
                size_t valueFrom = 0, valueTo = 0;
                for (size_t s = from; s < to; ++s) {
                    const std::string_view y = t[statement[s]].text;
                    if (y == "=" || y == "{" || y == "[") {
                        if (y == "=") valueFrom = statement[s] + 1, valueTo = statement[to - 1] + 1;
                        if (y == "{") valueFrom = statement[s] + 1, valueTo = Match(t, statement[s]);
                        break;
                    }
                    if (t[statement[s]].kind == Kind::kId) nameAt = s;
                }
                if (nameAt == to) continue;
                const std::string member(t[statement[nameAt]].text);
                decl.members.push_back(member);
                std::string type;
                // The type is kept as words with a space after each, so MemberValues can look for
                // a whole word in it. Only the first piece holds the type: in "int a, b;" b takes
                // over the type of the member before it.
                for (size_t w = pieces.front().first; w < pieces.front().second && statement[w] < statement[nameAt]; ++w)
                    type += std::string(t[statement[w]].text) + " ";
                if (from == pieces.front().first) decl.types[member] = type;
                else if (!decl.members.empty() && decl.members.size() >= 2) decl.types[member] = decl.types[decl.members[decl.members.size() - 2]];
                if (valueTo > valueFrom) decl.defaults[member] = {valueFrom, valueTo};
            }
        }
        // emplace leaves an existing entry alone, so of two structs with one name in a file the
        // first is kept.
        file.structs.emplace(name, std::move(decl));
    }

    std::vector<std::unique_ptr<SourceFile>> m_files;
    std::map<std::string, std::vector<SourceFile*>> m_constantFiles, m_arrayFiles, m_structFiles, m_defFiles;
};

// A function that looks a text up by the number it is given.
struct Lookup {
    // An index into the call's arguments, counted from 0. For a function found by FindLookups it
    // is the position of its own parameter, not the position in the inner call.
    size_t argument = 0;  // which of its arguments is the number
    std::vector<size_t> more;  // others that may be it (f(bool, int a, int b) showing a or b)
    Table table = Table::kGame;
    Form form = Form::kPlain;
    int fields = 0;  // -1: the placeholders' count is not known
    std::string kinds;
    const SourceFile* file = nullptr;  // where it is defined
    std::string qualifier;
    bool everywhere = false;  // callable from any file (declared in a header)
    // Must equal the number of arguments at a call for the call to match. This tells overloads
    // apart, and a call that leaves a default argument out does not match.
    size_t nargs = 0;
};

// Turns the declarations into a list of shown texts in two phases. FindLookups first learns which
// functions hand a number on to the text manager; Sites then visits the calls of all of them. At a
// call, LookupAt names the lookup, FormOfSite tells how its text is filled, and the numbers come
// from a comment through Directive or from the argument through Resolve. The sources are held by
// reference and must outlive the scanner.
class Scanner {
public:
    explicit Scanner(const Sources& sources) : m_sources(sources) {}

    Scan Run() {
        // Has to be complete before the first call of Sites: LookupAt reads the table it fills,
        // and a wrapper not yet known would look like an ordinary call.
        FindLookups();
        Scan scan;
        scan.files = int(m_sources.Files().size());
        scan.lookups = int(m_lookupCount);
        for (const auto& file : m_sources.Files()) Sites(*file, scan);
        return scan;
    }

private:
    using Range = std::pair<size_t, size_t>;

    // The text manager's own lookups: texts->GetText(n), texts->FormatText(n, ...), GetUIText, and
    // the same called inside the text manager.
    std::optional<Lookup> BaseLookup(const SourceFile& file, size_t i) const {
        const std::vector<Token>& t = file.tokens;
        const std::string_view name = t[i].text;
        if (name != "GetText" && name != "FormatText" && name != "GetUIText") return std::nullopt;
        // Tokens carry no types, so the receiver is judged by its spelling: a GetInstance() call
        // or one of a few names. Inside the text manager's own files a bare call counts as well.
        const bool ownFile = file.relative.find("TextMgr.") != std::string::npos;
        bool ok = false;
        if (i >= 2 && (t[i - 1].text == "->" || t[i - 1].text == ".")) {
            const std::string_view receiver = t[i - 2].text;
            if (receiver == ")" && i >= 4 && t[i - 3].text == "(" && t[i - 4].text == "GetInstance") ok = true;
            else if (receiver == "texts" || receiver == "eventuiTexts_" || (receiver == "table" && ownFile)) ok = true;
        } else if (ownFile) {
            ok = true;
        }
        if (!ok) return std::nullopt;
        Lookup lookup;
        lookup.table = name == "GetUIText" ? Table::kLayout : Table::kGame;
        lookup.form = name == "FormatText" ? Form::kPlaceholders : Form::kPlain;
        // The number of fields is not known from the name. FormOfSite replaces it where the call
        // itself shows the count.
        lookup.fields = -1;
        return lookup;
    }

    // The lookup a call at token i with nargs arguments makes, if any.
    const Lookup* LookupAt(const SourceFile& file, size_t i, size_t nargs, Lookup& base) const {
        // The result points either into m_lookups or at the caller's base, so base has to live as
        // long as the result is used.
        if (auto own = BaseLookup(file, i)) {
            base = *own;
            return &base;
        }
        const std::vector<Token>& t = file.tokens;
        auto range = m_lookups.equal_range(std::string(t[i].text));
        const bool member = i > 0 && (t[i - 1].text == "." || t[i - 1].text == "->");
        const std::string qualifier = i >= 2 && t[i - 1].text == "::" ? std::string(t[i - 2].text) : std::string();
        for (auto it = range.first; it != range.second; ++it) {
            const Lookup& lookup = it->second;
            if (lookup.nargs != nargs) continue;
            // A .cpp and its own header count as one place, whichever of the two holds the
            // definition.
            const bool local = lookup.file == &file || (file.header && lookup.file == file.header) ||
                               (lookup.file->header == &file);
            if (member) {
                // obj->Name(...): a class's function declared in a header, on an object of that class
                // (its name or type says so: hud, texts, the class's own pointer).
                if (!lookup.everywhere || lookup.qualifier.empty() || i < 2) continue;
                // Decided by two things: the receiver is this, or the file defines functions of
                // the lookup's class. That keeps functions of the same name in unrelated classes
                // from matching.
                const std::string receiver(t[i - 2].text);
                if (receiver == "this" || file.classes.count(lookup.qualifier)) return &lookup;
                continue;
            }
            if (!qualifier.empty()) {
                // Q::Name(...): a function of class Q, or of namespace Q (a free function).
                if (lookup.qualifier == qualifier || (lookup.qualifier.empty() && (lookup.everywhere || local))) return &lookup;
                continue;
            }
            // Name(...): the file's own, a free function of a header, or a function of a class whose
            // functions the file defines.
            if (local) return &lookup;
            if (lookup.everywhere && (lookup.qualifier.empty() || file.classes.count(lookup.qualifier))) return &lookup;
        }
        return nullptr;
    }

    // Maps the names of integer parameters to their positions: (const char* s, int id = kNone)
    // gives id at 1. The last identifier is taken as the name and an integer word must stand
    // before it, so an unnamed int is left out. Cutting at "=" keeps names in a default value from
    // being taken.
    static std::map<std::string, size_t> IntegerParams(const SourceFile& file, const Def& def) {
        std::map<std::string, size_t> names;
        const std::vector<Token>& t = file.tokens;
        for (size_t p = 0; p < def.params.size(); ++p) {
            auto [from, to] = def.params[p];
            for (size_t k = from; k < to; ++k)
                if (t[k].text == "=") to = k;
            std::vector<std::string_view> ids;
            for (size_t k = from; k < to; ++k)
                if (t[k].kind == Kind::kId) ids.push_back(t[k].text);
            if (ids.size() >= 2 && std::any_of(ids.begin(), ids.end() - 1, IsIntegerTypeWord)) names[std::string(ids.back())] = p;
        }
        return names;
    }

    // The parameter a name loops over in a function: for (int v : param) holding token at.
    static std::optional<std::string> LoopedParam(const SourceFile& file, const Def& def, const std::string& var, size_t at) {
        const std::vector<Token>& t = file.tokens;
        for (size_t k = at; k-- > def.bodyBegin;) {
            if (t[k].text != "for" || t[k + 1].text != "(") continue;
            const size_t close = Sources::MatchOf(t, k + 1);
            // A head that closes after the token is still open there, so the token is not in that
            // loop's body; a head shorter than this cannot hold a variable, a colon and a range.
            if (close > at || close < k + 4) continue;
            if (t[close - 2].text == ":" && t[close - 3].text == var && t[close - 1].kind == Kind::kId) {
                const std::string range(t[close - 1].text);
                for (const auto& [from, to] : def.params)
                    for (size_t j = from; j < to; ++j)
                        if (t[j].text == range) return range;
            }
            // The nearest finished loop head decides. When it runs over something other than a
            // parameter, loops further out are not tried.
            return std::nullopt;
        }
        return std::nullopt;
    }

    // Works like IntegerParams without the test of the type, so that a list of numbers passed in,
    // such as a vector, has a position too.
    static std::map<std::string, size_t> AllParams(const SourceFile& file, const Def& def) {
        std::map<std::string, size_t> names;
        const std::vector<Token>& t = file.tokens;
        for (size_t p = 0; p < def.params.size(); ++p) {
            auto [from, to] = def.params[p];
            for (size_t k = from; k < to; ++k)
                if (t[k].text == "=") to = k;
            std::string last;
            for (size_t k = from; k < to; ++k)
                if (t[k].kind == Kind::kId) last = std::string(t[k].text);
            if (!last.empty()) names[last] = p;
        }
        return names;
    }

    // Functions that hand a number parameter of theirs to a lookup are lookups too, to a fixed point.
    void FindLookups() {
        // With "void Show(int n) { Add(texts->GetText(n)); }" and "void Warn(int id) { Show(id);
        // }", Warn can be recognised only once Show is known, so the files are gone through until
        // a round finds nothing new. That end is reached because a body in m_wrappers is not taken
        // again.
        bool changed = true;
        while (changed) {
            changed = false;
            for (const auto& file : m_sources.Files()) {
                const std::vector<Token>& t = file->tokens;
                for (const Def& def : file->defs) {
                    const auto params = IntegerParams(*file, def);
                    const auto allParams = AllParams(*file, def);
                    if (allParams.empty()) continue;
                    if (m_wrappers.count({file.get(), def.bodyBegin})) continue;
                    for (size_t i = def.bodyBegin; i < def.bodyEnd; ++i) {
                        if (t[i].kind != Kind::kId || t[i + 1].text != "(") continue;
                        const size_t close = Sources::MatchOf(t, i + 1);
                        const auto args = Sources::Split(t, i + 1, close);
                        Lookup base;
                        const Lookup* inner = LookupAt(*file, i, args.size(), base);
                        // A call without arguments can match a lookup by name, as BaseLookup does
                        // not look at their number, but it holds no number to follow.
                        if (!inner || inner->argument >= args.size()) continue;
                        // The argument, or each branch of a choice in it, is a parameter.
                        std::vector<size_t> arguments;
                        bool allParamsHere = true;
                        for (Range branch : Branches(*file, args[inner->argument])) {
                            const auto [a, b] = branch;
                            // A branch of more than one token, such as n + 1, does not pass the
                            // caller's number on unchanged. The function is then no lookup through
                            // this call, and Sites reads the argument where it stands.
                            if (b != a + 1) {
                                allParamsHere = false;
                                break;
                            }
                            if (auto param = params.find(std::string(t[a].text)); param != params.end()) {
                                // For f(bool on, int a, int b) with GetText(on ? a : b) the
                                // positions 1 and 2 are collected; the first becomes argument and
                                // the other goes into more.
                                arguments.push_back(param->second);
                            } else if (auto list = LoopedParam(*file, def, std::string(t[a].text), i); list && allParams.count(*list)) {
                                arguments.push_back(allParams.at(*list));  // a list of numbers, each shown
                            } else if (!Evaluate(*file, a, b, 0)) {
                                allParamsHere = false;  // a constant branch is the wrapper's own number
                                break;
                            }
                        }
                        // Constant branches are allowed beside a parameter, and Sites reports them
                        // at this call. With constants alone nothing comes from the callers, so
                        // there is nothing to follow.
                        if (!allParamsHere || arguments.empty()) continue;
                        // Starting from a copy carries the table through a chain of wrappers. The
                        // positions and the place of definition are then replaced by this
                        // function's own.
                        Lookup lookup = *inner;
                        lookup.argument = arguments.front();
                        lookup.more.assign(arguments.begin() + 1, arguments.end());
                        lookup.file = file.get();
                        lookup.qualifier = def.qualifier;
                        lookup.nargs = def.params.size();
                        // A function that is neither defined in a header nor named in its own one
                        // can be called only within its file. Without this, an equally named
                        // helper of another .cpp would be taken for it.
                        lookup.everywhere = !def.lambda && (file->isHeader || (file->header && file->header->declaredCalls.count(def.name)));
                        FormOfSite(*file, i, close, args, *inner, lookup);
                        m_lookups.insert({def.name, lookup});
                        m_wrappers.insert({file.get(), def.bodyBegin});
                        ++m_lookupCount;
                        changed = true;
                        // The first call that passes a parameter on decides, so a function body
                        // gives one entry.
                        break;
                    }
                }
            }
        }
    }

    // How a text is filled at a call: FormatText's argument format gives its fields; a lookup that
    // stands as a printf format (snprintf's third argument, AddMessageF's second) takes the
    // arguments after it.
    void FormOfSite(const SourceFile& file, size_t i, size_t close, const std::vector<Range>& args, const Lookup& lookup,
                    Lookup& out) const {
        const std::vector<Token>& t = file.tokens;
        // Begins with the form the lookup already has, so a call of a wrapper inherits what was
        // learnt inside it. The tests below run from the most direct sign to the least, and the
        // first that fits returns.
        out.form = lookup.form;
        out.fields = lookup.fields;
        out.kinds = lookup.kinds;
        if (t[i].text == "FormatText" && lookup.form == Form::kPlaceholders && lookup.fields < 0 && args.size() >= 4) {
            const auto [a, b] = args[3];
            if (b == a + 1 && t[a].kind == Kind::kStr) {
                const std::string format = StringValue(t[a].text);
                // Counts the pieces between commas that are not empty: "d,s" gives 2 and "d,,s"
                // gives 2 as well. When the format is not a single literal the count stays at -1,
                // unknown.
                int fields = 0;
                for (size_t at = 0; at <= format.size();) {
                    const size_t comma = std::min(format.find(',', at), format.size());
                    if (comma > at) ++fields;
                    at = comma + 1;
                }
                out.fields = fields;
            }
            return;
        }
        // start is moved back over qualifiers, so for A::B::Show(5) it is A. The tests below look
        // at the tokens just in front of the whole name.
        size_t start = i;
        while (start >= 2 && t[start - 1].text == "::" && t[start - 2].kind == Kind::kId) start -= 2;
        // FillPlaces(text, {values}) fills each "%d" or "%s" with the next value; a list made at run
        // time fills places the scan cannot count.
        if (start >= 2 && t[start - 1].text == "(" && t[start - 2].text == "FillPlaces" && t[close + 1].text == ",") {
            out.form = Form::kFormat;
            // A braced list written at the call is counted, so {a, b} means two fields; a list
            // held in a variable gives -1.
            out.fields = t[close + 2].text == "{" ? int(Sources::Split(t, close + 2, Sources::MatchOf(t, close + 2)).size()) : -1;
            // One "?" for each field says that its kind is unknown and should not be compared. max
            // is needed because -1 as a size would ask for an enormous string.
            out.kinds = std::string(size_t(std::max(out.fields, 0)), '?');
            return;
        }
        // A text kept in a variable whose "{0}" the function then replaces, once a value.
        if (start >= 2 && (t[start - 1].text == "=" || t[start - 1].text == "(") && t[start - 2].kind == Kind::kId) {
            const std::string var(t[start - 2].text);
            if (const Def* def = Enclosing(file, i)) {
                // Counts the replacement calls on the variable from the lookup to the end of the
                // function. Two calls mean that the text has to show {0} twice.
                int replaced = 0;
                bool percent = false;
                for (size_t k = close; k + 2 < def->bodyEnd; ++k) {
                    if ((t[k].text == "ReplaceBraceZero" || t[k].text == "ReplaceBraceZeroWithNumber") && t[k + 1].text == "(" &&
                        t[k + 2].text == var)
                        ++replaced;
                    // A search for a literal with "%" in the variable shows that the function
                    // fills the place by hand. It counts as one field of unknown kind.
                    if (t[k].text == var && t[k + 1].text == "." && t[k + 2].text == "find" && k + 4 < def->bodyEnd &&
                        t[k + 4].kind == Kind::kStr && t[k + 4].text.find('%') != std::string_view::npos)
                        percent = true;
                }
                if (replaced) {
                    out.form = Form::kBraceZero;
                    out.fields = replaced;
                    return;
                }
                if (percent) {
                    out.form = Form::kFormat;
                    out.fields = 1;
                    out.kinds = "?";
                    return;
                }
            }
        }
        // Is the call (or its .c_str()) the format argument of a printf-like call?
        size_t end = close + 1;
        // Takes a trailing .c_str() into the range, so that start and end can match the bounds of
        // a whole argument of the surrounding call.
        if (end + 3 < t.size() && t[end].text == "." && t[end + 1].text == "c_str" && t[end + 2].text == "(" && t[end + 3].text == ")")
            end += 4;
        // The receiver of texts->GetText(...) or CTextMgr::GetInstance()->GetText(...) is part of it.
        if (start >= 2 && (t[start - 1].text == "->" || t[start - 1].text == ".")) {
            size_t r = start - 2;
            // For CTextMgr::GetInstance()->GetText(5) the walk goes from ")" to its "(", one step
            // back to GetInstance, and then over the qualifier in front of it.
            if (t[r].text == ")") {
                for (int depth = 0; r > 0; --r) {
                    if (t[r].text == ")") ++depth;
                    else if (t[r].text == "(" && --depth == 0) break;
                }
                if (r > 0) --r;
            }
            if (t[r].kind != Kind::kId) return;
            start = r;
            while (start >= 2 && t[start - 1].text == "::" && t[start - 2].kind == Kind::kId) start -= 2;
        }
        // A branch of a choice (c ? a : b) stands for the whole choice.
        if (start >= 1 && (t[start - 1].text == ":" || t[start - 1].text == "?")) {
            // In snprintf(out, n, on ? Text(5) : Text(6), x) both calls grow to the same range:
            // back to the comma before the choice and forward to the comma after it.
            int depth = 0;
            while (start > 0) {
                const std::string_view y = t[start - 1].text;
                if (y == ")" || y == "]") ++depth;
                else if (y == "(" || y == "[") {
                    if (depth == 0) break;
                    --depth;
                } else if (depth == 0 && (y == "," || y == ";" || y == "{")) break;
                --start;
            }
            for (int depth = 0; end < t.size(); ++end) {
                const std::string_view y = t[end].text;
                if (y == "(" || y == "[") ++depth;
                else if (y == ")" || y == "]") {
                    if (depth == 0) break;
                    --depth;
                } else if (depth == 0 && (y == "," || y == ";")) break;
            }
        }
        // Find the enclosing call's open parenthesis.
        int depth = 0;
        // Goes outwards from the call until a bracket is found that was not closed on the way. A
        // ";" met first means that the call stands in no other call's argument list.
        size_t open = start;
        while (open > 0) {
            --open;
            const std::string_view y = t[open].text;
            if (y == ")" || y == "]" || y == "}") ++depth;
            else if (y == "(" || y == "[" || y == "{") {
                if (depth == 0) break;
                --depth;
            } else if (depth == 0 && (y == ";")) return;
        }
        if (open == 0 || t[open].text != "(" || t[open - 1].kind != Kind::kId) return;
        // The number is the position of the format argument: snprintf takes a buffer and a size
        // first, so its format is argument 2.
        static const std::map<std::string_view, size_t> kPrintf = {{"snprintf", 2}, {"sprintf", 1}, {"AddMessageF", 1}, {"printf", 0}};
        auto printf = kPrintf.find(t[open - 1].text);
        if (printf == kPrintf.end()) return;
        const auto outer = Sources::Split(t, open, Sources::MatchOf(t, open));
        // The lookup has to be the whole format argument. A text passed as data for a "%s" stands
        // at another position and keeps its own form.
        if (printf->second >= outer.size() || outer[printf->second].first != start || outer[printf->second].second != end) return;
        out.form = Form::kFormat;
        // With snprintf(b, n, Text(5), x, y) there are 5 arguments, and 5 - 2 - 1 leaves 2 fields.
        out.fields = int(outer.size() - printf->second - 1);
        out.kinds.clear();
        for (size_t k = printf->second + 1; k < outer.size(); ++k) out.kinds += ArgumentKind(file, outer[k]);
    }

    // 's' for a text argument, 'd' for a number, '?' when the tokens do not tell.
    char ArgumentKind(const SourceFile& file, Range r) const {
        const std::vector<Token>& t = file.tokens;
        // A sign of text anywhere in the argument decides before the rest is looked at, so
        // name.c_str() is a text whatever name is.
        for (size_t k = r.first; k < r.second; ++k) {
            if (t[k].kind == Kind::kStr || t[k].text == "c_str" || t[k].text == "data") return 's';
        }
        if (r.second == r.first + 1 && t[r.first].kind == Kind::kNum) return 'd';
        // A name: its declared type.
        if (r.second == r.first + 1 && t[r.first].kind == Kind::kId)
            if (const Def* def = Enclosing(file, r.first)) {
                const std::string type = DeclaredType(file, std::string(t[r.first].text), *def, r.first);
                if (type.find("char") != std::string::npos || type.find("string") != std::string::npos) return 's';
                // The declared type is searched word by word; auto says nothing about the value,
                // so it leads on to "?".
                std::istringstream words(type);
                for (std::string word; words >> word;)
                    if (IsIntegerTypeWord(word) && word != "auto") return 'd';
            }
        // A cast at the front makes the argument a number, whatever stands inside it.
        if (r.second > r.first && (t[r.first].text == "int" || t[r.first].text == "I32" || t[r.first].text == "U32" ||
                                   t[r.first].text == "I16" || t[r.first].text == "U16" || t[r.first].text == "U8"))
            return 'd';
        return '?';
    }

    // Strips the prefix and the quotes: u8"ab" gives ab. Escapes stay as they are written in the
    // source, which is enough for counting commas.
    static std::string StringValue(std::string_view literal) {
        const size_t open = literal.find('"'), close = literal.rfind('"');
        if (open == std::string_view::npos || close <= open) return {};
        return std::string(literal.substr(open + 1, close - open - 1));
    }

    // Of the bodies that hold the token, the one that begins last is the innermost, so code in a
    // named lambda belongs to the lambda and not to the function around it. Null means that the
    // token is outside all recorded bodies.
    const Def* Enclosing(const SourceFile& file, size_t i) const {
        const Def* best = nullptr;
        for (const Def& def : file.defs)
            if (def.bodyBegin <= i && i <= def.bodyEnd && (!best || def.bodyBegin > best->bodyBegin)) best = &def;
        return best;
    }

    // The numbers a directive comment names: "text N", "texts N to M", "texts N, M and K"; anyOf
    // tells "any of texts ...", and runs gives each number the first of its "N to M".
    std::optional<Numbers> Directive(const SourceFile& file, int line, bool& anyOf, std::map<long long, long long>& runs) const {
        static const std::regex any(R"(\bany of texts?\b)", std::regex::icase);
        static const std::regex texts(R"(\btexts? ((?:\d+)(?:(?:\s*,\s*|\s+and\s+|\s+to\s+)\d+)*))", std::regex::icase);
        // The comment on the line, or the block of comment lines just above it.
        std::vector<std::string> blocks;
        for (size_t c = 0; c < file.comments.size(); ++c) {
            const Comment& comment = file.comments[c];
            // A comment that touches the line itself is a block of its own. One that ends on the
            // line above is joined with the comments directly over it.
            if (comment.firstLine == line || comment.lastLine == line) blocks.push_back(std::string(comment.text));
            if (comment.lastLine != line - 1) continue;
            std::string block(comment.text);
            // Goes up as long as each comment ends just above the next one, so the directive may
            // stand on any line of a block of // lines.
            for (size_t up = c; up > 0 && file.comments[up - 1].lastLine == file.comments[up].firstLine - 1; --up)
                block = std::string(file.comments[up - 1].text) + " " + block;
            blocks.push_back(block);
        }
        for (const std::string& text : blocks) {
            // A lookup that only compares, or shows a number a person types or a layout names.
            if (text.find("shows no text") != std::string::npos || text.find("show no text") != std::string::npos) return Numbers{};
            Numbers numbers;
            static const std::regex piece(R"((\d+)(?:\s+to\s+(\d+))?)");
            for (auto m = std::sregex_iterator(text.begin(), text.end(), texts); m != std::sregex_iterator(); ++m) {
                const std::string list = (*m)[1].str();
                for (auto it = std::sregex_iterator(list.begin(), list.end(), piece); it != std::sregex_iterator(); ++it) {
                    const long long first = std::stoll((*it)[1].str());
                    // "texts 10 to 12, 20" gives 10, 11, 12 and 20; in runs the first three map to
                    // 10 and 20 maps to itself.
                    const long long last = (*it)[2].matched ? std::stoll((*it)[2].str()) : first;
                    // At most 1000 numbers of one range are taken, however far apart its ends are.
                    for (long long n = first; n <= last && n - first < 1000; ++n) numbers.insert(n), runs[n] = first;
                }
            }
            if (numbers.empty()) continue;
            // Set from the block whose numbers are returned, so a neighbouring comment cannot turn
            // the site into an "any of" one.
            anyOf = std::regex_search(text, any);
            return numbers;
        }
        // No directive was found, and Sites reads the numbers from the argument instead. The empty
        // set returned above is different: it says that the call shows no text.
        return std::nullopt;
    }

    // --- values of expressions

    struct Eval {
        // A small recursive reader over the tokens from at to end, with one method for each level
        // of precedence. Each calls the next tighter one, from "|" down to names and casts, so 2 +
        // 3 * 4 passes through Sum and Product and gives 14.
        const Scanner& scanner;
        const SourceFile& file;
        size_t at, end;
        int depth;
        // Set by anything that cannot be read and not cleared again. The methods carry on with 0,
        // and Parse throws the value away at the end.
        bool failed = false;

        std::optional<long long> Parse() {
            if (at >= end) return std::nullopt;
            const long long value = Or();
            // Tokens left over mean that the expression is more than the reader knows: in a < b it
            // stops before "<", and the result is no value instead of a.
            if (failed || at != end) return std::nullopt;
            return value;
        }
        const Token* Peek() const { return at < end ? &file.tokens[at] : nullptr; }
        bool Take(std::string_view op) {
            if (at < end && file.tokens[at].kind == Kind::kOp && file.tokens[at].text == op) return ++at, true;
            return false;
        }
        long long Or() {
            long long v = Xor();
            while (Take("|")) v |= Xor();
            return v;
        }
        long long Xor() {
            long long v = And();
            while (Take("^")) v ^= And();
            return v;
        }
        long long And() {
            long long v = Shift();
            while (Take("&")) v &= Shift();
            return v;
        }
        long long Shift() {
            long long v = Sum();
            for (;;) {
                if (Take("<<")) v <<= Sum();
                else if (Take(">>")) v >>= Sum();
                else return v;
            }
        }
        long long Sum() {
            long long v = Product();
            for (;;) {
                if (Take("+")) v += Product();
                else if (Take("-")) v -= Product();
                else return v;
            }
        }
        long long Product() {
            long long v = Unary();
            for (;;) {
                if (Take("*")) v *= Unary();
                else if (Take("/")) {
                    const long long d = Unary();
                    // A zero divisor is turned into a failure before the division, which would
                    // otherwise be undefined.
                    if (d == 0) return failed = true, 0;
                    v /= d;
                } else if (Take("%")) {
                    const long long d = Unary();
                    if (d == 0) return failed = true, 0;
                    v %= d;
                } else return v;
            }
        }
        long long Unary() {
            if (Take("-")) return -Unary();
            if (Take("+")) return Unary();
            if (Take("~")) return ~Unary();
            return Primary();
        }
        long long Primary() {
            const Token* token = Peek();
            if (!token) return failed = true, 0;
            if (Take("(")) {
                const long long v = Or();
                if (!Take(")")) failed = true;
                return v;
            }
            if (token->kind == Kind::kNum) {
                ++at;
                auto v = ParseNumber(token->text);
                if (!v) failed = true;
                return v.value_or(0);
            }
            if (token->kind == Kind::kId) {
                // Casts: int(x), uint32_t(x), static_cast<int>(x).
                if (token->text == "static_cast") {
                    // Skips the type in angle brackets and stands on "(", so the next call reads
                    // the cast's operand.
                    ++at;
                    while (at < end && file.tokens[at].text != "(") ++at;
                    return Primary();
                }
                // A cast gives its operand unchanged: uint8_t(300) stays 300.
                if (IsIntegerTypeWord(token->text) && at + 1 < end && file.tokens[at + 1].text == "(") {
                    ++at;
                    return Primary();
                }
                std::string name(token->text), qualifier;
                ++at;
                while (at + 1 < end && file.tokens[at].text == "::" && file.tokens[at + 1].kind == Kind::kId) {
                    // Only the last qualifier is kept, so for A::B::kMax the name is kMax and the
                    // qualifier B.
                    qualifier = name;
                    name = std::string(file.tokens[at + 1].text);
                    at += 2;
                }
                // The depth goes up by one with each name followed, and Evaluate gives up above 8,
                // so a long chain of constants ends.
                auto v = scanner.Constant(file, name, depth + 1, qualifier);
                if (!v) failed = true;
                return v.value_or(0);
            }
            return failed = true, 0;
        }
    };

    std::optional<long long> Evaluate(const SourceFile& file, size_t from, size_t to, int depth) const {
        if (depth > 8) return std::nullopt;
        Eval eval{*this, file, from, to, depth};
        return eval.Parse();
    }

    // A named constant: the file's own, its header's, the files it includes, a file of the scope it is
    // named in, else the one value every file gives it.
    std::optional<long long> Constant(const SourceFile& file, const std::string& name, int depth,
                                      const std::string& qualifier = {}) const {
        const auto key = std::make_tuple(&file, name, qualifier);
        // The key includes the asking file, because the same name can stand for different values
        // depending on which files are near.
        if (auto it = m_constantCache.find(key); it != m_constantCache.end()) return it->second;
        // Until the value is known the cache holds "none". With A = B and B = A, the second
        // question for A finds this entry and stops instead of going round for ever.
        m_constantCache[key] = std::nullopt;  // a constant defined by itself
        // Collects the distinct values a file gives the name. The same value written twice counts
        // once; two different values leave the name undecided.
        auto valuesIn = [&](const SourceFile& own, std::set<long long>& values) {
            auto range = own.constants.equal_range(name);
            for (auto it = range.first; it != range.second; ++it)
                if (auto v = Evaluate(own, it->second.first, it->second.second, depth)) values.insert(*v);
            auto implicit = own.enumerators.equal_range(name);
            for (auto it = implicit.first; it != implicit.second; ++it) {
                // Without an anchor the offset is the value itself. Otherwise the anchor is looked
                // up first: the enumerator after C = 10 has offset 1 and becomes 11.
                if (it->second.first.empty()) values.insert(it->second.second);
                else if (auto v = Constant(own, it->second.first, depth + 1)) values.insert(*v + it->second.second);
            }
        };
        std::optional<long long> result;
        bool decided = false;
        // The order is the order of trust: the file, its header, the files it includes, and last
        // those its header includes. The header may be null, and the loop below skips it.
        std::vector<const SourceFile*> near = {&file, file.header};
        for (const SourceFile* inc : file.included) near.push_back(inc);
        if (file.header)
            for (const SourceFile* inc : file.header->included) near.push_back(inc);
        for (const SourceFile* own : near) {
            if (!own || decided) continue;
            // For Q::kName a file counts only if it opens a namespace or class called Q.
            if (!qualifier.empty() && !own->scopes.count(qualifier)) continue;
            std::set<long long> values;
            valuesIn(*own, values);
            // A single value settles the question. Several different values settle it too, but
            // without a result: the nearest file with the name is ambiguous, and a file further
            // away must not answer in its place.
            if (values.size() == 1) result = *values.begin(), decided = true;
            else if (values.size() > 1) decided = true;
        }
        // Beyond the file and its includes, only names written as constants are looked for (kName,
        // NAME, a qualified name): a local variable's name is no constant of another file.
        const bool constantName = !qualifier.empty() || (name.size() > 1 && name[0] == 'k' && std::isupper(uint8_t(name[1]))) ||
                                  std::all_of(name.begin(), name.end(), [](char c) { return std::isupper(uint8_t(c)) || std::isdigit(uint8_t(c)) || c == '_'; });
        if (!decided && depth < 8 && constantName) {
            // scoped holds the values from files that open the qualifier, and it is preferred.
            // Otherwise the name has a value only if all files that define it agree on one.
            std::set<long long> values, scoped;
            if (const auto* files = m_sources.ConstantFiles(name))
                for (const SourceFile* other : *files) {
                    std::set<long long> own;
                    valuesIn(*other, own);
                    values.insert(own.begin(), own.end());
                    if (!qualifier.empty() && other->scopes.count(qualifier)) scoped.insert(own.begin(), own.end());
                }
            if (scoped.size() == 1) result = *scoped.begin();
            else if (values.size() == 1) result = *values.begin();
        }
        // Failures are kept as well, so an unknown name is searched for once per file and
        // qualifier.
        m_constantCache[key] = result;
        return result;
    }

    // The splits of a choice (a ? b : c) into its results.
    std::vector<Range> Branches(const SourceFile& file, Range r) const {
        const std::vector<Token>& t = file.tokens;
        int depth = 0;
        // The end of the range stands for "no question mark found", in which case the expression
        // is its own single branch.
        size_t question = r.second;
        for (size_t k = r.first; k < r.second; ++k) {
            const std::string_view y = t[k].text;
            if (t[k].kind != Kind::kOp) continue;
            if (y == "(" || y == "[" || y == "{") ++depth;
            else if (y == ")" || y == "]" || y == "}") --depth;
            else if (y == "?" && depth == 0) {
                question = k;
                break;
            }
        }
        if (question == r.second) return {r};
        // In a ? b ? 1 : 2 : 3 the second "?" raises the count, so its ":" is passed over and the
        // last one splits the outer choice. The first part, b ? 1 : 2, is then split by the call
        // below, which gives 1, 2 and 3. "::" is a token of its own and is not mistaken for ":".
        int nested = 0;
        depth = 0;
        for (size_t k = question + 1; k < r.second; ++k) {
            const std::string_view y = t[k].text;
            if (t[k].kind != Kind::kOp) continue;
            if (y == "(" || y == "[" || y == "{") ++depth;
            else if (y == ")" || y == "]" || y == "}") --depth;
            else if (depth == 0 && y == "?") ++nested;
            else if (depth == 0 && y == ":") {
                if (nested-- > 0) continue;
                std::vector<Range> out = Branches(file, {question + 1, k});
                for (const Range& more : Branches(file, {k + 1, r.second})) out.push_back(more);
                return out;
            }
        }
        return {r};
    }

    // A text, not a number: a string literal, a text lookup, c_str or a text-typed name.
    bool IsTextExpression(const SourceFile& file, Range r, const Def* def) const {
        const std::vector<Token>& t = file.tokens;
        // Resolve passes such branches over without calling them unread. In ok ? GetText(5) :
        // "none" the literal has no number, and the inner lookup is a call that Sites visits by
        // itself.
        for (size_t k = r.first; k < r.second; ++k) {
            if (t[k].kind == Kind::kStr || t[k].kind == Kind::kChr) return true;
            if (t[k].kind == Kind::kId && (t[k].text == "c_str" || t[k].text == "string" || t[k].text == "data" || t[k].text == "substr"))
                return true;
            if (t[k].kind == Kind::kId && k + 1 < r.second && t[k + 1].text == "(") {
                const size_t close = Sources::MatchOf(t, k + 1);
                Lookup base;
                if (LookupAt(file, k, Sources::Split(t, k + 1, close).size(), base)) return true;
            }
        }
        // A name declared as a text, alone or joined to others by +.
        if (def)
            for (size_t k = r.first; k < r.second; ++k) {
                // Only a name that stands alone or between plus signs is judged by its type. In
                // row.id the type of row says nothing about id.
                if (t[k].kind != Kind::kId || (k > r.first && t[k - 1].text != "+") || (k + 1 < r.second && t[k + 1].text != "+"))
                    continue;
                const std::string type = DeclaredType(file, std::string(t[k].text), *def, r.first);
                if (type.find("char") != std::string::npos || type.find("string") != std::string::npos) return true;
            }
        return false;
    }

    // The type words before a name's declaration in a function (its parameters first).
    std::string DeclaredType(const SourceFile& file, const std::string& name, const Def& def, size_t before) const {
        const std::vector<Token>& t = file.tokens;
        // Gathers the words in front of the name back to the start of the statement or parameter,
        // so "const char* s" gives "const char *" with a space after each word.
        auto typeBefore = [&](size_t k, size_t stop) {
            std::string type;
            for (size_t j = k; j-- > stop;) {
                const std::string_view y = t[j].text;
                if (y == ";" || y == "{" || y == "}" || y == "(" || y == "," || y == ")") break;
                type = std::string(y) + " " + type;
            }
            return type;
        };
        // A parameter's name must end the piece or stand before "=" or "[", so a type of the same
        // spelling earlier in it is not taken for the name.
        for (const auto& [from, to] : def.params)
            for (size_t k = from; k < to; ++k)
                if (t[k].text == name && (k + 1 == to || t[k + 1].text == "=" || t[k + 1].text == "[")) return typeBefore(k, from);
        // The first place where the name follows a word, "*" or "&" is taken as its declaration. A
        // use after a keyword, such as return name, does not count.
        for (size_t k = def.bodyBegin; k < before; ++k)
            if (t[k].text == name && k > 0 && (t[k - 1].kind == Kind::kId || t[k - 1].text == "*" || t[k - 1].text == "&") &&
                !IsKeyword(t[k - 1].text) && t[k - 1].text != "return")
                return typeBefore(k, def.bodyBegin);
        return {};
    }

    // Resolves an argument to its numbers. False when some part cannot be read (problem says which).
    bool Resolve(const SourceFile& file, Range r, size_t site, const Def* def, int depth, Numbers& out, std::string& problem) const {
        const std::vector<Token>& t = file.tokens;
        // Resolve, NameValues and ReturnedValues call each other. The depth stops variables or
        // functions that are defined through each other.
        if (depth > 5) return problem = "too deep", false;
        // Turns false at the first part that cannot be read, but the loop goes on, so the numbers
        // of the other branches still reach out.
        bool whole = true;
        while (r.second - r.first >= 2 && t[r.first].text == "(" && Sources::MatchOf(t, r.first) == r.second - 1) ++r.first, --r.second;
        const std::vector<Range> branches = Branches(file, r);
        for (Range branch : branches) {
            auto [a, b] = branch;
            while (b - a >= 2 && t[a].text == "(" && Sources::MatchOf(t, a) == b - 1) ++a, --b;
            if (a >= b) continue;
            // With its parentheses removed a branch may turn out to be a choice itself, as in c ?
            // (d ? 1 : 2) : 3.
            if (branches.size() > 1 && Branches(file, {a, b}).size() > 1) {
                if (!Resolve(file, {a, b}, site, def, depth + 1, out, problem)) whole = false;
                continue;
            }
            // Constants are tried first because they are certain; the steps after this one need
            // the function and the tables around the call.
            if (auto v = Evaluate(file, a, b, 0)) {
                out.insert(*v);
                continue;
            }
            if (IsTextExpression(file, {a, b}, def)) continue;
            // A typed list, std::vector<int>{...}: the list.
            if (t[b - 1].text == "}" && t[a].text != "{") {
                // Finds the brace that belongs to the closing one, so that the type in front of it
                // can be cut off.
                size_t open = b - 1;
                for (int depth = 0; open > a; --open) {
                    if (t[open].text == "}") ++depth;
                    else if (t[open].text == "{" && --depth == 0) break;
                }
                bool typed = open > a;
                // Only names, "::" and angle brackets may stand before the brace. Anything else,
                // such as a parenthesis, means that this is not a typed list.
                for (size_t k = a; typed && k < open; ++k)
                    typed = t[k].kind == Kind::kId || t[k].text == "::" || t[k].text == "<" || t[k].text == ">";
                if (typed) a = open;
            }
            if (t[a].text == "{" && Sources::MatchOf(t, a) == b - 1) {
                // A list of numbers: each of them.
                for (const Range& item : Sources::Split(t, a, b - 1))
                    if (!Resolve(file, item, site, def, depth + 1, out, problem)) whole = false;
                continue;
            }
            if (ResolveOne(file, {a, b}, site, def, depth, out)) continue;
            // Keeps the first part that could not be read, since a site is reported with one
            // problem.
            if (problem.empty()) problem = Text(file, {a, b});
            whole = false;
        }
        return whole;
    }

    // Rebuilds an expression for the report. Tokens get a space between them except around member
    // access and brackets, so the result reads row.id + 1 whatever the spacing in the source was.
    static std::string Text(const SourceFile& file, Range r) {
        std::string text;
        for (size_t k = r.first; k < r.second && k < file.tokens.size(); ++k) {
            const std::string_view y = file.tokens[k].text;
            const bool tight = y == "." || y == "->" || y == "::" || y == "(" || y == ")" || y == "[" || y == "]" ||
                               (!text.empty() && (text.back() == '(' || text.back() == '[' || text.back() == '.' || text.back() == ':' ||
                                                  text.back() == '>'));
            if (!text.empty() && !tight) text += ' ';
            text += y;
        }
        return text;
    }

    // Chooses by the shape of the tokens: an array cell, a member, a single name, a call, and last
    // a sum with one variable. The shapes are tested by token count and closing bracket, so an
    // expression with something extra falls through to RunValues.
    bool ResolveOne(const SourceFile& file, Range r, size_t site, const Def* def, int depth, Numbers& out) const {
        const std::vector<Token>& t = file.tokens;
        const auto [a, b] = r;
        // ARRAY[i], ARRAY[i].field, ARRAY[i][k]
        if (b - a >= 3 && t[a].kind == Kind::kId && t[a + 1].text == "[") {
            const size_t close = Sources::MatchOf(t, a + 1);
            std::optional<std::string> field;
            std::optional<long long> column;
            if (close + 1 == b) {
            } else if (close + 3 == b && (t[close + 1].text == "." || t[close + 1].text == "->")) {
                field = std::string(t[close + 2].text);
            } else if (close + 1 < b && t[close + 1].text == "[" && Sources::MatchOf(t, close + 1) + 1 == b) {
                // With both indexes known only one cell is meant: TABLE[2][1] must not bring in
                // the other rows.
                if (auto row = Evaluate(file, a + 2, close, 0)) {
                    // ARRAY[k][j] with both known: one cell.
                    Numbers cells;
                    column = Evaluate(file, close + 2, b - 1, 0);
                    if (!column || !ArrayValues(file, std::string(t[a].text), std::nullopt, column, site, cells, *row)) return false;
                    out.insert(cells.begin(), cells.end());
                    return true;
                }
                // The row is not known here but the column is, so that column of all rows is
                // taken.
                column = Evaluate(file, close + 2, b - 1, 0);
                if (!column) return false;
            } else {
                return false;
            }
            // A constant index reads its one row. When the index is a variable Evaluate gives
            // none, and all rows count, since NAMES[i] may show any of them.
            if (ArrayValues(file, std::string(t[a].text), field, column, site, out, Evaluate(file, a + 2, close, 0))) return true;
            // NAME[k] with one token inside the brackets may still be a row of a range-for, which
            // is tried further down; longer forms have no other reading.
            if (!(b - a == 4 && t[a + 3].text == "]")) return false;
        }
        // VAR.field, VAR->field, and a map's it->second.field
        if (b - a == 3 && t[a].kind == Kind::kId && (t[a + 1].text == "." || t[a + 1].text == "->") && t[a + 2].kind == Kind::kId)
            return MemberValues(file, std::string(t[a].text), std::string(t[a + 2].text), site, def, out);
        if (b - a == 5 && t[a].kind == Kind::kId && (t[a + 1].text == "." || t[a + 1].text == "->") && t[a + 2].text == "second" &&
            t[a + 3].text == "." && t[a + 4].kind == Kind::kId)
            return MemberValues(file, std::string(t[a].text), std::string(t[a + 4].text), site, def, out);
        // ROW[k] of a range-for over a two-level array.
        if (b - a == 4 && t[a].kind == Kind::kId && t[a + 1].text == "[" && t[a + 3].text == "]") {
            const auto column = Evaluate(file, a + 2, a + 3, 0);
            // Without a constant column there is no telling which cell is shown, and without a
            // function there is no loop to look for.
            if (!column || !def) return false;
            if (auto array = LoopArray(file, std::string(t[a].text), site, *def))
                return ArrayValues(file, *array, std::nullopt, column, site, out);
            return false;
        }
        // A name: a local variable's assigned values, or a member's default and assignments.
        if (b - a == 1 && t[a].kind == Kind::kId) return NameValues(file, std::string(t[a].text), site, def, depth, out);
        // A call of a small function that returns numbers.
        if (t[a].kind == Kind::kId && b - a >= 3 && t[a + 1].text == "(" && Sources::MatchOf(t, a + 1) == b - 1)
            return ReturnedValues(file, std::string(t[a].text), depth, out);
        if (b - a >= 5 && t[a].kind == Kind::kId && t[a + 1].text == "::" && t[a + 2].kind == Kind::kId && t[a + 3].text == "(" &&
            Sources::MatchOf(t, a + 3) == b - 1)
            return ReturnedValues(file, std::string(t[a + 2].text), depth, out, std::string(t[a].text));
        // A run: BASE + var (or var + BASE, BASE - var) with the variable's bounds in a guard.
        return RunValues(file, r, site, def, out);
    }

    bool ArrayValues(const SourceFile& file, const std::string& name, const std::optional<std::string>& field,
                     const std::optional<long long>& column, size_t site, Numbers& out,
                     std::optional<long long> row = std::nullopt) const {
        // The nearest declaration before the site in the file, then the header's, then any one.
        const ArrayDecl* chosen = nullptr;
        const SourceFile* in = nullptr;
        auto range = file.arrays.equal_range(name);
        for (auto it = range.first; it != range.second; ++it) {
            const bool before = it->second.begin < site;
            const bool chosenBefore = chosen && chosen->begin < site;
            // The latest declaration in front of the site wins, and one behind it serves only
            // while none stands in front. With arrays at tokens 10 and 50 and the site at 60, the
            // one at 50 is taken.
            if (!chosen || (before && (!chosenBefore || it->second.begin > chosen->begin))) chosen = &it->second, in = &file;
        }
        if (!chosen && file.header) {
            auto own = file.header->arrays.find(name);
            if (own != file.header->arrays.end()) chosen = &own->second, in = file.header;
        }
        // An array of another file is used only when the sources declare the name a single time;
        // with two it would be open which one is meant.
        if (!chosen) {
            if (const auto* files = m_sources.ArrayFiles(name))
                if (files->size() == 1) {
                    in = files->front();
                    chosen = &in->arrays.find(name)->second;
                }
        }
        if (!chosen) return false;
        return InitialiserValues(*in, *chosen, field, column, out, row);
    }

    const StructDecl* FindStruct(const SourceFile& file, const std::string& type, size_t site = 0) const {
        // A struct of the function the site is in comes first.
        if (site)
            for (const Def* def = Enclosing(file, site); def;) {
                if (auto it = file.structs.find(type + "@" + std::to_string(def->bodyBegin)); it != file.structs.end()) return &it->second;
                const Def* outer = nullptr;
                for (const Def& other : file.defs)
                    if (other.bodyBegin < def->bodyBegin && def->bodyEnd <= other.bodyEnd && (!outer || other.bodyBegin > outer->bodyBegin))
                        outer = &other;
                // Moves to the next body outwards, so a struct declared in a function is also
                // found from a lambda inside it.
                def = outer;
            }
        std::vector<const SourceFile*> near = {&file, file.header};
        for (const SourceFile* inc : file.included) near.push_back(inc);
        for (const SourceFile* own : near)
            if (own)
                if (auto it = own->structs.find(type); it != own->structs.end()) return &it->second;
        // Beyond the near files a struct counts only if a single file declares the name.
        if (const auto* files = m_sources.StructFiles(type))
            if (files->size() == 1) return &files->front()->structs.find(type)->second;
        return nullptr;
    }

    bool InitialiserValues(const SourceFile& file, const ArrayDecl& array, const std::optional<std::string>& field,
                           const std::optional<long long>& column, Numbers& out,
                           std::optional<long long> onlyRow = std::nullopt) const {
        const std::vector<Token>& t = file.tokens;
        std::optional<size_t> index;
        // Without an index the rows are plain values; with one, each row is a braced list and the
        // index picks its cell.
        if (column) index = size_t(*column);
        if (field) {
            // The field's position among the struct's members is its position in the row. For {{1,
            // 100}, {2, 200}} and the second member the values are 100 and 200.
            const StructDecl* decl = FindStruct(file, array.elementType, array.begin);
            const auto it = decl ? std::find(decl->members.begin(), decl->members.end(), *field) : std::vector<std::string>::const_iterator();
            if (decl && it != decl->members.end()) index = size_t(it - decl->members.begin());
            else if (*field == "first") index = 0;  // a pair's
            else if (*field == "second") index = 1;
            else return false;
        }
        bool any = false;
        // Counted only when a single row is asked for, as the test on onlyRow comes first in the
        // condition below.
        long long rowNumber = -1;
        for (const Range& row : Sources::Split(t, array.begin, array.end)) {
            if (onlyRow && ++rowNumber != *onlyRow) continue;
            if (!index) {
                // In a table of plain values one unreadable row fails the whole table. In rows
                // with cells, further down, an unreadable cell is passed over instead.
                if (auto v = Evaluate(file, row.first, row.second, 0)) out.insert(*v), any = true;
                else return false;
                continue;
            }
            if (t[row.first].text != "{") return false;
            const auto cells = Sources::Split(t, row.first, Sources::MatchOf(t, row.first));
            // Designated cells: .field = value.
            bool designated = false;
            for (const Range& cell : cells)
                if (field && cell.second - cell.first >= 3 && t[cell.first].text == "." && t[cell.first + 1].text == *field &&
                    t[cell.first + 2].text == "=") {
                    if (auto v = Evaluate(file, cell.first + 3, cell.second, 0)) out.insert(*v), any = true;
                    designated = true;
                }
            // A row that is too short to hold the cell adds nothing.
            if (designated || *index >= cells.size()) continue;
            const Range cell = cells[*index];
            if (t[cell.first].text == "{") {
                // A list in the cell: each of its numbers.
                for (const Range& item : Sources::Split(t, cell.first, Sources::MatchOf(t, cell.first)))
                    if (auto v = Evaluate(file, item.first, item.second, 0)) out.insert(*v), any = true;
                continue;
            }
            if (auto v = Evaluate(file, cell.first, cell.second, 0)) out.insert(*v), any = true;
        }
        return any;
    }

    // for (... VAR : ARRAY) before the site in the function: the array's name.
    std::optional<std::string> LoopArray(const SourceFile& file, const std::string& var, size_t site, const Def& def) const {
        const std::vector<Token>& t = file.tokens;
        for (size_t k = site; k-- > def.bodyBegin;) {
            if (t[k].text != "for" || t[k + 1].text != "(") continue;
            const size_t close = Sources::MatchOf(t, k + 1);
            // The loop must hold the site: its body ends after it.
            if (close < site && LoopBodyEnd(t, close) < site) continue;
            // colon stays 0 for a loop that is not a range-for; 0 cannot be a real position,
            // because the search starts behind "for (".
            size_t colon = 0;
            bool named = false;
            for (size_t j = k + 2; j < close; ++j) {
                if (t[j].text == var) named = true;
                if (t[j].text == ":") {
                    colon = j;
                    break;
                }
            }
            // The range must be one plain name. For a call or a longer expression the walk goes on
            // to the loops further out.
            if (named && colon && close == colon + 2 && t[colon + 1].kind == Kind::kId) return std::string(t[colon + 1].text);
        }
        return std::nullopt;
    }

    // Where the body of the for statement whose head closes at `close` ends: its closing brace, or the
    // semicolon of its one statement.
    static size_t LoopBodyEnd(const std::vector<Token>& t, size_t close) {
        // For a body without braces, bracket groups are jumped over, so a ";" inside a lambda
        // passed to the call does not end the loop too early.
        size_t end = close + 1;
        if (end < t.size() && t[end].text == "{") return Sources::MatchOf(t, end);
        while (end < t.size() && t[end].text != ";") {
            if (t[end].text == "(" || t[end].text == "{") end = Sources::MatchOf(t, end);
            ++end;
        }
        return end;
    }

    // A range-for holding the site whose variable is var: for (int var : ARRAY), for (int var : {a, b}),
    // for (auto [a, var] : ARRAY).
    bool LoopValues(const SourceFile& file, const std::string& var, size_t site, const Def& def, Numbers& out) const {
        const std::vector<Token>& t = file.tokens;
        for (size_t k = site; k-- > def.bodyBegin;) {
            if (t[k].text != "for" || t[k + 1].text != "(") continue;
            const size_t close = Sources::MatchOf(t, k + 1);
            // A loop counts only when its head is finished before the site and its body ends
            // behind it. A finished loop above with the same variable name is skipped.
            if (close > site || LoopBodyEnd(t, close) < site) continue;
            size_t colon = 0;
            for (size_t j = k + 2; j < close; ++j)
                if (t[j].text == ":" && t[j].kind == Kind::kOp) {
                    colon = j;
                    break;
                }
            if (!colon) continue;
            std::optional<long long> column;
            bool named = false;
            for (size_t j = k + 2; j < colon; ++j) {
                if (t[j].text == "[") {
                    const auto names = Sources::Split(t, j, Sources::MatchOf(t, j));
                    // In for (auto [id, text] : ROWS) the position of the name in the brackets is
                    // the column: text gives 1.
                    for (size_t c = 0; c < names.size(); ++c)
                        if (names[c].second == names[c].first + 1 && t[names[c].first].text == var) column = (long long)c, named = true;
                    break;
                }
                // Outside brackets the variable must stand directly before the colon, so a type of
                // the same name is not taken for it.
                if (t[j].text == var && j + 1 == colon) named = true;
            }
            if (!named) continue;
            if (t[colon + 1].text == "{") {
                bool any = false;
                for (const Range& item : Sources::Split(t, colon + 1, Sources::MatchOf(t, colon + 1))) {
                    auto v = Evaluate(file, item.first, item.second, 0);
                    // A list written in the head has to be readable in full; one unreadable item
                    // fails the loop variable.
                    if (!v) return false;
                    out.insert(*v), any = true;
                }
                return any;
            }
            if (close == colon + 2 && t[colon + 1].kind == Kind::kId)
                return ArrayValues(file, std::string(t[colon + 1].text), std::nullopt, column, site, out);
            // Passes the loop's own position and not the site, so that the search for the object's
            // loop starts outside this one.
            if (close == colon + 4 && t[colon + 1].kind == Kind::kId && (t[colon + 2].text == "." || t[colon + 2].text == "->"))
                return MemberValues(file, std::string(t[colon + 1].text), std::string(t[colon + 3].text), k, &def, out);
            return false;
        }
        return false;
    }

    // Goes from the surest source to the widest: a loop over a table, a reference into a table,
    // the variable's own struct type, and last any struct of the file or its header that has such
    // a member.
    bool MemberValues(const SourceFile& file, const std::string& var, const std::string& field, size_t site, const Def* def,
                      Numbers& out) const {
        if (def)
            if (auto array = LoopArray(file, var, site, *def)) return ArrayValues(file, *array, field, std::nullopt, site, out);
        // A reference into a table: auto& var = ARRAY[i].
        if (def) {
            const std::vector<Token>& t = file.tokens;
            // Matches "auto& row = ROWS[i];" only when the statement ends right after the bracket.
            // The index is not followed, so the field of all rows is taken.
            for (size_t k = def->bodyBegin; k + 4 < site; ++k)
                if (t[k].text == var && t[k + 1].text == "=" && t[k + 2].kind == Kind::kId && t[k + 3].text == "[" &&
                    t[Sources::MatchOf(t, k + 3) + 1].text == ";")
                    return ArrayValues(file, std::string(t[k + 2].text), field, std::nullopt, site, out);
        }
        // A variable of a known struct: the rows of every table of that struct.
        std::string type;
        if (def) {
            const std::string declared = DeclaredType(file, var, *def, site);
            static const std::set<std::string> kWords = {"const", "auto", "std", "struct", "static", "constexpr"};
            std::istringstream words(declared);
            // The last word that is not filler is the type: "const EventRow &" gives EventRow.
            for (std::string word; words >> word;)
                if (!kWords.count(word) && IsIdStart(word[0])) type = word;
        }
        if (!type.empty()) {
            bool any = false;
            // Its own initialiser: T var{a, b, ...} or T var = {a, b, ...}.
            const StructDecl* decl = FindStruct(file, type, site);
            if (decl && !file.structs.count(type) && site)
                for (const Def* d = Enclosing(file, site); d; d = nullptr)
                    if (file.structs.count(type + "@" + std::to_string(d->bodyBegin))) type += "@" + std::to_string(d->bodyBegin);
            if (decl && def && std::find(decl->members.begin(), decl->members.end(), field) != decl->members.end()) {
                const auto column = std::find(decl->members.begin(), decl->members.end(), field);
                // T var = F(...): the field's cell of each braced return of F.
                const std::vector<Token>& u = file.tokens;
                // For "T var = F(...)" the values come from the braced returns of F, at the
                // member's position.
                for (size_t k = def->bodyBegin; k + 3 < site; ++k)
                    if (u[k].text == var && u[k - 1].text == type && u[k + 1].text == "=" && u[k + 2].kind == Kind::kId &&
                        u[k + 3].text == "(")
                        if (ReturnedCells(file, std::string(u[k + 2].text), size_t(column - decl->members.begin()), out)) any = true;
                const std::vector<Token>& t = file.tokens;
                for (size_t k = def->bodyBegin; k + 2 < site; ++k)
                    if (t[k].text == var && t[k - 1].text == type && (t[k + 1].text == "{" || (t[k + 1].text == "=" && t[k + 2].text == "{"))) {
                        const size_t open = t[k + 1].text == "{" ? k + 1 : k + 2;
                        const auto cells = Sources::Split(t, open, Sources::MatchOf(t, open));
                        // A member's place in the struct is its place in the braces: for "Row r{3,
                        // 410}" and the second member the value is 410.
                        const size_t index = size_t(column - decl->members.begin());
                        if (index < cells.size())
                            if (auto v = Evaluate(file, cells[index].first, cells[index].second, 0)) out.insert(*v), any = true;
                    }
            }
            // The tables of that struct the file can see; any file's when the struct is the only one of its name.
            std::vector<const SourceFile*> near = {&file, file.header};
            for (const SourceFile* inc : file.included) near.push_back(inc);
            // Kept apart from any, so that the wider searches below run only while no nearer table
            // has given a value.
            bool tables = false;
            for (const SourceFile* own : near)
                if (own)
                    for (const auto& [name, array] : own->arrays)
                        if (array.elementType == type && InitialiserValues(*own, array, field, std::nullopt, out)) tables = true;
            // Rows of that struct inside another table's lists: struct S { std::vector<T> rows; }.
            if (!tables && decl) {
                const auto column = std::find(decl->members.begin(), decl->members.end(), field);
                if (column != decl->members.end())
                    for (const SourceFile* own : near)
                        if (own)
                            for (const auto& [name, array] : own->arrays) {
                                const StructDecl* outer = FindStruct(*own, array.elementType);
                                if (!outer) continue;
                                for (size_t m = 0; m < outer->members.size(); ++m) {
                                    auto typeOf = outer->types.find(outer->members[m]);
                                    // The spaces around both sides make this a search for a whole
                                    // word, so Row is not found in RowSet.
                                    if (typeOf == outer->types.end() || (" " + typeOf->second).find(" " + type + " ") == std::string::npos)
                                        continue;
                                    const std::vector<Token>& u = own->tokens;
                                    for (const Range& row : Sources::Split(u, array.begin, array.end)) {
                                        if (u[row.first].text != "{") continue;
                                        const auto cells = Sources::Split(u, row.first, Sources::MatchOf(u, row.first));
                                        if (m >= cells.size() || u[cells[m].first].text != "{") continue;
                                        // The nested list is treated as an array of its own. For
                                        // {1, {{5, 300}, {6, 301}}} and the second member of the
                                        // inner struct it yields 300 and 301.
                                        ArrayDecl inner;
                                        inner.begin = cells[m].first;
                                        inner.end = Sources::MatchOf(u, cells[m].first);
                                        inner.elementType = type;
                                        if (InitialiserValues(*own, inner, field, std::nullopt, out)) tables = true;
                                    }
                                }
                            }
            }
            // Tables in files that are not near are read only when the struct's name is declared
            // in a single file, because otherwise the same name could mean another struct.
            const auto* structFiles = m_sources.StructFiles(type);
            if (!tables && structFiles && structFiles->size() == 1)
                for (const auto& other : m_sources.Files())
                    for (const auto& [name, array] : other->arrays)
                        if (array.elementType == type && InitialiserValues(*other, array, field, std::nullopt, out)) tables = true;
            if (any || tables) return true;
            // The member's default is used only when neither an initialiser nor a table gave a
            // value.
            if (decl) {
                auto it = decl->defaults.find(field);
                if (it != decl->defaults.end()) {
                    for (const SourceFile* own : {&file, file.header})
                        if (own)
                            if (auto v = Evaluate(*own, it->second.first, it->second.second, 0)) {
                                out.insert(*v);
                                return true;
                            }
                }
            }
            // The struct is known but nothing gives the field a number. Stopping here keeps an
            // equally named field of another struct from answering for it.
            if (FindStruct(file, type)) return false;
        }
        // A struct's member default, then the rows of the file's tables of structs with that member.
        bool any = false;
        for (const SourceFile* own : {&file, file.header}) {
            if (!own) continue;
            for (const auto& [name, decl] : own->structs) {
                auto it = decl.defaults.find(field);
                if (it == decl.defaults.end()) continue;
                if (auto v = Evaluate(*own, it->second.first, it->second.second, 0)) out.insert(*v), any = true;
            }
        }
        if (any) return true;
        for (const SourceFile* own : {&file, file.header}) {
            if (!own) continue;
            for (const auto& [name, array] : own->arrays) {
                const StructDecl* decl = FindStruct(*own, array.elementType);
                // The table counts only if its rows have a member of this name, since
                // InitialiserValues would otherwise have no column.
                if (!decl || std::find(decl->members.begin(), decl->members.end(), field) == decl->members.end()) continue;
                if (InitialiserValues(*own, array, field, std::nullopt, out)) any = true;
            }
        }
        return any;
    }

    bool NameValues(const SourceFile& file, const std::string& name, size_t site, const Def* def, int depth, Numbers& out) const {
        const std::vector<Token>& t = file.tokens;
        bool any = false;
        // Resolves one assigned expression. False means that a value could not be read, and the
        // callers then give the whole name up, since a partial set would hide a number. An
        // assigned text resolves to an empty set and leaves any unchanged.
        auto take = [&](size_t from, size_t to, size_t at) {
            std::string problem;
            Numbers values;
            if (!Resolve(file, {from, to}, at, def, depth + 1, values, problem)) return false;
            out.insert(values.begin(), values.end());
            any = any || !values.empty();
            return true;
        };
        // Finds the end of an assigned value: the first ";" or "," outside brackets, or a bracket
        // that was opened before it, as in a loop's head.
        auto statementEnd = [&](size_t k) {
            for (int level = 0; k < t.size(); ++k) {
                const std::string_view y = t[k].text;
                if (y == "(" || y == "[" || y == "{") ++level;
                else if (y == ")" || y == "]" || y == "}") {
                    if (level == 0) break;
                    --level;
                } else if ((y == ";" || y == ",") && level == 0) break;
            }
            return k;
        };
        if (def) {
            // A loop variable is settled by its list or table. This comes first, as it has no
            // assignment to find in the body.
            if (LoopValues(file, name, site, *def, out)) return true;
            // Takes all assignments in the function, before and after the site, without following
            // the flow: "int n = 5; if (x) n = 6;" gives 5 and 6.
            for (size_t k = def->bodyBegin; k < def->bodyEnd; ++k) {
                // A name after ".", "->" or "::" belongs to something else and is passed over.
                if (t[k].text != name || (k > 0 && (t[k - 1].text == "." || t[k - 1].text == "->" || t[k - 1].text == "::"))) continue;
                if (t[k + 1].text == "=" && !(k + 2 < t.size() && t[k + 2].text == "=")) {
                    if (!take(k + 2, statementEnd(k + 2), k)) return false;
                } else if (t[k + 1].text == "{" && k > 0 && t[k - 1].kind == Kind::kId) {
                    if (!take(k + 2, Sources::MatchOf(t, k + 1), k)) return false;
                }
            }
            if (any) return true;
            // A template's number parameter: the numbers its instantiations in the file give it.
            if (TemplateValues(file, name, *def, out)) return true;
            // A parameter of a function that is no lookup: the number comes from its callers.
            const auto params = IntegerParams(file, *def);
            // The value is decided by callers that are not followed here, so the site ends up in
            // the list of unread ones.
            if (params.count(name)) return false;
        }
        // A member of the file's class: its default in the class and what the file assigns to it.
        for (const SourceFile* own : {&file, file.header}) {
            if (!own) continue;
            for (const auto& [type, decl] : own->structs)
                if (auto it = decl.defaults.find(name); it != decl.defaults.end())
                    if (auto v = Evaluate(*own, it->second.first, it->second.second, 0)) out.insert(*v), any = true;
        }
        // A constructor's initialiser list: : name(value) or , name{value}.
        for (const SourceFile* own : {&file, file.header}) {
            if (!own) continue;
            const std::vector<Token>& u = own->tokens;
            // Starts at 1 because the test looks at the token in front of the name, which has to
            // be ":" or ",".
            for (size_t k = 1; k + 2 < u.size(); ++k)
                if (u[k].text == name && (u[k - 1].text == ":" || u[k - 1].text == ",") && (u[k + 1].text == "(" || u[k + 1].text == "{")) {
                    const size_t close = Sources::MatchOf(u, k + 1);
                    if (auto v = Evaluate(*own, k + 2, close, 0)) out.insert(*v), any = true;
                }
        }
        // Assignments are read only when a default or a constructor has already given the name a
        // value, which marks it as a member; a name with neither stays unread.
        if (any)
            for (size_t k = 0; k + 2 < t.size(); ++k)
                if (t[k].text == name && t[k + 1].text == "=" && t[k + 2].text != "=" &&
                    !(k > 0 && (t[k - 1].text == "." || t[k - 1].text == "->")))
                    if (!take(k + 2, statementEnd(k + 2), k)) return false;
        return any;
    }

    // The cell at index of every "return {...};" of the file's function name (others are skipped).
    bool ReturnedCells(const SourceFile& file, const std::string& name, size_t index, Numbers& out) const {
        bool any = false;
        const std::vector<Token>& t = file.tokens;
        for (const Def& def : file.defs) {
            if (def.name != name) continue;
            for (size_t k = def.bodyBegin; k + 1 < def.bodyEnd; ++k) {
                if (t[k].text != "return" || t[k + 1].text != "{") continue;
                const auto cells = Sources::Split(t, k + 1, Sources::MatchOf(t, k + 1));
                // A return with too few cells is skipped and does not fail the others: "return {3,
                // 410};" gives 410 for index 1, while "return {};" gives nothing.
                if (index >= cells.size()) continue;
                std::string problem;
                if (Resolve(file, cells[index], k, &def, 1, out, problem)) any = true;
            }
        }
        return any;
    }

    // template <..., int Name, ...> before the function: Name's argument in each Function<...> of the file.
    bool TemplateValues(const SourceFile& file, const std::string& name, const Def& def, Numbers& out) const {
        const std::vector<Token>& t = file.tokens;
        // Goes back from the body over the signature. Meeting ";" or "}" first means that the
        // previous declaration was reached and the function is no template.
        size_t k = def.bodyBegin;
        while (k > 0 && t[k].text != "template" && t[k].text != ";" && t[k].text != "}") --k;
        if (t[k].text != "template" || t[k + 1].text != "<") return false;
        size_t close = k + 2;
        for (int angle = 1; close < t.size() && angle > 0; ++close) {
            if (t[close].text == "<") ++angle;
            else if (t[close].text == ">" && --angle == 0) break;
        }
        std::optional<size_t> index;
        // Commas are counted to find the parameter's position: in template <typename T, int N> the
        // name N has index 1.
        size_t position = 0;
        for (size_t j = k + 2; j < close; ++j) {
            if (t[j].text == ",") ++position;
            if (t[j].text == name) index = position;
        }
        if (!index) return false;
        bool any = false;
        for (size_t j = 0; j + 1 < t.size(); ++j) {
            if (t[j].text != def.name || t[j + 1].text != "<") continue;
            size_t end = j + 2;
            for (int angle = 1; end < t.size() && angle > 0; ++end) {
                if (t[end].text == "<") ++angle;
                else if (t[end].text == ">" && --angle == 0) break;
            }
            size_t from = j + 2, at = 0;
            // Cuts the argument list at commas and evaluates the piece at the parameter's
            // position: with index 1, Show<Row, 410> gives 410.
            for (size_t e = j + 2; e <= end; ++e)
                if (e == end || (t[e].text == "," && t[e].kind == Kind::kOp)) {
                    if (at++ == *index)
                        if (auto v = Evaluate(file, from, e, 0)) out.insert(*v), any = true;
                    from = e + 1;
                }
        }
        return any;
    }

    // A function of the file (or a unique one) whose every return is a number.
    bool ReturnedValues(const SourceFile& file, const std::string& name, int depth, Numbers& out,
                        const std::string& qualifier = {}) const {
        // The file's own functions come first, and other files are searched only when it has none.
        // Exactly one definition must remain, because overloads could return different numbers.
        std::vector<std::pair<const SourceFile*, const Def*>> defs;
        for (const Def& def : file.defs)
            if (def.name == name && (qualifier.empty() || def.qualifier == qualifier)) defs.push_back({&file, &def});
        if (defs.empty())
            if (const auto* files = m_sources.DefFiles(name))
                for (const SourceFile* other : *files)
                    for (const Def& def : other->defs)
                        if (def.name == name && (qualifier.empty() || def.qualifier == qualifier)) defs.push_back({other, &def});
        if (defs.size() != 1) return false;
        const auto [in, def] = defs.front();
        const std::vector<Token>& t = in->tokens;
        bool any = false;
        for (size_t k = def->bodyBegin; k < def->bodyEnd; ++k) {
            if (t[k].text != "return") continue;
            size_t end = k + 1;
            while (end < def->bodyEnd && t[end].text != ";") {
                // Bracket groups are jumped over, so a ";" inside a lambda does not end the return
                // statement.
                if (t[end].text == "(" || t[end].text == "{" || t[end].text == "[") end = Sources::MatchOf(t, end);
                ++end;
            }
            // A bare return gives no number and is passed over.
            if (end == k + 1) continue;
            Numbers values;
            std::string problem;
            // One unreadable return fails the function, as its numbers would be incomplete. The
            // raised depth ends functions that call themselves.
            if (!Resolve(*in, {k + 1, end}, k, def, depth + 1, values, problem)) return false;
            out.insert(values.begin(), values.end());
            any = true;
        }
        return any;
    }

    // BASE + var: the run the function's guards give the variable.
    bool RunValues(const SourceFile& file, Range r, size_t site, const Def* def, Numbers& out) const {
        const std::vector<Token>& t = file.tokens;
        if (!def) return false;
        // Split at the top-level + or - into a constant part and one variable (a name, or a.b, a->b).
        std::optional<std::string> var;
        // The sum is reduced to base + varSign * variable. For 500 + (n - 10) the base is 490, and
        // a guard that keeps n from 10 to 12 gives 500 to 502.
        long long base = 0;
        int varSign = 1;
        // Declared before piece because the two call each other: split cuts a sum into pieces, and
        // piece hands a sum in parentheses back to split.
        std::function<bool(size_t, size_t, int)> split;
        auto piece = [&](size_t from, size_t to, int s) {
            // A sum in parentheses after a plus adds its pieces: base + (var - 10).
            if (to >= from + 2 && t[from].text == "(" && Sources::MatchOf(t, from) == to - 1 && s == 1) return split(from + 1, to - 1, s);
            if (auto v = Evaluate(file, from, to, 0)) {
                base += s * *v;
                return true;
            }
            // Only one variable is allowed; a second one fails the whole sum, since no single run
            // could describe it.
            if (to == from + 1 && t[from].kind == Kind::kId && !var) {
                var = std::string(t[from].text);
                varSign = s;
                return true;
            }
            if (to == from + 3 && t[from].kind == Kind::kId && (t[from + 1].text == "->" || t[from + 1].text == ".") &&
                t[from + 2].kind == Kind::kId && !var) {
                var = std::string(t[from].text) + std::string(t[from + 1].text) + std::string(t[from + 2].text);
                varSign = s;
                return true;
            }
            return false;
        };
        split = [&](size_t from, size_t to, int outer) {
            size_t start = from;
            int depth = 0, sign = outer;
            for (size_t k = from; k <= to; ++k) {
                const std::string_view y = k < to ? t[k].text : "";
                if (k < to && (y == "(" || y == "[")) ++depth;
                else if (k < to && (y == ")" || y == "]")) --depth;
                else if (k == to || (depth == 0 && (y == "+" || y == "-") && k > start)) {
                    if (!piece(start, k, sign)) return false;
                    sign = (y == "-" ? -1 : 1) * outer;
                    start = k + 1;
                }
            }
            return true;
        };
        if (!split(r.first, r.second, 1) || !var) return false;
        // Guards: if (v < A || v > B) return ...; v >= A && v <= B; v <= B; v < B; a loop's
        // for (int v = A; v < B; ...).
        std::optional<long long> low, high;
        const size_t limit = r.first;
        for (size_t k = def->bodyBegin; k + 3 < limit; ++k)
            if (t[k].text == "for" && t[k + 1].text == "(" && t[k + 3].text == *var && t[k + 4].text == "=") {
                // Expects a type of one word, so the variable is the second token in the head. The
                // start value gives the lower bound; the upper one comes from the loop's
                // condition, which is read below like any other guard.
                size_t valueEnd = k + 5;
                while (valueEnd < limit && t[valueEnd].text != ";") ++valueEnd;
                if (auto v = Evaluate(file, k + 5, valueEnd, 0)) low = *v;
            }
        // The tokens of the variable: one name, or three (a -> b).
        const size_t varTokens = var->find("->") != std::string::npos || var->find('.') != std::string::npos ? 3 : 1;
        auto isVar = [&](size_t k) {
            if (varTokens == 1) return t[k].text == *var;
            return k + 2 < t.size() && std::string(t[k].text) + std::string(t[k + 1].text) + std::string(t[k + 2].text) == *var;
        };
        // Only tokens before the argument are searched. When several comparisons give the same
        // bound, the last one before the argument stands.
        for (size_t k0 = def->bodyBegin; k0 < limit; ++k0) {
            if (!isVar(k0) || k0 + varTokens + 1 >= t.size()) continue;
            const size_t k = k0 + varTokens - 1;  // the variable's last token
            const std::string_view op = t[k + 1].text;
            size_t valueEnd = k + 2;
            while (valueEnd < limit && (t[valueEnd].kind == Kind::kNum || t[valueEnd].kind == Kind::kId || t[valueEnd].text == "::"))
                ++valueEnd;
            auto value = Evaluate(file, k + 2, valueEnd, 0);
            if (!value) continue;
            // Which side the guard is on: "||" around it refuses, "&&" or a lone test accepts.
            bool refusing = false;
            // "if (n < 10 || n > 20) return;" names the values that are turned away, so "<" gives
            // the lower bound 10 and ">" the upper bound 20. "n >= 10 && n <= 20" names those let
            // through and gives the same run.
            for (size_t j = k0; j > def->bodyBegin && t[j].text != "(" && t[j].text != ";" && t[j].text != "{"; --j)
                if (t[j].text == "||") refusing = true;
            for (size_t j = valueEnd; j < limit && t[j].text != ")" && t[j].text != ";"; ++j)
                if (t[j].text == "||") refusing = true;
            // Strict and inclusive tests differ by one: a loop's condition v < 5 gives the upper
            // bound 4, while a refusing v < 5 gives the lower bound 5.
            if (op == "<") refusing ? low = *value : high = *value - 1;
            else if (op == ">") refusing ? high = *value : low = *value + 1;
            else if (op == "<=") refusing ? low = *value + 1 : high = *value;
            else if (op == ">=") refusing ? high = *value - 1 : low = *value;
        }
        // Both ends must be known and in order, and they may lie at most 500 apart; otherwise the
        // sum counts as unread.
        if (!low || !high || *high < *low || *high - *low > 500) return false;
        // With a minus before the variable the numbers run downwards from the base, which the set
        // puts in order again.
        for (long long v = *low; v <= *high; ++v) out.insert(base + varSign * v);
        return true;
    }

    // Visits the calls in one file, settles form and numbers for each lookup among them, and adds
    // one use for each number. A site that cannot be read in full goes into scan.unread, and the
    // numbers that could be read are still added.
    void Sites(const SourceFile& file, Scan& scan) const {
        const std::vector<Token>& t = file.tokens;
        // Starts at 1 because the tests below look at the token in front of the name.
        for (size_t i = 1; i + 1 < t.size(); ++i) {
            if (t[i].kind != Kind::kId || t[i + 1].text != "(") continue;
            const size_t close = Sources::MatchOf(t, i + 1);
            const auto args = Sources::Split(t, i + 1, close);
            Lookup base;
            const Lookup* lookup = LookupAt(file, i, args.size(), base);
            if (!lookup || lookup->argument >= args.size()) continue;
            // Declarations and definitions of the lookups themselves.
            if (close + 1 < t.size() && (t[close + 1].text == "{" || t[close + 1].text == "const")) continue;
            // A type word, "*" or "&" before the name marks a declaration, as in "void Show(int)".
            // After a keyword, as in "return Show(5)", it is a call, and so is a star that follows
            // another operator, which is a dereference.
            if ((t[i - 1].kind == Kind::kId && !IsKeyword(t[i - 1].text)) || t[i - 1].text == "*" || t[i - 1].text == "&") {
                if (!(t[i - 1].text == "*" && i >= 2 && (t[i - 2].kind == Kind::kOp && t[i - 2].text != ">"))) continue;
            }
            // A lookup only tested for being there shows nothing.
            if (close + 4 < t.size() && t[close + 1].text == "." && t[close + 2].text == "empty") continue;
            const Def* def = Enclosing(file, i);
            // In a wrapper, the branches that hand a parameter on are its callers' numbers.
            std::vector<Range> ownBranches;
            // True when the function around the call is itself a lookup, so part of what it shows
            // is decided by its callers.
            const bool inWrapper = def && m_wrappers.count({&file, def->bodyBegin});
            if (inWrapper)
                for (Range branch : Branches(file, args[lookup->argument])) {
                    const std::string name(t[branch.first].text);
                    // A single parameter, or the variable of a loop over one, is left to the
                    // callers' own sites. Other branches are this function's own: in GetText(ok ?
                    // id : 500) only 500 is reported here.
                    if (!(branch.second == branch.first + 1 && (IntegerParams(file, *def).count(name) || LoopedParam(file, *def, name, i))))
                        ownBranches.push_back(branch);
                }
            // Nothing of the function's own is left, and each caller gives its numbers where it
            // calls.
            if (inWrapper && ownBranches.empty()) continue;
            Lookup form;
            FormOfSite(file, i, close, args, *lookup, form);
            Numbers numbers;
            std::string problem;
            const Site site{file.relative, t[i].line};
            bool anyOf = false;
            std::map<long long, long long> runs;
            // A comment that names the numbers replaces the reading of the argument altogether, so
            // such a site cannot end up as unread.
            if (auto named = Directive(file, t[i].line, anyOf, runs)) {
                numbers = *named;
            } else if (inWrapper) {
                for (Range branch : ownBranches)
                    if (!Resolve(file, branch, i, def, 0, numbers, problem)) {
                        scan.unread.push_back({site, problem});
                        // One entry in the unread list for a site is enough; the branches behind
                        // the failed one are not read.
                        break;
                    }
            } else {
                std::vector<size_t> arguments = {lookup->argument};
                // A lookup may show one of several parameters, and all of them are read at the
                // call.
                arguments.insert(arguments.end(), lookup->more.begin(), lookup->more.end());
                for (size_t argument : arguments)
                    if (argument < args.size() && !Resolve(file, args[argument], i, def, 0, numbers, problem)) {
                        scan.unread.push_back({site, problem});
                        break;
                    }
            }
            for (long long number : numbers) {
                // Only positive numbers that fit an int go on; the conversion below relies on
                // this.
                if (number <= 0 || number > INT32_MAX) continue;
                Use use;
                use.table = lookup->table;
                use.number = int(number);
                use.form = form.form;
                use.fields = form.fields;
                use.kinds = form.kinds;
                use.site = site;
                use.anyOf = anyOf;
                // The directive filled runs for each of its numbers, so the lookup here finds the
                // start of the "N to M" the number belongs to. Sites without "any of" get 0.
                use.run = anyOf ? int(runs[number]) : 0;
                scan.uses.push_back(use);
            }
        }
    }

    const Sources& m_sources;
    std::multimap<std::string, Lookup> m_lookups;
    // A file together with the position of a body's brace identifies one function.
    std::set<std::pair<const SourceFile*, size_t>> m_wrappers;
    size_t m_lookupCount = 0;
    // Mutable because the methods that read values are const and fill the cache as they go.
    mutable std::map<std::tuple<const SourceFile*, std::string, std::string>, std::optional<long long>> m_constantCache;
};

}  // namespace

Scan ScanSources(const std::string& folder) {
    // Declared before the scanner, which keeps a reference to it, and so destroyed after it.
    Sources sources(folder);
    Scanner scanner(sources);
    return scanner.Run();
}

}  // namespace textscan
