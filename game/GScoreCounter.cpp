/*
 * Keeps a score number and passes it on to a text visual that exists only after Create; until then
 * the calls skip the visual.
 */
#include "game/GScoreCounter.h"

#include "game/GIVScore.h"
#include "game/GIVisualSpace.h"

GScoreCounter::GScoreCounter() = default;

GScoreCounter::~GScoreCounter() = default;

void GScoreCounter::Create()
{
    text = g_VisualSpace->CreateScoreVisual();
    text->CreateFont();
}

void GScoreCounter::SetValue(int n)
{
    // Kept even without a text; Create does not hand an earlier value to the new text.
    value = n;
    if (text) {
        text->SetValue(n);
    }
}

void GScoreCounter::SetSniperMode(bool sniper)
{
    if (text) {
        text->sniper = sniper;
    }
}

void GScoreCounter::AddToScene()
{
    if (text) {
        text->AddToScene();
    }
}

void GScoreCounter::SetPosition(const GVector2& at)
{
    if (text) {
        text->SetPosition(at);
    }
}
