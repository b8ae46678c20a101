/*
 * Keeps the game's texts and interface texts by number, and fills their placeholders with
 * formatted arguments. The constructor loads both tables from the data folder, and afterwards the
 * lookups work on the maps alone. GetText does more than look up: it also notes a voiced text's
 * number in PendingVoiceNumber, and so does whatever goes through it, such as FormatText and the
 * functions that turn game codes into texts. Lookups return pointers into the stored strings or
 * into one shared number buffer, so callers should copy what they want to keep.
 */
#include "tables/TextMgr.h"

#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/SystemError.h"
#include "tables/TableSchemas.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Placeholders have a single digit, {0} to {9}, so no more than ten pieces could be addressed.
constexpr int kMaxArgs = 10;

// One piece of FormatText's argument format (the text between two of its commas) formatted with the
// arguments its conversions take from args: flags, width, precision ("*" taken from args too) and the
// lengths hh, h, l, ll, L, z, j, t and I64 / I32; "%%" is a percent sign. False for a conversion it
// does not know (the arguments after it could not be told apart).
bool FormatPiece(const std::string& format, va_list& args, std::string& out) {
    // Holds one conversion at a time, not the whole piece.
    char buffer[1024];
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        // The conversion is rebuilt in spec, so that snprintf can be called with exactly one
        // argument of the matching type.
        std::string spec = "%";
        size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ #0", format[j])) spec += format[j++];
        // Reads a width or a precision. An asterisk is replaced at once by the digits of its int
        // argument, so "%*d" with 5 and 42 becomes "%5d" and only 42 is left to pass.
        auto number = [&] {
            if (j < format.size() && format[j] == '*') {
                spec += std::to_string(va_arg(args, int));
                ++j;
                return;
            }
            while (j < format.size() && format[j] >= '0' && format[j] <= '9') spec += format[j++];
        };
        number();
        if (j < format.size() && format[j] == '.') {
            spec += format[j++];
            number();
        }
        std::string length;
        // I64 is the Microsoft spelling of a 64-bit length and is rewritten as ll; I32 is dropped
        // because a plain int already has that size. The two-letter lengths are tested before the
        // single letters, or "hh" would be read as "h" with a second "h" as its conversion.
        if (format.compare(j, 3, "I64") == 0) length = "ll", j += 3;
        else if (format.compare(j, 3, "I32") == 0) j += 3;
        else if (format.compare(j, 2, "hh") == 0 || format.compare(j, 2, "ll") == 0) length = format.substr(j, 2), j += 2;
        else if (j < format.size() && std::strchr("hlLzjt", format[j])) length = format[j++];
        // The format ended inside a conversion, as in "%5".
        if (j >= format.size()) return false;
        const char conversion = format[j++];
        spec += length;
        spec += conversion;
        int n = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        switch (conversion) {
            case '%': n = std::snprintf(buffer, sizeof buffer, "%%"); break;
            // The type given to va_arg decides how far the argument list advances, so it has to
            // follow the length. hh and h have no branch of their own because such arguments are
            // promoted to int when passed.
            case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c':
                if (length == "ll") n = std::snprintf(buffer, sizeof buffer, spec.c_str(), va_arg(args, long long));
                else if (length == "l") n = std::snprintf(buffer, sizeof buffer, spec.c_str(), va_arg(args, long));
                else if (length == "z") n = std::snprintf(buffer, sizeof buffer, spec.c_str(), va_arg(args, size_t));
                else if (length == "j") n = std::snprintf(buffer, sizeof buffer, spec.c_str(), va_arg(args, intmax_t));
                else if (length == "t") n = std::snprintf(buffer, sizeof buffer, spec.c_str(), va_arg(args, ptrdiff_t));
                else n = std::snprintf(buffer, sizeof buffer, spec.c_str(), va_arg(args, int));
                break;
            case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
                if (length == "L") n = std::snprintf(buffer, sizeof buffer, spec.c_str(), va_arg(args, long double));
                else n = std::snprintf(buffer, sizeof buffer, spec.c_str(), va_arg(args, double));
                break;
            case 's': {
                const char* text = va_arg(args, const char*);
                // A null string would be undefined behaviour in snprintf, so a visible word stands
                // in for it.
                n = std::snprintf(buffer, sizeof buffer, spec.c_str(), text ? text : "(null)");
                break;
            }
            case 'p': n = std::snprintf(buffer, sizeof buffer, spec.c_str(), va_arg(args, void*)); break;
            default: return false;
        }
#pragma GCC diagnostic pop
        if (n < 0) return false;
        // snprintf returns the length the full result would have had. A 2000-byte name therefore
        // gives n = 2000 while the buffer holds 1023 bytes and the terminator, and only those 1023
        // are appended.
        out.append(buffer, std::min<size_t>(size_t(n), sizeof buffer - 1));
        i = j;
    }
    return true;
}

