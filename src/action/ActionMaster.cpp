/*
 * Reads timed animation commands from a file into a tree of type word, animation and group, and
 * runs them as an entity's animation moves on. LoadCommands passes each record to RegisterCommand;
 * GetCommands then fills an entity's queue from one list, sorted by time, and RunDueCommands takes
 * out what is due. Sounds are played directly by PlayActionSound, while the other kinds go through
 * their executor to the module set with SetExternModule. Queue entries are pointers into the
 * lists' arrays, so the commands have to be loaded before queues are filled and must outlive them.
 */
#include "action/ActionMaster.h"

#include "Actor/NuvorActor.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "app/state/ContentsManager.h"
#include "effectengine/SoundEntities.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <vector>

float ActionCommand::Volume() const {
    float volume;
    // The file stores the volume as raw float bits in an integer field, so the bits are copied,
    // not converted: 0x3F800000 gives 1.0.
    std::memcpy(&volume, &number[2], 4);
    return volume;
}

// Reached through OnAniSoundCreate::Execute. It does not read the command's own volume, unlike
// PlayActionSound, which serves the sounds taken from a queue.
void Kavel_ActionMasterExcuter_ExternModule::SoundCreate(const ActionCommand* command, EntityObjectClass* entity) {
    // A model still loading plays nothing; the event is not retried.
    if (!command || !entity || !entity->actor || !entity->actor->AllPartsArrived()) return;
    NuvorSoundSystem* system = NuvorSoundSystem::GetInstance();
    if (!system) return;
    std::string name = command->text[0];
    const gfx::Vector3 at(entity->position.x, entity->position.y, entity->position.z);
    system->PlaySound3D(name, at, false, 1.0f, 1000000000.0f, 1.0f, 0);
}

// ---- executors ----

OnHitTempo::OnHitTempo() {
    // The kind has to be set in the constructor, because Register reads it as the key to file the
    // executor under.
    kind = ActionCommand::kHitTempo;
    name = "OnHiTempo";
    numberNames[0] = "CurrentHitNO";
    numberNames[1] = "Total_Hit_Count";
    numberNames[2] = "HitPosition";
    numberNames[3] = "HitPower";
    remark = " HitPosition == Left(0) , Right(1) , Back(2) , Front (3)";
    usedParameters = {3, 4, 5, 6};
}

void OnHitTempo::Execute(const ActionCommand* command, EntityObjectClass* entity) {
    // Without a module the command does nothing; the other two executors behave the same way.
    if (ActionMasterExcuter_ExternModule* module = GetActionMaster()->GetExternModule()) module->HitTempo(command, entity);
}

OnAniSoundCreate::OnAniSoundCreate() {
    kind = ActionCommand::kSound;
    name = "OnAniSoundCreate";
    textNames[0] = "Sound Name";
    usedParameters = {0};
}

void OnAniSoundCreate::Execute(const ActionCommand* command, EntityObjectClass* entity) {
    if (ActionMasterExcuter_ExternModule* module = GetActionMaster()->GetExternModule())
        module->SoundCreate(command, entity);
}

OnAniFrameSliding::OnAniFrameSliding() {
    kind = ActionCommand::kFrameSliding;
    name = "OnAniFrameSliding";
    numberNames[0] = "Sliding_Factor";
    remark = " Sliding_Factor\xEB\x8A\x94 \xEB\xAA\xA8\xEB\x93\xA0 \xEC\x8B\xA4\xEC\x88\x98\xEA\xB0\x92\xEC\x9D\x84 "
             "\xEA\xB0\x80\xEC\xA7\x88\xEC\x88\x98 \xEC\x9E\x88\xEC\x8A\xB5\xEB\x8B\x88\xEB\x8B\xA4.";
    usedParameters = {3};
}

void OnAniFrameSliding::Execute(const ActionCommand* command, EntityObjectClass* entity) {
    if (ActionMasterExcuter_ExternModule* module = GetActionMaster()->GetExternModule())
        module->FrameSliding(command, entity);
}

ActionExcuterFactory::ActionExcuterFactory() {
    Register(std::make_unique<OnHitTempo>());
    Register(std::make_unique<OnAniSoundCreate>());
    Register(std::make_unique<OnAniFrameSliding>());
}

bool ActionExcuterFactory::Register(std::unique_ptr<AbstractActionExcuter> excuter) {
    if (!excuter) return false;
    // Read before ownership is handed over, so the key does not depend on the moved pointer.
    const int32_t kind = excuter->kind;
    // emplace does not overwrite, so the first executor of a kind stays and second is false for a
    // later one.
    return m_excuters.emplace(kind, std::move(excuter)).second;
}

