// The song list screen: what it lists, what its rows show, its buttons and keys,
// and how it is left.

#include "song_screen_fixture.h"

#include "cats/scores_manager.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "ui/screens/play_button.h"

namespace mivo::test_support {
namespace {

// PressKey is made public here because the table of ways to leave calls it through a SongList
// reference, not from inside the fixture.
class SongList : public SongScreenTest {
public:
    using SongScreenTest::PressKey;
    // Clicks the shown button with this id.
    void Press(const std::string& buttonId) {
        // A hidden button is not found and a node of another type fails the cast, so both end at
        // the assert. That assert leaves only this helper; the calling test goes on.
        auto* button = dynamic_cast<UiButton*>(Ui().FindVisibleById(buttonId));
        ASSERT_NE(button, nullptr) << buttonId;
        button->Click();
    }
};

// Works on its own copy of the song and sets both flags, in the order test, tutorial.
SongInfo Marked(SongInfo song, bool test, bool tutorial) {
    song.test = test;
    song.tutorial = tutorial;
    return song;
}

// Outside admin mode the tutorial song, the test song and the imported one are all left out, which
// leaves a and c. In admin mode all five show, the imported one ahead of the catalogue's order.
TEST_F(SongList, AdminModeListsImportedSongsFirstAndHidesNothing) {
    struct Case {
        bool admin;
        std::vector<std::string> ids;  // after the local song's own id, when listed
        bool localFirst;
    };
    const std::vector<Case> table = {
        {false, {"a", "c"}, false},
        {true, {"tut", "a", "probe", "c"}, true},
    };
    for (const Case& c : table) {
        Fresh();
        // Fresh comes first and Start after the setting, an order the other tests here follow too,
        // so that the setting is in place before the list opens.
        SettingManager::SetBool(SettingName::AdminMode, c.admin);
        ASSERT_NO_FATAL_FAILURE(Start({Marked(ListSong("tut", 0), false, true), ListSong("a", 1),
                                       Marked(ListSong("probe", 2), true, false), ListSong("c", 3)},
                                      "a"));
        catalogue->ImportSong("/music/My Tune.mid");
        ASSERT_EQ(catalogue->GetLocalSongs().size(), 1u);
        const SongInfo local = catalogue->GetLocalSongs().front();
        ASSERT_NO_FATAL_FAILURE(Open());
        std::vector<std::string> expected = c.ids;
        // The import gives the song its id, so the expected list can be completed only now.
        if (c.localFirst) expected.insert(expected.begin(), local.id);
        EXPECT_EQ(ShownIds(), expected) << "admin " << c.admin;
    }
}

TEST_F(SongList, RowsShowTheBestScoreOrHowToUnlock) {
    struct Case {
        const char* style;
        bool selectionStyle;
        const char* unlock;
        int best;  // < 0: none recorded
        const char* score;        // the best score's text, null when hidden
        const char* description;  // the unlock text, null when hidden
        bool play, watch;         // the press style's own buttons
    };
    // A locked song hides its score even when one is recorded, as the 900 shows, and tells how to
    // unlock it instead. Only the press style has buttons in the row: play for a free song, watch
    // for a video, and neither for a song bought with coins.
    const std::vector<Case> table = {
        {"selection", true, SongInfo::UNLOCK_FREE, -1, "---", nullptr, false, false},
        {"selection", true, SongInfo::UNLOCK_FREE, 0, "---", nullptr, false, false},
        {"selection", true, SongInfo::UNLOCK_FREE, 4210, "4210", nullptr, false, false},
        {"selection", true, SongInfo::UNLOCK_ADS, 900, nullptr, SongItemView::UNLOCK_ADS, false, false},
        {"selection", true, SongInfo::UNLOCK_CURRENCY, -1, nullptr, SongItemView::UNLOCK_CURRENCY, false, false},
        {"press", false, SongInfo::UNLOCK_FREE, 77, "77", nullptr, true, false},
        {"press", false, SongInfo::UNLOCK_ADS, -1, nullptr, SongItemView::UNLOCK_ADS, false, true},
        {"press", false, SongInfo::UNLOCK_CURRENCY, -1, nullptr, SongItemView::UNLOCK_CURRENCY, false, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(std::string(c.style) + " " + c.unlock + " best " + std::to_string(c.best));
        Fresh();
        SettingManager::SetBool(SettingName::SongSelectionUx, c.selectionStyle);
        // A best of -1 records nothing while 0 is really recorded, yet both rows expect "---": a
        // score of zero is shown like no score.
        if (c.best >= 0) ScoresManager::RecordHighScore("x", c.best);
        // The row under test is not the current song: the selected row hides its score.
        ASSERT_NO_FATAL_FAILURE(Start({ListSong("cur", 0), ListSong("x", 1, c.unlock)}, "cur"));
        ASSERT_NO_FATAL_FAILURE(Open());
        SongItemView* row = Row("x");
        ASSERT_NE(row, nullptr);
        // A part counts as shown only when it and its parents are active. A part that is not found
        // counts as hidden, so a renamed id would let the false expectations below pass unnoticed.
        const auto shown = [&](const std::string& part) {
            UiNode* node = row->Find("songs/row/" + part);
            return node && node->ActiveInTree();
        };
        // The expected text doubles as the visibility flag: null means the part must be hidden,
        // and its text is then not read.
        EXPECT_EQ(shown("score"), c.score != nullptr);
        if (c.score) {
            EXPECT_EQ(row->FindAs<UiText>("songs/row/score/text")->text, c.score);
        }
        EXPECT_EQ(shown("unlock"), c.description != nullptr);
        if (c.description) {
            EXPECT_EQ(row->FindAs<UiText>("songs/row/description")->text, c.description);
        }
        EXPECT_EQ(shown("play"), c.play);
        EXPECT_EQ(shown("watch"), c.watch);
        EXPECT_FALSE(shown("locked")) << "the lock shows beside the description";
        EXPECT_FALSE(shown("select")) << "not the selected song";
        EXPECT_TRUE(screen->List()->CellAt(0) != nullptr);
        // Cell 0 holds "cur", selected because it is the current song, which confirms that the
        // checks above were made on an unselected row.
        EXPECT_EQ(dynamic_cast<SongItemView*>(screen->List()->CellAt(0))->IsSelected(), true);
    }
}

TEST_F(SongList, TheSelectionMarkShowsOnlyInTheSelectionStyle) {
    for (const bool selectionStyle : {true, false}) {
        Fresh();
        SettingManager::SetBool(SettingName::SongSelectionUx, selectionStyle);
        ASSERT_NO_FATAL_FAILURE(Start({ListSong("a", 0), ListSong("b", 1)}, "a"));
        ASSERT_NO_FATAL_FAILURE(Open());
        // The mark is found in both styles, hidden or not; what the style changes is whether it is
        // active.
        UiNode* mark = Row("a")->Find("songs/row/select");
        EXPECT_EQ(mark->ActiveInTree(), selectionStyle);
        EXPECT_EQ(Ui().FindVisibleById("songs/play") != nullptr, selectionStyle) << "the footer's button";
    }
}

TEST_F(SongList, PlayButtonSaysPlayOrUnlock) {
    struct Case {
        const char* unlock;
        bool unlocked;
        bool unlockAll;
        const char* label;
    };
    // A paid song says Play for either of two reasons: its own stored unlock, or the setting that
    // unlocks all songs. The last two cases try them one at a time.
    const std::vector<Case> table = {
        {SongInfo::UNLOCK_FREE, false, false, PlayButton::PLAY},
        {SongInfo::UNLOCK_ADS, false, false, PlayButton::UNLOCK},
        {SongInfo::UNLOCK_CURRENCY, false, false, PlayButton::UNLOCK},
        {SongInfo::UNLOCK_ADS, true, false, PlayButton::PLAY},
        {SongInfo::UNLOCK_CURRENCY, false, true, PlayButton::PLAY},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(std::string(c.unlock) + (c.unlocked ? " unlocked" : "") + (c.unlockAll ? " all" : ""));
        // This loop does not call Fresh, so the setting is written on each pass, false included,
        // to undo what an earlier pass left.
        SettingManager::SetBool(SettingName::UnlockAllSongs, c.unlockAll);
        // The unlock stored for "open" stays in the store for later passes. Locked cases use the
        // id "shut", so in the last case only the setting can make the button say Play.
        const SongInfo song = ListSong(c.unlocked ? "open" : "shut", 0, c.unlock);
        if (c.unlocked) host->Store().SetInt("songUnlocked." + song.id, 1);
        PlayButton button("play");
        button.SetData(song);
        EXPECT_EQ(button.Label().text, c.label);
        // One side is made a string so that the texts are compared; two plain character pointers
        // would compare addresses.
        const bool play = std::string(c.label) == PlayButton::PLAY;
        EXPECT_EQ(button.IconPlay().Active(), play);
        EXPECT_EQ(button.IconVideo().Active(), !play);
    }
}

TEST_F(SongList, ShowSelectsTheCurrentSongAndATapOnItDoesNotRestartItsPreview) {
    ASSERT_NO_FATAL_FAILURE(Start({ListSong("a", 0), ListSong("b", 1, SongInfo::UNLOCK_ADS)}, "a"));
    ASSERT_NO_FATAL_FAILURE(Open());
    // Opening the list selects the current song and previews it exactly once. The tap on that same
    // row must then add no call.
    EXPECT_EQ(playback.calls, (std::vector<std::string>{"preview a"}));
    EXPECT_EQ(SelectedId(), "a");
    Row("a")->OnClick();
    EXPECT_EQ(playback.calls.size(), 1u) << "the selected song's preview goes on";
    // Song b still needs its video, yet it can be selected and previewed; the lock shows only in
    // the footer's label.
    Row("b")->OnClick();
    EXPECT_EQ(playback.calls.back(), "preview b");
    EXPECT_EQ(SelectedId(), "b");
    EXPECT_TRUE(Row("b")->IsSelected());
    EXPECT_FALSE(Row("a")->IsSelected());
    auto* footerLabel = dynamic_cast<UiText*>(Ui().FindById("songs/play/label"));
    ASSERT_NE(footerLabel, nullptr);
    EXPECT_EQ(footerLabel->text, PlayButton::UNLOCK) << "the footer follows the selection";
}

TEST_F(SongList, LeavingClearsTheSelectionStopsThePreviewAndGoesHome) {
    struct Case {
        const char* how;
        std::function<void(SongList&)> leave;
    };
    // Both ways out must end alike, so they share one set of checks. Each entry acts on the
    // running test through the reference it is given.
    const std::vector<Case> table = {
        {"Back button", [](SongList& t) { t.Press("songs/back"); }},
        {"back key", [](SongList& t) { t.PressKey(Key::Back); }},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.how);
        Fresh();
        ASSERT_NO_FATAL_FAILURE(Start({ListSong("a", 0), ListSong("b", 1)}, "a"));
        ASSERT_NO_FATAL_FAILURE(Open());
        // Selects a song other than the current one, so that leaving has something to undo: the
        // selection goes, a stays current and its music replaces b's preview.
        Row("b")->OnClick();
        c.leave(*this);
        EXPECT_EQ(SelectedId(), "none");
        EXPECT_EQ(CurrentId(), "a");
        EXPECT_EQ(playback.calls.back(), "audio a") << "the current song's music comes back";
        EXPECT_EQ(states->GAMESTATE(), GameState::Home);
        EXPECT_FALSE(screen->IsShown());
        // IsShown is already false at this point, but the panel stays visible until its fade has
        // run.
        Frames(30);
        EXPECT_EQ(Ui().FindVisibleById("songs/panel"), nullptr);
    }
}

TEST_F(SongList, TheBackKeyIsHeardOnlyWhileTheListShows) {
    ASSERT_NO_FATAL_FAILURE(Start({ListSong("a", 0)}, "a"));
    // Asks the handler afresh on each call, and searches for the screen as the listener type the
    // handler keeps.
    const auto listening = [&] {
        const auto& all = BackPressHandler::Listeners();
        return std::find(all.begin(), all.end(), static_cast<IBackPressListener*>(screen)) != all.end();
    };
    EXPECT_FALSE(listening());
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(listening());
    screen->Hide();
    EXPECT_FALSE(listening());
    // Opened again because the Hide above already gave the key up; disabling has to be tried while
    // the list is listening.
    ASSERT_NO_FATAL_FAILURE(Open());
    screen->GetGameObject().SetActive(false);
    EXPECT_FALSE(listening()) << "a disabled screen";
}

TEST_F(SongList, ChoosingASongMakesItCurrentAndGoesHome) {
    struct Case {
        bool selectionStyle;
        const char* button;  // what the player presses after selecting the song
    };
    // The selection style plays from the one button in the footer, the press style from the button
    // in the song's own row.
    for (const Case& c : {Case{true, "songs/play"}, Case{false, "songs/row/play"}}) {
        SCOPED_TRACE(c.button);
        Fresh();
        SettingManager::SetBool(SettingName::SongSelectionUx, c.selectionStyle);
        ASSERT_NO_FATAL_FAILURE(Start({ListSong("a", 0), ListSong("b", 1)}, "a"));
        ASSERT_NO_FATAL_FAILURE(Open());
        Row("b")->OnClick();
        // Drops the preview calls made so far, so the comparison below sees only what choosing
        // causes: first the chart, then the audio.
        playback.calls.clear();
        if (c.selectionStyle) {
            Press(c.button);
        } else {
            // Rows share their part ids, so the button is looked up inside row b and not across
            // the whole screen.
            auto* play = dynamic_cast<UiButton*>(Row("b")->Find(c.button));
            ASSERT_NE(play, nullptr);
            play->Click();
        }
        EXPECT_EQ(CurrentId(), "b");
        EXPECT_EQ(playback.calls, (std::vector<std::string>{"chart b", "audio b"}));
        EXPECT_EQ(states->GAMESTATE(), GameState::Home);
        EXPECT_FALSE(screen->IsShown());
    }
}

TEST_F(SongList, ALockedSongIsPlayedAfterItsVideoAndOnlyThen) {
    for (const bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "closed early");
        Fresh();
        ASSERT_NO_FATAL_FAILURE(Start({ListSong("a", 0), ListSong("b", 1, SongInfo::UNLOCK_ADS)}, "a"));
        Frames(5);  // the first video loads
        ASSERT_NO_FATAL_FAILURE(Open());
        Row("b")->OnClick();
        // On a locked song this starts the video instead of choosing the song, so a stays current
        // until the video ends.
        screen->OnPlay();
        Frames(2);
        EXPECT_EQ(CurrentId(), "a") << "not before the video";
        // The reward arrives before the video closes. The second pass leaves out just this step,
        // so the reward alone decides between unlocking b and staying in the list.
        if (rewarded) adScript->Reward();
        adScript->CloseVideo();
        Frames(2);
        EXPECT_EQ(SongManager::IsSongUnlocked("b"), rewarded);
        EXPECT_EQ(CurrentId(), rewarded ? "b" : "a");
        EXPECT_EQ(screen->IsShown(), !rewarded) << "a song still locked keeps the list open";
    }
}

TEST_F(SongList, UpAndDownMoveTheSelectionAndTheListFollowsEnterPlays) {
    std::vector<SongInfo> songs;
    for (int i = 0; i < 30; ++i) songs.push_back(ListSong("s" + std::to_string(i), i));
    ASSERT_NO_FATAL_FAILURE(Start(songs, "s0"));
    ASSERT_NO_FATAL_FAILURE(Open());
    PressKey(Key::Up);
    EXPECT_EQ(SelectedId(), "s0") << "the first row stays the first";
    // Twelve presses of the arrow and one on the pad take the selection from s0 to s13, so both
    // keys move it by one row.
    for (int i = 0; i < 12; ++i) PressKey(Key::Down);
    PressKey(Key::PadDown);
    EXPECT_EQ(SelectedId(), "s13");
    Frames(30);
    ASSERT_NE(Row("s13"), nullptr) << "the list follows the selection";
    const Rect list = screen->List()->CanvasRect();
    const Rect row = Row("s13")->CanvasRect();
    // The row must lie wholly inside the list, bottom edge and top edge alike, with one unit
    // allowed for rounding.
    EXPECT_GE(row.y, list.y - 1) << "whole in sight";
    EXPECT_LE(row.y + row.height, list.y + list.height + 1);
    PressKey(Key::Up);
    EXPECT_EQ(SelectedId(), "s12");
    PressKey(Key::Enter);
    EXPECT_EQ(CurrentId(), "s12");
    EXPECT_EQ(states->GAMESTATE(), GameState::Home);
}

// Fourteen songs follow s25, which leaves enough list below it for the row to reach the top.
TEST_F(SongList, ACurrentSongFarDownTheListIsBroughtToTheTop) {
    std::vector<SongInfo> songs;
    for (int i = 0; i < 40; ++i) songs.push_back(ListSong("s" + std::to_string(i), i));
    ASSERT_NO_FATAL_FAILURE(Start(songs, "s25"));
    ASSERT_NO_FATAL_FAILURE(Open());
    Frames(30);
    ASSERT_NE(Row("s25"), nullptr);
    const Rect list = screen->List()->CanvasRect();
    const Rect row = Row("s25")->CanvasRect();
    // Here y grows upwards, so the top edge is y plus height for the row and for the list.
    EXPECT_NEAR(row.y + row.height, list.y + list.height, 2) << "at the top edge";
}

TEST_F(SongList, ScrollingKeepsOneRecordPerCell) {
    std::vector<SongInfo> songs;
    for (int i = 0; i < 300; ++i) songs.push_back(ListSong("s" + std::to_string(i), i));
    ASSERT_NO_FATAL_FAILURE(Start(songs, "s0"));
    ASSERT_NO_FATAL_FAILURE(Open());
    UiRecyclingList& list = *screen->List();
    // Scrolls the whole way twice with a frame at each step, so that cells are handed from song to
    // song many times over.
    for (int pass = 0; pass < 2; ++pass) {
        for (float y = 0; y <= list.MaxOffset().y; y += 350) {
            list.SetOffset({0, y});
            host->StepFrame();
        }
        list.SetOffset({0, 0});
        host->StepFrame();
    }
    // There must be one record for each cell made, not one for each time a cell gets a song;
    // otherwise the records would grow with scrolling. With 300 songs the limit of 14 makes such
    // growth plain.
    EXPECT_EQ(screen->ItemViews().size(), static_cast<std::size_t>(list.Recycler().MadeCount()));
    EXPECT_LE(screen->ItemViews().size(), 14u) << "a screenful of rows and the margin";
}

TEST_F(SongList, AMissingCoverShowsTheDefaultWithOneLogLine) {
    SongInfo lost = ListSong("lost", 1);
    lost.cover = "no_such_cover";
    SongInfo known = ListSong("known", 0);
    known.cover = "caramel_catwalk";
    ASSERT_NO_FATAL_FAILURE(Start({known, lost}, "known"));
    ASSERT_NO_FATAL_FAILURE(Open());
    // The reloads make the rows ask for their covers again, so the missing one is met repeatedly
    // and still may be logged only once.
    for (int i = 0; i < 3; ++i) screen->List()->ReloadData(false);
    host->StepFrame();
    EXPECT_EQ(Row("lost")->FindAs<UiImage>("songs/row/cover")->picture, "art/covers/default");
    EXPECT_EQ(Row("known")->FindAs<UiImage>("songs/row/cover")->picture, "art/covers/caramel_catwalk");
    std::size_t lines = 0;
    // The comparison adds 1 for a line that names the cover and 0 for any other.
    for (const std::string& line : log.Lines()) lines += line.find("no_such_cover") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

}  // namespace
}  // namespace mivo::test_support

