/*
 * Builds the text of a link entry in memory, with every value escaped so that it stays on its own
 * line, and hands it over in one piece to replace the file. FileUrl turns a path into an address
 * such an entry can carry.
 */
#include "platform/DesktopEntry.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace plat {

std::string DesktopEntryEscape(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    // A NUL byte ends the value early, and a blank is escaped at the front alone: " a b" becomes
    // "\sa b".
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c == ' ' && i == 0) out += "\\s";
        else if (c == '\0') break;
        else out += c;
    }
    return out;
}

std::string FileUrl(const std::string& absolutePath) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    // Unsigned, since a signed byte above 0x7F could shift to a negative index into kHex. A blank
    // (0x20) becomes "%20".
    for (unsigned char c : absolutePath) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) out += char(c);
        else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

bool WriteLinkEntry(const std::string& path, const LinkEntry& entry) {
    std::string text = "[Desktop Entry]\nVersion=1.0\nType=Link\n";
    text += "Name=" + DesktopEntryEscape(entry.name) + "\n";
    if (!entry.comment.empty()) text += "Comment=" + DesktopEntryEscape(entry.comment) + "\n";
    text += "URL=" + DesktopEntryEscape(entry.url) + "\n";
    if (!entry.icon.empty()) text += "Icon=" + DesktopEntryEscape(entry.icon) + "\n";

    // A desktop never reads half an entry, and a link planted in its place is not followed.
    return ReplaceFileContents(path, text, 0755);
}

}  // namespace plat
