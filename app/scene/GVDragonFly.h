#pragma once

#include "core/OVector3.h"
#include "scene/OGroupModel.h"

class GGame;
class O3D;
class OGroupModel;

// The dragonfly over the water: it climbs, cruises to a point or to a bubble
// of the field, lands, rests there and may burst the bubble it sits on. The
// scene chooses its flights; smaller z is higher above the water.
class GVDragonFly : public OGroupModel {
public:
    static constexpr int STATE_CRUISING = 0;
    static constexpr int STATE_CLIMBING = 1;
    static constexpr int STATE_LANDING = 2;
    static constexpr int STATE_RESTING = 3;
    // Units a millisecond.
    static constexpr float CRUISE_SPEED = 0.01f;
    static constexpr float CLIMB_SPEED = 0.01f;
    static constexpr float SINK_SPEED = 0.003f;
    // Closer than this on both axes it lands.
    static constexpr float ARRIVAL = 0.5f;
    static constexpr int TAKE_OFF_SOUND_PERCENT = 20;

    GVDragonFly();

    // A new climb from where it is, then a cruise to target.
    void FlyTo(const OVector3& to);
    // dt in milliseconds.
    void Update(float dt) override;

    // Not owned; null until a level is set up.
    GGame* game = nullptr;
    // Milliseconds of rest left; -1 once run out.
    double restTimer = 0.0;
    OVector3 velocity;
    OVector3 target;
    // Where the climb ends.
    OVector3 waypoint;
    // The grid cell of the bubble to land on; -1 for none.
    int landingCell = -1;
    // Per mille.
    int burstChance = 1000;
    bool willBurst = false;
    int state = STATE_CRUISING;

private:
    // The body of the landing cell's bubble; null without one.
    const OGroupModel* LandingBody() const;
};

// The node's y axis along direction in the water plane, z down into it;
// a direction without x and y changes nothing.
void AlignYAxis(O3D& node, const OVector3& direction);
