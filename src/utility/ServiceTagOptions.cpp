/*
 * Switches numbered options on and off by typed text, but only under a tag from a fixed list.
 * ResetServiceTagOptions builds the one shared object, whose constructor loads the option names
 * from the game's texts; ToggleByText matches input against them and posts the outcome. Until the
 * first reset GetServiceTagOptions returns null.
 */
#include "utility/ServiceTagOptions.h"

#include "tables/TextMgr.h"
#include "utility/ScreenPort.h"

#include <memory>
#include <utility>

namespace {

constexpr const char* kTestTags[] = {"KV_9.9.9.9", "KV_6.6.6.6", "KV_7.0.0.0", "KV_7.7.7.7",
                                     "KV_8.8.8.8", "KV_9.0.0.0", "KV_8.0.0.0"};
constexpr short kTestMessageType = 0;

std::unique_ptr<ServiceTagOptions>& Current() {
    static std::unique_ptr<ServiceTagOptions> options;
    return options;
}

void Post(const std::string& text) {
    screens::PostLine(text, kTestMessageType);
}

}  // namespace

bool ServiceTagOptions::IsTestTag(const std::string& tag) {
    for (const char* t : kTestTags)
        if (tag == t) return true;
    return false;
}

ServiceTagOptions::ServiceTagOptions(std::string tag) : m_tag(std::move(tag)) {
    if (!IsTestTag()) return;
    for (int option = 0; option < kOptionCount; ++option) {
        const std::string name = texts::Text(kFirstNameText + option);
        // An option whose name text is missing cannot be typed.
        if (!name.empty()) m_names.emplace(name, option);
    }
}

bool ServiceTagOptions::IsTestTag() const { return IsTestTag(m_tag); }

bool ServiceTagOptions::IsOptionOn(int option) const { return IsTestTag() && m_on.count(option) != 0; }

bool ServiceTagOptions::ToggleByText(const std::string& text) {
    if (!IsTestTag()) return false;
    const auto named = m_names.find(text);
    if (named == m_names.end()) return false;
    const int option = named->second;
    // Option 0 is a command: it lists the options now on and is not switched itself.
    if (option == 0) {
        ListOptions();
        return true;
    }
    // The erase both tests and switches off, so typing a name twice posts OK, then CANCEL.
    if (m_on.erase(option)) {
        Post(text + " CANCEL");
    } else {
        m_on.emplace(option, text);
        Post(text + " OK");
    }
    return true;
}

void ServiceTagOptions::ListOptions() const {
    for (const auto& [option, name] : m_on) Post(name);
}

ServiceTagOptions* GetServiceTagOptions() { return Current().get(); }

// Destroys the former object: its switched-on options are lost and pointers obtained earlier
// become invalid.
void ResetServiceTagOptions(const std::string& tag) { Current() = std::make_unique<ServiceTagOptions>(tag); }
