// Loading charts: the fresh path, the cached path (same song again), switching
// songs, and every failure, which must leave nothing that looks loaded.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chart/grouped_number.h"
#include "chart_fixture.h"

namespace mivo::chart_test {
namespace {

// Three lane notes, one mini window over the second, one special on the third.
std::vector<std::uint8_t> ChartA() {
    // The signals are on track 1, apart from the lane notes. The A7 gives the window 900 .. 1200,
    // which holds the D8 at 1000, and the F8# falls on the same tick as the C8.
    return BuildChart({{0, 100, kF8}, {1000, 100, kD8}, {2000, 100, kC8}, {900, 300, kA7, 100, 1},
                       {2000, 10, kF8s, 100, 1}});
}
// Differs from chart A in note count and first label and has no signals, so anything left over
// from A shows up after a switch.
std::vector<std::uint8_t> ChartB() { return BuildChart({{0, 480, kE8}, {500, 100, kC8s}}); }

// `notes` lane notes end to end in one lane, written compactly (running status).
std::vector<std::uint8_t> ChartOfNotes(std::size_t notes) {
    MidiFileWriter writer(kTicksPerQuarter);
    writer.AddTrack();
    writer.AddTempo(0, 0, kOneTickOneMs);
    // Each note starts where the one before it ends: 0 .. 2, 2 .. 4 and so on.
    for (std::uint32_t i = 0; i < notes; ++i) writer.AddNote(0, i * 2, 2, 0, kF8, 100);
    return writer.Build(true);
}

// A valid chart of one note whose file is `bytes` long or a little longer: a text
// event carries the padding.
std::vector<std::uint8_t> ChartOfBytes(std::size_t bytes) {
    MidiFileWriter writer(kTicksPerQuarter);
    writer.AddTrack();
    // The padding alone is `bytes` long, and the file header, the track and the note come on top.
    // Passing the byte limit itself therefore gives a file just over it.
    writer.AddMeta(0, 0, 0x01, std::vector<std::uint8_t>(bytes, 'x'));
    writer.AddNote(0, 0, 100, 0, kF8, 100);
    return writer.Build();
}

class LoadSongTest : public ChartReaderTest {
protected:
    // Only writes the charts. Each test starts the engine itself, after adding any files of its
    // own.
    void SetUp() override {
        AddChart("song_a", ChartA());
        AddChart("song_b", ChartB());
    }
    // Logged when a chart has been read from its file and not when the cached notes are used, so
    // counting this line counts the reads.
    const std::string kLoadedA = "MidiLoader:Load new song successfully, notes = 3";
};

TEST_F(LoadSongTest, AFreshChartIsLoggedReadAndAnnouncedOnce) {
    StartEngine();
    CreateChartReader();
    // The classifier is created before the load because the checks below expect it to hold the
    // windows of the chart just loaded.
    HelperNoteFormat& classifier = CreateClassifier();
    CountEvents();

    ASSERT_TRUE(Mivo_MidiLoader::LoadSong(Song("a", "song_a")));

    // The order matters: the request, the finished read, then the classifier's setup. The whole
    // log is compared, so an extra line fails too. The space after song_a is part of the message.
    const std::vector<std::string> expected = {"Mivo_MidiLoader load song_a ", kLoadedA, "Finish setup in Helper"};
    ASSERT_EQ(log.Lines(), expected);
    for (const LogEntry& entry : log.Entries()) EXPECT_EQ(entry.severity, LogSeverity::Info) << "a normal step, not a warning: " << entry.message;
    EXPECT_EQ(readEvents, 1);
    EXPECT_EQ(setupEvents, 1);
    // Compares addresses: the event hands out the loader's own list, not a copy of it.
    EXPECT_EQ(lastRaisedList, &Mivo_MidiLoader::GetNoteData());
    EXPECT_EQ(Mivo_MidiLoader::LoadedSongId(), "a");
    // Five notes on and five off, signals included.
    EXPECT_EQ(Mivo_MidiLoader::AllEvents().size(), 10u);
    EXPECT_EQ(Mivo_MidiLoader::SpecialEffectTimes(), std::vector<double>{2000});
    // The window's end is the signal's start plus its length, 900 + 300 = 1200.
    EXPECT_EQ(Mivo_MidiLoader::MiniNoteTimes(), (std::vector<MiniNoteTimeLimit>{{900, 1200}}));
    EXPECT_EQ(classifier.MiniNoteTimes(), Mivo_MidiLoader::MiniNoteTimes());
    const std::vector<NoteData>& notes = Mivo_MidiLoader::GetNoteData();
    ASSERT_EQ(notes.size(), 3u);
    // The D8 at 1000 lies inside 900 .. 1200 and is short, so it counts as Mini. This shows that
    // the classifier really uses the windows it was given.
    EXPECT_EQ(classifier.GetNoteType(notes[1]), HelperNoteFormat::NoteType::Mini);
    EXPECT_TRUE(notes[2].haveSpecialEffect);
}

TEST_F(LoadSongTest, TheSameSongAgainAnnouncesTheCachedNotesWithoutReadingTheFile) {
    StartEngine();
    CreateChartReader();
    CreateClassifier();
    CountEvents();
    ASSERT_TRUE(Mivo_MidiLoader::LoadSong(Song("a", "song_a")));
    // A copy, not a reference: a reference would later compare the loader's list with itself.
    const std::vector<NoteData> first = Mivo_MidiLoader::GetNoteData();
    // Gone from disk: a second read would fail.
    std::filesystem::remove(ChartPath("song_a"));

    ASSERT_TRUE(Mivo_MidiLoader::LoadSong(Song("a", "song_a")));

    EXPECT_TRUE(HasLine(log, "MidiLoader: song already loaded:a", LogSeverity::Info));
    // Still one successful read after two loads, while the request line below appears twice
    // because it is logged before the cache decides.
    EXPECT_EQ(CountLine(log, kLoadedA), 1u);
    EXPECT_EQ(CountLine(log, "Mivo_MidiLoader load song_a "), 2u);
    // The cached path raises both events again, so listeners are told about the song each time it
    // is loaded, just as after a fresh read.
    EXPECT_EQ(readEvents, 2);
    EXPECT_EQ(setupEvents, 2);
    EXPECT_EQ(lastRaisedList, &Mivo_MidiLoader::GetNoteData());
    EXPECT_EQ(Mivo_MidiLoader::GetNoteData(), first);
    EXPECT_EQ(Mivo_MidiLoader::MiniNoteTimes().size(), 1u);
    EXPECT_EQ(Mivo_MidiLoader::SpecialEffectTimes().size(), 1u);
}

TEST_F(LoadSongTest, SongAThenBThenAReadsAsFileAgain) {
    StartEngine();
    CreateChartReader();
    HelperNoteFormat& classifier = CreateClassifier();
    CountEvents();
    ASSERT_TRUE(Mivo_MidiLoader::LoadSong(Song("a", "song_a")));
    // Copied before B is loaded, because that load replaces the loader's notes.
    const std::vector<NoteData> notesA = Mivo_MidiLoader::GetNoteData();

    ASSERT_TRUE(Mivo_MidiLoader::LoadSong(Song("b", "song_b")));
    EXPECT_EQ(Mivo_MidiLoader::LoadedSongId(), "b");
    ASSERT_EQ(Mivo_MidiLoader::GetNoteData().size(), 2u);
    EXPECT_EQ(Mivo_MidiLoader::GetNoteData()[0].noteLabel, "E8");
    // B has no signals: A's window and special time are gone.
    EXPECT_TRUE(Mivo_MidiLoader::MiniNoteTimes().empty());
    // The classifier must drop A's window as well. If it kept 900 .. 1200, a short note of another
    // song in that span would be classed as Mini.
    EXPECT_TRUE(classifier.MiniNoteTimes().empty());
    EXPECT_TRUE(Mivo_MidiLoader::SpecialEffectTimes().empty());

    ASSERT_TRUE(Mivo_MidiLoader::LoadSong(Song("a", "song_a")));
    // Two successful reads of A show that the cache holds just the latest song: loading B pushed A
    // out.
    EXPECT_EQ(CountLine(log, kLoadedA), 2u);
    EXPECT_EQ(CountLine(log, "MidiLoader:Load new song successfully, notes = 2"), 1u);
    EXPECT_FALSE(log.Contains("already loaded"));
    EXPECT_EQ(Mivo_MidiLoader::GetNoteData(), notesA);
    EXPECT_EQ(classifier.MiniNoteTimes().size(), 1u);
    // One event for each of the three loads.
    EXPECT_EQ(readEvents, 3);
}

TEST_F(LoadSongTest, AnImportedChartIsReadFromItsAbsolutePath) {
    // The file lies outside the packaged charts, its name has a space, and the song gives it as a
    // full path with the extension, where built-in songs give only a bare chart name.
    const std::string imported = folder.File("Music/imported song.mid");
    WriteBytes(imported, ChartB());
    StartEngine();
    CountEvents();

    ASSERT_TRUE(Mivo_MidiLoader::LoadSong(LocalSong("local", imported)));

    EXPECT_EQ(readEvents, 1);
    EXPECT_EQ(Mivo_MidiLoader::GetNoteData().size(), 2u);
    EXPECT_EQ(Mivo_MidiLoader::LoadedSongId(), "local");
}

TEST_F(LoadSongTest, AFailedChartLeavesNothingLoadedRaisesNothingAndIsReadAgainNextTime) {
    AddChart("garbage", GarbageBytes());
    AddChart("empty", {});
    AddChart("only_signals", BuildChart({{0, 500, kA7}, {100, 10, kF8s}, {200, 10, kA7s}}));
    // Three notes on no lane: G5, C5 (60), and 103, which is one above the F8# signal at 102. The
    // file reads well, but nothing in it can be played.
    AddChart("outside_lanes", BuildChart({{0, 100, kG5}, {100, 100, 60}, {200, 100, 103}}));
    const std::string absoluteGarbage = folder.File("Import/garbage.mid");
    WriteBytes(absoluteGarbage, GarbageBytes());
    const std::string absoluteMissing = folder.File("Import/missing.mid");
    const std::string absoluteFolder = folder.File("Import");
    AddChart("too_many_notes", ChartOfNotes(Mivo_MidiLoader::MAX_CHART_NOTES + 1));
    AddChart("too_many_bytes", ChartOfBytes(Mivo_MidiLoader::MAX_CHART_BYTES));
    const std::string absoluteTooBig = folder.File("Import/too_big.mid");
    WriteBytes(absoluteTooBig, ChartOfBytes(Mivo_MidiLoader::MAX_CHART_BYTES));
    // Taken from the file on disk, as the padding decides the exact size. The packaged chart
    // too_many_bytes has the same content, so its message expects the same number.
    const std::string tooBigSize = GroupedNumber(std::filesystem::file_size(absoluteTooBig));
    // A valid chart, so the refusals that name it can come only from its path and not from its
    // content.
    const std::string absoluteGood = folder.File("Import/good.mid");
    WriteBytes(absoluteGood, ChartB());
    const std::string builtInAbsolute = ChartPath("song_b");

    struct Failure {
        const char* what;
        std::string fileData;
        std::string errorLine;
        bool local = false;
    };
    // 'bad' is the id given to each failing song in the loop below.
    auto refused = [](const std::string& why) { return "Mivo_MidiLoader: song 'bad': " + why; };
    // For a built-in song the name is put behind "Midi/". An absolute path such as /x/good.mid
    // becomes Midi//x/good.mid, and the two slashes in a row are the empty segment that the
    // message names. Local songs must instead give an absolute path without '.' or '..' parts.
    const std::vector<Failure> failures = {
        {"missing resource", "no_such_chart", "Fail to read the midi file. no_such_chart"},
        {"garbage bytes", "garbage", "Fail to read the notes"},
        {"empty file", "empty", "Fail to read the notes"},
        {"only signal notes", "only_signals", "Fail to read the notes"},
        {"only notes outside the lanes", "outside_lanes", "Fail to read the notes"},
        {"imported chart that does not exist", absoluteMissing, "Fail to read the midi file. " + absoluteMissing, true},
        {"imported path that is a folder", absoluteFolder, "Fail to read the midi file. " + absoluteFolder, true},
        {"imported chart of garbage", absoluteGarbage, "Fail to read the notes", true},
        // A built-in song reads only packaged charts, whatever its list says.
        {"built-in song naming an absolute path", absoluteGood,
         refused("a built-in song reads only packaged assets, and 'Midi/" + absoluteGood +
                 "' is refused: it has an empty segment")},
        {"built-in song naming a packaged chart by its absolute path", builtInAbsolute,
         refused("a built-in song reads only packaged assets, and 'Midi/" + builtInAbsolute +
                 "' is refused: it has an empty segment")},
        {"built-in song climbing out of the folder", "../Import/good",
         refused("a built-in song reads only packaged assets, and 'Midi/../Import/good' is refused: it has a "
                 "'.' or '..' segment")},
        {"imported chart path with '..'", folder.File("Import/../Import/good.mid"),
         refused("the chart path '" + folder.File("Import/../Import/good.mid") +
                 "' of a local song is refused: it has a '.' or '..' part"),
         true},
        {"imported chart path that is relative", "Import/good.mid",
         refused("the chart path 'Import/good.mid' of a local song is refused: it is not an absolute path"), true},
        {"more notes than the game plays", "too_many_notes",
         "Chart too_many_notes is too big to play: 50,001 notes, at most 50,000"},
        {"a file bigger than the game reads", "too_many_bytes",
         "Chart too_many_bytes is too big to play: " + tooBigSize + " bytes, at most 2,097,152"},
        {"an imported file bigger than the game reads", absoluteTooBig,
         "Chart " + absoluteTooBig + " is too big to play: " + tooBigSize + " bytes, at most 2,097,152", true},
    };

    StartEngine();
    CreateChartReader();
    HelperNoteFormat& classifier = CreateClassifier();
    CountEvents();
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        // Every round first loads a good song, so there are notes, windows and a special time for
        // the failure to clear. The round before left nothing loaded.
        ASSERT_TRUE(Mivo_MidiLoader::LoadSong(Song("a", "song_a")));
        // Counted after the good load, whose own events must not be mistaken for events of the
        // failing one.
        const int eventsBefore = readEvents;
        const int setupsBefore = setupEvents;
        log.Clear();

        // Starts as true, so if LoadSong throws and assigns nothing, the check for false below
        // fails as well.
        bool loaded = true;
        const SongInfo bad = failure.local ? LocalSong("bad", failure.fileData) : Song("bad", failure.fileData);
        EXPECT_NO_THROW(loaded = Mivo_MidiLoader::LoadSong(bad));

        EXPECT_FALSE(loaded);
        EXPECT_TRUE(HasLine(log, failure.errorLine, LogSeverity::Error));
        // A chart over a limit logs two errors: the one that gives its size and the general one
        // that other unplayable charts get.
        if (failure.errorLine.find("too big") != std::string::npos) {
            EXPECT_TRUE(HasLine(log, "Fail to read the notes", LogSeverity::Error));
        }
        EXPECT_FALSE(log.Contains("successfully"));
        EXPECT_EQ(readEvents, eventsBefore);
        EXPECT_EQ(setupEvents, setupsBefore);
        // The id must be empty, not "bad" or still "a". Either would let a later load of that song
        // pass as already loaded, with no notes behind it.
        EXPECT_EQ(Mivo_MidiLoader::LoadedSongId(), "");
        EXPECT_TRUE(Mivo_MidiLoader::GetNoteData().empty());
        EXPECT_TRUE(Mivo_MidiLoader::MiniNoteTimes().empty());
        EXPECT_TRUE(Mivo_MidiLoader::SpecialEffectTimes().empty());
        EXPECT_TRUE(classifier.MiniNoteTimes().empty());

        // Asked again, the failed song is tried again, not played empty from a cache.
        log.Clear();
        // The same error line a second time shows that the file was tried again and the failure
        // was not remembered as a loaded song.
        EXPECT_FALSE(Mivo_MidiLoader::LoadSong(bad));
        EXPECT_TRUE(HasLine(log, failure.errorLine, LogSeverity::Error));
        EXPECT_FALSE(log.Contains("already loaded"));
        EXPECT_EQ(readEvents, eventsBefore);
    }

