#pragma once
// What the crafting windows share: item icons by type, their text boxes, the production type of
// the local player and the requests they send.
#include <cstdint>
#include <string>
#include <vector>

class CUIBase;
class CUIControlBase;
class CPlayer;
class NuvorItemSlotManager;
namespace gfx { class Texture; }

// The entry of the recipe windows: three values, a name and an icon (null for the default icon).
struct RecipeListEntry {
    int32_t value[3] = {0, 0, 0};
    std::string name;
    gfx::Texture* icon = nullptr;
};

namespace craft {

// The icon of an item type; null for a type without a script or with only the default icon.
gfx::Texture* IconOfType(uint32_t type);
// The item script's display name of a type; empty without a script.
std::string NameOfType(uint32_t type);
// The icon at the control's place (layer 2); nothing without either.
void DrawIconAt(gfx::Texture* icon, const CUIControlBase* control);
// The same tinted (ARGB; 0xFF646464 dims a chosen row).
void DrawIconAt(gfx::Texture* icon, const CUIControlBase* control, uint32_t colour);
// The left part of an image control's picture, width pixels wide (at least 0), its own height;
// colour is the ARGB the picture is drawn in.
void DrawImagePart(const CUIControlBase* image, int width, uint32_t colour = 0xFFFFFFFFu);
// The same at another place.
void DrawImagePartAt(const CUIControlBase* image, int x, int y, int width, uint32_t colour = 0xFFFFFFFFu);
// The chosen one of count tabs shows its picture (firstChosen + k) in place of its button (firstTab +
// k): the button's caption (its last child) is drawn over the picture.
void DrawChosenTabCaption(CUIBase& window, int firstTab, int firstChosen, int count);
// Text box index of the window: its text and, when given, its colour.
void SetBoxText(CUIBase& window, int index, const std::string& text, uint32_t colour = 0);
std::string BoxText(const CUIBase& window, int index);
// The press of a craft list window: every control that takes it sees it; one on the title bar keeps
// the cursor's offset from the window for the drag. Whether the control at `watched` took it.
bool PressEveryControl(const CUIBase& window, int titleBar, int& dragX, int& dragY, int watched = -1);
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

CPlayer* LocalPlayer();
NuvorItemSlotManager* LocalSlots();
// The request of an opcode went out: the item slots hold it pending until its answer and, with an
// interaction state (-1 none), refuse other item operations meanwhile.
void AwaitAnswer(NuvorItemSlotManager& slots, uint32_t opcode, int interaction);
// The production (second profession) type and the craft level of the local player; 0 without one.
int ProductionType();
int CraftLevel();

uint32_t GetU32(const uint8_t* at);

// Uses up count items of the type from the idle items of the player's inventories, first found
// first: a bigger stack loses count, an equal one or a smaller one is deleted (the rest goes on to
// the next item). Ends when no idle item of the type is left. Answers what could not be taken.
int ConsumeIdleItems(uint32_t type, int count, const char* tag);

// The millisecond clock of the gauges; differences are unsigned and safe across the wrap.
uint32_t NowMs();

}  // namespace craft