// Class texts of a player type word: race bit, class codes, text number.
struct JobRow {
    unsigned race;
    unsigned codes[4];
    // Number of codes in use. The unused places of the array are zero, and this count keeps them
    // from matching a code of 0.
    int count;
    int text;
};
const JobRow kJobRows[] = {
    {0x01, {0x04, 0x05, 0x80, 0x81}, 4, 6102}, {0x01, {0x06, 0x82}, 2, 6103}, {0x01, {0x07, 0x83}, 2, 6104},
    {0x02, {0x0C, 0x0D, 0x88, 0x89}, 4, 6108}, {0x02, {0x0E, 0x8A}, 2, 6109}, {0x02, {0x0F, 0x8B}, 2, 6110},
    {0x04, {0x14, 0x15, 0x90, 0x91}, 4, 6114}, {0x04, {0x16, 0x92}, 2, 6115}, {0x04, {0x17, 0x93}, 2, 6116},
    {0x08, {0x1C, 0x1D, 0x98, 0x99}, 4, 6119}, {0x08, {0x1E, 0x9A}, 2, 6122}, {0x08, {0x1F, 0x9B}, 2, 6123},
    {0x10, {0x24, 0x25, 0xA0, 0xA1}, 4, 6133}, {0x10, {0x26, 0xA2}, 2, 6134}, {0x10, {0x27, 0xA3}, 2, 6135},
    {0x20, {0x2C, 0x2D, 0xA8, 0xA9}, 4, 6130}, {0x20, {0x2E, 0xAA}, 2, 6131}, {0x20, {0x2F, 0xAB}, 2, 6132},
    {0x40, {0x34, 0x35}, 2, 6136},             {0x40, {0x36}, 1, 6137},       {0x40, {0x37}, 1, 6138},
    {0x80, {0x3C, 0x3D, 0xB8, 0xB9}, 4, 6127}, {0x80, {0x3E, 0xBA}, 2, 6128}, {0x80, {0x3F, 0xBB}, 2, 6129},
};

std::string VoiceOrNone(std::string voice) {
    // A voice written as "//name" is switched off.
    if (voice.size() >= 2 && voice[0] == '/' && voice[1] == '/') voice.clear();
    // An empty voice counts as none everywhere else, so a switched-off one is neither noted as
    // pending nor makes its text voiced.
    return voice;
}

// A text file that is there but cannot be used is named on standard error; a missing one is not.
void ReportUnloadable(const std::string& path) {
    // The file is opened again only to learn why loading failed. If it opens, its content must
    // have been the trouble, so a bad format is reported; otherwise the system's error is taken
    // before another call can replace it.
    FILE* f = plat::OpenFile(path, "rb");
    const uint32_t error = f ? uint32_t(plat::kErrorBadFormat) : plat::GetLastError();
    if (f) std::fclose(f);
    if (error == plat::kErrorFileNotFound || error == plat::kErrorPathNotFound) return;
    plat::ReportFileProblem(plat::ResolvePath(path) + ": " + plat::ErrorText(error) + "; its texts are missing");
}

}  // namespace

CTextMgr::CTextMgr(const char* dataFolder) {
    std::string folder = dataFolder ? dataFolder : "";
    LoadTextFile(folder + "\\Text.bin");
    LoadUITextFile(folder + "\\UIText.bin");
}

CTextMgr::~CTextMgr() = default;

void CTextMgr::LoadTextFile(const std::string& path) {
    CTextRecordTable table;
    if (table.LoadFile(path.c_str()) != 1) {
        ReportUnloadable(path);
        return;
    }
    // The numbers are column positions in TextTableLayout: ID, text, woman's voice, man's voice,
    // time. The texts are copied into strings because the table is gone when this function
    // returns.
    for (int i = 0; i < table.GetRecordCount(); ++i)
        AddTextRecord(int(table.GetInt(i, 0)), std::string(table.GetText(i, 1)), std::string(table.GetText(i, 2)),
                      std::string(table.GetText(i, 3)), table.GetFloat(i, 4));
}

void CTextMgr::LoadUITextFile(const std::string& path) {
    CUITextRecordTable table;
    if (table.LoadFile(path.c_str()) != 1) {
        ReportUnloadable(path);
        return;
    }
    for (int i = 0; i < table.GetRecordCount(); ++i) AddUITextRecord(int(table.GetInt(i, 0)), std::string(table.GetText(i, 1)));
}

