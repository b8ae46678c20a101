#pragma once
// Window 451, laid out by "Developer_Bookmark.ui": the privileged player's named places. The names
// are kept ordered in a map and listed in list box 4 in the order they came; the map is saved to
// "\BookMark.xml" under the data root after every change and read back when the window is made.
// Every operation is refused while the local player's authority level is 0.
#include "Interface/UIHelperBase.h"

#include <map>
#include <string>

class CUIMgr;

namespace KavelUIHelper {

struct BookMarkEntry {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Names are held in the system's OEM code page; the file holds UTF-8. Both cut at 259 bytes.
constexpr size_t kBookMarkNameBytes = 259;
std::string OemToUtf8(const std::string& oem);
std::string Utf8ToOem(const std::string& utf8);

class CUIBookMark : public UIHelperTableWindow<CUIBookMark> {
public:
    static constexpr int kWindowId = 451;
    static constexpr const char* kFileName = "\\BookMark.xml";
    enum Control { kTitle = 0, kClose = 1, kAppend = 2, kRemove = 3, kList = 4 };
    static constexpr int kLineColour = 13;

    CUIBookMark();

    // False for a name already held (an empty name is a name); the line is added, nothing saved.
    bool Add(const std::string& name, float x, float y, float z);
    bool Remove(const std::string& name);
    const BookMarkEntry* Find(const std::string& name) const;
    bool Save() const;
    // Adds every element under "BookMarkList" in file order (a repeated name keeps its first place);
    // false when the file is missing or has no "BookMarkList".
    bool Load();
    // The same from the file's bytes.
    bool LoadText(const std::string& text);
    const std::map<std::string, BookMarkEntry>& Entries() const { return m_entries; }
    // Where the file is written, and where it is read from (the saved copy, else the data root's).
    static std::string FilePath();

    void OnCloseClick(const UIEventRecord& = {});
    void OnAppendClick(const UIEventRecord& = {});
    void OnRemoveClick(const UIEventRecord& = {});
    void OnLineDoubleClick(const UIEventRecord& record);
    // A double click on the list goes to the line the first click selected, whether or not the list
    // reports it as a row event of its own.
    bool OnLButtonDblClk() override;

private:
    std::map<std::string, BookMarkEntry> m_entries;
};

// The operations the bookmark words and buttons reach; each answers false and does nothing without
// a name, window 451 or a privileged local player.
bool BookMarkOpenWindow();
bool BookMarkAddHere(const std::string& name);
bool BookMarkRemove(const std::string& name);
bool BookMarkGoTo(const std::string& name);

}  // namespace KavelUIHelper
