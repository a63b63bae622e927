#pragma once
// The "Play" / "Unlock" button of a song: a pink candy pill with an icon and a
// label. A song that may be played shows the play icon and "Play"; a locked one
// shows the video icon and "Unlock" (it is unlocked by a rewarded video).
//
//     PlayButton& play = footer.Add<PlayButton>("songs/play");
//     play.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, PlayButton::kSize);
//     play.SetData(*SongManager::Instance()->SelectedSong());
//     Subscription onPlay = play.OnClick.Subscribe([this] { Play(); });
//
// Node ids (for scripts and tests): the button's own id, and under it
// "<id>/label", "<id>/icon-play", "<id>/icon-video". Before SetData it reads "Play".

#include <string>

#include "platform/ui/ui_button.h"

namespace mivo {

struct SongInfo;
class UiImage;
class UiText;

class PlayButton : public UiButton {
public:
    static constexpr const char* PLAY = "Play";
    static constexpr const char* UNLOCK = "Unlock";
    // The size it is drawn for (canvas units); it stretches to any other.
    static constexpr Vec2 kSize{520, 150};

    explicit PlayButton(std::string nodeId = {});

    void SetData(const SongInfo& song);

    UiText& Label() const { return *m_label; }
    UiImage& IconPlay() const { return *m_iconPlay; }
    UiImage& IconVideo() const { return *m_iconVideo; }

private:
    UiText* m_label;
    UiImage* m_iconPlay;
    UiImage* m_iconVideo;
};

}  // namespace mivo
