#include "app/main_scene.h"

#include <map>
#include <memory>

#include "app/auto_player.h"
#include "app/current_song_loader.h"
#include "app/miss_marker.h"
#include "app/scene_parts.h"
#include "catalogue/song_manager.h"
#include "cats/anim/cat_character_choice.h"
#include "economy/shop_manager.h"
#include "cats/anim/cat_rig.h"
#include "cats/anim/still_cat_clips.h"
#include "cats/cat_builder.h"
#include "cats/cat_swipe_control.h"
#include "cats/gameplay_scene_manager.h"
#include "cats/impact_audio.h"
#include "cats/life_manager.h"
#include "cats/score_text.h"
#include "cats/scores_manager.h"
#include "chart/gameplay_scene_tester_setting.h"
#include "chart/helper_note_format.h"
#include "chart/note_theme_library.h"
#include "core/canvas_util.h"
#include "core/states_manager.h"
#include "notefield/eatable_collection.h"
#include "notefield/eatable_generator.h"
#include "notefield/field_builder.h"
#include "notefield/long_note_pool.h"
#include "notefield/long_note_template.h"
#include "notefield/note_templates.h"
#include "notefield/short_note_pool.h"
#include "notefield/tail_sprite_mask_scale_with_screen.h"
#include "platform/engine/engine.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_renderer.h"
#include "playback/mivo_song_player.h"
#include "playback/song_time_monitor.h"
#include "ui/screens/canvas_menu_gameplay.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/next_song_screen.h"
#include "ui/screens/pause_screen.h"
#include "ui/screens/result_screen.h"
#include "ui/screens/revive_screen.h"
#include "ui/screens/settings_screen.h"
#include "ui/screens/song_screen.h"
#include "presentation/layout/camera_fit.h"
#include "presentation/layout/camera_view_anchor.h"
#include "presentation/layout/field_scenery.h"
#include "presentation/layout/shelf.h"

namespace mivo {
namespace {


// World layout of the play field: 10 units across at 9:16 (CameraAspect keeps
// that width on taller screens), the sync line a little below the middle, the
// cats' shelves under it. The scenery and the bottom of the field follow the
// cats' line on every screen (field_scenery.h).
constexpr float kCameraY = -1.1f;
// The HUD's row under the top of the view, and under the wedding garland.
constexpr float kHudBelowTop = 0.64f;
constexpr float kWeddingHudBelowTop = 1.35f;
constexpr const char* kImpactSound = "audio/sfx/impact";
constexpr const char* kCompleteSound = "audio/sfx/complete";

// Owns the note themes of the scene and hands them to the tuning values.
class NoteThemeHolder : public Component {
public:
    std::map<std::string, NoteThemeSO> themes;
    NoteThemeSO candyWithoutBase;

