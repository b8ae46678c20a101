#pragma once
// The test options of a test service: on a service whose tag is one of the test tags, a tester
// switches four numbered options by typing their names into the chat; the skill and quest code asks
// whether one is on. Made anew from the tag of every successful web login.
#include <map>
#include <string>

class ServiceTagOptions {
public:
    static constexpr int kOptionCount = 4;
    static constexpr int kFirstNameText = 1905270;

    explicit ServiceTagOptions(std::string tag);

    const std::string& GetTag() const { return m_tag; }
    bool IsTestTag() const;
    bool IsOptionOn(int option) const;
    // A typed line naming an option: option 0 lists the options that are on, options 1-3 switch
    // (the chat gets the name with " OK" or " CANCEL"). True when the text named an option.
    bool ToggleByText(const std::string& text);
    void ListOptions() const;

    static bool IsTestTag(const std::string& tag);

private:
    std::string m_tag;
    std::map<std::string, int> m_names;
    std::map<int, std::string> m_on;
};

// The login's current options; null before the first web login.
ServiceTagOptions* GetServiceTagOptions();
// Replaces the current options with fresh ones for tag (all off).
void ResetServiceTagOptions(const std::string& tag);
