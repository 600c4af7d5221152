/*
 * Edits g_Options through check boxes and sliders. Init fills the controls from the options and
 * keeps a copy of the sound and music settings. While the screen is shown, Update copies the
 * sliders into the options and on to g_Sound and g_Music, and clicks on the music and sound boxes
 * act at once. Accept stores the remaining choices; Restore writes the copy back. Both set result
 * and then close.
 */
#include "app/screens/GOptionsWnd.h"

#include "app/GOptions.h"
#include "app/screens/GCommand.h"
#include "app/screens/GIScreenOwner.h"
#include "core/OMusic.h"
#include "core/OSound.h"
#include "ui/O3DButton.h"
#include "ui/O3DCheckbox.h"
#include "ui/O3DSlider.h"

#include <string>

namespace {
// The reverse of the division in AddSlider: a slider at 0.5 gives 32767.5, stored as 32767.
int VolumeOf(const O3DSlider* slider)
{
    // Truncated toward zero.
    return static_cast<int>(static_cast<double>(slider->GetValue()) * GOptionsWnd::VOLUME_RANGE);
}

// Turning music on picks a random track, so calling this while music plays would change the track.
void StartOrStopMusic(bool on)
{
    if (g_Music == nullptr) {
        return;
    }
    if (on) {
        g_Music->Play(OMusic::RANDOM_TRACK);
    } else {
        g_Music->Stop();
    }
}
} // namespace

GOptionsWnd::GOptionsWnd() = default;

GOptionsWnd::~GOptionsWnd() = default;

// The suffix completes all four model names: "04" gives "chkbox_empty_normal04" and
// "chkbox_normal04". A null name leaves the box unnamed.
O3DCheckbox* GOptionsWnd::AddBox(OGroupModel* scene, const char* suffix, int state, const char* name)
{
    const std::string s = suffix;
    const std::string emptyNormal = "chkbox_empty_normal" + s;
    const std::string emptyActive = "chkbox_empty_active" + s;
    const std::string tickedNormal = "chkbox_normal" + s;
    const std::string tickedActive = "chkbox_active" + s;
    O3DCheckbox* box = AddCheckbox(scene, emptyNormal.c_str(), emptyActive.c_str(), tickedNormal.c_str(),
        tickedActive.c_str(), state);
    if (name != nullptr) {
        box->SetName(name);
    }
    return box;
}

O3DSlider* GOptionsWnd::AddSlider(const char* part, int volume, const char* name)
{
    const std::string p = part;
    const std::string normal = "slider_normal_" + p;
    const std::string active = "slider_active_" + p;
    const std::string pressed = "slider_pressed_" + p;
    auto* slider = new O3DSlider(&screenModel, nullptr, nullptr, nullptr, normal.c_str(), active.c_str(),
        pressed.c_str());
    slider->drawn = false;
    // VOLUME_RANGE is a double, so this is not an integer division, which would give 0 for every
    // volume below 65535.
    slider->SetValue(static_cast<float>(volume / VOLUME_RANGE));
    slider->SetName(name);
    AddChild(slider);
    return slider;
}

bool GOptionsWnd::Init(GIScreenOwner* newOwner, int keep, int command)
{
    if (!ReadScreenModel(FILE_NAME, "GOptionsWnd::Init")) {
        return false;
    }
    // The music box's looks have no suffix: they are found in their own
    // group. Without it (the lookup logs that) the box has no states.
    auto* musicGroup = dynamic_cast<OGroupModel*>(screenModel.FindModel("checkbox_music").Get());
    musicBox = AddBox(musicGroup, "", g_Options.iMusic ? 1 : 0, "cbMusic");
    musicSlider = AddSlider("music", g_Options.iMusicVolume, "slMusic");
    soundBox = AddBox(&screenModel, "01", g_Options.iSound ? 1 : 0, "cbSound");
    soundSlider = AddSlider("sound", g_Options.iSoundVolume, "slSound");
    // The two boxes are filled from one value, so at most one starts ticked.
    box800 = AddBox(&screenModel, "02", g_Options.iResolution == 0 ? 1 : 0, nullptr);
    box1024 = AddBox(&screenModel, "03", g_Options.iResolution == 1 ? 1 : 0, nullptr);
    hintsBox = AddBox(&screenModel, "04", g_Options.iShowBonusInfo ? 1 : 0, "cbShowHints");
    ok = AddButton("btn_ok_normal", "btn_ok_active", "btn_ok_pressed");
    back = AddButton("btn_back_normal", "btn_back_active", "btn_back_pressed");

    // Taken before the screen is shown, because from then on Update overwrites the volumes in
    // g_Options every frame.
    savedSoundVolume = g_Options.iSoundVolume;
    savedMusicVolume = g_Options.iMusicVolume;
    savedMusic = g_Options.iMusic;
    savedSound = g_Options.iSound;
    chosenResolution = g_Options.iResolution;
    return Setup(newOwner, keep, command);
}

