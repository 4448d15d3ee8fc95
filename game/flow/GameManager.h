#pragma once
/// The game controller: starts and ends games in either mode, runs the stage timer, keeps
/// score and health, builds Classic stages and Survival rows, applies powerup effects and holds
/// the menu switches. One per scene, reached through `Instance`.

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "game/flow/ColorScheme.h"
#include "game/flow/GameEvents.h"
#include "game/flow/MenuLinks.h"
#include "game/flow/NodeGroup.h"
#include "game/flow/SpawnTier.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/render/Sprite.h"
#include "platform/render/TrailRenderer.h"

namespace engine {
class AudioMixer;
class ParticleSystem;
struct RaycastHit2D;
}  // namespace engine

namespace game {

using namespace engine;

class Ball;
class BallLauncher;
class Barrier;
class Block;
class HealthDisplay;
class Puck;

/// Tunables of stage and row building that only guard against unusable layout data.
struct StageBuildDef {
    /// Fruitless layout draws after which a stage or row build gives up, in draws: only
    /// layouts without nodes or templates without blocks get that far.
    int maxBuildDraws = 1000;
};

class GameManager : public Behaviour, public MenuLinks {
public:
    static GameManager* Instance;  // the registered controller; null when none

    // The menus' screens, texts, images, sprites and sounds come in through MenuLinks.

    // ---- the running game: level, score, health and the stage clock ----
    int currentLevel = 1;        // Classic stage number or Survival level
    int score = 0;               // points of the running game
    int scoreToDisplay = 0;      // what scoreText shows; climbs toward score
    int health = 0;              // Classic lives left
    bool gameEnded = true;       // true whenever no game runs
    bool lastBall = false;       // the last count found exactly one ball
    float timePerStage = 10.0f;  // Classic stage timer, seconds
    float stageTime = 0.0f;      // counts down in scaled time while a game runs
    bool stageTimeOver = false;
    bool twoBlocksLeft = false;  // Classic: the stage's last blocks show magnets
    /// The most health a Classic game can hold: gains stop there, blocks stop dropping health
    /// there, and the health display has a node for each point.
    static constexpr int kMaxHealth = 8;

    // ---- the field's objects the controller calls ----
    Ref<Barrier> barrier;
    Ref<HealthDisplay> healthDisplay;
    std::vector<Ref<BallLauncher>> ballLaunchers;

    // ---- stage data: what Classic stages and Survival rows are laid out on and made of ----
    float percentChanceforBlock = 0.0f;     // chance per node, percent
    std::vector<SpawnTier> spawnTiers;      // Classic
    std::vector<NodeGroup> nodeGroups;      // Classic layouts
    std::vector<ColorScheme> colorSchemes;  // for stages and rows alike
    /// Stand-ins for `colorSchemes`, one for one and colour for colour, told apart with any
    /// colour vision; worn while `colorSafePalette` is set. The draws stay the same either way.
    std::vector<ColorScheme> colorSafeSchemes;
    bool colorSafePalette = false;
    StageBuildDef stageBuild;

    // ---- powerups ----
    /// Most balls splits may leave in play; unbounded until the scene sets it.
    int maxBallsInPlay = std::numeric_limits<int>::max();

    // ---- Survival ----
    float endlessTimePerStage = 1.0f;                 // length of one Survival level, seconds
    std::vector<SpawnTier> endlessSpawnTiers;         // Survival
    std::vector<Ref<GameObject>> endlessSpawnpoints;  // one Survival row; entry 0 also places the checker
    const Template* spawnChecker = nullptr;           // Survival row trigger object
    Ref<GameObject> endlessGamemodeLine;              // visible Survival end line
    Ref<ParticleSystem> gameOverLineBreakEffect;
    bool endlessModeActive = false;  // from Survival start to that game's end
    /// Where Survival's end-line check starts, world units; it runs to the right from there.
    static constexpr Vector2 kEndLineOrigin{-3.0f, -1.5f};
    /// Height the Survival row trigger comes down to before the next row is laid, world units.
    static constexpr float kSurvivalRowTriggerY = 4.85f;

    // ---- menu switches ----
    bool classicMode = true;            // selected mode; not stored
    int selectedLevel = 1;              // Classic starting level, 1..8
    AudioMixer* masterAudio = nullptr;  // "SFXVolume" and "MusicVolume", in dB
    float sfxVolumeLevel = 0.0f;        // the player's effects volume while not muted, dB
    float musicVolumeLevel = 0.0f;      // the player's music volume while not muted, dB

    // ---- the daily challenge ----
    std::string today;     // the UTC day "YYYY-MM-DD", set by the app: the challenge "Daily" plays
    std::string dailyDay;  // a day whose challenge every game started plays, or empty
    std::string gameDay;   // the day whose challenge the running or last game is, or empty

