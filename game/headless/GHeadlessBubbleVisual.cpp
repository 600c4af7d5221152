/*
 * Imitates a bubble's visual with a single countdown. SetState and SetMode start it, Update runs
 * it down and then reports STATE_ENDED. States in which a bubble appears also ask the shell for a
 * sound chosen by kind and colour.
 */
#include "game/headless/GHeadlessBubbleVisual.h"

#include "game/GBonusID.h"
#include "game/GColourCode.h"
#include "game/GIShell.h"
#include "game/GSoundId.h"

void GHeadlessBubbleVisual::Create(int c, const float* scaleVector)
{
    scale = scaleVector;
    created = true;
    // A bonus visual knows its own kind; the plain bubble and the rock set theirs.
    if (classKind >= BONUS_REMOVE_LINE && classKind <= BONUS_SUPERMAN) {
        kind = classKind;
    }
    SetColor(c);
}

void GHeadlessBubbleVisual::Update(double dt)
{
    // Nothing is running, so a resting bubble is not marked as ended.
    if (animationLeft <= 0) {
        return;
    }
    animationLeft -= dt;
    if (animationLeft <= 0) {
        animationLeft = 0;
        state = STATE_ENDED;
    }
}

void GHeadlessBubbleVisual::SetState(int visualState)
{
    state = visualState;
    if (visualState == STATE_REST) {
        // Left running, the old countdown would later replace the rest state with STATE_ENDED.
        animationLeft = 0;
        return;
    }
    StartAnimation();
    // A recolour replays the row appearance, sound included.
    const bool appears =
        visualState == STATE_APPEAR_ROW || visualState == STATE_APPEAR_LEVEL || visualState == STATE_RECOLOUR;
    if (appears && active && g_Shell) {
        // The base is 0, so kind 3 plays sound 3. A joker colour plays 22 and black 16 instead,
        // except that a superman keeps its kind's sound.
        int sound = SOUND_APPEAR_KIND + kind;
        if (kind != BONUS_SUPERMAN && colour == COLOUR_JOKER) {
            sound = SOUND_APPEAR_JOKER;
        } else if (kind != BONUS_SUPERMAN && colour == COLOUR_BLACK) {
            sound = SOUND_APPEAR_BLACK;
        }
        g_Shell->PlaySound(sound, false);
    }
}

void GHeadlessBubbleVisual::SetMode(int repaint)
{
    repaintColour = repaint;
    // Set directly instead of through SetState, which would drop any other state's animation the
    // same way but also runs the sound check.
    state = STATE_REPAINT;
    StartAnimation();
}

void GHeadlessBubbleVisual::StartTicking()
{
    ticking = true;
    if (g_Shell) {
        g_Shell->PlaySound(SOUND_BOMB_TICKING, false);
    }
}
