/*
 * Builds a small scene in which a director component plays a song and flashes one of six lane
 * markers for the chart notes the song clock passes. BuildScene creates the player, classifier,
 * texts and markers and hands the director plain pointers to them. The director's Start finds the
 * song, copies its notes and begins loading the audio. Its Update then waits for both the audio
 * and the state machine before it starts play and walks through the notes. A song, chart or audio
 * that cannot be used ends the program through Fail.
 */
#include "app/song_check_scene.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/scene_parts.h"
#include "catalogue/song_list_file.h"
#include "chart/helper_note_format.h"
#include "chart/mivo_midi_loader.h"
#include "chart/mivo_song_player.h"
#include "chart/song_time_monitor.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_renderer.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween_manager.h"

namespace mivo {
namespace {

// Written by the director's Start once a song is found. It lives outside the component so that
// SongCheckSongId can answer without access to the scene.
std::string g_songId;

constexpr int kLaneCount = 6;
// Lanes from left to right, as the chart names them.
constexpr float kLaneX[kLaneCount] = {-2.25f, -1.5f, -0.75f, 0.75f, 1.5f, 2.25f};
// Shared by the lane markers and the sync bar, which keeps them on one line.
constexpr float kLaneY = -3.2f;

// Searches the lists in the order of kSongListNames and returns a copy of the first match. An
// empty id matches at once, so it yields the first song of the first list that has one.
std::optional<SongInfo> FindSong(const Resources& resources, const std::string& id) {
    for (std::string_view list : kSongListNames) {
        for (SongInfo& song : ReadSongList(resources, list)) {
            if (id.empty() || song.id == id) return song;
        }
    }
    return std::nullopt;
}

// Loads the song, starts it once the state machine waits for the player, and
// lights the lanes as the song clock passes each note.
class SongCheckDirector : public Component {
public:
    std::string songId;
    Mivo_SongPlayer* player = nullptr;
    HelperNoteFormat* classifier = nullptr;
    TextRenderer* title = nullptr;
    TextRenderer* status = nullptr;
    SpriteRenderer* lanes[kLaneCount] = {};

protected:
    void Start() override {
        auto song = FindSong(GetEngine().GetResources(), songId);
        if (!song) {
            Fail("no built-in song with the id '" + songId + "'");
            return;
        }
        g_songId = song->id;
        title->text = song->name;
        if (!Mivo_MidiLoader::LoadSong(*song)) {
            Fail("the chart of '" + song->id + "' cannot be read");
            return;
        }
        m_notes = Mivo_MidiLoader::GetNoteData();  // the reader reuses its list for the next chart
        // The audio callbacks hold a raw pointer to this component and may run after its object is
        // gone, so they check this token before touching any member.
        std::weak_ptr<const bool> alive = GetGameObject().AliveToken();
        player->LoadSong(
            *song, [this, alive] { if (!alive.expired()) m_audioReady = true; },
            [this, alive](const std::string& reason) {
                if (!alive.expired()) Fail("the audio cannot be played: " + reason);
            });
    }

    void Update() override {
        StatesManager* states = StatesManager::Instance();
        // Until the audio is ready nothing moves on, even if the state machine already waits in
        // ActionPhase.
        if (!states || !m_audioReady) return;
        if (!m_started && states->GAMESTATE() == GameState::ActionPhase) {
            m_started = true;
            states->StartPlaying();
        }
        if (!m_started) return;

        // The notes must be in time order, as the loop stops at the first later one. At a clock of
        // 1.25 s, notes at 1200 and 1250 ms light in the same frame and one at 1300 ms waits.
        const double clockMs = player->GetSongClock() * 1000.0;
        while (m_next < m_notes.size() && m_notes[m_next].timeSinceMidiPlayed <= clockMs) Light(m_notes[m_next++]);
        // Reports the end of the chart a single time; a chart without notes does not report it.
        if (m_next == m_notes.size() && !m_lastNoteHit && !m_notes.empty()) {
            m_lastNoteHit = true;
            player->OnLastNoteHit();
        }
        char line[96];
        std::snprintf(line, sizeof line, "%s   notes %zu / %zu", SongTimeMonitor::FormatPlayedTime(
                                                                      static_cast<float>(std::max(0.0, clockMs / 1000)))
                                                                      .c_str(),
                      m_next, m_notes.size());
        status->text = line;
    }

private:
    // Notes whose lane falls outside 0 to 5 have no marker and are passed over, though Update
    // still counts them.
    void Light(const NoteData& note) {
        const auto format = classifier->GetNoteFormat(note, HelperNoteFormat::NoteType::None);
        const int lane = static_cast<int>(format.noteLane);
        if (lane < 0 || lane >= kLaneCount) return;
        SpriteRenderer& marker = *lanes[lane];
        const bool heavy = format.noteVelocity == HelperNoteFormat::Velocity::Heavy;
        const bool special = format.noteType == HelperNoteFormat::NoteType::Special;
        // The marker jumps to a larger size and shrinks back to 1. Special wins over heavy, so a
        // note that is both starts at 1.6; a long note takes 0.45 to shrink instead of 0.2.
        marker.GetTransform().SetLocalScale(special ? 1.6f : heavy ? 1.4f : 1.25f);
        GetEngine().Tweens().ScaleTo(marker.GetTransform(), 1.0f, note.isLong ? 0.45f : 0.2f);
    }

    void Fail(const std::string& why) {
        PlatformLog::Error("Song check: " + why);
        GetEngine().RequestQuit();
    }

    std::vector<NoteData> m_notes;
    std::size_t m_next = 0;
    bool m_audioReady = false;
    bool m_started = false;
    bool m_lastNoteHit = false;
};

void BuildScene(World& world, const std::string& songId) {
    auto& camera = world.CreateObject("Main Camera").AddComponent<Camera>();
    camera.isMain = true;
    camera.backgroundColor = Color::FromHex(0x2b1f3a);

    auto& player = world.CreateObject("SongPlayer").AddComponent<Mivo_SongPlayer>();
    auto& classifier = world.CreateObject("HelperNoteFormat").AddComponent<HelperNoteFormat>();

    GameObject& directorObject = world.CreateObject("SongCheck");
    // Kept inactive until the fields below are filled, because Start and Update use these pointers
    // without checking them.
    directorObject.SetActive(false);
    auto& director = directorObject.AddComponent<SongCheckDirector>();
    director.songId = songId;
    director.player = &player;
    director.classifier = &classifier;
    director.title = &AddText(world, "title", {0, 3.9f}, 0.5f, Color::FromHex(0xffe6f2));
    director.status = &AddText(world, "status", {0, 3.3f}, 0.3f, Color::White());
    for (int lane = 0; lane < kLaneCount; ++lane) {
        director.lanes[lane] =
            &AddSprite(world, "lane " + std::to_string(lane),
                       lane < 3 ? "art/notes/donut/short_brown" : "art/notes/donut/short_pink", {kLaneX[lane], kLaneY},
                       {0.65f, 0.65f}, "Notes");
    }
    AddSprite(world, "sync bar", "art/field/sync_bar", {0, kLaneY}, {5.8f, 0.27f}, "Background");
    directorObject.SetActive(true);
}

}  // namespace

void RegisterSongCheckScene(Engine& engine, const std::string& songId) {
    // The id is captured by value, since the builder runs when the scene is loaded, after this
    // call has returned.
    engine.Scenes().Register(kSongCheckSceneName, [songId](World& world) { BuildScene(world, songId); });
}

const std::string& SongCheckSongId() { return g_songId; }

}  // namespace mivo
