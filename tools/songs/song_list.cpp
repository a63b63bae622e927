/*
 * Turns song records into JSON text and puts it on disk. WriteAll picks the songs for each of
 * three files and passes each choice to ToJson, which builds the whole text in memory before it is
 * written. The lists only point at songs, so the caller must keep those alive until WriteAll
 * returns.
 */
#include "song_list.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace mivo::songs {

std::string SongList::ToJson(const std::vector<ListedSong>& songs) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    int index = 0;
    for (const ListedSong& listed : songs) {
        const Song& s = *listed.song;
        nlohmann::ordered_json entry;
        entry["index"] = index++;
        entry["id"] = s.id;
        entry["name"] = s.title;
        entry["fileData"] = s.id;
        entry["fileAudio"] = "Audio/" + s.id + ".ogg";
        entry["cover"] = s.id;
        // Rounds to hundredths of a second: 11.4286 becomes 1142.86, then 1143, then 11.43.
        entry["previewStart"] = std::round(listed.previewStartSeconds * 100.0) / 100.0;
        entry["unlockType"] = s.unlockType;
        entry["test"] = false;
        entry["tutorial"] = s.tutorial;
        entry["isLocal"] = false;
        list.push_back(entry);
    }
    nlohmann::ordered_json root;
    root["songList"] = list;
    return root.dump(2) + "\n";
}

void SongList::WriteAll(const std::vector<ListedSong>& songs, const std::string& folder) {
    // Keeps the given order, but ToJson restarts index at 0 for each file, so a song's index can
    // differ between lists.
    std::vector<ListedSong> singleCat;
    for (const ListedSong& listed : songs) {
        if (listed.song->tutorial || listed.song->singleCat) singleCat.push_back(listed);
    }
    const std::pair<const char*, const std::vector<ListedSong>*> files[] = {
        {"SongData_Config.json", &songs}, {"SongData_Config_2.json", &singleCat}, {"SongData_Config_3.json", &songs}};
    for (const auto& [name, list] : files) {
        const std::string path = folder + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out << ToJson(*list);
        if (!out) throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace mivo::songs
