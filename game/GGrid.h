#pragma once

#include "game/GGridState.h"
#include "game/GVector2.h"

#include <deque>
#include <memory>
#include <vector>

class GBubble;
class GGame;
class GLevelConfig;
class GTimerBomb;
class OKeyValueStore;

// The hexagonal field of W x H cells. Owns every bubble in its cells and in its
// dying list. Cell i is row i / W, column i mod W, row 0 at the top.
class GGrid {
public:
    GGrid();
    virtual ~GGrid();

    GGrid(const GGrid&) = delete;
    GGrid& operator=(const GGrid&) = delete;

    // State handlers and the step of the state machine.
    virtual void OnBorn();
    virtual void OnBornDelayed();
    virtual void OnClearAll();
    virtual void OnIdle();
    virtual void OnMove();
    virtual void OnBurst();
    virtual void OnRepaint();
    virtual void OnFall();
    virtual void OnFinished() {}
    virtual bool Step();

    // Geometry.
    virtual GVector2 CellCenter(int cell) const;
    virtual int NearestCell(const GVector2& point) const;
    virtual int CellCoord(int cell, int axis) const;
    virtual int Neighbour(int cell, int axis, int side) const;
    virtual GVector2 AxisVector(int axis) const;
    virtual void CollectColours(std::vector<int>& list) const;
    virtual void Save(OKeyValueStore& store, const char* prefix) const;
    [[nodiscard]] virtual bool Load(OKeyValueStore& store, const char* prefix);
    virtual bool SupermanHit(int cell, GBubble* superman);

    // Cells.
    void Create(GGame* owner, std::vector<int>* colours, int w, int h, int h0);
    void ClearCells();
    void FreeCells();
    void AttachToScene();
    int GetCellCount() const { return Field_W * Field_H; }
    // Cell i, or a scratch cell holding nothing for any i off the field.
    std::unique_ptr<GBubble>& CellRef(int i);
    GBubble* Cell(int i) const;
    GVector2 GetVelocity() const;
    void SetPaused(bool flag) { paused = flag; }
    int GetState() const { return GridState; }
    int GetAxisCount() const { return axesNumber; }
    int GetWidth() const { return Field_W; }
    int GetHeight() const { return Field_H; }
    int NearestFreeCell(const GVector2& point) const;
    int CellOf(const GBubble* bubble) const;
    bool AreNeighbours(int a, int b) const;

    // Row queries; rocks never count as bubbles here.
    int LowestRow() const;
    int FreeRows() const;
    bool RowsFit(int n) const;
    int CountBubbles() const;
    bool IsCleared(bool blackCounts) const;
    bool IsEmpty() const { return IsCleared(false); }

    // Groups.
    void FindCluster(int cell, std::deque<int>& queue, bool anyColour);
    void QueueCluster(int cell);
    void FindFloating(std::deque<int>& out);

    // Animations the rules start.
    void BurstCell(int cell);
    void BurstCluster(int cell);
    void RepaintCluster(int cell, int colour, bool append);
    void DropFloating();
    void AddLines(int n, std::vector<int>* colours);
    void SetLinesToRemove(int n) { NumLinesToRemove = n; }
    void RemoveLines(int n);

    // Placing and counting. The grid takes a placed bubble; a refused one stays the caller's.
    [[nodiscard]] bool PlaceBubble(std::unique_ptr<GBubble>& bubble, int cell);
    void SetWeights(int white, int black, int removeLines, int finishLevel, int doubleScore, int showPath,
                    int timerBomb, int destroyColour, int explodeBombs, int turtle);
    int GetNumDiedBubbles() const { return NumDiedBubbles; }
    int GetNumBangedBubbles() const { return NumBangedBubbles; }

    // Bonus effects on the field.
    bool ExplodeTimerBomb(GTimerBomb* bomb);
    void ExplodeAllBombs(GBubble* bonus);
    void DestroyColour(GBubble* bonus);
    bool IsSupported(int cell, int from);
    int RandomFreeNeighbour(int cell, int from, int flag);

    // The state machine.
    void Update(double dt);
    void SetState(int s) { GridState = s; }
    void SetIdle();
    void SetFinished() { GridState = GRID_FINISHED; }
    void ClearField();
    void StartMoveDown();
    void StartMoveUp();
    void FillTopRow(bool flag);
    void BurstTopRow();
    void SetArcade(bool flag, double minSpeed, double maxSpeed);
    void AddSpeed(double delta);
    void StartTurtle() { turtle_speed = 1.0; }
    void StopTurtle() { turtle_speed = 0; }

