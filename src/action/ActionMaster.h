#pragma once
// The action master: the animation actions of every model, read from the action file, and the
// outside module through which its events reach the game.
#include "app/base/Singleton.h"

#include <memory>
#include <string>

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
    void SetExternModule(std::unique_ptr<ActionMasterExcuter_ExternModule> module) { m_extern = std::move(module); }
    ActionMasterExcuter_ExternModule* GetExternModule() const { return m_extern.get(); }

private:
    size_t m_commandBytes = 0;
    std::unique_ptr<ActionMasterExcuter_ExternModule> m_extern;
};
