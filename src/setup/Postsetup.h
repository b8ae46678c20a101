#pragma once
// The post-install tool: registers the installed game (its own key and the Uninstall entry the
// uninstaller reads), asks which web-site icons to make, and makes the desktop and menu shortcuts
// and the shared screenshot folder.
#include "setup/SetupShell.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class StatusBox;
}

namespace setup {

// Icon choice flags: the first publisher's site icons, the second publisher's.
enum : uint8_t { kFirstSiteIcons = 1, kSecondSiteIcons = 2, kBothSiteIcons = 3 };

// Sets a text value; an absent text is refused.
bool WriteStringValue(const std::string& key, const std::string& name, const char* text);
bool WriteDwordValue(const std::string& key, const std::string& name, uint32_t value);
// Creates the firm's key and writes the Uninstall entry for the game folder; 1, or 0 when the
// Uninstall key cannot be created.
int WriteUninstallEntry(const std::string& folder);

class CPostsetup {
public:
    virtual ~CPostsetup() = default;
    // The program: modulePath is the tool's own file (empty when it could not be found). Returns the
    // exit code.
    int Run(const std::string& modulePath);

    // Asks which site icons to make; the icon choice flags (3 when the box is closed).
    virtual uint8_t IconChoice();
    // Writes a shortcut to target at linkPath (icon optional); true when written.
    virtual bool CreateShortcut(const std::string& target, const std::string& linkPath, const std::string& description,
                                const std::string& icon);
    // Makes the shortcuts and folders for a game folder and an icon choice, in the order the user
    // sees them appear.
    void CreateShortcuts(const std::string& folder, uint8_t choice, const ShellPlaces& places);
    // The shortcut files written so far.
    const std::vector<std::string>& CreatedLinks() const { return m_links; }

private:
    void ShowStatus(plat::StatusBox& box, const std::string& text);
    std::vector<std::string> m_links;
};

}  // namespace setup
