/*
 * Holds the table of data files, each with the game's spelling of its name, a description and, for
 * screens, the named nodes inside, and answers questions about those names. The table is built
 * once, on the first request: a fixed list is extended with the bonus-information scenes taken
 * from the level design in LevelSet.cpp and then stays unchanged for the rest of the run. A lookup
 * searches it by exact spelling and returns a pointer into it. Turning a game name into the path
 * on disk is a separate step that does not consult the table, so look up with the unconverted
 * name.
 */
#include "Manifest.h"

#include "LevelSet.h"

#include <cctype>

namespace {
// One bonus-information scene for each one the level set names.
std::vector<MkFile> WithBonusInfoFiles(std::vector<MkFile> files)
{
    // The names come from the strategy levels first and then the arcade levels, with repeats and
    // empty entries already dropped. Both level tables name the same eleven scenes in a different
    // order, so the loop adds eleven entries, info_remove_line.yrn first and info_finish_level.yrn
    // last. A scene newly named in a level's row reaches the manifest through this loop with no
    // edit here. The returned vector is a temporary, but the range-for keeps it alive until the
    // loop ends, so the reference to each name stays valid.
    for (const std::string& name : LevelSetBonusInfoNames()) {
        // The level table holds bare file names, and BuildLevelConfigText writes them bare into
        // the configuration; the folder is put in front here. So info_turtle.yrn becomes
        // data/info_turtle.yrn, and that is the spelling MkFindFile needs. The nine nodes are two
        // looks for each of the two box states, since active and pressed share one, three looks
        // for OK, the ball and the hint. The list does not depend on the name, so a node added
        // here is added for all eleven scenes.
        files.push_back({"data/" + name,
            "bonus information: chunk 40, an opaque panel naming the bonus, its ball and hint, the check box "
            "\"nicht mehr zeigen\" and OK, quarter-turn authored",
            {{"checkbox_empty_normal", "empty box, normal"}, {"checkbox_empty_active", "empty box, active and pressed"},
                {"checkbox_normal", "ticked box, normal"}, {"checkbox_active", "ticked box, active and pressed"},
                {"btn_ok_normal", "OK \"OK\", normal"}, {"btn_ok_active", "OK, active"},
                {"btn_ok_pressed", "OK, pressed"}, {"bonus", "the bonus ball, turning"},
                {"hint", "the hint text"}}});
    }
    // Returning the by-value parameter moves it, so the entries with their strings and node lists
    // are not copied again on the way into the static. Taking the vector by value is also what
    // lets the loop append freely: the caller's braces build a fresh vector that belongs to this
    // function. The fixed entries stay in front, so the bonus scenes follow sounds/lagoon.mid.
    return files;
}
} // namespace

