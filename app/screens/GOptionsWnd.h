#pragma once

#include "app/screens/GInterface.h"

#include <cstdint>

class O3DCheckbox;
class O3DSlider;

// The options: music and sound on or off with their volumes, which act at
// once, and the resolution and the bonus-information screens, which only OK
// stores. Back puts the sound and music settings of the opening back.
class GOptionsWnd : public GInterface {
public:
    static constexpr const char* FILE_NAME = "DATA/options.yrn";
    static constexpr int KEY_ENTER = 13;
    static constexpr int KEY_ESCAPE = 27;
    static constexpr double VOLUME_RANGE = 65535.0;

    GOptionsWnd();
    ~GOptionsWnd() override;

    // False, with no controls, when the scene file cannot be read.
    bool Init(GIScreenOwner* newOwner, int keep, int command);
    // The volumes follow the sliders while shown; the resolution boxes show
    // the chosen resolution as one radio pair.
    void Update(float dt) override;
    void OnKeyDown(int key, bool* allow) override;
    // Told before a box steps on: a box's index here is its old state.
    void OnChildClick(OControl* child, int key, bool* allow) override;

    O3DCheckbox* GetMusicBox() const { return musicBox; }
    O3DSlider* GetMusicSlider() const { return musicSlider; }
    O3DCheckbox* GetSoundBox() const { return soundBox; }
    O3DSlider* GetSoundSlider() const { return soundSlider; }
    O3DCheckbox* GetBox800() const { return box800; }
    O3DCheckbox* GetBox1024() const { return box1024; }
    O3DCheckbox* GetHintsBox() const { return hintsBox; }
    O3DButton* GetOk() const { return ok; }
    O3DButton* GetBack() const { return back; }
    int GetChosenResolution() const { return chosenResolution; }

private:
    // A box on the scene's looks, its state named by suffix ("" or "01" to
    // "04"); the pressed looks are the active ones.
    O3DCheckbox* AddBox(OGroupModel* scene, const char* suffix, int state, const char* name);
    O3DSlider* AddSlider(const char* part, int volume, const char* name);
    void Accept();
    void Restore();

    int32_t savedSoundVolume = 0;
    int32_t savedMusicVolume = 0;
    bool savedMusic = false;
    bool savedSound = false;
    O3DButton* ok = nullptr;
    O3DButton* back = nullptr;
    O3DCheckbox* soundBox = nullptr;
    O3DCheckbox* musicBox = nullptr;
    O3DCheckbox* hintsBox = nullptr;
    O3DCheckbox* box1024 = nullptr;
    O3DCheckbox* box800 = nullptr;
    O3DSlider* soundSlider = nullptr;
    O3DSlider* musicSlider = nullptr;
    // 0 800 x 600, 1 1024 x 768.
    int32_t chosenResolution = 0;
};
