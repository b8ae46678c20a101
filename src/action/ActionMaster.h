#pragma once
// The action master: the timed events of every model's animations (sounds, hit tempos, frame
// slides), read once from the action command file and filed by type word, animation name and group
// name; the executors that run each kind; the per-entity queue of an animation's events; and the
// outside module through which the events reach the game.
#include "app/base/Singleton.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EntityObjectClass;

// One timed event of an animation: run once the animation has played `time` percent.
class ActionCommand {
public:
    enum Kind { kHitTempo = 0, kSound = 1, kFrameSliding = 2 };
    virtual ~ActionCommand() = default;
    int32_t kind = kSound;
    float time = 0.0f;
    std::string text[3];      // a sound's name is text 0
    uint32_t number[4] = {};  // number 2 of a sound is its volume (a float's bits)
    float Volume() const;
};

// The events of an animation action that the game handles; all empty in the base.
class ActionMasterExcuter_ExternModule {
public:
    virtual ~ActionMasterExcuter_ExternModule() = default;
    virtual void HitTempo(const ActionCommand* command, EntityObjectClass* entity) {}
    virtual void SoundCreate(const ActionCommand* command, EntityObjectClass* entity) {}
    virtual void FrameSliding(const ActionCommand* command, EntityObjectClass* entity) {}
};

// The game's module: a sound-creation event plays its sound at the entity, once its model is loaded.
class Kavel_ActionMasterExcuter_ExternModule : public ActionMasterExcuter_ExternModule {
public:
    void SoundCreate(const ActionCommand* command, EntityObjectClass* entity) override;
};

// Runs the commands of one kind. The descriptive strings and the index list only document the
// parameters (indices 0-2 text 1-3, 3-6 number 1-4).
class AbstractActionExcuter {
public:
    virtual ~AbstractActionExcuter() = default;
    virtual void Execute(const ActionCommand* command, EntityObjectClass* entity) = 0;

    int32_t kind = 0;
    std::string name;
    std::string textNames[3];
    std::string numberNames[4];
    std::string remark;
    std::vector<int32_t> usedParameters;
};

class OnHitTempo : public AbstractActionExcuter {
public:
    OnHitTempo();
    ~OnHitTempo() override = default;
    void Execute(const ActionCommand* command, EntityObjectClass* entity) override;
};

class OnAniSoundCreate : public AbstractActionExcuter {
public:
    OnAniSoundCreate();
    ~OnAniSoundCreate() override = default;
    void Execute(const ActionCommand* command, EntityObjectClass* entity) override;
};

class OnAniFrameSliding : public AbstractActionExcuter {
public:
    OnAniFrameSliding();
    ~OnAniFrameSliding() override = default;
    void Execute(const ActionCommand* command, EntityObjectClass* entity) override;
};

// The executors by command kind: hit tempo 0, sound 1, frame sliding 2.
class ActionExcuterFactory {
public:
    ActionExcuterFactory();
    virtual ~ActionExcuterFactory() = default;
    // An executor under a kind already taken is dropped; false then.
    bool Register(std::unique_ptr<AbstractActionExcuter> excuter);
    AbstractActionExcuter* Find(int32_t kind) const;
    size_t Count() const { return m_excuters.size(); }

private:
    std::map<int32_t, std::unique_ptr<AbstractActionExcuter>> m_excuters;
};

// A queued command with its time and kind beside it: a queue's scans and sorts read these alone, not
// each command's record.
struct ActionQueueEntry {
    float time;
    int32_t kind;
    const ActionCommand* command;
};

// The commands of one (type word, animation, group), in file order.
class ActionCommandList {
public:
    std::vector<ActionCommand> commands;
    std::string group;
    uint32_t typeWord = 0;
    std::string animation;
    // The commands by time (those of one time in file order), as a queue takes them: sorted once, and
    // again after commands were added (an entity's queue is filled at every animation it starts).
    const std::vector<ActionQueueEntry>& ByTime() const;

private:
    mutable std::vector<ActionQueueEntry> m_byTime;
    mutable const ActionCommand* m_byTimeOf = nullptr;
};