// The first call pays for building the table; later calls hand back the same one. Because the
// static lives inside the function, the table is ready whenever it is first asked for, even from
// another file's static initialiser, whatever order the files are initialised in. The level rows
// it draws on are constants that need no set-up at run time, so this holds for the bonus names
// too. The reference stays valid until static objects are destroyed at exit.
const std::vector<MkFile>& MkManifest()
{
    // An entry is the name, a description and, for the screens, a list of nodes with what each one
    // shows. Names keep their mixed spelling, DATA/ beside data/ and backslashes for the wave
    // files, so a new entry must use the spelling that lookups will pass. Node names follow no
    // single pattern (new_game_03 beside new_game_2, btn_ok_normal02 beside btn_ok_normal) and
    // cannot be derived from a sibling. In a literal, a hex escape swallows every hex digit after
    // it; that is why the pick_game text closes the string after \xF3 and starts a new one for
    // "ck", c being such a digit.
    static const std::vector<MkFile> files = WithBonusInfoFiles({
        {"DATA/bubbles.cfg", "the level configuration: encrypted key-value text, both game kinds' fields and levels"},
        {"DATA/abc.tga", "letters font: 32-bit TGA with alpha, 10 x 8 cells over u 0..0.9765625, A-Z a-z and "
                         "the punctuation row in cells 0-75, '?' in cell 66"},
        {"DATA/abc_ger.tga", "German letters font: 32-bit TGA with alpha, 10 x 8 cells, the bytes C0 C5 CE D3 F6 "
                             "E0 E5 EE F3 in cells 0-8"},
        {"DATA/numbers.tga", "digits font: 32-bit TGA with alpha, 10 x 1 cells over u 0..0.9765625, \"1234567890\""},
        // The shared textures, by their index in the game's table.
        {"data/gr3.tga", "texture 0, burst and particle sprite: 32-bit TGA 256 x 256, a soft bead of light on "
                         "transparent, sphere-mapped by the game"},
        {"data/lu1.tga", "texture 4, finish-level symbol of colour 0: 32-bit TGA 256 x 256, opaque"},
        {"data/lu2.tga", "texture 5, finish-level symbol of colour 1: 32-bit TGA 256 x 256, opaque"},
        {"data/lu3.tga", "texture 6, finish-level symbol of colour 2: 32-bit TGA 256 x 256, opaque"},
        {"data/lu4.tga", "texture 7, finish-level symbol of colour 3: 32-bit TGA 256 x 256, opaque"},
        {"data/lu5.tga", "texture 8, finish-level symbol of colour 4: 32-bit TGA 256 x 256, opaque"},
        {"data/lu6.tga", "texture 9, finish-level symbol of colour 5: 32-bit TGA 256 x 256, opaque"},
        {"data/lu7.tga", "texture 10, finish-level symbol of colour 6: 32-bit TGA 256 x 256, opaque"},
        {"DATA/environment.tga", "texture 11, environment sphere map added to the balls: 32-bit TGA 256 x 256, "
                                 "dark but for light from above"},
        {"DATA/path.tga", "texture 12, aiming dot: 32-bit TGA 256 x 256 with alpha"},
        {"DATA/shine.tga", "texture 13, highlight sphere map added over the balls: 32-bit TGA 256 x 256, black "
                           "but for the spot"},
        {"DATA/glow.tga", "texture 14, halo added behind the balls: 32-bit TGA 256 x 256, black at the edges"},
        {"DATA/cursor.tga", "texture 15, game cursor: 32-bit TGA 64 x 64 with alpha, arrow tip at the top left"},
        {"DATA/cursor2.tga", "texture 16, screen cursor: 32-bit TGA 64 x 64 with alpha, arrow tip at the top left"},
        {"DATA/water_sphere_reflection.tga", "water surface reflection sphere map (unit 1, added): 32-bit TGA "
                                             "256 x 256"},
        {"DATA/f_arc.jpg", "arcade sea floor: baseline colour JPEG 512 x 512, cool sand"},
        {"DATA/f_str.jpg", "strategy sea floor: baseline colour JPEG 512 x 512, warm sand"},
        // The shared models, by their index in the game's table; every file one group.
        {"data/gsphere.yrn", "model 0: chunk 40 at entry 0, first child a ball of radius 1 (~200 triangles) with normals and "
                             "material 0"},
        {"data/white.yrn", "model 1: chunk 40 at entry 0, first child a ball of radius 1 with material 0"},
        {"data/empty.yrn", "models 2 and 3: chunk 40 at entry 0, first child a ball of radius 1 whose material 0 has its own "
                           "texture in slot 0"},
        {"data/bomb.yrn", "model 6: chunk 40 at entry 0, first child the ball (material 0), the bomb symbol on +z"},
        {"data/bondc.yrn", "model 7: chunk 40 at entry 0, first child the ball (material 0), a cross on +z"},
        {"data/boneb.yrn", "model 8: chunk 40 at entry 0, first child the ball (material 0), a bomb in rays on +z"},
        {"data/bonsuper.yrn", "model 9: chunk 40 at entry 0, first child the ball (material 0), a lightning mark on +z"},
        {"data/turtle.yrn", "model 10: chunk 40 at entry 0, first child the ball (material 0), a turtle on +z"},
        {"data/bonrep.yrn", "model 11: chunk 40 at entry 0, first child the ball (material 0), three colour bands on +z"},
        {"data/stone.yrn", "model 12: chunk 40 at entry 0, first child a rounded stone with material 0 and a grain texture"},
        {"data/stone2.yrn", "model 13: chunk 40 at entry 0, first child a second rounded stone with material 0"},
        {"data/x2.yrn", "model 14: chunk 40 at entry 0, first child the ball (material 0), a times-two sign on +z"},
        {"data/level_up.yrn", "model 15: chunk 40 at entry 0, first child a textured ball whose material 0 takes the lu pictures"},
        {"data/path.yrn", "model 16: chunk 40 at entry 0, first child the ball (material 0), a row of dots on +z"},
        {"data/bonrem.yrn", "model 17: chunk 40 at entry 0, first child the ball (material 0), a double arrow on +y with a move track "
                            "(38)"},
        {"data/flower_r.yrn", "model 18: chunk 40 at entry 0, a cup of petals on a stalk, y up; child \"cup\" carries a "
                              "move track (38) and a turn track (39) about y, one unit of 600 ms a bounce (down, up, "
                              "settle), at rest at 0 and 1; the group itself has no track"},
        {"data/lnd_str.yrn", "model 19: chunk 40 at entry 0, rocks and kelp round the pool; swaying kelp (turn tracks 39)"},
        {"data/lnd_arc.yrn", "model 20: chunk 40 at entry 0, rocks round the pool"},
        {"data/menu.yrn", "model 21: chunk 40 at entry 0, first child a textured plate whose material 0 slot 0 holds three frames "
                          "side by side, u over the first third"},
        {"data/dragonfly.yrn", "model 22: chunk 40 at entry 0, authored 2.5 times its size with the front toward +z and y "
                               "up: thorax, two eyes, a banded tail toward -z and four translucent veined wings "
                               "\"wing_fl\", \"wing_fr\", \"wing_bl\", \"wing_br\" above the body, each beating on a "
                               "turn track (39) about z, one unit of 120 ms whose last key is its first; the group "
                               "itself has no track"},
        {"DATA/fish1_1.yrn", "model 23: chunk 40 at entry 0, long fish heading -x, y up; child \"tail\" wags on a turn "
                             "track (39) about y, one unit a wag of 500 ms whose last key is its first; the group itself "
                             "has no track"},
        {"DATA/fish1_2.yrn", "model 24: chunk 40 at entry 0, long fish heading -x, y up; child \"tail\" wags on a turn "
                             "track (39) about y, one unit a wag of 560 ms whose last key is its first; the group itself "
                             "has no track"},
        {"DATA/fish1_3.yrn", "model 25: chunk 40 at entry 0, long fish heading -x, y up; child \"tail\" wags on a turn "
                             "track (39) about y, one unit a wag of 620 ms whose last key is its first; the group itself "
                             "has no track"},
        {"DATA/fish2_1.yrn", "model 26: chunk 40 at entry 0, round fish heading -x, y up; child \"tail\" wags on a turn "
                             "track (39) about y, one unit a wag of 500 ms whose last key is its first; the group itself "
                             "has no track"},
        {"DATA/fish2_2.yrn", "model 27: chunk 40 at entry 0, round fish heading -x, y up; child \"tail\" wags on a turn "
                             "track (39) about y, one unit a wag of 560 ms whose last key is its first; the group itself "
                             "has no track"},
        {"DATA/fish2_3.yrn", "model 28: chunk 40 at entry 0, round fish heading -x, y up; child \"tail\" wags on a turn "
                             "track (39) about y, one unit a wag of 620 ms whose last key is its first; the group itself "
                             "has no track"},
        {"data/kit_group.yrn", "model kit proof: chunk 40 \"kit_group\" of three textured parts (30) \"kit_box\", "
                               "\"kit_ball\", \"kit_pillar\", one rotation track (39) on the group"},
        {"data/kit_nested.yrn", "model kit proof: chunk 40 \"kit_nested\" of 30 \"kit_floor\" (vertex track 42), "
                                "40 \"kit_middle\" (30 \"kit_inner_box\", tracks 38 and 43), 30 \"kit_plane\""},
        {"DATA/caustics.bmp", "caustics: 24-bit BMP, 256 x 256, a dim soft web of light on black that tiles without "
                              "seams; added on texture unit 1 over the pool floor, sphere-mapped"},
        // The screens. Each button's three looks in a row: normal, active,
        // pressed; the labels are the screens' own German texts.
        {"DATA/intro.yrn", "intro scene: chunk 40, child 0 the full-screen title picture (its first material "
                           "fades), bubbles rising over track time 0..1000; not turned, +y up",
            {{"title", "child 0: opaque 1024 x 768 title picture \"Glimmerdeep\" at z -50, faded by the intro"}}},
        {"DATA/main_menu.yrn", "main menu: chunk 40, an opaque frosted-glass panel and seven glass buttons, "
                               "authored for the screens' quarter turn (-z up, +y toward the viewer)",
            {{"new_game_1", "new game \"Neues Spiel\", normal"}, {"new_game_2", "new game, active"},
                {"new_game_03", "new game, pressed"}, {"continue_1", "continue \"Weiter\", normal"},
                {"continue_2", "continue, active"}, {"continue_3", "continue, pressed"},
                {"options_1", "options \"Optionen\", normal"}, {"options_2", "options, active"},
                {"options_3", "options, pressed"}, {"help_1", "help \"Hilfe\", normal"},
                {"help_2", "help, active"}, {"help_3", "help, pressed"}, {"demo_1", "demo \"Demo\", normal"},
                {"demo_2", "demo, active"}, {"demo_3", "demo, pressed"},
                {"top_10_1", "top ten \"Top 10\", normal"}, {"top_10_2", "top ten, active"},
                {"top_10_3", "top ten, pressed"}, {"exit_1", "exit \"Beenden\", normal"},
                {"exit_2", "exit, active"}, {"exit_3", "exit, pressed"}}},
        {"DATA/are_you_sure.yrn", "clear confirmation: chunk 40, an opaque panel asking \"Bestenliste l\xEEschen?\" "
                                  "and a yes and a no button, quarter-turn authored",
            {{"btn_yes_normal", "yes \"Ja\", normal"}, {"btn_yes_active", "yes, active"},
                {"btn_yes_pressed", "yes, pressed"}, {"btn_no_normal", "no \"Nein\", normal"},
                {"btn_no_active", "no, active"}, {"btn_no_pressed", "no, pressed"}}},
        {"DATA/quit_the_game.yrn", "quit confirmation: chunk 40, an opaque panel asking \"Spiel beenden?\" and a "
                                   "yes and a no button, quarter-turn authored",
            {{"btn_yes_normal", "yes \"Ja\", normal"}, {"btn_yes_active", "yes, active"},
                {"btn_yes_pressed", "yes, pressed"}, {"btn_no_normal", "no \"Nein\", normal"},
                {"btn_no_active", "no, active"}, {"btn_no_pressed", "no, pressed"}}},
        {"DATA/more.yrn", "closing picture: chunk 40 holding one opaque picture, quarter-turn authored",
            {{"Plane01", "the picture, all three looks of the one button"}}},
        // Label anchors: hidden boxes for labels of 20 x 25 units a character,
        // corners in the mesh and frame at the origin; the baseline at the
        // box's (min x, min y, max z).
        {"DATA/hi_score.yrn", "high-score entry: chunk 40, an opaque panel \"Neuer Rekord!\" with a score and a "
                              "name field and an OK and a cancel button, quarter-turn authored",
            {{"edit_score", "score field"}, {"score_text", "score label anchor, 9 columns, centred"},
                {"edit_name", "name field"}, {"name_text", "name label anchor, 18 columns"},
                {"btn_ok_normal", "OK \"OK\", normal"}, {"btn_ok_active", "OK, active"},
                {"btn_ok_pressed", "OK, pressed"}, {"btn_cancel_normal", "cancel \"Abbrechen\", normal"},
                {"btn_cancel_active", "cancel, active"}, {"btn_cancel_pressed", "cancel, pressed"}}},
        {"DATA/top_10.yrn", "top-ten table: chunk 40, an opaque panel \"Top 10\" with ten rows of name and score "
                            "fields, a clear and an OK button, quarter-turn authored",
            {{"edit_name01", "row 1 name field"}, {"name_text01", "row 1 name label anchor, 21 columns"}, {"edit_score01", "row 1 score field"}, {"score_text01", "row 1 score label anchor, 9 columns, right-aligned"},
                {"edit_name02", "row 2 name field"}, {"name_text02", "row 2 name label anchor, 21 columns"}, {"edit_score02", "row 2 score field"}, {"score_text02", "row 2 score label anchor, 9 columns, right-aligned"},
                {"edit_name03", "row 3 name field"}, {"name_text03", "row 3 name label anchor, 21 columns"}, {"edit_score03", "row 3 score field"}, {"score_text03", "row 3 score label anchor, 9 columns, right-aligned"},
                {"edit_name04", "row 4 name field"}, {"name_text04", "row 4 name label anchor, 21 columns"}, {"edit_score04", "row 4 score field"}, {"score_text04", "row 4 score label anchor, 9 columns, right-aligned"},
                {"edit_name05", "row 5 name field"}, {"name_text05", "row 5 name label anchor, 21 columns"}, {"edit_score05", "row 5 score field"}, {"score_text05", "row 5 score label anchor, 9 columns, right-aligned"},
                {"edit_name06", "row 6 name field"}, {"name_text06", "row 6 name label anchor, 21 columns"}, {"edit_score06", "row 6 score field"}, {"score_text06", "row 6 score label anchor, 9 columns, right-aligned"},
                {"edit_name07", "row 7 name field"}, {"name_text07", "row 7 name label anchor, 21 columns"}, {"edit_score07", "row 7 score field"}, {"score_text07", "row 7 score label anchor, 9 columns, right-aligned"},
                {"edit_name08", "row 8 name field"}, {"name_text08", "row 8 name label anchor, 21 columns"}, {"edit_score08", "row 8 score field"}, {"score_text08", "row 8 score label anchor, 9 columns, right-aligned"},
                {"edit_name09", "row 9 name field"}, {"name_text09", "row 9 name label anchor, 21 columns"}, {"edit_score09", "row 9 score field"}, {"score_text09", "row 9 score label anchor, 9 columns, right-aligned"},
                {"edit_name10", "row 10 name field"}, {"name_text10", "row 10 name label anchor, 21 columns"}, {"edit_score10", "row 10 score field"}, {"score_text10", "row 10 score label anchor, 9 columns, right-aligned"},
                {"btn_clear", "group of the clear button's looks, hidden while the table is empty"},
                {"btn_clear_normal", "clear \"L\xEEschen\", normal"}, {"btn_clear_active", "clear, active"},
                {"btn_clear_pressed", "clear, pressed"}, {"btn_ok_normal", "OK \"OK\", normal"},
                {"btn_ok_active", "OK, active"}, {"btn_ok_pressed", "OK, pressed"}}},
        {"DATA/pick_game.yrn", "game choice: chunk 40, an opaque panel \"Spiel w\xE0hlen\", the arcade and strategy "
                               "buttons, the level arrows either side of (113, -164) from the view's centre, and the "
                               "back button with its caption in two groups a first start hides, quarter-turn authored",
            {{"btn_quick_normal", "arcade \"Arcade\", normal"}, {"btn_quick_active", "arcade, active"},
                {"btn_quick_pressed", "arcade, pressed"}, {"btn_quiet_normal", "strategy \"Strategie\", normal"},
                {"btn_quiet_active", "strategy, active"}, {"btn_quit_pressed", "strategy, pressed"},
                {"arrow_left_normal", "level down \"<\", normal"}, {"arrow_left_active", "level down, active"},
                {"arrow_left_pressed", "level down, pressed"}, {"arrow_right_normal", "level up \">\", normal"},
                {"arrow_right_active", "level up, active"}, {"arrow_right_pressed", "level up, pressed"},
                {"btn_cancel_normal", "back \"Zur\xF3" "ck\", normal, inside btn_cancel"},
                {"btn_back_active", "back, active, inside btn_cancel"},
                {"btn_back_pressed", "back, pressed, inside btn_cancel"},
                {"btn_cancel", "group of the back button's looks, hidden on a first start"},
                {"top_label", "group of the level caption \"Level\", hidden on a first start"}}},
        {"DATA/help.yrn", "help: chunk 40, an opaque panel \"Hilfe\", three tabs, OK, the page arrows in their groups "
                          "and five text pages in German, quarter-turn authored",
            {{"btn_bonuses_normal", "bonuses tab \"Boni\", normal"}, {"btn_bonuses_active", "bonuses tab, active"},
                {"btn_bonuses_pressed", "bonuses tab, pressed"}, {"btn_modes_normal", "modes tab \"Spielarten\", normal"},
                {"btn_modes_active", "modes tab, active"}, {"btn_modes_pressed", "modes tab, pressed"},
                {"btn_legend_normal", "legend tab \"Legende\", normal"}, {"btn_legend_active", "legend tab, active"},
                {"btn_legend_pressed", "legend tab, pressed"}, {"btn_ok_normal02", "OK \"OK\", normal"},
                {"btn_ok_active02", "OK, active"}, {"btn_ok_pressed02", "OK, pressed"},
                {"arrow_up_normal", "previous page, normal, inside arrow_up"}, {"arrow_up_active", "previous page, active"},
                {"arrow_up_pressed", "previous page, pressed"},
                {"arrow_down_normal", "next page, normal, inside arrow_down"}, {"arrow_down_active", "next page, active"},
                {"arrow_down_pressed", "next page, pressed"},
                {"help_main_background", "page 0: the rules \"Spielregeln\""},
                {"help_legend_background", "page 1: the legend \"Legende\""},
                {"help_modes_background", "page 2: the game kinds \"Spielarten\""},
                {"help_bonus_background1", "page 3: bonuses \"Boni (1)\""},
                {"help_bonus_background2", "page 4: bonuses \"Boni (2)\""},
                {"arrow_up", "group of the previous-page arrow's looks"},
                {"arrow_down", "group of the next-page arrow's looks"}}},
        {"DATA/options.yrn", "options: chunk 40, an opaque panel \"Optionen\", the music and sound boxes each with its "
                             "volume slider (the thumb's looks in a group moved from value 0 to 1 over track time "
                             "0..1), the two resolutions as rings, the bonus-information box, OK and back, "
                             "quarter-turn authored",
            {{"checkbox_music", "group of the music box's looks"},
                {"chkbox_empty_normal", "music \"Musik\" off, normal, inside checkbox_music"},
                {"chkbox_empty_active", "music off, active and pressed"}, {"chkbox_normal", "music on, normal"},
                {"chkbox_active", "music on, active and pressed"},
                {"slider_music", "group of the music thumb, move track from value 0 to 1"},
                {"slider_normal_music", "music volume thumb, normal"}, {"slider_active_music", "music thumb, active"},
                {"slider_pressed_music", "music thumb, pressed"},
                {"chkbox_empty_normal01", "sound \"Kl\xE0nge\" off, normal"},
                {"chkbox_empty_active01", "sound off, active and pressed"}, {"chkbox_normal01", "sound on, normal"},
                {"chkbox_active01", "sound on, active and pressed"},
                {"slider_sound", "group of the sound thumb, move track from value 0 to 1"},
                {"slider_normal_sound", "sound volume thumb, normal"}, {"slider_active_sound", "sound thumb, active"},
                {"slider_pressed_sound", "sound thumb, pressed"},
                {"chkbox_empty_normal02", "\"800 x 600\" not chosen, normal"},
                {"chkbox_empty_active02", "800 x 600 not chosen, active and pressed"},
                {"chkbox_normal02", "800 x 600 chosen, normal"},
                {"chkbox_active02", "800 x 600 chosen, active and pressed"},
                {"chkbox_empty_normal03", "\"1024 x 768\" not chosen, normal"},
                {"chkbox_empty_active03", "1024 x 768 not chosen, active and pressed"},
                {"chkbox_normal03", "1024 x 768 chosen, normal"},
                {"chkbox_active03", "1024 x 768 chosen, active and pressed"},
                {"chkbox_empty_normal04", "bonus information \"Bonus-Infos zeigen\" off, normal"},
                {"chkbox_empty_active04", "bonus information off, active and pressed"},
                {"chkbox_normal04", "bonus information on, normal"},
                {"chkbox_active04", "bonus information on, active and pressed"},
                {"btn_ok_normal", "OK \"OK\", normal"}, {"btn_ok_active", "OK, active"},
                {"btn_ok_pressed", "OK, pressed"}, {"btn_back_normal", "back \"Zur\xF3\" \"ck\", normal"},
                {"btn_back_active", "back, active"}, {"btn_back_pressed", "back, pressed"}}},
        // Loaded by GLoadSoundList (0-42) and played by id; each 50-800 ms, peak about -3 dBFS.
        {"SOUNDS\\0.wav", "16-bit mono 22,050 Hz PCM, a plain bubble rises"},
        {"SOUNDS\\1.wav", "16-bit mono 22,050 Hz PCM, a remove-line bubble rises"},
        {"SOUNDS\\2.wav", "16-bit mono 22,050 Hz PCM, a multiply-score bubble rises"},
        {"SOUNDS\\3.wav", "16-bit mono 22,050 Hz PCM, a finish-level bubble rises"},
        {"SOUNDS\\4.wav", "16-bit mono 22,050 Hz PCM, a show-path bubble rises"},
        {"SOUNDS\\5.wav", "16-bit mono 22,050 Hz PCM, a timer bomb rises, and a bomb starts ticking"},
        {"SOUNDS\\6.wav", "16-bit mono 22,050 Hz PCM, a colour-destroy bubble rises"},
        {"SOUNDS\\7.wav", "16-bit mono 22,050 Hz PCM, an explode-bombs bubble rises"},
        {"SOUNDS\\8.wav", "16-bit mono 22,050 Hz PCM, a repaint bubble rises"},
        {"SOUNDS\\9.wav", "16-bit mono 22,050 Hz PCM, a turtle bubble rises"},
        {"SOUNDS\\10.wav", "16-bit mono 22,050 Hz PCM, a superman bubble rises"},
        {"SOUNDS\\11.wav", "16-bit mono 22,050 Hz PCM, a rock rises"},
        {"SOUNDS\\12.wav", "16-bit mono 22,050 Hz PCM, a colour has vanished from the field"},
        {"SOUNDS\\13.wav", "16-bit mono 22,050 Hz PCM, the shot bounces off a wall"},
        {"SOUNDS\\14.wav", "16-bit mono 22,050 Hz PCM, the launcher fires"},
        {"SOUNDS\\15.wav", "16-bit mono 22,050 Hz PCM, never played but loaded: 20 ms near silence"},
        {"SOUNDS\\16.wav", "16-bit mono 22,050 Hz PCM, a black bubble rises"},
        {"SOUNDS\\17.wav", "16-bit mono 22,050 Hz PCM, a shot lands and bursts nothing"},
        {"SOUNDS\\18.wav", "16-bit mono 22,050 Hz PCM, a cut-off bubble drops"},
        {"SOUNDS\\19.wav", "16-bit mono 22,050 Hz PCM, ambient water, one of 19-21 at random"},
        {"SOUNDS\\20.wav", "16-bit mono 22,050 Hz PCM, ambient water, one of 19-21 at random"},
        {"SOUNDS\\21.wav", "16-bit mono 22,050 Hz PCM, ambient water, one of 19-21 at random"},
        {"SOUNDS\\22.wav", "16-bit mono 22,050 Hz PCM, a joker bubble rises"},
        {"SOUNDS\\23.wav", "16-bit mono 22,050 Hz PCM, the game is lost"},
        {"SOUNDS\\24.wav", "16-bit mono 22,050 Hz PCM, a button is clicked"},
        {"SOUNDS\\25.wav", "16-bit mono 22,050 Hz PCM, the dragonfly takes off or lands"},
        {"SOUNDS\\26.wav", "16-bit mono 22,050 Hz PCM, the sinking field nears the bottom"},
        {"SOUNDS\\27.wav", "16-bit mono 22,050 Hz PCM, never played but loaded: 20 ms near silence"},
        {"SOUNDS\\28.wav", "16-bit mono 22,050 Hz PCM, never played but loaded: 20 ms near silence"},
        {"SOUNDS\\29.wav", "16-bit mono 22,050 Hz PCM, never played but loaded: 20 ms near silence"},
        {"SOUNDS\\30.wav", "16-bit mono 22,050 Hz PCM, never played but loaded: 20 ms near silence"},
        {"SOUNDS\\31.wav", "16-bit mono 22,050 Hz PCM, never played but loaded: 20 ms near silence"},
        {"SOUNDS\\32.wav", "16-bit mono 22,050 Hz PCM, bubbles burst"},
        {"SOUNDS\\33.wav", "16-bit mono 22,050 Hz PCM, never played but loaded: 20 ms near silence"},
        {"SOUNDS\\34.wav", "16-bit mono 22,050 Hz PCM, never played but loaded: 20 ms near silence"},
        {"SOUNDS\\35.wav", "16-bit mono 22,050 Hz PCM, never played but loaded: 20 ms near silence"},
        {"SOUNDS\\36.wav", "16-bit mono 22,050 Hz PCM, never played but loaded: 20 ms near silence"},
        {"SOUNDS\\37.wav", "16-bit mono 22,050 Hz PCM, never played but loaded: 20 ms near silence"},
        {"SOUNDS\\38.wav", "16-bit mono 22,050 Hz PCM, never played but loaded: 20 ms near silence"},
        {"SOUNDS\\39.wav", "16-bit mono 22,050 Hz PCM, never played but loaded: 20 ms near silence"},
        {"SOUNDS\\40.wav", "16-bit mono 22,050 Hz PCM, a level is cleared"},
        {"SOUNDS\\41.wav", "16-bit mono 22,050 Hz PCM, a timer bomb explodes"},
        {"SOUNDS\\42.wav", "16-bit mono 22,050 Hz PCM, a level begins"},
        {"sounds/reef.mid", "format-0 General MIDI music, harp, marimba, pad, bass, C major, 80 bpm, loops"},
        {"sounds/kelp.mid", "format-0 General MIDI music, harp, marimba, pad, bass, A minor, 72 bpm, loops"},
        {"sounds/lagoon.mid", "format-0 General MIDI music, harp, marimba, pad, bass, F major, 88 bpm, loops"},
    });
    // If several threads make the first call together, the others wait here until the one building
    // the table has finished. The functions called during the build must not ask for MkManifest
    // themselves: entering the initialiser again while it runs is undefined behaviour, and
    // LevelSetBonusInfoNames keeps to this by reading only the level tables. The vector is const,
    // so no caller can append to it; growth could move the entries and leave pointers from
    // MkFindFile dangling.
    return files;
}

