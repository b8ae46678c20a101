/*
 * Compares each text number the source scan found with the game folder's two text tables and turns
 * mismatches into findings. CheckShownTexts looks the text up, reports it when it is missing, and
 * otherwise lets FieldsWhy judge it by the way the code fills it. That judgement rests on two
 * short summaries of the text, its printf conversions and its placeholder digits. Sets of what was
 * already handled keep a text shown from many places from being reported again, and "any of" runs
 * are settled only after all uses have been seen.
 */
#include "TextRules.h"

#include "tables/TextMgr.h"

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace textrules {

// Walks from each '%' over flags, width, precision and length to the conversion letter and adds
// one letter for it: integers and characters give d, floating forms f, while s, p and n stand for
// themselves. "%-5d of %.2f" gives "df". A space is not taken as a flag, so "50% done" holds no
// field.
std::string PrintfConversions(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t k = i + 1;
        while (k < text.size() && (text[k] == '-' || text[k] == '+' || text[k] == '#' || text[k] == '0')) ++k;
        while (k < text.size() && (std::isdigit(uint8_t(text[k])) || text[k] == '*')) ++k;
        if (k < text.size() && text[k] == '.') {
            ++k;
            while (k < text.size() && std::isdigit(uint8_t(text[k]))) ++k;
        }
        // Longer length words stand before their own beginnings. With "h" first, "%hhd" would
        // leave an h where the conversion letter is expected, and the field would be lost.
        for (const char* length : {"I64", "hh", "ll", "h", "l", "z", "j", "t", "L"})
            if (text.compare(k, std::strlen(length), length) == 0) {
                k += std::strlen(length);
                break;
            }
        if (k >= text.size()) continue;
        const char c = text[k];
        if (std::strchr("diouxXc", c)) out += 'd';
        else if (std::strchr("eEfgGaA", c)) out += 'f';
        else if (c == 's') out += 's';
        else if (c == 'p' || c == 'n') out += c;
        else continue;
        // Goes on after the conversion letter. The paths that leave with continue keep i on the
        // '%', so a second '%' a few characters later is still examined.
        i = k;
    }
    return out;
}

// Keeps the order and the repeats of the text: "{1} of {0}{0}" gives "100". Only a single digit
// between braces counts, so "{10}" is passed over. Writing the bound as i + 2 avoids subtracting
// from the unsigned size of a short text.
std::string PlaceholderDigits(const std::string& text) {
    std::string out;
    for (size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '{' && std::isdigit(uint8_t(text[i + 1])) && text[i + 2] == '}') out += text[i + 1];
    return out;
}

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string FormName(const textscan::Use& use) {
    switch (use.form) {
    case textscan::Form::kPlain: return "as it stands";
    case textscan::Form::kPlaceholders:
        // A negative field count means that the scan could not tell how many fields are filled.
        return use.fields < 0 ? "with placeholders" : "with " + std::to_string(use.fields) + " placeholder field(s)";
    case textscan::Form::kFormat:
        return use.fields < 0 ? "with printf places" : "as a format of " + std::to_string(use.fields) + " argument(s)";
    case textscan::Form::kBraceZero: return "with its {0} filled " + std::to_string(use.fields) + " time(s)";
    }
    return {};
}

