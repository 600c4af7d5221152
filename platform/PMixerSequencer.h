#pragma once

#include "platform/PSequencer.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _Mix_Music Mix_Music;
class PMixerDevice;

// MIDI files through SDL2_mixer's music stream on the shared mixer device,
// synthesized with the soundfont the device found. The file is read whole
// through the platform's file layer and kept while it plays.
class PMixerSequencer final : public PSequencer {
public:
    explicit PMixerSequencer(PMixerDevice& device);
    ~PMixerSequencer() override;

    PMixerSequencer(const PMixerSequencer&) = delete;
    PMixerSequencer& operator=(const PMixerSequencer&) = delete;

    [[nodiscard]] bool Open(const std::string& path) override;
    void Close() override;
    void Play() override;
    void Pause() override;
    void Resume() override;
    bool IsPlaying() const override;
    void Finish() override;

private:
    PMixerDevice& device;
    std::vector<uint8_t> bytes;
    Mix_Music* music = nullptr;
};
