#pragma once

#include "game/GBonusID.h"
#include "game/GBubbleState.h"
#include "game/GColourCode.h"
#include "game/GVector2.h"

#include <memory>
#include <string>

class GIVBubble;
class GPBubble;
class OKeyValueStore;

// One logical bubble: in a cell, in flight, or a rock. Owns its physical model
// and its visual; the bonus kinds and the rock derive from it.
class GBubble {
public:
    GBubble();
    explicit GBubble(int colour);
    virtual ~GBubble();

    GBubble(const GBubble&) = delete;
    GBubble& operator=(const GBubble&) = delete;

    virtual void Update(double dt);
    virtual void OnAnimationEnd();
    virtual void Activate() {}
    virtual void AddToScene();
    virtual void RemoveFromScene();
    virtual void SetState(int s);
    virtual int GetState() const { return state; }
    virtual bool AlwaysFalse() const { return false; }
    virtual void SetColor(int c, bool updateVisual);
    virtual int GetColor() const { return colour; }
    virtual void SaveColor() { savedColour = colour; }
    virtual void RestoreColor() { SetColor(savedColour, false); }
    virtual void RepaintTo(int c);
    virtual int GetBonusID() const { return BONUS_PLAIN; }
    virtual bool IsDestructible() const { return true; }
    virtual void Save(OKeyValueStore& store, const char* prefix, int index) const;
    [[nodiscard]] virtual bool Load(OKeyValueStore& store, const char* prefix, int index);

    // Builds (or rebuilds) the physical model and the visual of a plain bubble.
    void CreateParts(int c);

    void SetPosition(double px, double py);
    void SetPosition3(double px, double py, double pz);
    GVector2 GetPosition() const { return {x, y}; }
    double GetZ() const { return z; }
    void SetVisible(bool visible);
    void SetActive(bool flag);
    bool IsActive() const { return active; }
    int GetRepaintColor() const { return repaintColour; }

    GIVBubble* Visual() const { return visual.get(); }
    GPBubble* Model() const { return model.get(); }

    // "prefix.Bubble<index>.field"
    static std::string Key(const char* prefix, int index, const char* field);

protected:
    // The companions of a bonus kind or the rock: a model at (0, 0) and the
    // visual of the kind, created with that colour. Only the plain bubble, the
    // finish-level bonus and the rock set the visual's kind; the other visuals
    // keep their own.
    void CreateCompanions(int visualColour, bool setVisualKind);
    // Steps 2 to 5 of a bonus constructor: companions without the visual's
    // kind, then the physical radius handed to the visual's model.
    void BuildBonusParts(int c);
    // The last step: the colour through the virtual setter and once more to the visual.
    void FinishBonus(int c);
    // The bonus bar's icon of this kind, in this bubble's colour.
    void ShowIcon() const;
    // Sets the colour field without any override or the visual.
    void SetColorField(int c) { colour = c; }

    std::unique_ptr<GIVBubble> visual;
    std::unique_ptr<GPBubble> model;
    bool active = true;
    int state = BUBBLE_APPEAR_NEW_ROW;
    int colour = COLOUR_NONE;
    int repaintColour = 0;
    int savedColour = COLOUR_NONE;
    double x = 0, y = 0, z = 0;
};
