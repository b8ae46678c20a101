#pragma once
// An event name with its argument objects, posted to the path finder and kept in its command
// queue. The event never deletes its arguments: whoever holds it last calls DestroyArguments.
#include "utility/ExtraData.h"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class NamedEvent {
public:
    explicit NamedEvent(std::string name) : m_name(std::move(name)) {}
    NamedEvent(const NamedEvent&) = default;
    NamedEvent& operator=(const NamedEvent&) = default;

    NamedEvent& AddArgument(KavelUIHelper::CExtraData* argument) {
        m_arguments.push_back(argument);
        return *this;
    }
    void DestroyArguments();

    const std::string& GetName() const { return m_name; }
    size_t GetArgumentCount() const { return m_arguments.size(); }
    KavelUIHelper::CExtraData* GetArgument(size_t index) const {
        return index < m_arguments.size() ? m_arguments[index] : nullptr;
    }
    // The value of argument index when it is of kind Kind.
    template <class Kind>
    bool GetValue(size_t index, std::remove_cvref_t<decltype(std::declval<Kind>().Get())>& out) const {
        const Kind* value = KavelUIHelper::As<Kind>(GetArgument(index));
        if (!value) return false;
        out = value->Get();
        return true;
    }

private:
    std::string m_name;
    std::vector<KavelUIHelper::CExtraData*> m_arguments;
};
