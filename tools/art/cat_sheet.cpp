// Cat sheet: composes both cats from their SVG parts, the way the game stacks
// them, so an artist can look at every face at the sizes the game uses.
//
// Build:  g++ -std=c++20 tools/art/cat_sheet.cpp $(pkg-config --cflags --libs sdl2 SDL2_image) -o /tmp/cat_sheet
// Run:    /tmp/cat_sheet [ASSET_DIR] [OUT_DIR]     (defaults: assets /tmp)
//
// Writes, on the game's background colour (#2b1f3a):
//   OUT_DIR/cat_sheet_150.png        both cats, every face, 150 px wide (the in-game size
//                                    on a 960 px tall screen), then 400 px for the close look
//   OUT_DIR/cat_sheet_400_left.png   the left cat's faces at 400 px, mouth trigger outlined
//   OUT_DIR/cat_sheet_400_right.png  the same for the right cat
//   OUT_DIR/cat_sheet_scene.png      a 540 x 960 screen with both cats at the bottom
//   OUT_DIR/cat_sheet_parts.png      every part alone at 200 px, then the cat with its
//                                    head raised by 4 % of its height (a bob)
//
// It reads assets/art/cats/cats.json (nlohmann-json, header only) so that the sheet
// shows exactly the parts, order and mouth box the game will use.
#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr Uint8 kBgR = 0x2b, kBgG = 0x1f, kBgB = 0x3a;

struct CatInfo {
    std::string side;
    int viewW = 256;
    int viewH = 320;
    std::map<std::string, std::string> parts;  // part name -> resource name
    std::vector<std::string> drawOrder;
    float mouthX = 0, mouthY = 0, mouthW = 0, mouthH = 0;
};

// Each face a player will see: eyes and mouth that go together in play.
const std::vector<std::pair<std::string, std::string>> kFaces = {
    {"eyes_open", "mouth_closed"},   // waiting
    {"eyes_open", "mouth_open"},     // a note is coming: mouth wide open upward
    {"eyes_closed", "mouth_chew"},   // eating
    {"eyes_closed", "mouth_closed"}, // happy
    {"eyes_open", "mouth_chew"},
    {"eyes_sad", "mouth_sad"},       // a miss
    {"eyes_closed", "mouth_open"},   // a happy gulp
    {"eyes_sad", "mouth_closed"},
};

SDL_Surface* NewCanvas(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        std::fprintf(stderr, "cat_sheet: cannot make a %dx%d canvas: %s\n", w, h, SDL_GetError());
        std::exit(1);
    }
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, kBgR, kBgG, kBgB));
    return s;
}

// Rasterises one part at the given size; caches by (file, width) since every face
// shares the body, head and shadow.
SDL_Surface* LoadPart(const std::string& assetDir, const std::string& resource, int w, int h) {
    static std::map<std::pair<std::string, int>, SDL_Surface*> cache;
    auto key = std::make_pair(resource, w);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string path = assetDir + "/" + resource + ".svg";
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) std::fprintf(stderr, "cat_sheet: cannot load %s: %s\n", path.c_str(), IMG_GetError());
    cache[key] = s;
    return s;
}

void Outline(SDL_Surface* dst, SDL_Rect r, Uint32 colour) {
    SDL_Rect edges[4] = {{r.x, r.y, r.w, 2}, {r.x, r.y + r.h - 2, r.w, 2}, {r.x, r.y, 2, r.h}, {r.x + r.w - 2, r.y, 2, r.h}};
    for (auto& e : edges) SDL_FillRect(dst, &e, colour);
}

