// Feeds arbitrary texts to the readers of the web login service's answers: the login answer (both
// key rules), the token authentication answer, the channel login's answer and the server list in both windows' forms, then
// merges the hosted worlds of the second form.
#include "Interface3/UISelectServer2.h"
#include "Sheet3/LoginAnswers.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool anyKey : {false, true}) {
        const LoginAnswer answer = ReadLoginAnswer(text, anyKey);
        if (answer.key.size() > kLoginKeyLength) __builtin_trap();
        if (answer.hasKey == answer.shortKey && answer.hasKey) __builtin_trap();
    }
    int32_t code = 0;
    std::string name;
    if (ReadTokenAuthAnswer(text, code, name) && name.size() >= kLoginAnswerBufferSize) __builtin_trap();
    const ChannelAnswer channel = ReadChannelAnswer(text);
    if (channel.key.size() > kLoginKeyLength || (channel.hasKey && channel.hasCode) || channel.missingFields > 4)
        __builtin_trap();
    for (ServerListForm form : {ServerListForm::kGrouped, ServerListForm::kMerged}) {
        ServerListRead read = ReadServerList(text, form);
        if (read.servers.size() > size_t(read.records)) __builtin_trap();
        if (form == ServerListForm::kMerged) {
            const size_t before = read.servers.size();
            CUISelectServer2::MergeHostedWorlds(read.servers);
            if (read.servers.size() > before) __builtin_trap();
        }
    }
    return 0;
}
