#include "app/state/ClientApplication.h"

// The destructor is the type's one out-of-line function: its type information is the model's.
ClientApplication::~ClientApplication() {
    if (s_current == this) s_current = nullptr;
}
