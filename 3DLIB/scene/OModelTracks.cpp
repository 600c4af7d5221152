/*
 * Keeps a model's list of animation tracks, sets their speed, plays ranges of them and copies them
 * between models. PlayRange gives the tracks their range and starts the countdown, which Update
 * then runs down while it advances the tracks. The list may hold null pointers, so the loops test
 * a track before using it. A track writes through a target pointer into a model's frame or mesh,
 * so copies must be pointed at their new owner.
 */
#include "scene/OModel.h"

#include "scene/OAniRotate.h"
#include "scene/OAniScale.h"
#include "scene/OAniVector.h"
#include "scene/OAniVectorArray.h"

#include <algorithm>

void OModel::AddTrack(OPtr<OAni> track)
{
    tracks.push_back(track);
}

OPtr<OAni> OModel::GetTrack(int i) const
{
    if (i < 0 || i >= GetTrackCount()) {
        return OPtr<OAni>();
    }
    return tracks[static_cast<size_t>(i)];
}

void OModel::RemoveTrack(int i)
{
    if (i < 0 || i >= GetTrackCount()) {
        return;
    }
    tracks.erase(tracks.begin() + i);
}

void OModel::ClearTracks()
{
    tracks.clear();
}

void OModel::SetTimeScale(float msPerUnit)
{
    for (const OPtr<OAni>& track : tracks) {
        if (track) {
            track->SetTimeScale(msPerUnit);
        }
    }
}

// Scales each track by the same factor, so the tracks keep their speeds relative to one another.
void OModel::MultiplyTimeScale(float factor)
{
    for (const OPtr<OAni>& track : tracks) {
        if (track) {
            track->SetTimeScale(track->GetTimeScale() * factor);
        }
    }
}

float OModel::GetMaxTimeScale() const
{
    float largest = 0.0f;
    for (const OPtr<OAni>& track : tracks) {
        if (track) {
            largest = std::max(largest, track->GetTimeScale());
        }
    }
    return largest;
}

// The range is stretched by d / scale so that tracks of different scales take the same time. With
// from 0, to 1 and d 1000, a track of scale 500 gets the range 0 to 2, one of scale 1000 gets 0 to
// 1, and the countdown is 1000. A negative duration stands for the largest time scale in the list.
// With d at 0 the tracks keep their old ranges.
float OModel::PlayRange(float from, float to, float duration)
{
    float d = duration;
    if (d < 0.0f && !tracks.empty()) {
        d = OModel::GetMaxTimeScale();
    }
    countdown = to <= 0.0f ? 1e12f : std::fabs(to - from) * d;
    if (d > 0.0f) {
        for (const OPtr<OAni>& track : tracks) {
            // A null track counts as scale 0, so the test below skips it and also prevents a
            // division by zero.
            const float scale = track ? track->GetTimeScale() : 0.0f;
            if (scale > 0.0f) {
                track->SetRange(from * d / scale, to * d / scale);
            }
        }
    }
    return d;
}

void OModel::Update(float dt)
{
    if (active == 0) {
        return;
    }
    // The last step may take the countdown below zero, where it then stays.
    if (countdown > 0.0f) {
        countdown -= dt;
    }
    O3D::Update(dt);
    // In list order: a later track overwrites what an earlier one wrote.
    for (const OPtr<OAni>& track : tracks) {
        if (track) {
            track->Advance(dt);
        }
    }
}

bool OModel::HasVectorArrayTrack() const
{
    return std::any_of(tracks.begin(), tracks.end(),
        [](const OPtr<OAni>& track) { return dynamic_cast<const OAniVectorArray*>(track.Get()) != nullptr; });
}

void OModel::RemoveVectorArrayTracks()
{
    // remove_if keeps the remaining tracks in their order, which decides what Update writes last.
    tracks.erase(std::remove_if(tracks.begin(), tracks.end(),
                     [](const OPtr<OAni>& track) { return dynamic_cast<const OAniVectorArray*>(track.Get()) != nullptr; }),
        tracks.end());
}

// Replaces the whole list. The source must be another model, because this list is emptied before
// the source's is read. Null tracks and types not tested here, such as vector arrays, are left
// out.
void OModel::CloneTracksFrom(const OModel& source)
{
    ClearTracks();
    for (const OPtr<OAni>& track : source.tracks) {
        OAni* copy = nullptr;
        if (const auto* vector = dynamic_cast<const OAniVector*>(track.Get())) {
            auto* own = new OAniVector(*vector);
            // Elements 12 to 14 of the frame are its translation.
            own->SetTarget(&frame.m[12]);
            copy = own;
        } else if (const auto* rotate = dynamic_cast<const OAniRotate*>(track.Get())) {
            auto* own = new OAniRotate(*rotate);
            own->SetTarget(&frame);
            copy = own;
        } else if (const auto* scale = dynamic_cast<const OAniScale*>(track.Get())) {
            auto* own = new OAniScale(*scale);
            own->SetTarget(&frame);
            copy = own;
        }
        if (copy != nullptr) {
            copy->Rewind();
            AddTrack(OPtr<OAni>(copy));
        }
    }
}

// Tracks of other types stay, and the copies go behind them. Both models need a mesh as soon as a
// source track has a target.
void OModel::CopyVectorArrayTracksFrom(const OModel& source)
{
    RemoveVectorArrayTracks();
    for (const OPtr<OAni>& track : source.tracks) {
        const auto* vectorArray = dynamic_cast<const OAniVectorArray*>(track.Get());
        if (vectorArray == nullptr) {
            continue;
        }
        auto* own = new OAniVectorArray(*vectorArray);
        const OVector3* target = vectorArray->GetTarget();
        if (target == nullptr) {
            // A track of the source that animates nothing stays so.
            own->SetTarget(nullptr, 0);
        } else if (target == source.mesh->vertices.get()) {
            // The count is that of this mesh, since the track now writes into this mesh's array.
            own->SetTarget(mesh->vertices.get(), mesh->vertexCount);
        } else {
            own->SetTarget(mesh->normals.get(), mesh->normalCount);
        }
        own->Rewind();
        AddTrack(OPtr<OAni>(own));
    }
}