// Why the text does not take the fields the use fills; empty when it does.
std::string FieldsWhy(const std::string& text, const textscan::Use& use) {
    const std::string conversions = PrintfConversions(text);
    const std::string digits = PlaceholderDigits(text);
    switch (use.form) {
    case textscan::Form::kPlain:
        if (!conversions.empty()) return "holds a printf field the code does not fill";
        if (!digits.empty()) return "holds a placeholder the code does not fill";
        return {};
    case textscan::Form::kPlaceholders: {
        if (!conversions.empty()) return "holds a printf field; the code fills placeholders";
        if (use.fields < 0) return {};
        // A set, because a text may show one field more than once: "{0}{0}{1}" fits two fields.
        std::set<int> shown;
        for (char d : digits) shown.insert(d - '0');
        for (int f : shown)
            if (f >= use.fields) return "shows {" + std::to_string(f) + "}, a field the code does not fill";
        for (int f = 0; f < use.fields; ++f)
            if (!shown.count(f)) return "leaves out {" + std::to_string(f) + "}, a field the code fills";
        return {};
    }
    case textscan::Form::kFormat: {
        if (!digits.empty()) return "holds a placeholder; the code fills printf fields";
        if (use.fields < 0) return {};
        // The counts are settled first, so the loop below compares fields that stand at the same
        // place.
        if (int(conversions.size()) != use.fields)
            return "has " + std::to_string(conversions.size()) + " printf field(s); the code fills " + std::to_string(use.fields);
        for (size_t k = 0; k < conversions.size() && k < use.kinds.size(); ++k) {
            const char wanted = use.kinds[k];
            if (wanted == '?') continue;
            // Only text against non-text is compared, so "%f" passes for a number of either sort.
            // With the kinds "sd", the text "%d %s" fails at field 1: it is %d where the code
            // gives a text.
            if ((wanted == 's') != (conversions[k] == 's'))
                return "field " + std::to_string(k + 1) + " is %" + std::string(1, conversions[k] == 'd' ? 'd' : conversions[k]) +
                       " where the code gives " + (wanted == 's' ? "a text" : "a number");
        }
        return {};
    }
    case textscan::Form::kBraceZero: {
        if (!conversions.empty()) return "holds a printf field; the code fills {0}";
        // The set of digits must be zeros only; how many there are is compared next, as one
        // replacement fills one {0}.
        if (digits.find_first_not_of('0') != std::string::npos) return "holds a placeholder other than {0}";
        if (int(digits.size()) != use.fields)
            return "shows {0} " + std::to_string(digits.size()) + " time(s); the code fills it " + std::to_string(use.fields);
        return {};
    }
    }
    return {};
}

}  // namespace

// checked is added to and not reset here, so the caller sets its starting value.
std::vector<Finding> CheckShownTexts(const std::string& game, const textscan::Scan& scan, int& checked) {
    CTextMgr texts((game + "\\data").c_str());
    std::vector<Finding> findings;
    std::set<std::pair<int, int>> reportedMissing;
    // The key is table, number, form, field count and kinds: one text used in two different ways
    // is judged twice, the same way only once.
    std::set<std::tuple<int, int, int, int, std::string>> formsDone;
    // The "any of" runs by their site and first number, with whether one of their texts is there.
    std::map<std::pair<std::string, int>, bool> anyOfRuns;
    for (const textscan::Use& use : scan.uses) {
        const bool layout = use.table == textscan::Table::kLayout;
        const std::string table = layout ? "data/UIText.bin" : "data/Text.bin";
        const std::string what = std::string(layout ? "layout text " : "text ") + std::to_string(use.number);
        const std::string shownBy = "src/" + use.site.file + ":" + std::to_string(use.site.line);
        const char* found = layout ? texts.GetUIText(use.number) : texts.GetText(use.number);
        // A null result and an empty text are treated alike: both count as missing.
        const std::string text = found ? found : "";
        ++checked;
        // The map creates the entry as false on first use, so a run whose texts are all missing is
        // remembered as well and reported after the loop.
        if (use.anyOf) anyOfRuns[{shownBy, use.run}] |= !text.empty();
        if (text.empty() && use.anyOf) continue;
        if (text.empty()) {
            // insert tells whether the number is new, so a missing text is reported for the first
            // site that shows it.
            if (reportedMissing.insert({int(use.table), use.number}).second)
                findings.push_back({shownBy, what + " shown here", "no text in " + table});
            continue;
        }
        if (!formsDone.insert({int(use.table), use.number, int(use.form), use.fields, use.kinds}).second) continue;
        const std::string why = FieldsWhy(text, use);
        if (!why.empty()) findings.push_back({table, what + " (shown " + FormName(use) + " by " + shownBy + ") " + why, Quoted(text)});
    }
    for (const auto& [run, any] : anyOfRuns)
        if (!any)
            findings.push_back({run.first, "the run of texts from " + std::to_string(run.second) + " shown here",
                                "none of its texts in data/Text.bin or data/UIText.bin"});
    return findings;
}

}  // namespace textrules
