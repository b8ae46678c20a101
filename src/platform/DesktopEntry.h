#pragma once
// Shortcuts as the Linux desktops keep them: XDG desktop entries ("*.desktop" files) of type Link,
// which open an address (a web page, or a folder as a file: address) when the icon is used.
#include <string>

namespace plat {

struct LinkEntry {
    std::string name;     // the label under the icon
    std::string comment;  // the tooltip
    std::string url;      // what the icon opens
    std::string icon;     // an icon file's path; empty for the desktop's own icon
};

// Writes the entry to a real path, replacing a file (or a link) of that name whole. Executable, as
// desktops ask of launchers they are to trust. False when it could not be written.
bool WriteLinkEntry(const std::string& path, const LinkEntry& entry);

// A string value as a desktop entry holds it: backslash, line breaks, tabs and a leading blank escaped.
std::string DesktopEntryEscape(const std::string& value);
// The file: address of an absolute path, with every byte outside the unreserved set and "/"
// percent-encoded.
std::string FileUrl(const std::string& absolutePath);

}  // namespace plat
