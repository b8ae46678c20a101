#pragma once
// The action master: the timed events of every model's animations (sounds, hit tempos, frame
// slides), read once from the action command file and filed by (type word, animation name, group
// name); and the outside module through which the events reach the game.
#include "app/base/Singleton.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class EntityObjectClass;

// One timed event of an animation: run once the animation has played `time` percent.
struct ActionCommand {
    enum Kind { kHitTempo = 0, kSound = 1, kFrameSliding = 2 };
    int32_t kind = kSound;
    float time = 0.0f;
    std::string text[3];  // a sound's name is text 0
    uint32_t number[4] = {};  // number 2 of a sound is its volume (a float's bits)
    float Volume() const;
};
using ActionCommandList = std::vector<ActionCommand>;

// The events of an animation action that the game handles; all empty in the base.
class ActionMasterExcuter_ExternModule {
public:
    virtual ~ActionMasterExcuter_ExternModule() = default;
    virtual void OnHitTempo(void* actor, const ActionCommand& command) {}
    virtual void OnSoundCreate(void* actor, const char* sound) {}
    virtual void OnFrameSliding(void* actor, const ActionCommand& command) {}
};

// The game's module: plays the action's sounds.
class Kavel_ActionMasterExcuter_ExternModule : public ActionMasterExcuter_ExternModule {
public:
    void OnSoundCreate(void* actor, const char* sound) override;
};

class CActionMaster : public Singleton<CActionMaster> {
public:
    // One record of the command file.
    static constexpr size_t kRecordSize = 352;

    CActionMaster() = default;
    virtual ~CActionMaster() = default;
    // The one action master, made on first use.
    static CActionMaster* GetOrCreate();

    // Reads the command file: a 32-bit record count, then the records. A count beyond the records
    // there are stops at the file's end (what is missing would file nothing). False when the file
    // cannot be read.
    bool LoadCommands(const std::string& path);
    // Files one command of one record; a record without an animation name files nothing.
    void RegisterCommand(uint32_t typeWord, const std::string& animation, const std::string& group,
                         const ActionCommand& command);
    // Fills out with the commands of (type word, animation name, group name) sorted by time; out
    // stays empty when there are none. Group names compare exactly.
    void CopyCommands(uint32_t modelKey, const std::string& animation, const std::string& group,
                      ActionCommandList& out) const;
    // Runs, in list order, and removes the commands of that kind whose time is not later than time.
    // A sound in a walk or run of a player also leaves a footprint (with the footprint switches on).
    void RunDueCommands(ActionCommandList& list, int32_t kind, float time, EntityObjectClass* entity);
    size_t GetListCount() const { return m_lists.size(); }
    size_t GetCommandCount() const;
    void SetExternModule(std::unique_ptr<ActionMasterExcuter_ExternModule> module) { m_extern = std::move(module); }
    ActionMasterExcuter_ExternModule* GetExternModule() const { return m_extern.get(); }

private:
    std::map<std::tuple<uint32_t, std::string, std::string>, ActionCommandList> m_lists;
    std::unique_ptr<ActionMasterExcuter_ExternModule> m_extern;
};
