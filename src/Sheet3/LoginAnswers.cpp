/*
 * Splits the web login service's separated answers into fields and fills plain result structures,
 * with no network or window work. Each reader first cuts the text to one character less than its
 * buffer size, then moves a single position through it with NextAnswerField and turns numeric
 * fields into integers with AnswerNumber. Because fields are taken strictly in order, a reader
 * must consume even those it does not keep. Absent fields end up as flags, counters or a false
 * result, and reporting them is left to the caller.
 */
#include "Sheet3/LoginAnswers.h"

#include <climits>

// Works like a tokenizer whose state is pos, so the caller must pass the same text and pos to each
// call. An empty field cannot be seen: "a||b" yields "a" and then "b", which moves later fields
// one place forward.
bool NextAnswerField(std::string_view text, size_t& pos, std::string_view separators, std::string_view& field) {
    while (pos < text.size() && separators.find(text[pos]) != std::string_view::npos) ++pos;
    // field is left untouched here, so it may still hold the previous field; test the result
    // before using it.
    if (pos >= text.size()) return false;
    size_t end = pos;
    while (end < text.size() && separators.find(text[end]) == std::string_view::npos) ++end;
    field = text.substr(pos, end - pos);
    // Steps over the separator that ended this field, which lets the next call use a different
    // separator set.
    pos = end < text.size() ? end + 1 : end;
    return true;
}

int32_t AnswerNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping at 2147483648, one above the largest positive value, keeps long digit runs from
        // overflowing 64 bits and still lets -2147483648 through. For example "99999999999" ends
        // as 2147483647 after the last clamp.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return int32_t(value);
}

// The reads are nested, so a tag is looked for only after an account was found. A first field that
// is too short sets shortKey but does not stop the account and tag from being read.
LoginAnswer ReadLoginAnswer(std::string_view answer, bool anyKey) {
    LoginAnswer out;
    answer = answer.substr(0, std::min(answer.size(), kLoginAnswerBufferSize - 1));
    size_t pos = 0;
    std::string_view field;
    if (NextAnswerField(answer, pos, "|", field)) {
        if (anyKey || field.size() >= kLoginKeyMinLength) {
            out.hasKey = true;
            out.key = std::string(field.substr(0, std::min(field.size(), kLoginKeyLength)));
        } else {
            out.shortKey = true;
        }
        if (NextAnswerField(answer, pos, "|", field)) {
            out.hasAccount = true;
            out.accountNo = AnswerNumber(field);
            // A blank also ends the tag, unlike the fields before it.
            if (NextAnswerField(answer, pos, " |", field)) {
                out.hasTag = true;
                out.tag = std::string(field);
            }
        }
    }
    return out;
}

// The length of the first field decides the layout. "-5|12|t|Bob" gives code -5, account 12, tag
// "t" and name "Bob"; with a first field of 32 or more characters, two further fields are passed
// over before the name.
ChannelAnswer ReadChannelAnswer(std::string_view answer) {
    ChannelAnswer out;
    answer = answer.substr(0, std::min(answer.size(), kLoginAnswerBufferSize - 1));
    size_t pos = 0;
    std::string_view field;
    if (!NextAnswerField(answer, pos, "|", field)) return out;
    if (field.size() >= kLoginKeyMinLength) {
        out.hasKey = true;
        out.key = std::string(field.substr(0, std::min(field.size(), kLoginKeyLength)));
    } else {
        out.hasCode = true;
        out.code = AnswerNumber(field);
    }
    if (NextAnswerField(answer, pos, "|", field)) {
        out.hasAccount = true;
        out.accountNo = AnswerNumber(field);
    } else {
        ++out.missingFields;
    }
    if (NextAnswerField(answer, pos, " |", field)) {
        out.hasTag = true;
        out.tag = std::string(field);
    }
    // Only the key form has these two fields, and each absent one is counted. An answer holding
    // just a key therefore ends with missingFields 4: the account, these two and the name; a
    // missing tag is not counted.
    if (out.hasKey)
        for (int skipped = 0; skipped < 2; ++skipped)
            if (!NextAnswerField(answer, pos, "|", field)) ++out.missingFields;
    if (NextAnswerField(answer, pos, "|", field)) {
        out.hasName = true;
        out.name = std::string(field);
    } else {
        ++out.missingFields;
    }
    return out;
}

// On false, code and name keep the caller's values. On true, name is empty when only a code came.
bool ReadTokenAuthAnswer(std::string_view answer, int32_t& code, std::string& name) {
    answer = answer.substr(0, std::min(answer.size(), kLoginAnswerBufferSize - 1));
    size_t pos = 0;
    std::string_view field;
    if (!NextAnswerField(answer, pos, "|", field)) return false;
    code = AnswerNumber(field);
    name.clear();
    if (NextAnswerField(answer, pos, "|", field)) name = std::string(field);
    return true;
}

// Each pass of the outer loop reads one server record, so a field count that is off in one record
// shifts all that follow.
ServerListRead ReadServerList(std::string_view answer, ServerListForm form) {
    ServerListRead out;
    answer = answer.substr(0, std::min(answer.size(), kServerListBufferSize - 1));
    size_t pos = 0;
    std::string_view field;
    while (NextAnswerField(answer, pos, "|", field)) {
        CServerItem item;
        item.name = std::string(field);
        bool complete = true;
        // Fields 2 to 6.
        for (int index = 2; index <= 6; ++index) {
            if (!NextAnswerField(answer, pos, "|", field)) {
                complete = false;
                break;
            }
            switch (index) {
                case 2: item.address = std::string(field); break;
                case 3: {
                    const int32_t port = AnswerNumber(field);
                    // A port outside 0 to 65535 becomes 0 rather than being cut to 16 bits, where
                    // 65616 would turn into 80.
                    item.port = port >= 0 && port <= 65535 ? uint16_t(port) : 0;
                    break;
                }
                case 4: item.serverNo = AnswerNumber(field); break;
                case 5: item.worldNo = AnswerNumber(field); break;
                case 6: item.state = AnswerNumber(field); break;
            }
        }
        if (!complete) {
            ++out.missingFields;
            ++out.records;
            if (form == ServerListForm::kMerged) break;
            out.servers.push_back(std::move(item));
            break;  // the text is used up
        }
        if (!NextAnswerField(answer, pos, "|", field)) {
            // A record that ends before field 7 is flagged here and does not raise missingFields.
            out.missingLoad = true;
            ++out.records;
            if (form == ServerListForm::kMerged) break;
            out.servers.push_back(std::move(item));
            break;
        }
        item.load = AnswerNumber(field);
        // Fields 8 to 10 may be missing only at the end of the text.
        if (NextAnswerField(answer, pos, "|", field)) {
            item.extra = AnswerNumber(field);
            if (NextAnswerField(answer, pos, "|", field)) {
                item.kind = AnswerNumber(field);
                if (NextAnswerField(answer, pos, "|", field)) item.description = std::string(field);
            }
        }
        ++out.records;
        // The test comes after the whole record was consumed, so the next pass starts at the next
        // server. The dropped record still counts in records.
        if (form == ServerListForm::kMerged && item.state < 0) continue;
        out.servers.push_back(std::move(item));
    }
    return out;
}