class ActionAnimationEntry {
public:
    std::string name;
    std::vector<std::unique_ptr<ActionCommandList>> lists;  // in the order of creation
};

class ActionTypeEntry {
public:
    uint32_t typeWord = 0;
    std::map<std::string, std::unique_ptr<ActionAnimationEntry>> animations;
};

// One entity's events of its current animation, sorted by time. It owns nothing: the commands live
// in the action master as long as it does.
class ActionCommandQueue {
public:
    // Appends the list's commands and sorts the whole queue by time.
    void Assign(const ActionCommandList& list);
    // Takes the commands of that kind whose time is not later than time out of the queue and runs
    // them in queue order.
    void RunDueCommands(int32_t kind, float time, EntityObjectClass* entity);
    int CountCommands(int32_t kind) const;
    void Clear();
    size_t Size() const { return m_commands.size(); }
    bool Empty() const { return m_commands.empty(); }
    const ActionCommand* At(size_t index) const { return m_commands[index].command; }

private:
    using Entry = ActionQueueEntry;
    std::vector<Entry> m_commands;
};

class CActionMaster : public Singleton<CActionMaster> {
public:
    // One record of the command file.
    static constexpr size_t kRecordSize = 352;

    CActionMaster();
    virtual ~CActionMaster() = default;
    // The one action master, made on first use.
    static CActionMaster* GetOrCreate();

    // Reads the command file: a 32-bit record count, then the records. A count beyond the records
    // there stops at the file's end (what is missing would file nothing). False when the file
    // cannot be read.
    bool LoadCommands(const std::string& path);
    // Files one command, creating the entries it needs; a record without an animation name files
    // nothing.
    void RegisterCommand(uint32_t typeWord, const std::string& animation, const std::string& group,
                         const ActionCommand& command);

    ActionTypeEntry* FindTypeEntry(uint32_t typeWord) const;
    // -1 when the type word is already there, 1 when added.
    int AddTypeEntry(std::unique_ptr<ActionTypeEntry> entry);
    ActionAnimationEntry* FindAnimationEntry(uint32_t typeWord, const std::string& animation) const;
    // -1 without the type entry; 1 otherwise (a taken or empty name inserts nothing).
    int AddAnimationEntry(uint32_t typeWord, std::unique_ptr<ActionAnimationEntry> entry);
    // Group names compare exactly; the first match wins.
    ActionCommandList* FindCommandList(uint32_t typeWord, const std::string& animation, const std::string& group) const;
    // -1 without the type or animation entry; appends (without looking for duplicates) and 1.
    int AddCommandList(uint32_t typeWord, const std::string& animation, std::unique_ptr<ActionCommandList> list);
    void AddCommand(uint32_t typeWord, const std::string& animation, const std::string& group,
                    const ActionCommand& command);
    // Empties the queue, then fills it with the list's commands sorted by time.
    void GetCommands(uint32_t typeWord, const std::string& animation, const std::string& group,
                     ActionCommandQueue& queue) const;

    size_t GetListCount() const;
    size_t GetCommandCount() const;
    // Every type word's entry (the data check walks the sounds they name).
    const std::map<uint32_t, std::unique_ptr<ActionTypeEntry>>& GetTypes() const { return m_types; }
    ActionExcuterFactory* GetFactory() const { return m_factory.get(); }
    void SetExternModule(std::unique_ptr<ActionMasterExcuter_ExternModule> module) { m_extern = std::move(module); }
    ActionMasterExcuter_ExternModule* GetExternModule() const { return m_extern.get(); }

private:
    std::unique_ptr<ActionMasterExcuter_ExternModule> m_extern;
    std::unique_ptr<ActionExcuterFactory> m_factory;
    std::map<uint32_t, std::unique_ptr<ActionTypeEntry>> m_types;
};

// The one action master, made on first use.
CActionMaster* GetActionMaster();

// The queued commands of one kind (what an entity asks before it queues more of that kind).
int CountActionsOfKind(const std::vector<const ActionCommand*>& list, int32_t kind);
// The first list whose group name is exactly that name (a prefix does not match); null when none.
ActionCommandList* FindActionByName(const std::vector<std::unique_ptr<ActionCommandList>>& lists,
                                    const std::string& name);
