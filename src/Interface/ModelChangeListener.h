#pragma once
// A window that shows a piece of the model takes the model's change notices (screens::NotifyChanged,
// routed by its registry id) and reads the model again; the change kinds stand in utility/ScreenIds.h.
class ModelChangeListener {
public:
    virtual ~ModelChangeListener() = default;
    virtual void OnModelChanged(int change) = 0;
};
