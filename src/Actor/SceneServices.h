#pragma once
// Scene and movement services created at start-up: physics, the circumstances handler, snapshots,
// transformed actor instances and the sound scripts.
#include "Actor/Physics.h"
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"

#include <string>

class CCircumstancesHandler : public Singleton<CCircumstancesHandler> {
public:
    CCircumstancesHandler() = default;
    virtual ~CCircumstancesHandler() = default;
};

class CSnapShot : public Singleton<CSnapShot> {
public:
    CSnapShot() = default;
    virtual ~CSnapShot() = default;
};

class TransformedActorInstManager : public Singleton<TransformedActorInstManager> {
public:
    TransformedActorInstManager() = default;
    virtual ~TransformedActorInstManager() = default;
};

class KavelSoundScriptManager : public Singleton<KavelSoundScriptManager> {
public:
    KavelSoundScriptManager() = default;
    virtual ~KavelSoundScriptManager() = default;
    // Takes the data folder the sound scripts are read from.
    bool Init(const std::string& dataFolder);
    const std::string& GetDataFolder() const { return m_dataFolder; }

private:
    std::string m_dataFolder;
};