void CTextMgr::AddTextRecord(int number, const std::string& text, std::string womanVoice, std::string manVoice,
                             float maxTime) {
    TextEntry entry{number, text, VoiceOrNone(std::move(womanVoice)), VoiceOrNone(std::move(manVoice)), maxTime};
    // Worked out before the entry is moved into the map, since its strings cannot be relied on
    // afterwards.
    bool voiced = !entry.womanVoice.empty() || !entry.manVoice.empty();
    // The first record with a number wins. A later duplicate is dropped whole, so its text does
    // not enter the voice index either.
    if (!m_texts.emplace(number, std::move(entry)).second) return;
    if (voiced) m_voicedTexts.emplace(text, number);
}

void CTextMgr::AddUITextRecord(int number, const std::string& text) { m_uiTexts.emplace(number, text); }

// Every call writes the same member buffer, so the result lasts only until the next call. The
// format must take exactly one int.
const char* CTextMgr::NumberText(const char* format, int number) {
    std::snprintf(m_numberBuffer, sizeof m_numberBuffer, format, number);
    return m_numberBuffer;
}

// Finds a text and, as a side effect, notes its voice. PendingVoiceNumber is set only for numbers
// below kVoicedTextLimit that have a voice for the current selector, 0 for the woman's and 1 for
// the man's; otherwise it keeps its earlier value. With m_showTextIds on, a missing or empty text
// shows its number instead, while a negative number gives an empty string in either case.
const char* CTextMgr::GetText(int number) {
    if (number < 0) return m_empty.c_str();
    auto it = m_texts.find(number);
    if (it == m_texts.end()) return m_showTextIds ? NumberText("%d", number) : m_empty.c_str();
    const TextEntry& e = it->second;
    if (number < kVoicedTextLimit) {
        const std::string& voice = m_voiceSelector == 0 ? e.womanVoice : e.manVoice;
        if ((m_voiceSelector == 0 || m_voiceSelector == 1) && !voice.empty()) PendingVoiceNumber = number;
    }
    if (m_showTextIds && e.text.empty()) return NumberText("%d", number);
    return e.text.c_str();
}

const char* CTextMgr::GetUIText(int number) {
    auto it = m_uiTexts.find(number);
    if (it != m_uiTexts.end()) return it->second.c_str();
    // The suffix tells these numbers from those of GetText: a missing 12 shows as "12/ui" here and
    // as "12" there. Number 0 stays empty.
    if (m_showTextIds && number != 0) return NumberText("%d/ui", number);
    return m_empty.c_str();
}

int CTextMgr::CountTextRun(int firstNumber) const {
    int count = 0;
    // Counts up to the first gap: with 10, 11 and 12 present and 13 missing, starting at 10 gives
    // 3. The counter is wider than int so that stepping past INT32_MAX ends the loop instead of
    // overflowing.
    for (long long n = firstNumber; n <= INT32_MAX && m_texts.count(int(n)); ++n) ++count;
    return count;
}

// Replaces {0} to {9} in a text with the pieces of argFormat: "{0} has {1}" with "%s,%d", "Ann"
// and 5 gives "Ann has 5". Returns out on success. On null the buffer, if there is one, holds an
// empty string; this happens for an empty text, a null or overlong argument format, a failed
// conversion, more than ten pieces, or pieces that are empty altogether or too long together.
char* CTextMgr::FormatText(int number, char* out, size_t outSize, const char* argFormat, ...) {
    if (!out || outSize == 0) return nullptr;
    out[0] = '\0';
    const char* text = GetText(number);
    if (!text[0] || !argFormat) return nullptr;
    if (std::strlen(argFormat) >= 256) return nullptr;

    // Each piece of the argument format between its commas is formatted apart, with the arguments its
    // conversions take: an argument's own text (a name from the server, a player's line) stays whole
    // in its field, whatever bytes it holds, and an empty one keeps its place. Empty pieces of the
    // format itself (",,") are passed over.
    va_list args;
    va_start(args, argFormat);
    std::vector<std::string> pieces;
    size_t total = 0;
    bool ok = true;
    for (const char* p = argFormat; *p && ok;) {
        const char* end = std::strchr(p, ',');
        if (!end) end = p + std::strlen(p);
        if (end != p) {
            // Failures clear ok instead of returning from inside the loop, so that va_end below is
            // reached on every path.
            if (pieces.size() == kMaxArgs) ok = false;
            else {
                std::string piece;
                ok = FormatPiece(std::string(p, size_t(end - p)), args, piece);
                total += piece.size();
                pieces.push_back(std::move(piece));
            }
        }
        p = *end ? end + 1 : end;
    }
    va_end(args);
    if (!ok || total == 0 || total >= 1024) return nullptr;

    size_t length = std::strlen(text);
    size_t w = 0;
    auto put = [&](const char* s, size_t n) {
        // w never exceeds outSize - 1, so this cannot wrap below zero and there is always a byte
        // left for the terminator. A result that does not fit is cut, and still counts as a
        // success.
        size_t room = outSize - 1 - w;
        if (n > room) n = room;
        std::memcpy(out + w, s, n);
        w += n;
    };
    for (size_t i = 0; i < length; ++i) {
        // A placeholder without a piece, such as {3} when there are two, is copied as written.
        // Inserted text is not searched again, so a player's line containing "{1}" appears
        // unchanged.
        if (text[i] == '{' && i + 2 < length && text[i + 2] == '}' && text[i + 1] >= '0' && text[i + 1] <= '9' &&
            size_t(text[i + 1] - '0') < pieces.size()) {
            const std::string& arg = pieces[size_t(text[i + 1] - '0')];
            put(arg.data(), arg.size());
            // Together with the loop's own step this passes the three characters of the
            // placeholder.
            i += 2;
            continue;
        }
        put(text + i, 1);
    }
    out[w] = '\0';
    return out;
}

