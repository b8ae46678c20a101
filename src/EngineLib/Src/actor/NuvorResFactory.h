#pragma once
// Turns a file request into a resource handle: the file's extension gives its category, the
// category's creator looks the file name up in the name table of the requested resource kind and,
// for a file not known yet, makes the resource object, gives it the next serial and creates it
// (which registers it with the manager). Names are filed without their folder, so the same file
// name requested from two folders under one kind shares one resource.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class NuvorResourceManager;

class NuvorResCreator {
public:
    static constexpr int kNameTableCount = 17;
    static constexpr int32_t kFirstSerial = 0x0FFFFFFF;

    NuvorResCreator() = default;
    virtual ~NuvorResCreator() = default;
    NuvorResCreator(const NuvorResCreator&) = delete;
    NuvorResCreator& operator=(const NuvorResCreator&) = delete;

    virtual int32_t GetCategory() const = 0;
    // Makes, numbers and creates a new resource; the null handle when that fails.
    virtual ResHandle Create(int32_t kind, const ResCreateParams& params);
    virtual void RemoveName(const ResHandle& handle);
    virtual ResHandle FindHandle(int32_t kind, const std::string& name);
    virtual void RegisterName(const ResHandle& handle, int32_t kind, const std::string& path);

    // Kinds 10, 20, ..., 160 give tables 0..15; any other kind is reported and uses table 0.
    static int32_t CategoryIndex(int32_t kind);
    int32_t GetSerialCounter();

protected:
    // The object for a new resource (from its pool or new), or null.
    virtual NuvorBaseResource* NewResource(NuvorResourceManager& manager) { return nullptr; }
    // The engine-log line of a failed creation.
    virtual const char* CreationFailedText() const { return "resource %s  creation failed \n"; }

private:
    std::map<std::string, ResHandle> m_names[kNameTableCount];
    int32_t m_serial = kFirstSerial;
    std::mutex m_lock;
};

class NuvorResFactory {
public:
    NuvorResFactory();
    ~NuvorResFactory();
    NuvorResFactory(const NuvorResFactory&) = delete;
    NuvorResFactory& operator=(const NuvorResFactory&) = delete;

    // name: the text after the last "\"; category: from the extension, 90 when unknown (reported).
    void ParseFileName(const std::string& path, std::string& name, int32_t& category);
    // Both are called under the manager lock.
    ResHandle GetHandle(const ResCreateParams& params);
    ResHandle GetHandleByName(const ResCreateParams& params, const std::string& givenName);
    // A handle keeps the first name recorded for it.
    void RegisterHandleName(const ResHandle& handle, const std::string& name);
    std::string GetHandleName(const ResHandle& handle);
    void UnregisterHandleName(const ResHandle& handle);
    void RemoveName(const ResHandle& handle);

    NuvorResCreator* GetCreator(int32_t category);

private:
    ResHandle Request(const ResCreateParams& params, const std::string* givenName);

    struct HandleName {
        ResHandle handle;
        std::string name;
    };
    std::map<int32_t, std::unique_ptr<NuvorResCreator>> m_creators;
    std::map<int32_t, std::map<ResHandle, HandleName>> m_handleNames;
    std::map<std::string, int32_t> m_extensions;
    std::mutex m_lock;
};