// The factory keeps ownership of what it returns; a kind without an executor gives null.
AbstractActionExcuter* ActionExcuterFactory::Find(int32_t kind) const {
    const auto it = m_excuters.find(kind);
    return it == m_excuters.end() ? nullptr : it->second.get();
}

// ---- list helpers ----

int CountActionsOfKind(const std::vector<const ActionCommand*>& list, int32_t kind) {
    int count = 0;
    for (const ActionCommand* command : list)
        if (command && command->kind == kind) ++count;
    return count;
}

ActionCommandList* FindActionByName(const std::vector<std::unique_ptr<ActionCommandList>>& lists,
                                    const std::string& name) {
    for (const auto& list : lists)
        if (list && list->group == name) return list.get();
    return nullptr;
}

// ---- the queue ----

const std::vector<ActionQueueEntry>& ActionCommandList::ByTime() const {
    // Commands are only ever added, which moves or grows the array: either tells the order is old.
    if (m_byTimeOf != commands.data() || m_byTime.size() != commands.size()) {
        m_byTime.clear();
        // Each entry points into commands, so the whole order is rebuilt once that array has moved
        // or grown.
        for (const ActionCommand& command : commands) m_byTime.push_back({command.time, command.kind, &command});
        // The sort must be stable to keep file order within one time: times 30, 10, 30 become 10,
        // then the first 30, then the second.
        std::stable_sort(m_byTime.begin(), m_byTime.end(),
                         [](const ActionQueueEntry& a, const ActionQueueEntry& b) { return a.time < b.time; });
        m_byTimeOf = commands.data();
    }
    return m_byTime;
}

// Nothing is checked for duplicates: a list assigned twice without a Clear between has its
// commands queued, and run, twice.
void ActionCommandQueue::Assign(const ActionCommandList& list) {
    const std::vector<Entry>& byTime = list.ByTime();
    const bool wasEmpty = m_commands.empty();
    m_commands.insert(m_commands.end(), byTime.begin(), byTime.end());
    // A queue that was empty now holds one list already in order, so the sort is skipped.
    // Otherwise the stable sort puts commands queued earlier ahead of new ones with the same time.
    if (!wasEmpty)
        std::stable_sort(m_commands.begin(), m_commands.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
}

int ActionCommandQueue::CountCommands(int32_t kind) const {
    return int(std::count_if(m_commands.begin(), m_commands.end(), [&](const Entry& e) { return e.kind == kind; }));
}

// The room is kept: the queue is refilled at every animation an entity starts.
void ActionCommandQueue::Clear() { m_commands.clear(); }

namespace {

// Without a contents manager every content counts as off.
bool ActionContentOn(int number) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(number);
}

// The states whose sounds are effect sounds (skills, attacks, death); the others are motion sounds.
bool IsEffectSoundState(uint32_t state) {
    return state == 0x20001 || state == 0x20003 || state == 0x80001 || state == 0xA0001;
}

void PlayActionSound(const ActionCommand& command, EntityObjectClass* entity) {
    if (!entity) return;
    // The state is read when the sound falls due, not when it was queued, so one command can play
    // as an effect or a motion sound depending on what the entity is doing.
    const uint32_t state = entity->GetState();
    const gfx::Vector3 at(entity->position.x, entity->position.y, entity->position.z);
    if (IsEffectSoundState(state)) {
        if (IsEntitySoundAudible(entity)) PlayEffectSound(at, command.text[0], command.Volume());
        return;
    }
    // A walking player's step sound also leaves its footprint.
    if (ActionContentOn(101) && ActionContentOn(166) && (state == 0x60001 || state == 0x60005 || state == 0x60008) &&
        entity->key.Kind() == 3)
        if (auto* player = dynamic_cast<CPlayer*>(entity)) player->AddFootprint(false);
    // Only the sound depends on the entity being audible; the footprint above is left either way.
    if (IsEntitySoundAudible(entity)) PlayMotionSound(at, command.text[0], command.Volume());
}

}  // namespace