void GOptionsWnd::Update(float dt)
{
    GInterface::Update(dt);
    if (musicBox == nullptr) {
        // Init has not read the scene.
        return;
    }
    // Restricted to the shown state so that the volumes Restore puts back are not overwritten from
    // the sliders while the screen closes.
    if (IsShown()) {
        g_Options.iSoundVolume = VolumeOf(soundSlider);
        g_Options.iMusicVolume = VolumeOf(musicSlider);
        if (g_Sound != nullptr) {
            g_Sound->SetVolume(g_Options.iSoundVolume);
        }
        if (g_Music != nullptr) {
            g_Music->SetVolume(g_Options.iMusicVolume);
        }
    }
    // Set again every frame because a click also steps the clicked box itself: clicking the box
    // that is already chosen would otherwise leave both empty.
    if (chosenResolution == 1) {
        box1024->Select(1);
        box800->Select(0);
    } else if (chosenResolution == 0) {
        box800->Select(1);
        box1024->Select(0);
    }
}

// The keys go through OnChildClick, so they sound and act just like a click on the button. Other
// keys are ignored.
void GOptionsWnd::OnKeyDown(int key, bool* allow)
{
    if (!IsShown()) {
        return;
    }
    const int code = key & 0xFFFF;
    if (code == KEY_ESCAPE) {
        OnChildClick(back, key, allow);
    } else if (code == KEY_ENTER) {
        OnChildClick(ok, key, allow);
    }
}

void GOptionsWnd::OnChildClick(OControl* child, int key, bool* allow)
{
    if (!IsShown()) {
        return;
    }
    GInterface::OnChildClick(child, key, allow);
    if (child == nullptr) {
        return;
    }
    if (child == musicBox) {
        // Index 0 means the box was empty and is about to be ticked, so the music goes on; any
        // other index turns it off.
        g_Options.iMusic = musicBox->GetIndex() == 0;
        StartOrStopMusic(g_Options.iMusic);
    } else if (child == soundBox) {
        g_Options.iSound = soundBox->GetIndex() == 0;
        if (g_Sound != nullptr) {
            g_Sound->SetEnabled(g_Options.iSound);
        }
    } else if (child == box1024) {
        chosenResolution = 1;
    } else if (child == box800) {
        chosenResolution = 0;
    } else if (child == ok) {
        Accept();
    } else if (child == back) {
        Restore();
    }
}

void GOptionsWnd::Accept()
{
    result = {0, CMD_OPTIONS_DONE};
    // Compared before the store, since afterwards the two are equal. The store in turn has to
    // precede ApplyResolution, which reads the resolution from the options.
    const bool changed = g_Options.iResolution != chosenResolution;
    g_Options.iResolution = chosenResolution;
    if (changed && owner != nullptr) {
        owner->ApplyResolution();
    }
    // Unlike the music and sound boxes above, this box is not the one being clicked, so its index
    // is its current state and not 0 means ticked.
    g_Options.iShowBonusInfo = hintsBox->GetIndex() != 0;
    SetScreenState(SCREEN_CLOSING);
}

// Resolution and hints need no undoing, as only Accept writes them to the options.
void GOptionsWnd::Restore()
{
    g_Options.iSound = savedSound;
    g_Options.iSoundVolume = savedSoundVolume;
    g_Options.iMusicVolume = savedMusicVolume;
    if (g_Sound != nullptr) {
        g_Sound->SetVolume(g_Options.iSoundVolume);
        g_Sound->SetEnabled(g_Options.iSound);
    }
    if (g_Music != nullptr) {
        g_Music->SetVolume(g_Options.iMusicVolume);
    }
    // Only a real change starts or stops the music; otherwise Back would swap the playing track
    // for another random one.
    if (g_Options.iMusic != savedMusic) {
        g_Options.iMusic = savedMusic;
        StartOrStopMusic(savedMusic);
    }
    result = {1, CMD_NONE};
    SetScreenState(SCREEN_CLOSING);
}