    // ---- watching the best game ----
    bool watchRequested = false;  // "Watch" was pressed; the app plays the best game of `watchClassic`
    bool watchClassic = true;

    // ---- ball looks, by ball index ----
    std::vector<Sprite> ballSprites;           // the ball's sprite
    std::vector<float> ballTrailWidths;        // trail start width
    std::vector<Material> ballTrailMaterials;  // trail material

    // ---- run statistics (read by the run summary; change no behaviour) ----
    std::string endCause;                         // "", "balls", "line", "puck" or "quit"
    int ballsLostThisGame = 0;                    // +1 each time the last ball is lost
    int blocksBrokenThisGame = 0;                 // +1 per Block Break
    std::array<int, 5> puckHitsByModeThisGame{};  // puck hits of this game by boost mode, 1 to 5
    GameEvents events;                            // told of each game's events as they happen

    /// Which game runs or last ran: +1 at every start. What a game leaves pending (the puck's
    /// end call, the advert request) compares it when it comes due, so it never acts on a
    /// later game.
    int gameNumber() const { return gamesStarted; }

    ~GameManager() override;

    // ---- hooks ----
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- lifecycle ----
    void StartGame();
    /// The "Daily" button: today's challenge, a Classic game from level 1.
    void StartDaily();
    /// The "Watch" buttons: the best game of the selected mode, played back by the app.
    void WatchBest();
    void EndGame();
    void CheckForBalls();
    void LaunchBall();
    void LevelComplete();

    // ---- counters (repeating scheduled calls) ----
    void UpdateScore();
    void UpdateCuboids();
    void Autosave();
    void EndlessScoreIncrease();

    // ---- health and powerups ----
    void GainHealth();
    void Powerup(int index);

    // ---- menu switches ----
    void ToggleGamemode();
    void ToggleLevelToStart();
    void ToggleSFXMute(bool gameLoaded);
    void ToggleMusicMute(bool gameLoaded);
    void PlayButtonClickSound();

    // ---- clearing ----
    void DestroyAllObjects();
    void DestroyCuboids();

    // ---- stage building ----
    void BuildStage(int level);
    void BuildNodes();
    void SetupColorScheme();

    // ---- Survival progression ----
    void BuildEndless();
    void UpdateSpawnTiers();
    RaycastHit2D EndlessCheckRay();

    // ---- read access for the stage builder's checks ----
    const std::vector<const Template*>& spawnList() const { return spawnlist; }
    const std::vector<Ref<Block>>& placedBlocks() const { return levelBlocks; }
    int currentEndlessColorScheme() const { return endlessColorScheme; }
    GameObject* liveSpawnChecker() const { return endlessSpawnChecker.get(); }

    /// The colour schemes blocks wear now: the colour-safe ones while the player wants them.
    const std::vector<ColorScheme>& BlockSchemes() const;

    /// The look balls wear: `currentBallIndex` of the save record when every look array has
    /// that entry, else look 0, so a damaged record never reads past the arrays.
    int BallLookIndex() const;

private:
    // ---- steps the operations above share ----
    Routine WaitForAd();
    void StartClassic();
    void StartSurvival();
    void StartRunStatistics();
    void RestartStageClock(float length);
    void StartPlay();
    void TogglePlayerHud();
    void SeedSpawnList(const std::vector<SpawnTier>& tiers);
    void AppendTier(const SpawnTier& tier);
    void AimLauncher();
    BallLauncher* DrawLauncher();
    void BuildClassicNodes();
    void BuildEndlessNodes();
    GameObject* SpawnDrawnBlock(const GameObject* node);
    void PaintBlock(Block& block, const std::vector<Color>& colors);
    void SurvivalLevelStep();
    void SplitWithinBound(const std::vector<Ball*>& balls);

    // ---- stage data kept for the running game ----
    std::vector<const Template*> spawnlist;  // an entry may stand several times: weight
    std::vector<Ref<Block>> levelBlocks;     // removed silently at game end

    // ---- Survival ----
    Ref<GameObject> endlessSpawnChecker;  // the live row trigger
    int endlessColorScheme = 0;           // index into colorSchemes for new rows

    // ---- the scene's puck, found before the first frame ----
    Ref<Puck> puck;

    // ---- run statistics ----
    int gamesStarted = 0;

    // ---- the daily challenge ----
    bool dailyPressed = false;  // the next start is the "Daily" button's
    Random stageDraws;          // a daily stage's draws, seeded by the day and the level
    /// Where stage building draws: the day's own stream in a daily game, else the engine's.
    Random& StageDraws() { return gameDay.empty() ? random() : stageDraws; }
    /// A daily game gives each block and group it lays a stream of its own.
    void GiveOwnDraws(GameObject& spawned);
};

}  // namespace game
