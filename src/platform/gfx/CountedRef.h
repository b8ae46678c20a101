#pragma once
// Slots that hold a counted reference to a device object (gfx::Resource and its kinds).

namespace gfx {

// Points a held slot at value: the new object gains a reference before the old one loses its own,
// so assigning the same object again is safe.
template <class T>
void AssignCounted(T*& slot, T* value) {
    if (value) value->AddRef();
    if (slot) slot->Release();
    slot = value;
}

}  // namespace gfx
