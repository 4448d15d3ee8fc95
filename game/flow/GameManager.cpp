#include "game/flow/GameManager.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "game/Names.h"
#include "game/audio_fx/AdPlayer.h"
#include "game/audio_fx/AudioManager.h"
#include "game/audio_fx/TimeManager.h"
#include "game/balls/Ball.h"
#include "game/balls/BallLauncher.h"
#include "game/blocks/Barrier.h"
#include "game/blocks/Block.h"
#include "game/blocks/Boulder.h"
#include "game/blocks/Cuboid.h"
#include "game/blocks/MultiblockRotator.h"
#include "game/blocks/Powerup.h"
#include "game/blocks/Rotator.h"
#include "game/flow/DailyChallenge.h"
#include "game/flow/HealthDisplay.h"
#include "game/persistence/SaveManager.h"
#include "game/puck/Puck.h"
#include "game/puck/PuckDragInput.h"
#include "game/ui/GameplayHud.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/RaycastHit2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/UiElements.h"

namespace game {

namespace {

// The frame rate asked of the platform, frames per second.
constexpr int kTargetFrameRate = 60;

// Periods of the repeating bookkeeping calls, seconds of scaled time.
constexpr float kScoreStepPeriod = 0.025f;  // the shown score climbs 40 a second
constexpr float kCuboidCountPeriod = 0.05f;
constexpr float kAutosavePeriod = 1.0f;
constexpr float kEndlessScorePeriod = 0.2f;  // Survival scores 5 a second

// Seconds of scaled time between a game's end and its regular advert.
constexpr float kAdDelay = 1.0f;

// Health at a Classic start.
constexpr int kStartingHealth = 3;
// The starting-level button cycles 1 to this.
constexpr int kTopStartingLevel = 8;

// Every ball carries the tag on two objects, so this count means one ball in play.
constexpr int kTaggedObjectsPerBall = 2;
// Once the stage time is over, this many blocks left or fewer switch on their magnets.
constexpr size_t kEndStageMagnetBlocks = 2;

// Chance per node, percent: `perLevel` times the level over a draw from [1, 2], clamped.
struct BlockChance {
    float perLevel;
    float min;
    float max;
};
constexpr BlockChance kClassicChance{15.0f, 20.0f, 50.0f};
constexpr BlockChance kSurvivalChance{10.0f, 10.0f, 25.0f};
// Node draws are out of this, in percent.
constexpr float kChanceRange = 100.0f;

// Fixed geometry of Survival: the end line's direction.
constexpr Vector2 kEndLineDirection{1.0f, 0.0f};

// Mixer levels, in dB.
constexpr float kFullVolume = 0.0f;
constexpr float kMuted = -80.0f;

SaveState& Record() { return SaveManager::Instance->state; }

float DrawBlockChance(Random& random, const BlockChance& chance, int level) {
    const float r = random.Range(1.0f, 2.0f);
    return std::clamp(chance.perLevel * static_cast<float>(level) / r, chance.min, chance.max);
}

/// Lays out one draw after another until `draw` reports a block placed. A layout whose draws
/// placed nothing is abandoned for a new draw; the limit only stops data that can never hold a
/// block (`usable` false gives up at once), and says which `build` stayed empty.
template <class Draw>
void DrawUntilPlaced(bool usable, int maxDraws, std::string_view build, std::string_view data, Draw draw) {
    if (usable)
        for (int i = 0; i < maxDraws; ++i)
            if (draw()) return;
    Log::Error(std::string(build) + " build: no block placed after " + std::to_string(maxDraws) + " draws; the " +
               std::string(build) + " stays empty (check " + std::string(data) + ")");
}

/// Whether at most `n` blocks are left in play, counted as the search for them finds them but
/// without listing them: once a stage's time is up this is asked every frame.
bool AtMostBlocksLeft(Scene& scene, size_t n) {
    const CreationList<Component>& blocks = scene.ComponentsOfType(typeid(Block));
    size_t left = 0;
    for (size_t i = 0, slots = blocks.slots(); i < slots; ++i)
        if (const Component* c = blocks[i]; c && c->gameObject().activeInHierarchy() && ++left > n) return false;
    return true;
}

}  // namespace

GameManager* GameManager::Instance = nullptr;

GameManager::~GameManager() {
    if (Instance == this) Instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Creation and start-up

void GameManager::Awake() {
    // The first controller stays registered; a copy removes its own object but still runs the
    // rest of its creation, as the first one did.
    if (Instance == nullptr) {
        scene().DontDestroyOnLoad(gameObject());
        Instance = this;
    } else {
        Destroy(gameObject());
    }
    engine().audio().SetGlobalVolume(1.0f);
    SaveManager::Instance->Load(kSaveKey);
    time().targetFrameRate = kTargetFrameRate;
}

void GameManager::Start() {
    UpdateCuboids();
    puck = scene().FindObjectOfType<Puck>();
    InvokeRepeating(
        calls::kUpdateScore, [this] { UpdateScore(); }, 0.0f, kScoreStepPeriod);
    InvokeRepeating(
        calls::kUpdateCuboids, [this] { UpdateCuboids(); }, 0.0f, kCuboidCountPeriod);
    InvokeRepeating(
        calls::kAutosave, [this] { Autosave(); }, 0.0f, kAutosavePeriod);
    ToggleSFXMute(true);
    ToggleMusicMute(true);
}

// ---------------------------------------------------------------------------------------------
// A game

void GameManager::WatchBest() {
    watchRequested = true;
    watchClassic = classicMode;
}

void GameManager::StartDaily() {
    dailyPressed = true;
    StartGame();
}

void GameManager::StartGame() {
    // A daily game is always Classic.
    gameDay = dailyPressed ? today : dailyDay;
    dailyPressed = false;
    if (!gameDay.empty() && !classicMode) ToggleGamemode();
    spawnlist.clear();
    gameEnded = false;
    StartRunStatistics();
    if (classicMode)
        StartClassic();
    else
        StartSurvival();
    events.Raise(GameEvent::GameStarted);
}

void GameManager::StartClassic() {
    health = kStartingHealth;
    RestartStageClock(timePerStage);
    TogglePlayerHud();
    if (healthDisplay) healthDisplay->StartGame();
    StartPlay();
    currentLevel = gameDay.empty() ? selectedLevel : 1;
    // The first Classic template seeds the list, on top of what the tiers bring by level.
    SeedSpawnList(spawnTiers);
    BuildStage(currentLevel);
}

void GameManager::StartSurvival() {
    endlessModeActive = true;
    if (endlessGamemodeLine) endlessGamemodeLine->SetActive(true);
    RestartStageClock(endlessTimePerStage);
    endlessColorScheme = random().Range(0, static_cast<int>(colorSchemes.size()));
    currentLevel = 1;
    TogglePlayerHud();
    StartPlay();
    UpdateSpawnTiers();
    SeedSpawnList(endlessSpawnTiers);
    InvokeRepeating(
        calls::kEndlessScoreIncrease, [this] { EndlessScoreIncrease(); }, 0.0f, kEndlessScorePeriod);
    BuildEndless();
    AimLauncher();
}

void GameManager::Update() {
    if (!gameEnded) {
        if (endlessModeActive && endlessSpawnChecker &&
            endlessSpawnChecker->transform().position().y <= kSurvivalRowTriggerY) {
            Destroy(*endlessSpawnChecker);
            BuildEndless();
        }
        if (stageTime > 0.0f) stageTime -= time().deltaTime();
    }

    if (stageTime <= 0.0f) stageTimeOver = true;

    if (!gameEnded) {
        if (classicMode) {
            if (stageTimeOver && !twoBlocksLeft && AtMostBlocksLeft(scene(), kEndStageMagnetBlocks)) {
                twoBlocksLeft = true;
                for (Block* block : scene().FindObjectsOfType<Block>())
                    if (block->endStageMagnet) block->endStageMagnet->SetActive(true);
            }
        } else if (stageTimeOver) {
            SurvivalLevelStep();
        }
    }

    if (!gameEnded && !classicMode) {
        const RaycastHit2D hit = EndlessCheckRay();
        if (hit && hit.collider->gameObject().CompareTag(tags::kBlock)) {
            endCause = end_causes::kLine;
            EndGame();
        }
    }
}

void GameManager::CheckForBalls() {
    if (gameEnded) return;

    const int n = scene().CountWithTag(tags::kBall);

    if (classicMode && health >= 1) {
        lastBall = n == kTaggedObjectsPerBall;
        if (n > 0) return;
        CancelInvoke(calls::kCheckForBalls);
        if (healthDisplay) healthDisplay->LoseHealth();
        health -= 1;
        ++ballsLostThisGame;
        events.Raise(GameEvent::BallLost);
        AimLauncher();
        DestroyAllObjects();
        return;
    }

    if (classicMode) {
        if (n > 0) return;
        ++ballsLostThisGame;
        events.Raise(GameEvent::BallLost);
        endCause = end_causes::kBalls;
        EndGame();
        return;
    }

    lastBall = n == kTaggedObjectsPerBall;
    if (n > 0) return;
    CancelInvoke(calls::kCheckForBalls);
    ++ballsLostThisGame;
    events.Raise(GameEvent::BallLost);
    AimLauncher();
}

void GameManager::LaunchBall() {
    if (gameEnded) return;
    if (classicMode) {
        if (Barrier* found = scene().FindObjectOfType<Barrier>()) found->Restore();
    }
    AimLauncher();
}

void GameManager::LevelComplete() {
    RestartStageClock(timePerStage);
    currentLevel += 1;
    BuildStage(currentLevel);
}

void GameManager::EndGame() {
    // 1. Only once per game: the puck's destruction calls again a second later.
    if (gameEnded) return;
    gameEnded = true;

    // 2. Survival: the line breaks, the score tick stops, the blocks left join the clean-up.
    if (!classicMode) {
        if (gameOverLineBreakEffect) gameOverLineBreakEffect->Play();
        CancelInvoke(calls::kEndlessScoreIncrease);
        endlessModeActive = false;
        if (endlessGamemodeLine) endlessGamemodeLine->SetActive(false);
        for (Block* block : scene().FindObjectsOfType<Block>()) levelBlocks.emplace_back(block);
    }

    // 3. Game-over sounds.
    for (const Ref<AudioSource>& sound : gameOverSounds) {
        if (!sound) continue;
        sound->volume = 1.0f;
        sound->Play();
    }

    // 4. Music fades out.
    if (audioManager) audioManager->MusicToggle(false);

    // 5. In-game HUD hidden.
    TogglePlayerHud();

    // 6. Puck control off, puck parked.
    if (PuckDragInput* puckInput = scene().FindObjectOfType<PuckDragInput>()) puckInput->PuckGameEnd();

    // 7. Spawn list forgotten.
    spawnlist = {};

    // 8. No more lost-ball checks, and no shot still waiting to restart them.
    CancelInvoke(calls::kCheckForBalls);
    for (BallLauncher* launcher : scene().FindObjectsOfType<BallLauncher>()) launcher->CancelShots();

    // 9. The blocks left go silently.
    for (const Ref<Block>& block : levelBlocks)
        if (block) block->MuteDestroy();

    // 10. Falling objects cleared; cuboids still falling are lost.
    DestroyAllObjects();
    DestroyCuboids();

    // 11. What held the field goes with it: groups whose pieces went silently never count down
    // to their own removal, and the row trigger is watched no more.
    levelBlocks = {};
    for (MultiblockRotator* group : scene().FindObjectsOfType<MultiblockRotator>()) Destroy(group->gameObject());
    if (endlessSpawnChecker) Destroy(*endlessSpawnChecker);

    // 12. Barrier watch off.
    if (barrier) barrier->EndGame();

    // 13. Game-over panel, before the high score moves, so it can announce a new one.
    if (mainMenu) mainMenu->GameEnd(score);

    // 14. High score of the mode; an equal score changes nothing.
    SaveState& record = Record();
    if (classicMode) {
        if (score > record.classicHighScore) record.classicHighScore = score;
    } else {
        if (score > record.endlessHighScore) record.endlessHighScore = score;
    }

    // 15. A day's challenge keeps its own best and streak, under a key of its own.
    if (!gameDay.empty()) StoreDailyGame(engine().prefs(), gameDay, score, currentLevel);

    // 16. Stored and read back; those who keep track of games hear of its end first.
    events.Raise(GameEvent::GameEnded);
    SaveManager::Instance->Save(kSaveKey);
    SaveManager::Instance->Load(kSaveKey);

    // 17. The puck goes (and asks for this end again, which then does nothing).
    Puck* scenePuck = puck ? puck.get() : scene().FindObjectOfType<Puck>();
    if (scenePuck) scenePuck->DestroyPuck();

    // 18. The menu shows the Classic best until its panel refreshes by mode.
    if (mainMenu && mainMenu->highscore) mainMenu->highscore->text = std::to_string(Record().classicHighScore);

    // 19. A regular advert a second later, unless the player has started again by then.
    StartCoroutine(WaitForAd());
}

// ---------------------------------------------------------------------------------------------
// Counters

void GameManager::UpdateScore() {
    if (scoreToDisplay != score) scoreToDisplay += 1;
    if (scoreText) scoreText->text = std::to_string(scoreToDisplay);
}

void GameManager::UpdateCuboids() {
    const std::string balance = std::to_string(Record().cuboids);
    for (const Ref<Text>& count : cuboidCounts)
        if (count) count->text = balance;
}

void GameManager::Autosave() {
    // During a game the record changes only in memory; the game's end stores it.
    if (gameEnded) SaveManager::Instance->Save(kSaveKey);
}

void GameManager::EndlessScoreIncrease() { score += 1; }

// ---------------------------------------------------------------------------------------------
// Health and powerups

void GameManager::GainHealth() {
    if (health >= kMaxHealth) return;
    health += 1;
    if (healthDisplay) healthDisplay->GainHealth();
}

void GameManager::Powerup(int index) {
    // One search per call: balls made by this call's splits are not split or phased again. A
    // ball already on its way out (split earlier this frame, or lost) is passed over: it has
    // been replaced, and splitting it again would double its children.
    const auto liveBalls = [this] {
        std::vector<Ball*> balls = scene().FindObjectsOfType<Ball>();
        std::erase_if(balls, [](const Ball* ball) { return ball->gameObject().isBeingDestroyed(); });
        return balls;
    };
    switch (index) {
        case game::Powerup::kSplitEffect:
            SplitWithinBound(liveBalls());
            break;
        case game::Powerup::kPuckShiftEffect:
            if (puck) puck->PuckShift();
            break;
        case game::Powerup::kPhaseEffect:
            for (Ball* ball : liveBalls()) ball->Phase();
            break;
        case game::Powerup::kSlowmotionEffect:
            if (timeManager) timeManager->DoSlowmotion();
            break;
        case game::Powerup::kGunEffect:
            if (PuckDragInput* input = scene().FindObjectOfType<PuckDragInput>()) input->PuckGunPowerup();
            break;
        default:
            break;
    }
}

void GameManager::SplitWithinBound(const std::vector<Ball*>& balls) {
    // Splits multiply the balls, and repeated ones would soon have more than any frame can
    // move: past the bound a ball stays whole. A ball that would not fit is skipped before
    // anything is spawned, so a split at the bound costs nothing.
    long long inPlay = static_cast<long long>(balls.size());
    for (Ball* ball : balls) {
        const long long added = static_cast<long long>(ball->splitPoints.size()) - 1;
        if (inPlay + added > maxBallsInPlay) continue;
        ball->Split();
        inPlay += added;
    }
}

// ---------------------------------------------------------------------------------------------
// Menu switches

void GameManager::ToggleGamemode() {
    const SaveState& record = Record();
    if (classicMode) {
        if (gamemodeButtonText) gamemodeButtonText->text = "Survival";
        if (highscore) highscore->text = std::to_string(record.endlessHighScore);
        classicMode = false;
    } else {
        if (gamemodeButtonText) gamemodeButtonText->text = "Classic";
        if (highscore) highscore->text = std::to_string(record.classicHighScore);
        classicMode = true;
    }
}

void GameManager::ToggleLevelToStart() {
    selectedLevel = selectedLevel < kTopStartingLevel ? selectedLevel + 1 : 1;
    if (devButtonText) devButtonText->text = std::to_string(selectedLevel);
}

void GameManager::ToggleSFXMute(bool gameLoaded) {
    SaveState& record = Record();
    if (!gameLoaded) record.sfxMuted = !record.sfxMuted;
    const bool muted = record.sfxMuted;
    if (masterAudio) masterAudio->SetFloat(mixer::kSFXVolume, muted ? kMuted : kFullVolume + sfxVolumeLevel);
    for (const Ref<Image>& image : muteSFXImages)
        if (image) image->sprite = muted ? mutedSFXSprite : unmutedSFXSprite;
    if (!gameLoaded) SaveManager::Instance->Save(kSaveKey);
}

void GameManager::ToggleMusicMute(bool gameLoaded) {
    SaveState& record = Record();
    if (!gameLoaded) record.musicMuted = !record.musicMuted;
    const bool muted = record.musicMuted;
    float level = muted ? kMuted : kFullVolume + musicVolumeLevel;
    if (!muted && !gameLoaded) {
        // The pause menu keeps the music low; unmuting there keeps it so.
        const GameplayHud* hud = scene().FindObjectOfType<GameplayHud>();
        if (hud && hud->paused) level = musicVolumeLevel + GameplayHud::kPausedMusicVolume;
    }
    if (masterAudio) masterAudio->SetFloat(mixer::kMusicVolume, level);
    for (const Ref<Image>& image : muteMusicImages)
        if (image) image->sprite = muted ? mutedMusicSprite : unmutedMusicSprite;
    if (!gameLoaded) SaveManager::Instance->Save(kSaveKey);
}

void GameManager::PlayButtonClickSound() {
    if (buttonClickSound) buttonClickSound->Play();
}

// ---------------------------------------------------------------------------------------------
// Clearing

void GameManager::DestroyAllObjects() {
    for (game::Powerup* pickup : scene().FindObjectsOfType<game::Powerup>()) pickup->Destroy();
    for (Ball* ball : scene().FindObjectsOfType<Ball>()) ball->BreakBall();
    for (Boulder* boulder : scene().FindObjectsOfType<Boulder>()) boulder->Break();
}

void GameManager::DestroyCuboids() {
    for (Cuboid* cuboid : scene().FindObjectsOfType<Cuboid>()) cuboid->Break();
}

// ---------------------------------------------------------------------------------------------
// Stage building

void GameManager::BuildStage(int level) {
    // A game started past level 1 gets every tier below its level at once.
    const int startLevel = gameDay.empty() ? selectedLevel : 1;
    if (currentLevel == startLevel) {
        for (const SpawnTier& tier : spawnTiers)
            if (tier.levelToAdd < startLevel) AppendTier(tier);
    }

    // A day's stage is the same whatever came before it.
    if (!gameDay.empty()) stageDraws.Seed(StageSeed(DaySeed(gameDay), level));
    percentChanceforBlock = DrawBlockChance(StageDraws(), kClassicChance, level);

    for (const SpawnTier& tier : spawnTiers)
        if (tier.levelToAdd == level) AppendTier(tier);

    BuildNodes();
    SetupColorScheme();
    if (barrier) barrier->StartGame();
    LaunchBall();
}

void GameManager::BuildNodes() {
    if (classicMode)
        BuildClassicNodes();
    else
        BuildEndlessNodes();
}

void GameManager::SetupColorScheme() {
    if (colorSchemes.empty()) return;
    const int s = StageDraws().Range(0, static_cast<int>(colorSchemes.size()));
    const std::vector<Color>& colors = BlockSchemes()[static_cast<size_t>(s)].colors;
    if (colors.empty()) return;
    // One scheme per stage; each block, each piece of a group, takes its own colour of it.
    for (Block* block : scene().FindObjectsOfType<Block>()) PaintBlock(*block, colors);
}

// ---------------------------------------------------------------------------------------------
// Survival progression

void GameManager::BuildEndless() {
    if (spawnChecker && !endlessSpawnpoints.empty() && endlessSpawnpoints[0])
        endlessSpawnChecker = &Spawn(*spawnChecker, endlessSpawnpoints[0]->transform().position());

    percentChanceforBlock = DrawBlockChance(random(), kSurvivalChance, currentLevel);

    BuildNodes();
}

void GameManager::UpdateSpawnTiers() {
    for (const SpawnTier& tier : endlessSpawnTiers)
        if (tier.levelToAdd == currentLevel) AppendTier(tier);
}

RaycastHit2D GameManager::EndlessCheckRay() { return engine().physics().Raycast(kEndLineOrigin, kEndLineDirection); }

// ---------------------------------------------------------------------------------------------
// Looks

const std::vector<ColorScheme>& GameManager::BlockSchemes() const {
    // Only a set that stands in one for one, colour for colour, is worn: the stage and colour
    // draws then stay exactly as they are with the usual schemes.
    if (!colorSafePalette || colorSafeSchemes.size() != colorSchemes.size()) return colorSchemes;
    for (size_t i = 0; i < colorSchemes.size(); ++i)
        if (colorSafeSchemes[i].colors.size() != colorSchemes[i].colors.size()) return colorSchemes;
    return colorSafeSchemes;
}

int GameManager::BallLookIndex() const {
    const int index = Record().currentBallIndex;
    const bool inRange = index >= 0 && static_cast<size_t>(index) < ballSprites.size() &&
                         static_cast<size_t>(index) < ballTrailWidths.size() &&
                         static_cast<size_t>(index) < ballTrailMaterials.size();
    return inRange ? index : 0;
}

// ---------------------------------------------------------------------------------------------
// Private steps

Routine GameManager::WaitForAd() {
    const int endedGame = gamesStarted;
    co_await Wait{kAdDelay};
    // Only while the player is still between games after this one: never over a running game.
    if (gameEnded && gamesStarted == endedGame && adPlayer) adPlayer->PlayAd();
}

void GameManager::StartRunStatistics() {
    ++gamesStarted;
    endCause.clear();
    ballsLostThisGame = 0;
    blocksBrokenThisGame = 0;
    puckHitsByModeThisGame = {};
}

void GameManager::RestartStageClock(float length) {
    stageTimeOver = false;
    twoBlocksLeft = false;
    stageTime = length;
}

void GameManager::StartPlay() {
    score = 0;
    scoreToDisplay = 0;
    if (PuckDragInput* puckInput = scene().FindObjectOfType<PuckDragInput>()) {
        puckInput->gaming = true;
        puckInput->PuckReset();
    }
    if (audioManager) audioManager->StartMusic();
}

void GameManager::TogglePlayerHud() {
    if (gameplayHud) gameplayHud->TogglePanelSet(gameplayHud->playerHudPanelSet.get());
}

void GameManager::SeedSpawnList(const std::vector<SpawnTier>& tiers) {
    if (!tiers.empty() && !tiers[0].blocks.empty()) spawnlist.push_back(tiers[0].blocks[0]);
}

void GameManager::AimLauncher() {
    if (BallLauncher* launcher = DrawLauncher()) launcher->Aim();
}

BallLauncher* GameManager::DrawLauncher() {
    if (ballLaunchers.empty()) return nullptr;
    const int i = random().Range(0, static_cast<int>(ballLaunchers.size()));
    return ballLaunchers[static_cast<size_t>(i)].get();
}

void GameManager::AppendTier(const SpawnTier& tier) {
    spawnlist.insert(spawnlist.end(), tier.blocks.begin(), tier.blocks.end());
}

void GameManager::BuildClassicNodes() {
    DrawUntilPlaced(!nodeGroups.empty() && !spawnlist.empty(), stageBuild.maxBuildDraws, "stage",
                    "the node groups and the spawn list", [this] {
                        const int g = StageDraws().Range(0, static_cast<int>(nodeGroups.size()));
                        for (const Ref<GameObject>& node : nodeGroups[static_cast<size_t>(g)].nodes)
                            SpawnDrawnBlock(node.get());
                        const std::vector<Block*> blocks = scene().FindObjectsOfType<Block>();
                        if (blocks.empty()) return false;
                        levelBlocks.insert(levelBlocks.end(), blocks.begin(), blocks.end());
                        return true;
                    });
}

void GameManager::BuildEndlessNodes() {
    DrawUntilPlaced(!endlessSpawnpoints.empty() && !spawnlist.empty(), stageBuild.maxBuildDraws, "row",
                    "the spawn points and the spawn list", [this] {
                        std::vector<Block*> rowBlocks;
                        for (const Ref<GameObject>& point : endlessSpawnpoints) {
                            GameObject* spawned = SpawnDrawnBlock(point.get());
                            if (!spawned) continue;
                            // The root's block stands twice: once here, once among the tree's blocks.
                            for (Block* block : spawned->GetComponents<Block>()) rowBlocks.push_back(block);
                            for (Block* block : spawned->GetComponentsInChildren<Block>()) rowBlocks.push_back(block);
                        }
                        if (rowBlocks.empty()) return false;

                        const std::vector<Color>* colors =
                            endlessColorScheme >= 0 && static_cast<size_t>(endlessColorScheme) < colorSchemes.size()
                                ? &BlockSchemes()[static_cast<size_t>(endlessColorScheme)].colors
                                : nullptr;
                        for (Block* block : rowBlocks) {
                            if (colors) PaintBlock(*block, *colors);
                            block->endlessMode = true;
                        }
                        return true;
                    });
}

GameObject* GameManager::SpawnDrawnBlock(const GameObject* node) {
    const float x = StageDraws().Range(0.0f, kChanceRange);
    if (x > percentChanceforBlock) return nullptr;
    const int e = StageDraws().Range(0, static_cast<int>(spawnlist.size()));
    const Template* prefab = spawnlist[static_cast<size_t>(e)];
    if (!node || !prefab) return nullptr;
    GameObject& spawned = Spawn(*prefab, node->transform().position());
    if (!gameDay.empty()) GiveOwnDraws(spawned);
    return &spawned;
}

void GameManager::GiveOwnDraws(GameObject& spawned) {
    const auto seed = [this] { return (uint64_t{stageDraws.NextU32()} << 32) | stageDraws.NextU32(); };
    for (Block* block : spawned.GetComponentsInChildren<Block>(true)) block->ownDraws.Give(seed());
    for (MultiblockRotator* group : spawned.GetComponentsInChildren<MultiblockRotator>(true))
        group->ownDraws.Give(seed());
    for (Rotator* spin : spawned.GetComponentsInChildren<Rotator>(true)) spin->ownDraws.Give(seed());
}

void GameManager::PaintBlock(Block& block, const std::vector<Color>& colors) {
    if (colors.empty()) return;
    const Color color = colors[static_cast<size_t>(StageDraws().Range(0, static_cast<int>(colors.size())))];
    for (const Ref<SpriteRenderer>& sprite : block.colorSprites)
        if (sprite) sprite->color = color;
}

void GameManager::SurvivalLevelStep() {
    const int remembered = endlessColorScheme;
    stageTimeOver = false;
    stageTime = endlessTimePerStage;
    // Consecutive levels never share a scheme; with a single scheme there is nothing to change.
    const int schemes = static_cast<int>(colorSchemes.size());
    if (schemes >= 2) {
        do {
            endlessColorScheme = random().Range(0, schemes);
        } while (endlessColorScheme == remembered);
    } else {
        endlessColorScheme = 0;
    }
    currentLevel += 1;
    UpdateSpawnTiers();
}

}  // namespace game
