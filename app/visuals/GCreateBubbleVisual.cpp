/*
 * Picks the visual class for a bubble kind and builds a coloured visual from the shared sphere
 * model. For a visual with its own mesh, the shared model is changed for the length of one Create
 * call and then put back.
 */
#include "app/visuals/GCreateBubbleVisual.h"

#include "app/scene/GResources.h"
#include "app/visuals/GVColorDestroyBonus.h"
#include "app/visuals/GVExplodeBombsBonus.h"
#include "app/visuals/GVFinishLevelBonus.h"
#include "app/visuals/GVMultiplyScoreBonus.h"
#include "app/visuals/GVRemoveLineBonus.h"
#include "app/visuals/GVRepaintBonus.h"
#include "app/visuals/GVRock.h"
#include "app/visuals/GVShowPathBonus.h"
#include "app/visuals/GVSupermanBonus.h"
#include "app/visuals/GVTimerBombBonus.h"
#include "app/visuals/GVTurtleBonus.h"
#include "game/GBonusID.h"
#include "scene/OGroupModel.h"

std::unique_ptr<GVBubble> GNewBubbleVisual(int kind)
{
    switch (kind) {
    case BONUS_PLAIN:
        return std::make_unique<GVBubble>();
    case BONUS_REMOVE_LINE:
        return std::make_unique<GVRemoveLineBonus>();
    case BONUS_MULTIPLY_SCORE:
        return std::make_unique<GVMultiplyScoreBonus>();
    case BONUS_FINISH_LEVEL:
        return std::make_unique<GVFinishLevelBonus>();
    case BONUS_SHOW_PATH:
        return std::make_unique<GVShowPathBonus>();
    case BONUS_TIMER_BOMB:
        return std::make_unique<GVTimerBombBonus>();
    case BONUS_COLOR_DESTROY:
        return std::make_unique<GVColorDestroyBonus>();
    case BONUS_EXPLODE_BOMBS:
        return std::make_unique<GVExplodeBombsBonus>();
    case BONUS_REPAINT:
        return std::make_unique<GVRepaintBonus>();
    case BONUS_TURTLE:
        return std::make_unique<GVTurtleBonus>();
    case BONUS_SUPERMAN:
        return std::make_unique<GVSupermanBonus>();
    case BONUS_ROCK:
        return std::make_unique<GVRock>();
    default:
        return nullptr;
    }
}

std::unique_ptr<GVBubble> GCreateBubbleVisual(int colour, int kind, bool shareMesh)
{
    // The rock is refused here although GNewBubbleVisual can make it; the kinds let through all
    // have a class, so visual is not null below.
    if (kind < BONUS_PLAIN || kind > BONUS_SUPERMAN) {
        return nullptr;
    }
    const OPtr<OModel> prototype = g_Resources.GetModel(GResources::MODEL_SPHERE);
    auto* group = dynamic_cast<OGroupModel*>(prototype.Get());
    // A sphere is found only in a group, so wherever sphere is set, prototype is set too.
    const OPtr<OModel> sphere = group != nullptr ? group->GetChild(0) : OPtr<OModel>();
    uint32_t sphereFlags = 0;
    if (!shareMesh && sphere) {
        sphereFlags = sphere->GetFlags();
        // Create clones the shared model, so the flags must be changed and the display lists freed
        // before it runs. The old flags are kept for restoring.
        sphere->SetFlags(OModel::OWN_MESH_FLAGS);
        prototype->FreeDisplayLists();
    }
    std::unique_ptr<GVBubble> visual = GNewBubbleVisual(kind);
    // Must be set before Create, whose SetColor call reads kind to choose the tilt and the joker
    // body.
    visual->kind = kind;
    visual->Create(colour, nullptr);
    if (!shareMesh && sphere) {
        sphere->SetFlags(sphereFlags);
        prototype->CompileDisplayLists();
    }
    return visual;
}
