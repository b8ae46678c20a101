#pragma once
// The NPC menus' greeting scripts: one text file each, below "bitmaps\interface4\NpcScript".
#include <cstddef>
#include <string>

constexpr size_t kNpcGreetingMax = 2047;
constexpr const char* kNpcScriptFolder = "\\bitmaps\\interface4\\NpcScript\\";

// Reads an NPC greeting script: from the translators' folder first when the content keys
// "TRANSMODE" and "TRANSMODEDIR" ask for it, else from the packed file system. True when a file was
// found; the text is at most 2047 bytes (a packed file of 0 or 2048 bytes and more gives none).
bool LoadNpcScript(const std::string& packedPath, std::string& text);

// The same read for any interface text file (greetings, item and skill explanations): the translators'
// copy is the file of packedPath's name in translatorsFolder (below "TRANSMODEDIR", e.g.
// "\\bitmaps\\interface4\\itemscript"). text is left as it was when no file was found.
bool LoadInterfaceText(const std::string& packedPath, const char* translatorsFolder, std::string& text);
