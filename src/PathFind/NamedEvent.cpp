/*
 * Frees an event's argument objects; copies share those pointers, so only one copy may do it.
 */
#include "PathFind/NamedEvent.h"

void NamedEvent::DestroyArguments() {
    for (KavelUIHelper::CExtraData* argument : m_arguments) delete argument;
    m_arguments.clear();
}