// Walks the table from the front and stops at the first match, so a miss costs a full pass. No two
// entries share a name at present, and the order therefore does not affect the answer. Were a name
// entered twice, the earlier entry would win and the later one could never be found; a fixed entry
// would hide a bonus scene of the same name, since those are appended at the end.
const MkFile* MkFindFile(const std::string& gameName)
{
    // Bound by reference so that the address taken below is that of the element in the static
    // table; a copy would die with its pass of the loop and leave the returned pointer dangling.
    // The call in the loop header is evaluated once, not for each pass, and builds the table if
    // nothing has asked for it before.
    for (const MkFile& file : MkManifest()) {
        // The comparison is byte for byte, with no folding of case or slashes. SOUNDS\0.wav finds
        // its entry, but sounds/0.wav, the form MkWrittenName makes of it, finds nothing. Only
        // entries already in lower case with forward slashes, such as data/gr3.tga or
        // sounds/reef.mid, are found under both forms.
        if (file.gameName == gameName) {
            // The entry still belongs to the table: the caller must not delete it, and may keep
            // the pointer after the call without copying the entry. Looking up the same name again
            // gives the same address.
            return &file;
        }
    }
    // Null is the ordinary answer for a name outside the table, and nothing is printed here, so
    // the caller has to test the pointer before reading the entry. A slip in the folder's case
    // ends here as well: DATA/info_turtle.yrn misses, because the bonus scenes are entered under
    // data/.
    return nullptr;
}