// Draws the cat with the given face at (x, y), `w` pixels wide; outlines the mouth
// trigger box when `showMouth` is set. `headLift` raises the head, eyes and mouth by
// that many pixels, as a bob animation would, to show that no gap opens at the neck.
void DrawCat(SDL_Surface* dst, const std::string& assetDir, const CatInfo& cat, const std::string& eyes,
             const std::string& mouth, int x, int y, int w, bool showMouth, int headLift = 0) {
    int h = w * cat.viewH / cat.viewW;
    for (const std::string& name : cat.drawOrder) {
        std::string part = name;
        if (part.rfind("eyes_", 0) == 0) part = eyes;
        if (part.rfind("mouth_", 0) == 0) part = mouth;
        auto it = cat.parts.find(part);
        if (it == cat.parts.end()) {
            std::fprintf(stderr, "cat_sheet: %s cat has no part '%s' in cats.json\n", cat.side.c_str(), part.c_str());
            continue;
        }
        SDL_Surface* s = LoadPart(assetDir, it->second, w, h);
        if (!s) continue;
        bool onHead = part == "head" || part == eyes || part == mouth;
        SDL_Rect at{x, y - (onHead ? headLift : 0), s->w, s->h};
        SDL_BlitSurface(s, nullptr, dst, &at);
    }
    if (showMouth) {
        float k = float(w) / float(cat.viewW);
        SDL_Rect r{x + int((cat.mouthX - cat.mouthW / 2) * k), y + int((cat.mouthY - cat.mouthH / 2) * k),
                   int(cat.mouthW * k), int(cat.mouthH * k)};
        Outline(dst, r, SDL_MapRGB(dst->format, 0x60, 0xff, 0x90));
    }
}

void Save(SDL_Surface* s, const std::string& path) {
    if (IMG_SavePNG(s, path.c_str()) != 0) {
        std::fprintf(stderr, "cat_sheet: cannot write %s: %s\n", path.c_str(), IMG_GetError());
        std::exit(1);
    }
    std::printf("wrote %s (%dx%d)\n", path.c_str(), s->w, s->h);
}