// Time is inclusive and other kinds stay put. With a sound at 10, a hit at 20 and a sound at 30, a
// call for sounds at time 25 runs the first and leaves the hit and the later sound queued, still
// in order.
void ActionCommandQueue::RunDueCommands(int32_t kind, float time, EntityObjectClass* entity) {
    const auto isDue = [&](const Entry& e) { return e.kind == kind && e.time <= time; };
    // Most steps of an animation find nothing due: the queue is left as it was.
    auto it = std::find_if(m_commands.begin(), m_commands.end(), isDue);
    if (it == m_commands.end()) return;
    // The due commands leave the queue before they run: a command may start a state that refills it.
    // A step's due commands are a few, kept on the stack (an animation step runs for every entity in
    // view every frame); more than that go to the heap.
    constexpr size_t kOnStack = 16;
    const ActionCommand* onStack[kOnStack];
    std::vector<const ActionCommand*> onHeap;
    size_t count = 0;
    // keep marks where the next remaining entry goes. Entries before the first due one are already
    // in place, so the packing starts there.
    auto keep = it;
    for (; it != m_commands.end(); ++it) {
        if (!isDue(*it)) {
            *keep++ = *it;
            continue;
        }
        // The seventeenth due command moves the sixteen on the stack to the heap; from then on the
        // heap list holds all of them in order.
        if (count == kOnStack) onHeap.assign(onStack, onStack + kOnStack);
        if (count < kOnStack)
            onStack[count] = it->command;
        else
            onHeap.push_back(it->command);
        ++count;
    }
    // Cuts off the leftover tail behind the packed entries. From here the queue may be cleared or
    // refilled, as the loop below uses only the collected pointers.
    m_commands.erase(keep, m_commands.end());
    // Every due command is of that kind: one executor runs them all.
    ActionExcuterFactory* factory = GetActionMaster()->GetFactory();
    AbstractActionExcuter* excuter = factory ? factory->Find(kind) : nullptr;
    // The due commands are already out of the queue, so a kind without an executor loses them and
    // they are not tried again. This holds for sounds too, although their executor is not called
    // below.
    if (!excuter) return;
    const ActionCommand* const* due = count > kOnStack ? onHeap.data() : onStack;
    for (size_t i = 0; i < count; ++i) {
        if (kind != ActionCommand::kSound)
            excuter->Execute(due[i], entity);
        else
            PlayActionSound(*due[i], entity);
    }
}

// ---- the master ----

CActionMaster::CActionMaster() : m_factory(std::make_unique<ActionExcuterFactory>()) {}

// Uses the registered instance if there is one and makes a new one otherwise, so the result is not
// null and callers test only the module or the factory they take from it.
CActionMaster* CActionMaster::GetOrCreate() {
    if (CActionMaster* master = GetInstance()) return master;
    return new CActionMaster();
}

CActionMaster* GetActionMaster() { return CActionMaster::GetOrCreate(); }

namespace {

// Puts the bytes together lowest first, whatever the byte order of the machine: 01 02 00 00 gives
// 513. The widening before the shift keeps the top byte out of the sign bit of an int.
uint32_t ActionLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A text field: up to its first zero byte or its end.
std::string ActionField(const uint8_t* p, size_t width) {
    const void* zero = std::memchr(p, 0, width);
    return std::string(reinterpret_cast<const char*>(p), zero ? static_cast<const uint8_t*>(zero) - p : width);
}

}  // namespace

// Adds to what is already filed: loading the same file twice doubles the commands in each list. A
// false return leaves the tree unchanged.
bool CActionMaster::LoadCommands(const std::string& path) {
    std::vector<uint8_t> bytes;
    // Fewer than four bytes cannot hold the record count.
    if (!plat::ReadWholeFile(path, bytes) || bytes.size() < 4) return false;
    const uint32_t count = ActionLe32(bytes.data());
    size_t at = 4;
    // The count is bounded by the file: a short last record reads as zeros, none past it is made.
    for (uint32_t i = 0; i < count && at < bytes.size(); ++i, at += kRecordSize) {
        // Zeroed anew for each record, so a cut one does not pick up bytes of the record before.
        // In a file of 500 bytes the second record starts at 356 and has 144 bytes; the remaining
        // 208 stay zero.
        uint8_t record[kRecordSize] = {};
        std::memcpy(record, bytes.data() + at, std::min(kRecordSize, bytes.size() - at));
        ActionCommand command;
        command.kind = int32_t(ActionLe32(record));
        const uint32_t timeBits = ActionLe32(record + 4);
        std::memcpy(&command.time, &timeBits, 4);
        // Three texts of 64 bytes, at offsets 8, 72 and 136; the four numbers follow at 200, 204,
        // 208 and 212.
        for (int t = 0; t < 3; ++t) command.text[t] = ActionField(record + 8 + 64 * t, 64);
        for (int n = 0; n < 4; ++n) command.number[n] = ActionLe32(record + 200 + 4 * n);
        // The group at 216 comes before the type word at 280 and the animation at 284 in the
        // record, but the call takes type word, animation, group. The last field ends at 284 + 68
        // = 352, the record size.
        RegisterCommand(ActionLe32(record + 280), ActionField(record + 284, 68), ActionField(record + 216, 64), command);
    }
    return true;
}