    void Attach(GameplaySceneTesterSetting& tuning) {
        tuning.DonutTheme = Find("Donut");
        tuning.IcecreamTheme = Find("Ice Cream");
        tuning.CandyTheme = Find("Candy");
        tuning.OutlineCandyTheme = Find("Outline_Candy");
        tuning.DefaultTheme = tuning.IcecreamTheme ? tuning.IcecreamTheme : tuning.DonutTheme;
        // The candy theme without its base draws the line candy alone.
        if (tuning.CandyTheme) {
            candyWithoutBase = *tuning.CandyTheme;
            candyWithoutBase.name += " (no base)";
            candyWithoutBase.midLayerMode = NoteThemeSO::MidLayerGenerateMode::TextureWithoutBaseLayer;
            tuning.CandyThemeNoBase = &candyWithoutBase;
        }
    }

private:
    const NoteThemeSO* Find(const std::string& name) const {
        auto it = themes.find(name);
        if (it != themes.end()) return &it->second;
        PlatformLog::Error("Note theme '" + name + "' is missing from the theme list");
        return nullptr;
    }
};

// The interface over the field: the HUD, the windows of a round, the screens
// around a song, and the gameplay canvas that shows each for its state. Each
// screen's owner builds its insides when its object wakes.
void BuildSceneCanvas(World& world, GameObject& lives, GameObject& scoreLabel, bool autoplay) {
    auto screen = [&world]<class T>(const char* name) -> T& {
        return world.CreateObject(name).template AddComponent<T>();
    };
    GameObject& hudObject = world.CreateObject("GameplayUI");
    hudObject.SetActive(false);
    auto& hud = hudObject.AddComponent<GameplayUI>();
    hud.scoreText = scoreLabel.GetComponent<ScoreText>();
    hud.worldElements = {&lives, &scoreLabel};
    hudObject.SetActive(true);

    TextRenderer& songTimeLabel = AddText(world, "SongTime", {0, -4.6f}, 0.3f, Color::FromHex(0xfff3c4), 10);
    GameObject& songTimeObject = songTimeLabel.GetGameObject();
    songTimeObject.SetActive(false);
    songTimeObject.AddComponent<SongTimeMonitor>().text = &songTimeLabel;

    GameObject& canvasObject = world.CreateObject("CanvasMenuGameplay");
    canvasObject.SetActive(false);
    auto& canvas = canvasObject.AddComponent<CanvasMenuGameplay>();
    canvas.gameplayUI = &hud;
    canvas.pauseScreen = &screen.template operator()<PauseScreen>("PauseScreen");
    canvas.reviveScreen = &screen.template operator()<ReviveScreen>("ReviveScreen");
    canvas.songScreen = &screen.template operator()<SongScreen>("SongScreen");
    canvas.resultScreen = &screen.template operator()<ResultScreen>("ResultScreen");
    canvas.nextSongScreen = &screen.template operator()<NextSongScreen>("NextSongScreen");
    canvas.settingsScreen = &screen.template operator()<SettingsScreen>("SettingsScreen");
    canvas.songTime = &songTimeObject;
    canvas.showHints = !autoplay;
    canvasObject.SetActive(true);
}

void BuildMainScene(World& world, const MainSceneOptions& options, const CatCharacterOptions& chosen) {
    Engine& engine = *Engine::Current();

    GameObject& cameraObject = world.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.isMain = true;
    camera.GetTransform().SetPosition({0, kCameraY});
    camera.backgroundColor = Color::FromHex(0x3b2a5c);
    cameraObject.AddComponent<CameraAspect>();
    FieldSceneryLayout sceneryLayout;
    sceneryLayout.cameraY = kCameraY;
    const FieldScenery scenery = BuildFieldScenery(world, sceneryLayout);

    // Tuning values first: everything below reads them.
    GameObject& tuningObject = world.CreateObject("GameplaySceneTesterSetting");
    tuningObject.SetActive(false);
    auto& themes = tuningObject.AddComponent<NoteThemeHolder>();
    themes.themes = LoadNoteThemes(engine.GetResources());
    auto& tuning = tuningObject.AddComponent<GameplaySceneTesterSetting>();
    themes.Attach(tuning);
    tuningObject.SetActive(true);

    // The mask that hides what of a long note passes below the cats; the tuning
    // values place it at the cats' height on their first frame.
    TailSpriteMaskScaleWithScreen::Create(world);

    world.CreateObject("HelperNoteFormat").AddComponent<HelperNoteFormat>();
    world.CreateObject("Mivo_SongPlayer").AddComponent<Mivo_SongPlayer>();

    // The bottom of the field before the notes: the floor must be live when the
    // first note reaches it.
    const FieldBottom bottom = BuildFieldBottom(world);
    const FieldBottomLayout bottomLayout;
    FollowCatsLine(*bottom.syncBar, bottomLayout.syncY, sceneryLayout);
    // The drawn bar reaches across a wider screen too.
    if (SpriteRenderer* bar = bottom.syncBar->GetComponentInChildren<SpriteRenderer>()) {
        auto& stretch = bar->GetGameObject().AddComponent<CameraViewAnchor>();
        stretch.followView = false;
        stretch.fill = bar;
        stretch.fillWidthOnly = true;
        stretch.margin = 0;
    }
    FollowCatsLine(*bottom.endSong, bottom.endSong->GetTransform().Position().y, sceneryLayout);
    FollowCatsLine(*bottom.floor, bottomLayout.floorLineY, sceneryLayout);

    // The note set first among the notes, so it is placed before them each frame.
    TemplateLibrary& templates = engine.Templates();
    RegisterNoteTemplates(templates);
    IgnoreNoteOnNoteContacts(engine.Physics());  // notes never need to meet each other
    RegisterLongNoteTemplate(templates);
    auto& collection = world.CreateObject("EatableCollection").AddComponent<EatableCollection>();
    auto makePool = [&]<class Pool>(const char* name, const char* templateName, const char* objName) -> Pool& {
        GameObject& object = world.CreateObject(name);
        object.SetActive(false);
        auto& pool = object.AddComponent<Pool>();
        pool.noteTemplate = templates.Find(templateName);
        pool.noteParent = &collection;
        pool.objName = objName;
        object.SetActive(true);
        return pool;
    };
    auto& shortPool =
        makePool.template operator()<ShortNotePool>("ShortNotePool", kShortNoteTemplateName, "Short Note");
    auto& heavyPool =
        makePool.template operator()<ShortNotePool>("HeavyNotePool", kHeavyNoteTemplateName, "Heavy Note");
    auto& longPool = makePool.template operator()<LongNotePool>("LongNotePool", kLongNoteTemplateName, "Long Note");
    GameObject& generatorObject = world.CreateObject("EatableGenerator");
    generatorObject.SetActive(false);
    auto& generator = generatorObject.AddComponent<EatableGenerator>();
    generator.eatableCollection = &collection;
    generator.shortNoteTemplate = templates.Find(kShortNoteTemplateName);
    generator.heavyNoteTemplate = templates.Find(kHeavyNoteTemplateName);
    generator.longNoteTemplate = templates.Find(kLongNoteTemplateName);
    generator.shortNotePool = &shortPool;
    generator.heavyNotePool = &heavyPool;
    generator.longNotePool = &longPool;
    generatorObject.SetActive(true);

    // The built-in player's fingers reach the touch areas in the same frame.
    AutoPlayer* autoPlayer = nullptr;
    if (options.autoplay) autoPlayer = &world.CreateObject("AutoPlayer").AddComponent<AutoPlayer>();

    // One touch area per half of the screen; the gameplay canvas measures their drags.
    const CanvasUtil& canvas = world.CreateObject("GameplayCanvas").AddComponent<CanvasUtil>();
    GameObject& leftAreaObject = world.CreateObject("LeftTouchArea");
    GameObject& rightAreaObject = world.CreateObject("RightTouchArea");
    leftAreaObject.SetActive(false);
    rightAreaObject.SetActive(false);
    auto& leftArea = leftAreaObject.AddComponent<CatSwipeControl>();
    auto& rightArea = rightAreaObject.AddComponent<CatSwipeControl>();
    leftArea.swipeType = CatSwipeControl::SwipeType::LEFT;
    rightArea.swipeType = CatSwipeControl::SwipeType::RIGHT;
    leftArea.otherSwipe = &rightArea;
    rightArea.otherSwipe = &leftArea;
    leftArea.canvasUtil = &canvas;
    rightArea.canvasUtil = &canvas;
    leftAreaObject.SetActive(true);
    rightAreaObject.SetActive(true);

    CatCharacterChoice& characters = world.CreateObject("CatCharacters").AddComponent<CatCharacterChoice>();
    characters.leftSkin = chosen.leftSkin;
    characters.rightSkin = chosen.rightSkin;
    // The cats wear the shop's characters unless the command line names others.
    if (const ShopManager* shop = ShopManager::Instance()) {
        const ShopItemData* left = shop->GetCurrentCharacter(true);
        const ShopItemData* right = shop->GetCurrentCharacter(false);
        if (characters.leftSkin.empty() && left) characters.leftSkin = left->id;
        if (characters.rightSkin.empty() && right) characters.rightSkin = right->id;
    }
    CatBuildOptions leftOptions;
    leftOptions.isLeft = true;
    // One read of the cats' clips for both.
    if (engine.HasResources()) {
        leftOptions.rig = LoadCatRig(engine.GetResources());
        if (!leftOptions.rig) leftOptions.clips = std::make_shared<StillCatClips>(LoadStillCatClips(engine.GetResources()));
    }
    CatBuildOptions rightOptions;
    rightOptions.isLeft = false;
    rightOptions.clips = leftOptions.clips;
    rightOptions.rig = leftOptions.rig;
    const CatParts leftCat = BuildCat(world, leftOptions);
    const CatParts rightCat = BuildCat(world, rightOptions);
    SeatCat(*leftCat.root, *scenery.leftShelf, true, sceneryLayout);
    SeatCat(*rightCat.root, *scenery.rightShelf, false, sceneryLayout);
    if (autoPlayer) {
        autoPlayer->leftCat = leftCat.movement;
        autoPlayer->rightCat = rightCat.movement;
    }

    // Lives, score and the scene controller.
    // The HUD row keeps to the top of the view on taller screens.
    GameObject& topBar = world.CreateObject("TopBar");
    topBar.AddComponent<CameraViewAnchor>().anchor = {0.5f, 1.0f};
    GameObject& livesObject = world.CreateObject("LifeManager", &topBar);
    livesObject.GetTransform().SetLocalPosition({-4.3f, -kHudBelowTop});
    auto& lives = livesObject.AddComponent<LifeManager>();
    lives.anchor = 0;  // the row grows to the right from the top-left corner
    TextRenderer& scoreLabel = AddText(world, "ScoreText", {0, 0}, 0.42f, Color::FromHex(0xfff3c4));
    scoreLabel.GetGameObject().SetParent(&topBar, false);
    scoreLabel.GetTransform().SetLocalPosition({0, -kHudBelowTop});
    scoreLabel.GetGameObject().AddComponent<ScoreText>().text = &scoreLabel;
    AddWeddingMoves(*scenery.wedding, {{&livesObject.GetTransform(), {-4.3f, -kWeddingHudBelowTop}},
                                       {&scoreLabel.GetTransform(), {0, -kWeddingHudBelowTop}}});
    world.CreateObject("ImpactAudio").AddComponent<ImpactAudio>().impactSound = kImpactSound;

    GameObject& missObject = world.CreateObject("MissMarker");
    missObject.SetActive(false);
    TextRenderer& missLabel = AddText(world, "MissLabel", {0, 0}, 0.62f, Color::FromHex(0xffe14d), 10);
    missLabel.font = TextRenderer::kBoldFont;
    missObject.AddComponent<MissMarker>().label = &missLabel;
    missObject.SetActive(true);

    GameObject& completed = world.CreateObject("CompletedVfx");
    AddSprite(world, "Star", "art/field/last_note_star", {0, 2.2f}, {2.4f, 2.4f}, "UI", 10).GetGameObject().SetParent(&completed);
    AddText(world, "WellDone", {0, 0.4f}, 0.8f, Color::FromHex(0xfff3c4), 10).GetGameObject().SetParent(&completed);
    completed.GetComponentInChildren<TextRenderer>()->text = "Song complete!";
    completed.SetActive(false);

    GameObject& controllerObject = world.CreateObject("GameplaySceneManager");
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<GameplaySceneManager>();
    controller.lifeManager = &lives;
    controller.completedVfx = &completed;
    controller.completedSfx = kCompleteSound;
    controller.leftShelf = &scenery.leftShelf->GetTransform();
    controller.rightShelf = &scenery.rightShelf->GetTransform();
    controller.leftShelfHighlight = scenery.leftShelf->outline;
    controller.rightShelfHighlight = scenery.rightShelf->outline;
    controllerObject.SetActive(true);

    BuildSceneCanvas(world, lives.GetGameObject(), scoreLabel.GetGameObject(), options.autoplay);

    GameObject& loaderObject = world.CreateObject("CurrentSongLoader");
    loaderObject.SetActive(false);
    auto& loader = loaderObject.AddComponent<CurrentSongLoader>();
    loader.songId = options.songId;
    loaderObject.SetActive(true);
}

}  // namespace

void RegisterMainScene(Engine& engine, const MainSceneOptions& options, const CatCharacterOptions& characters) {
    engine.Scenes().Register(std::string(StatesManager::gameplayScene),
                             [options, characters](World& world) { BuildMainScene(world, options, characters); });
}

PlaySummary CurrentPlaySummary() {
    PlaySummary summary;
    const SongManager* catalogue = SongManager::Instance();
    const SongInfo* song = catalogue ? catalogue->GetCurrentSong() : nullptr;
    summary.songId = song ? song->id : "none";
    if (const ScoresManager* scores = ScoresManager::Instance()) summary.score = scores->Score();
    if (const GameplaySceneManager* scene = GameplaySceneManager::Instance()) summary.lives = scene->CurrentLifes();
    return summary;
}

bool SongLoadFailed() { return CurrentSongLoader::LastLoadFailed(); }

}  // namespace mivo
