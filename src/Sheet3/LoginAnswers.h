#pragma once
// The texts the web login service answers, read without side effects: the login answer
// ("key|account|tag"), the token authentication answer ("code|name") and the server list (ten
// "|"-separated fields per server). Every reader takes untrusted text and bounds what it keeps.
#include "app/ServerItem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Every answer lands in a buffer of this size; longer answers are cut.
inline constexpr size_t kLoginAnswerBufferSize = 1024;
// The server list's answer buffer.
inline constexpr size_t kServerListBufferSize = 8096;
// The login key keeps at most this many characters.
inline constexpr size_t kLoginKeyLength = 37;
// A field 1 shorter than this is not a key.
inline constexpr size_t kLoginKeyMinLength = 32;

// The next field of a text split at any of the separators; runs of separators count as one.
// False when no field is left.
bool NextAnswerField(std::string_view text, size_t& pos, std::string_view separators, std::string_view& field);
// A decimal number as the service writes it: leading blanks, a sign, digits; what follows is
// ignored; 0 without digits; clamped to 32 bits.
int32_t AnswerNumber(std::string_view text);

struct LoginAnswer {
    bool hasKey = false;
    std::string key;  // at most kLoginKeyLength characters
    bool hasAccount = false;
    int32_t accountNo = 0;
    bool hasTag = false;
    std::string tag;
    // Field 1 was present but too short to be a key (in the forms that ask for a long key).
    bool shortKey = false;
};

// Reads a login answer. anyKey: any present field 1 is the key (the code window's form).
LoginAnswer ReadLoginAnswer(std::string_view answer, bool anyKey);

// "code|name": false when there is no first field.
bool ReadTokenAuthAnswer(std::string_view answer, int32_t& code, std::string& name);

// The channel login's answer: "key|account|tag|x|y|name" (a field 1 shorter than a key is an error
// code and then the name follows the tag).
struct ChannelAnswer {
    bool hasKey = false;
    std::string key;  // at most kLoginKeyLength characters
    bool hasCode = false;
    int32_t code = 0;
    bool hasAccount = false;
    int32_t accountNo = 0;
    bool hasTag = false;
    std::string tag;
    bool hasName = false;
    std::string name;
    int missingFields = 0;  // reports to make: field 2, 4, 5 or the name missing
};
ChannelAnswer ReadChannelAnswer(std::string_view answer);

// The two server-list windows read the same text with different rules: the first keeps a record
// that lacks fields 2 to 7 (and reports it); the second stops at such a record and drops servers
// whose state is below 0.
enum class ServerListForm { kGrouped, kMerged };
struct ServerListRead {
    std::vector<CServerItem> servers;
    int records = 0;       // records read, dropped ones included
    int missingFields = 0; // reports to make: a record lacking a field of 2 to 6 or 7
    bool missingLoad = false;
};
ServerListRead ReadServerList(std::string_view answer, ServerListForm form);
