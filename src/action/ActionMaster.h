#pragma once
// The action master: the animation actions of every model, read from the action file, and the
// outside module through which its events reach the game.
#include "app/base/Singleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class EntityObjectClass;

// One timed event of an animation: run once the animation has played `time` percent.
struct ActionCommand {
    enum Kind { kSound = 1, kHitTempo = 2, kFootprint = 3 };
    int32_t key = 1;  // the group of commands a state runs (1: the animation's own)
    float time = 0.0f;
    int32_t kind = kSound;
    int32_t action = 0;
    std::string text;  // the sound's name
};
using ActionCommandList = std::vector<ActionCommand>;

// The events of an animation action that the game handles; all empty in the base.
class ActionMasterExcuter_ExternModule {
public:
    virtual ~ActionMasterExcuter_ExternModule() = default;
    virtual void OnHitTempo(void* actor, int action) {}
    virtual void OnSoundCreate(void* actor, const char* sound) {}
    virtual void OnFrameSliding(void* actor, int action, float distance) {}
};

// The game's module: plays the action's sounds.
class Kavel_ActionMasterExcuter_ExternModule : public ActionMasterExcuter_ExternModule {
public:
    void OnSoundCreate(void* actor, const char* sound) override;
};

class CActionMaster : public Singleton<CActionMaster> {
public:
    CActionMaster() = default;
    virtual ~CActionMaster() = default;
    // The one action master, made on first use.
    static CActionMaster* GetOrCreate();

    // The action file's commands. No command is read from the file here, so the answer is false
    // (nothing loaded) whether or not the file is there; its size is kept when it can be read.
    bool LoadCommands(const std::string& path);
    size_t GetCommandFileSize() const { return m_commandBytes; }
    // The commands of (model type word, animation name, group text); the action file's reader files
    // them, a later list for the same three replaces the earlier one.
    void SetCommands(uint32_t modelKey, const std::string& animation, const std::string& group, ActionCommandList list);
    // Fills out with the stored list; out stays empty when there is none.
    void CopyCommands(uint32_t modelKey, const std::string& animation, const std::string& group,
                      ActionCommandList& out) const;
    // Runs, in list order, and removes the commands of the key whose time is not later than time.
    void RunDueCommands(ActionCommandList& list, int32_t key, float time, EntityObjectClass* entity);
    size_t GetListCount() const { return m_lists.size(); }
    void SetExternModule(std::unique_ptr<ActionMasterExcuter_ExternModule> module) { m_extern = std::move(module); }
    ActionMasterExcuter_ExternModule* GetExternModule() const { return m_extern.get(); }

private:
    size_t m_commandBytes = 0;
    std::map<std::tuple<uint32_t, std::string, std::string>, ActionCommandList> m_lists;
    std::unique_ptr<ActionMasterExcuter_ExternModule> m_extern;
};