std::vector<CatInfo> ReadCats(const std::string& assetDir) {
    std::string path = assetDir + "/art/cats/cats.json";
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cat_sheet: cannot open %s\n", path.c_str());
        std::exit(1);
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        std::fprintf(stderr, "cat_sheet: %s is not valid JSON\n", path.c_str());
        std::exit(1);
    }
    std::vector<CatInfo> cats;
    for (const char* side : {"left", "right"}) {
        if (!j.contains(side)) {
            std::fprintf(stderr, "cat_sheet: %s has no '%s' cat\n", path.c_str(), side);
            std::exit(1);
        }
        const auto& c = j[side];
        CatInfo cat;
        cat.side = side;
        cat.viewW = c.at("viewBox").at(0).get<int>();
        cat.viewH = c.at("viewBox").at(1).get<int>();
        for (auto& [k, v] : c.at("parts").items()) cat.parts[k] = v.get<std::string>();
        cat.drawOrder = c.at("drawOrder").get<std::vector<std::string>>();
        cat.mouthX = c.at("mouthCenter").at(0).get<float>();
        cat.mouthY = c.at("mouthCenter").at(1).get<float>();
        cat.mouthW = c.at("mouthSize").at(0).get<float>();
        cat.mouthH = c.at("mouthSize").at(1).get<float>();
        cats.push_back(cat);
    }
    return cats;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assetDir = argc > 1 ? argv[1] : "assets";
    std::string outDir = argc > 2 ? argv[2] : "/tmp";
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "cat_sheet: SDL start failed: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<CatInfo> cats = ReadCats(assetDir);
    const int faces = int(kFaces.size());

    // Small and large together: one row per cat at 150 px, then a row per cat at 400 px
    // for three faces (open, chew, sad) so both sizes can be judged side by side.
    {
        const int small = 150, gap = 20;
        const int smallH = small * cats[0].viewH / cats[0].viewW;
        const int big = 400, bigH = big * cats[0].viewH / cats[0].viewW;
        int w = std::max(gap + faces * (small + gap), gap + 3 * (big + gap));
        int h = gap + 2 * (smallH + gap) + 2 * (bigH + gap);
        SDL_Surface* sheet = NewCanvas(w, h);
        for (int c = 0; c < 2; ++c)
            for (int f = 0; f < faces; ++f)
                DrawCat(sheet, assetDir, cats[c], kFaces[f].first, kFaces[f].second, gap + f * (small + gap),
                        gap + c * (smallH + gap), small, false);
        const int bigFaces[3] = {1, 2, 5};  // open, chew, sad
        for (int c = 0; c < 2; ++c)
            for (int f = 0; f < 3; ++f)
                DrawCat(sheet, assetDir, cats[c], kFaces[bigFaces[f]].first, kFaces[bigFaces[f]].second,
                        gap + f * (big + gap), gap + 2 * (smallH + gap) + c * (bigH + gap), big, false);
        Save(sheet, outDir + "/cat_sheet_150.png");
        SDL_FreeSurface(sheet);
    }
    // Every face at 400 px, one sheet per cat, with the mouth trigger outlined in green.
    for (const CatInfo& cat : cats) {
        const int big = 400, gap = 20, bigH = big * cat.viewH / cat.viewW;
        const int cols = (faces + 1) / 2;
        SDL_Surface* sheet = NewCanvas(gap + cols * (big + gap), gap + 2 * (bigH + gap));
        for (int f = 0; f < faces; ++f)
            DrawCat(sheet, assetDir, cat, kFaces[f].first, kFaces[f].second, gap + (f % cols) * (big + gap),
                    gap + (f / cols) * (bigH + gap), big, f == 1);
        Save(sheet, outDir + "/cat_sheet_400_" + cat.side + ".png");
        SDL_FreeSurface(sheet);
    }
    // The play screen: 540 x 960, each cat 1.6 of the 10 world units of height wide
    // (about 150 px at 960), sitting on the bottom edge, one per half; the demo
    // notes above them show how the colours read together.
    {
        SDL_Surface* screen = NewCanvas(540, 960);
        const int w = 150, h = w * cats[0].viewH / cats[0].viewW;
        const char* notes[2] = {"art/demo/note_brown", "art/demo/note_pink"};
        for (int c = 0; c < 2; ++c) {
            int cx = c == 0 ? 135 : 405;
            for (int n = 0; n < 3; ++n) {
                if (SDL_Surface* note = LoadPart(assetDir, notes[c], 72, 72)) {
                    SDL_Rect at{cx - 36 + (n == 1 ? 30 : 0), 300 + n * 170 - c * 60, note->w, note->h};
                    SDL_BlitSurface(note, nullptr, screen, &at);
                }
            }
            DrawCat(screen, assetDir, cats[c], "eyes_open", c == 0 ? "mouth_open" : "mouth_closed", cx - w / 2,
                    960 - h - 10, w, false);
        }
        Save(screen, outDir + "/cat_sheet_scene.png");
        SDL_FreeSurface(screen);
    }
    // Each part alone, in drawing order then the other faces, so stray shapes show.
    {
        const int w = 200, gap = 16, h = w * cats[0].viewH / cats[0].viewW;
        const std::vector<std::string> order = {"shadow", "body", "head", "eyes_open", "eyes_closed", "eyes_sad",
                                                "mouth_closed", "mouth_open", "mouth_chew", "mouth_sad"};
        const int cols = int(order.size()) + 1;
        SDL_Surface* sheet = NewCanvas(gap + cols * (w + gap), gap + 2 * (h + gap));
        for (int c = 0; c < 2; ++c) {
            int y = gap + c * (h + gap);
            for (int i = 0; i < int(order.size()); ++i) {
                auto it = cats[c].parts.find(order[i]);
                if (it == cats[c].parts.end()) continue;
                if (SDL_Surface* s = LoadPart(assetDir, it->second, w, h)) {
                    SDL_Rect at{gap + i * (w + gap), y, s->w, s->h};
                    SDL_BlitSurface(s, nullptr, sheet, &at);
                }
            }
            DrawCat(sheet, assetDir, cats[c], "eyes_open", "mouth_open", gap + int(order.size()) * (w + gap), y, w,
                    false, h / 25);
        }
        Save(sheet, outDir + "/cat_sheet_parts.png");
        SDL_FreeSurface(sheet);
    }
    IMG_Quit();
    SDL_Quit();
    return 0;
}
