#pragma once
// Window 258, laid out by "Developer_PositionList.ui": the developer's list of named places. Each
// place is an "Item" element (name in UTF-8, x, y, z) under the root "PositionList" of an XML file
// per server and character ("\data\<server><character>.xml" under the data root), read back when
// the window is made; list box 1 shows the names.
#include "Interface/UIHelperBase.h"

#include <memory>
#include <string>

class CUIMgr;
class TiXmlDocument;

class CUIPositionList : public KavelUIHelper::UIHelperTableWindow<CUIPositionList> {
public:
    static constexpr int kWindowId = 258;
    enum Control { kTitle = 0, kList = 1, kClose = 2 };
    static constexpr const char* kRootName = "PositionList";
    // Names convert through at most this many UTF-16 characters.
    static constexpr size_t kNameCharacters = 1024;

    explicit CUIPositionList(CUIMgr* manager);
    ~CUIPositionList() override;

    // Appends the local player's place under the name, saves and refills the list; false without
    // a local player or a name.
    bool AddCurrentPosition(const std::string& name);
    void Save() const;
    void Refresh();
    // Replaces the document by the file's (a file that cannot be read gives an empty list).
    void ReadBack();
    // The same from the file's bytes.
    void ReadBackText(const std::string& text);
    // "\data\%d%d.xml" under the data root for the chosen server and the local player.
    static std::string FilePath();
    const TiXmlDocument& Document() const { return *m_document; }

    void OnCloseClick(const KavelUIHelper::UIEventRecord& = {});

private:
    void ResetDocument();
    std::unique_ptr<TiXmlDocument> m_document;
};
