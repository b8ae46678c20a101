#pragma once
// The set scripts of the armor composition pages with one picture per set: the set's icon file below
// "\bitmaps\item\", or the bag picture when the file is missing. Kinds 3, 4 and 11 get icons.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "tables/ItemComposeTables.h"

#include <cstdint>
#include <map>
#include <string>

namespace setitem {
// The set kinds whose sets get icons, in loading order.
constexpr int kIconKinds[] = {3, 4, 11};
// The picture of an icon file below the bitmaps folder, asked for in lower case; the bag picture when
// the file is missing, and the null handle (reported) when that is missing too.
ResHandle LoadSetIcon(const std::string& iconFileName);
}  // namespace setitem

class CClientSetItemScript : public CSetItemScriptManager {
public:
    explicit CClientSetItemScript(const char* dataFolder);
    ~CClientSetItemScript() override;
    // The set's picture; the null handle for a set without one.
    ResHandle GetSetIconKey(uint32_t setId) const;

private:
    std::map<uint32_t, ResHandle> setIcons;
};

class CClientSetItemAdvanceScript : public CSetItemAdvanceScriptManager {
public:
    explicit CClientSetItemAdvanceScript(const char* dataFolder);
    ~CClientSetItemAdvanceScript() override;
    ResHandle GetSetIconKey(uint32_t setId) const;

private:
    std::map<uint32_t, ResHandle> setIcons;
};