namespace mivo::test_support {
namespace {

TEST_F(SongList, AHeldArrowWalksTheListAndItFollows) {
    std::vector<SongInfo> songs;
    for (int i = 0; i < 40; ++i) songs.push_back(ListSong("s" + std::to_string(i), i));
    ASSERT_NO_FATAL_FAILURE(Start(songs, "s0"));
    ASSERT_NO_FATAL_FAILURE(Open());
    const double now = host->VirtualTime();
    // The key goes down just after the present time and up a second later, with nothing scripted
    // in between, so the further steps must come from the key being held.
    host->Script({ScriptedInput::KeyChange(now + 0.001, Key::Down, true), ScriptedInput::KeyChange(now + 1.0, Key::Down, false)});
    host->RunUntil(now + 1.5);
    const int at = screen->IndexOf(SelectedId());
    EXPECT_GE(at, 10) << "a second's hold passes many rows, not one";
    // Stopping short of the last row, s39, shows that releasing the key ended the walk and not the
    // end of the list.
    EXPECT_LT(at, 39);
    ASSERT_NE(Row(SelectedId()), nullptr) << "the list follows the selection";
}

TEST_F(SongList, UnderAPopupTheKeysAreThePopups) {
    // Does nothing but sit on the back key stack above the list; being registered there is enough
    // to take the keys from the list.
    struct Popup : IBackPressListener {
        bool OnBackPress() override { return true; }
    } popup;
    ASSERT_NO_FATAL_FAILURE(Start({ListSong("a", 0), ListSong("b", 1)}, "a"));
    ASSERT_NO_FATAL_FAILURE(Open());
    BackPressHandler::AddListener(&popup);
    // Each of these would move the selection or choose a song if it reached the list.
    for (Key key : {Key::Down, Key::Enter, Key::PadA}) PressKey(key);
    EXPECT_EQ(SelectedId(), "a");
    EXPECT_TRUE(screen->IsShown());
    // The popup lives on this test's stack, so it has to be taken off the handler before the test
    // returns.
    BackPressHandler::RemoveListener(&popup);
    PressKey(Key::Down);
    EXPECT_EQ(SelectedId(), "b") << "the popup gone, the keys are the list's again";
    PressKey(Key::PadA);
    EXPECT_EQ(CurrentId(), "b");
}

TEST_F(SongList, ASecondSongListGoesAndTheFirstStays) {
    ASSERT_NO_FATAL_FAILURE(Start({ListSong("a", 0)}, "a"));
    host->GetEngine().GetWorld().CreateObject("SongScreen2").AddComponent<SongScreen>();
    // Gives the second screen frames in which to notice the first and remove its own object; the
    // instance must still be the first one.
    Frames(2);
    EXPECT_EQ(SongScreen::Instance(), screen);
    EXPECT_EQ(host->GetEngine().GetWorld().FindByName("SongScreen2"), nullptr);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_NE(Ui().FindVisibleText("Song a"), nullptr) << "one list, shown";
}

}  // namespace
}  // namespace mivo::test_support