// Changes one character at a time and so keeps the length. The result is relative to the output
// folder: MakeLevelConfig puts OUTDIR and a slash before data/bubbles.cfg. The main function
// creates the folders data and sounds in lower case beforehand, and on a case-sensitive file
// system a name left as DATA/bubbles.cfg would point to a folder that was not made. The manifest
// is not consulted, so a misspelt name is converted as readily as a listed one.
std::string MkWrittenName(const std::string& gameName)
{
    // Works on a copy, so the caller keeps the game's spelling, which MkFindFile still needs. An
    // empty name leaves the loop nothing to do and comes back empty.
    std::string name = gameName;
    // Each character is taken by reference, so the assignment rewrites the copy in place; taken by
    // value, the loop would leave the result unchanged.
    for (char& c : name) {
        // On a POSIX system a backslash is an ordinary character, so SOUNDS\40.wav would be a
        // single file name in the output folder; as sounds/40.wav it lands in the sounds folder.
        // The inner cast is needed because plain char may be signed, and tolower is undefined for
        // negative values other than EOF. The outer cast turns its int result back into a char.
        // Digits, dots and forward slashes pass through tolower unchanged.
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Converting a second time changes nothing, so a name already in written form may be passed
    // again. The original spelling cannot be recovered from the result, and names that differ only
    // in case or in the kind of slash end up as one path: DATA/path.tga and data/path.tga would
    // both give data/path.tga. The table holds no such pair, and a new entry must not create one,
    // or two entries would stand for the same file on disk.
    return name;
}
