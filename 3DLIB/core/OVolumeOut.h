#pragma once

#include <cstdint>

class PAudioSink;

// The volume of one of the game's own audio lines: kind 0 the sound effects,
// 1 the music, 2 the master gain over both. The lines are gains inside the
// process; the system's volume is never touched. While no audio device is open
// the control is unavailable: the getters return -1 and the setters do nothing.
class OVolumeOut {
public:
    static constexpr int KIND_EFFECTS = 0;
    static constexpr int KIND_MUSIC = 1;
    static constexpr int KIND_MASTER = 2;
    static constexpr int VOLUME_MIN = 0;
    static constexpr int VOLUME_MAX = 65535;
    static constexpr int VOLUME_STEPS = 65535;

    // Called with the new volume when the control's line changes.
    using Callback = void (*)(int volume, uint32_t userData);

    // On the process's audio device.
    explicit OVolumeOut(int kind);
    OVolumeOut(int kind, PAudioSink& sink);
    virtual ~OVolumeOut();

    OVolumeOut(const OVolumeOut&) = delete;
    OVolumeOut& operator=(const OVolumeOut&) = delete;

    virtual bool IsAvailable() const;
    // Unmutes the line.
    virtual void Enable();
    // Mutes the line; its volume is kept.
    virtual void Disable();
    virtual int GetSteps() const;
    virtual int GetMin() const;
    virtual int GetMax() const;
    virtual int GetVolume() const;
    // Ignored when unavailable or when volume lies outside VOLUME_MIN ... VOLUME_MAX.
    virtual void SetVolume(int volume);
    virtual void SetCallback(Callback function, uint32_t data);

    int GetKind() const { return kind; }

private:
    void Notify(int volume);

    int kind;
    PAudioSink& sink;
    bool lineFound = false;
    Callback callback = nullptr;
    uint32_t userData = 0;

    // The control that receives change notices: the one constructed last.
    static OVolumeOut* receiver;
};