    // And the song before the failure reads its file again, with all its notes.
    log.Clear();
    ASSERT_TRUE(Mivo_MidiLoader::LoadSong(Song("a", "song_a")));
    // The success line proves a fresh read: after the last failure nothing of song a was left to
    // reuse.
    EXPECT_TRUE(HasLine(log, kLoadedA, LogSeverity::Info));
    EXPECT_EQ(Mivo_MidiLoader::GetNoteData().size(), 3u);
}

TEST_F(LoadSongTest, AChartJustInsideTheLimitsPlays) {
    AddChart("most_notes", ChartOfNotes(Mivo_MidiLoader::MAX_CHART_NOTES));
    // The 100 bytes held back leave room for what ChartOfBytes writes around the padding, so the
    // whole file stays within the limit.
    AddChart("most_bytes", ChartOfBytes(Mivo_MidiLoader::MAX_CHART_BYTES - 100));
    StartEngine();
    for (const char* name : {"most_notes", "most_bytes"}) {
        SCOPED_TRACE(name);
        log.Clear();
        EXPECT_TRUE(Mivo_MidiLoader::LoadSong(Song(name, name)));
        EXPECT_FALSE(log.Contains("too big"));
    }
    // The loop ends with most_bytes, whose single note must have replaced the 50,000 of the chart
    // before it.
    EXPECT_EQ(Mivo_MidiLoader::GetNoteData().size(), 1u);
}

TEST_F(LoadSongTest, AnEmptySongIdIsNeverTakenForTheLoadedChart) {
    StartEngine();
    CountEvents();
    // No chart is loaded yet, and loadedSongId starts empty.
    EXPECT_FALSE(Mivo_MidiLoader::LoadSong(Song("", "no_such_chart")));
    // The id asked for equals the loader's empty starting id, so a bare comparison of the two
    // would take the cached path and announce a chart that was never read.
    EXPECT_FALSE(log.Contains("already loaded"));
    EXPECT_EQ(readEvents, 0);
}

}  // namespace
}  // namespace mivo::chart_test