// Goes from the text to its number and from there to the entry. A text is in the index when either
// voice exists, so the result can still be empty for the sex asked for. Unlike GetText, this
// leaves PendingVoiceNumber alone.
std::string CTextMgr::GetVoiceByText(const std::string& text, int sex) const {
    if (sex != 0 && sex != 1) return {};
    auto it = m_voicedTexts.find(text);
    if (it == m_voicedTexts.end()) return {};
    auto entry = m_texts.find(it->second);
    if (entry == m_texts.end()) return {};
    return sex == 0 ? entry->second.womanVoice : entry->second.manVoice;
}

std::string CTextMgr::GetVoiceById(int number, int sex) const {
    // Uses the same upper limit as GetText, so a voice stored under a higher number is not
    // returned.
    if (number < 0 || number >= kVoicedTextLimit || (sex != 0 && sex != 1)) return {};
    auto it = m_texts.find(number);
    if (it == m_texts.end()) return {};
    return sex == 0 ? it->second.womanVoice : it->second.manVoice;
}

const char* CTextMgr::GetFlagGroupText(unsigned code) {
    // Only the second-lowest byte counts, and it must have exactly one bit set: 0x0200 gives text
    // 6002, while 0x0300 gives an empty string. The text numbers do not follow the order of the
    // bits, so they cannot be computed from them.
    switch ((code >> 8) & 0xFF) {
        case 0x01: return GetText(6001);
        case 0x02: return GetText(6002);
        case 0x04: return GetText(6003);
        case 0x08: return GetText(6004);
        case 0x10: return GetText(6007);
        case 0x20: return GetText(6006);
        case 0x40: return GetText(6008);
        case 0x80: return GetText(6005);
        default: return m_empty.c_str();
    }
}

// The word must have 3 above its low 16 bits, then comes the race byte, then the class code.
// 0x30182 splits into 3, 0x01 and 0x82, which matches the row for text 6103.
const char* CTextMgr::GetJobText(unsigned typeWord) {
    if ((typeWord >> 16) != 3) return m_empty.c_str();
    unsigned race = (typeWord >> 8) & 0xFF;
    unsigned code = typeWord & 0xFF;
    for (const JobRow& row : kJobRows) {
        if (row.race != race) continue;
        for (int i = 0; i < row.count; ++i)
            if (row.codes[i] == code) return GetText(row.text);
    }
    return m_empty.c_str();
}

// Code 4 has no text of its own and falls to the default, and 10 and 11 leave the sequence of
// numbers, which is why each case is spelled out.
const char* CTextMgr::GetCodeText6405(int code) {
    switch (code) {
        case 1: return GetText(6405);
        case 2: return GetText(6406);
        case 3: return GetText(6407);
        case 5: return GetText(6408);
        case 6: return GetText(6409);
        case 7: return GetText(6410);
        case 8: return GetText(6411);
        case 9: return GetText(6412);
        case 10: return GetText(6558);
        case 11: return GetText(6572);
        default: return GetText(1903010);
    }
}

const char* CTextMgr::GetCollectGradeText(int grade) {
    // Grades 1 to 6 map to texts 6439 to 6444; other values share the default text of
    // GetCodeText6405.
    return grade >= 1 && grade <= 6 ? GetText(6438 + grade) : GetText(1903010);
}

// Codes 1 to 4 map to texts 70428 to 70431, and any other code gets the one after them, 70432.
const char* CTextMgr::GetCodeText70428(int code) { return code >= 1 && code <= 4 ? GetText(70427 + code) : GetText(70432); }
