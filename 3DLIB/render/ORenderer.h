#pragma once

class OMaterial;
class OTexture;

// The abstract drawing interface; render states and drawing code reach the
// renderer whose context is current through g_Renderer, and do nothing while
// it is null.
class ORenderer {
public:
    virtual ~ORenderer();

    // true saves the current matrix and render states, false restores them.
    virtual void PushState(bool push) = 0;
    // Re-applies the states of the current push level after a restore.
    virtual void ApplyStates() = 0;
    // Null stands for no material (lighting off).
    virtual void SetMaterial(OMaterial* material) = 0;
    // Null switches texturing off on every unit.
    virtual void SetTexture(OTexture* texture) = 0;
};

extern ORenderer* g_Renderer;
