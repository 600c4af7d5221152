/*
 * Drives one gain line of a shared audio sink and reports changes to a callback. Each object holds
 * the sink from constructor to destructor, and every access first checks that the kind is valid
 * and the sink open. One static pointer, shared by all controls, names the single object that is
 * told of changes.
 */
#include "core/OVolumeOut.h"

#include "core/OLog.h"
#include "platform/PMixerDevice.h"

OVolumeOut* OVolumeOut::receiver = nullptr;

OVolumeOut::OVolumeOut(int kind) : OVolumeOut(kind, PDefaultAudioDevice()) {}

OVolumeOut::OVolumeOut(int kind, PAudioSink& sink) : kind(kind), sink(sink)
{
    // Acquired before the kind is checked, because the destructor releases the sink even for a
    // control with a bad kind.
    sink.Acquire();
    if (kind < KIND_EFFECTS || kind > KIND_MASTER) {
        g_Log.Error("OVolumeOut::OVolumeOut: there is no line of kind %d", kind);
        return;
    }
    lineFound = true;
    if (sink.IsOpen()) {
        receiver = this;
    }
}

OVolumeOut::~OVolumeOut()
{
    if (receiver == this) {
        receiver = nullptr;
    }
    sink.Release();
}

bool OVolumeOut::IsAvailable() const
{
    return lineFound && sink.IsOpen();
}

void OVolumeOut::Enable()
{
    if (IsAvailable()) {
        sink.SetLineMuted(static_cast<PAudioLine>(kind), false);
    }
}

void OVolumeOut::Disable()
{
    if (IsAvailable()) {
        sink.SetLineMuted(static_cast<PAudioLine>(kind), true);
    }
}

int OVolumeOut::GetSteps() const
{
    return IsAvailable() ? VOLUME_STEPS : -1;
}

int OVolumeOut::GetMin() const
{
    return IsAvailable() ? VOLUME_MIN : -1;
}

int OVolumeOut::GetMax() const
{
    return IsAvailable() ? VOLUME_MAX : -1;
}

int OVolumeOut::GetVolume() const
{
    return IsAvailable() ? sink.GetLineGain(static_cast<PAudioLine>(kind)) : -1;
}

void OVolumeOut::SetVolume(int volume)
{
    if (!IsAvailable() || volume < VOLUME_MIN || volume > VOLUME_MAX) {
        return;
    }
    sink.SetLineGain(static_cast<PAudioLine>(kind), volume);
    if (receiver != nullptr && receiver->kind == kind) {
        receiver->Notify(volume);
    }
}

void OVolumeOut::SetCallback(Callback function, uint32_t data)
{
    callback = function;
    userData = data;
}

void OVolumeOut::Notify(int volume)
{
    if (callback != nullptr) {
        callback(volume, userData);
    }
}