    // The factory and the level build.
    std::unique_ptr<GBubble> CreateBubble(int cell, int state);
    int PickColor(int kind);
    void BuildLevel(int linesToAppear);
    // A bubble of that kind as the loaders make it (colour 0), or null for a kind outside 0..11.
    std::unique_ptr<GBubble> MakeBubbleOfKind(int kind);

    // Read-only views for the physics, the scene and tests.
    const std::deque<int>& WorkQueue() const { return vBornBubbles; }
    const std::deque<std::unique_ptr<GBubble>>& DyingBubbles() const { return dyingBubbles; }
    int GetRepaintColor() const { return repaintColor; }
    int GetLinesToRemove() const { return NumLinesToRemove; }
    int GetMoveDownNumber() const { return Move_Down_Number; }

    // Arcade fields (the arcade game drives them).
    bool quickAddStarted = false;
    double arcade_speed = 0;
    bool odd_flag = false;
    bool is_arcade_mode = false;
    double arcade_pos_y = 0;
    double arcade_dtime = 0;
    double min_speed = 0, max_speed = 0;
    double turtle_speed = 0;

protected:
    friend class GGridArchive;

    static double Pitch();
    static void PlaySound(int id);
    // Parity of row r: r mod 2, inverted in the arcade field while odd_flag is set.
    int Parity(int row) const;
    // Starts an animation over the queued cells in one batch.
    void StartAnimation(int state);
    // After the batch wait, hands up to Born_Number queued cells to handle(cell);
    // a cell it reports as handled restarts the wait.
    template <typename Handle> void RunBatch(Handle handle);
    // True (and the animation ends) when nothing is queued.
    bool EndWhenQueueEmpty();
    bool IsCell(int i) const { return i >= 0 && i < GetCellCount(); }
    bool IsRockAt(int i) const;
    bool HoldsNonRock(int i) const { return IsCell(i) && cells[i] && !IsRockAt(i); }
    // The batch pattern's wait: true when this step handles a batch.
    bool BatchDue();
    void ShuffleQueue();
    // Moves the bubble of cell i to dyingBubbles after it started bursting or falling.
    void MoveToDying(int i);
    // The bubble displaced from cell from goes to a random supported free cell, hopping, or bursts.
    void Rehome(int from, int searchCell, bool hopWhenFar, int origin);
    // The searches flood the copy of the field that BackupCells makes (after saving
    // every colour), clearing what they visit; RestoreCells puts the colours back.
    void BackupCells();
    void RestoreCells();
    void FloodFill(int cell, std::deque<int>* queue, bool anyColour);
    // IsCleared (true) on the search copy.
    bool SearchCleared() const;
    GLevelConfig* Config() const;

    std::vector<std::unique_ptr<GBubble>> cells;
    bool paused = false;
    GGame* game = nullptr;
    int axesNumber = 3;
    int Field_W = 0, Field_H = 0, Field_H0 = 0;
    int NumLinesToRemove = -1;
    int coeff_black = 0, coeff_white = 0;
    int coeff_remove_lines = 0, coeff_double_score = 0, coeff_finish_level = 0, coeff_show_path = 0,
        coeff_timer_bomb = 0, coeff_destroy_color = 0, coeff_explode_bombs = 0, coeff_turtle = 0;
    int GridState = GRID_IDLE;
    int AppearTime = 0;
    int Born_Number = 0;
    int Move_Down_Number = 0;
    int NumDiedBubbles = 0;
    int NumBangedBubbles = 0;
    int repaintColor = 0;
    bool MoveDown = true;
    bool EndAnimeState = false;
    std::deque<int> vBornBubbles;
    // Bubbles bursting or falling after they left their cells, until they are dead.
    std::deque<std::unique_ptr<GBubble>> dyingBubbles;
    std::vector<int>* colorList = nullptr;
    std::vector<GBubble*> searchCells;
    std::unique_ptr<GBubble> scratchCell;
    // Meant to be shared by every grid; kept per grid, which differs only while two grids run.
    int BornDelayedWait = 20;
    int LastLowestRow = 0;
};
