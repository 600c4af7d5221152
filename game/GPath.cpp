/*
 * Guards a visual that exists only after Init: before that the setters do nothing and IsActive is
 * false.
 */
#include "game/GPath.h"

#include "game/GIVPath.h"
#include "game/GIVisualSpace.h"

GPath::GPath() = default;

// Defined here because unique_ptr must see the complete GIVPath to delete it, and the header only
// declares that class.
GPath::~GPath() = default;

void GPath::Init(GPhysicalSpace* tracer, double x, double y)
{
    visual = g_VisualSpace->CreatePathVisual();
    visual->Init(tracer, x, y);
}

void GPath::SetActive(bool flag)
{
    if (visual) {
        visual->active = flag;
    }
}

bool GPath::IsActive() const { return visual && visual->active; }

void GPath::SetFirstSegmentOnly(bool flag)
{
    if (visual) {
        visual->SetFirstSegmentOnly(flag);
    }
}

void GPath::SetStart(double x, double y)
{
    if (visual) {
        visual->SetStart(x, y);
    }
}

void GPath::SetFrozen(bool flag)
{
    if (visual) {
        visual->SetFrozen(flag);
    }
}

void GPath::SetAimPoint(double x, double y)
{
    if (visual) {
        visual->SetAimPoint(x, y);
    }
}

void GPath::AttachToScene()
{
    if (visual) {
        visual->AttachToScene();
    }
}