ActionTypeEntry* CActionMaster::FindTypeEntry(uint32_t typeWord) const {
    const auto it = m_types.find(typeWord);
    return it == m_types.end() ? nullptr : it->second.get();
}

int CActionMaster::AddTypeEntry(std::unique_ptr<ActionTypeEntry> entry) {
    // A null entry is also answered with -1.
    if (!entry || FindTypeEntry(entry->typeWord)) return -1;
    const uint32_t typeWord = entry->typeWord;
    m_types.emplace(typeWord, std::move(entry));
    return 1;
}

ActionAnimationEntry* CActionMaster::FindAnimationEntry(uint32_t typeWord, const std::string& animation) const {
    const ActionTypeEntry* type = FindTypeEntry(typeWord);
    if (!type) return nullptr;
    const auto it = type->animations.find(animation);
    return it == type->animations.end() ? nullptr : it->second.get();
}

int CActionMaster::AddAnimationEntry(uint32_t typeWord, std::unique_ptr<ActionAnimationEntry> entry) {
    ActionTypeEntry* type = FindTypeEntry(typeWord);
    if (!type) return -1;
    // A null entry is passed over as well and still answered with 1, so that result does not prove
    // that anything was inserted.
    if (entry && !entry->name.empty()) {
        const std::string name = entry->name;
        type->animations.emplace(name, std::move(entry));
    }
    return 1;
}

ActionCommandList* CActionMaster::FindCommandList(uint32_t typeWord, const std::string& animation,
                                                  const std::string& group) const {
    const ActionAnimationEntry* entry = FindAnimationEntry(typeWord, animation);
    return entry ? FindActionByName(entry->lists, group) : nullptr;
}

int CActionMaster::AddCommandList(uint32_t typeWord, const std::string& animation,
                                  std::unique_ptr<ActionCommandList> list) {
    ActionAnimationEntry* entry = FindAnimationEntry(typeWord, animation);
    if (!entry || !list) return -1;
    // The list may hold a group name that is already present; lookups then keep finding the
    // earlier one.
    entry->lists.push_back(std::move(list));
    return 1;
}

void CActionMaster::AddCommand(uint32_t typeWord, const std::string& animation, const std::string& group,
                               const ActionCommand& command) {
    // Does nothing when the list is not found. The push can move the array, which ByTime notices
    // at its next call, but entries already copied into a queue keep their old pointers.
    if (ActionCommandList* list = FindCommandList(typeWord, animation, group)) list->commands.push_back(command);
}

void CActionMaster::RegisterCommand(uint32_t typeWord, const std::string& animation, const std::string& group,
                                    const ActionCommand& command) {
    // The levels are made from the outside in, since each Add call needs the level above it. With
    // an empty animation name the type entry is still made, but no animation is inserted, so the
    // list and the command are dropped.
    if (!FindTypeEntry(typeWord)) {
        auto type = std::make_unique<ActionTypeEntry>();
        type->typeWord = typeWord;
        AddTypeEntry(std::move(type));
    }
    if (!FindAnimationEntry(typeWord, animation)) {
        auto entry = std::make_unique<ActionAnimationEntry>();
        entry->name = animation;
        AddAnimationEntry(typeWord, std::move(entry));
    }
    if (!FindCommandList(typeWord, animation, group)) {
        auto list = std::make_unique<ActionCommandList>();
        list->group = group;
        list->typeWord = typeWord;
        list->animation = animation;
        AddCommandList(typeWord, animation, std::move(list));
    }
    AddCommand(typeWord, animation, group, command);
}

void CActionMaster::GetCommands(uint32_t typeWord, const std::string& animation, const std::string& group,
                                ActionCommandQueue& queue) const {
    // Cleared before the lookup, so an animation without commands leaves an empty queue and not
    // the events of the one before.
    queue.Clear();
    if (const ActionCommandList* list = FindCommandList(typeWord, animation, group)) queue.Assign(*list);
}

// Walks the whole tree at each call, as GetCommandCount does; no total is stored.
size_t CActionMaster::GetListCount() const {
    size_t count = 0;
    for (const auto& type : m_types)
        for (const auto& animation : type.second->animations) count += animation.second->lists.size();
    return count;
}

size_t CActionMaster::GetCommandCount() const {
    size_t count = 0;
    for (const auto& type : m_types)
        for (const auto& animation : type.second->animations)
            for (const auto& list : animation.second->lists) count += list->commands.size();
    return count;
}
