// Cat pose sheet: poses the cats' skeleton with the game's own animation runtime
// (loader, skins, tracks, world transforms) and draws every slot's picture the
// way the game places it, so an artist sees the rig move: every character in the
// key poses, and one character through each animation frame by frame.
//
// Build (after the game's build has made its platform library), one line:
//   cmake --build build -t mivo_platform
//   g++ -std=c++20 -O2 -Isrc tools/art/cat_pose_sheet.cpp build/src/libmivo_platform.a
//       $(pkg-config --cflags --libs sdl2 SDL2_image) -lsqlite3 -lpthread -o /tmp/cat_pose_sheet
// Run:
//   /tmp/cat_pose_sheet skins  OUT.png [ASSET_DIR] [--only ID,ID,...]
//       rows: every character of Json/CharacterData in shop order (or those named),
//       odd rows mirrored as the right cat is; columns: the key poses (kKeyPoses).
//   /tmp/cat_pose_sheet frames OUT.png SKIN [ASSET_DIR] [--flip] [--only A,B,...]
//       rows: every animation of the skeleton (or those named); columns: eight
//       moments from its start to its end, with the tail (track 1) and the blink
//       (track 2) playing.
//   /tmp/cat_pose_sheet scene  OUT.png LEFT_SKIN RIGHT_SKIN ANIMATION SECONDS [ASSET_DIR]
//       a 540 x 960 screen with both cats at the size the play field gives them.
// ASSET_DIR defaults to ./assets (the repository's).
//
// Pictures are rasterised by SDL2_image's nanosvg at the size they take in the
// cell, as the game's renderer does; a dashed box marks the cat's 1.6 x 2.0 frame.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/animation_state.h"
#include "platform/anim/skeleton.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/resources/resources.h"

namespace {

using mivo::Vec2;

constexpr Uint8 kBgR = 0x2b, kBgG = 0x1f, kBgB = 0x3a;

struct KeyPose {
    const char* label;
    const char* animation;
    float seconds;
};

// What a player meets most: waiting, biting, chewing a long note, a miss, a
// loss, the cheer, grooming and the loading screens.
const KeyPose kKeyPoses[] = {
    {"setup", "", 0},
    {"bite", "EatShort", 0.075f},
    {"long", "EatLong_Loop", 0.12f},
    {"missed", "Miss_Object", 0.9f},
    {"lose", "Fail", 0.3f},
    {"victory", "Victory", 0.36f},
    {"lick", "LiemChanLauMat", 1.0f},
    {"wipe", "LiemChanLauMat", 2.0f},
    {"wave", "Idle_PawWave", 0.7f},
    {"loading", "Loading", 0.25f},
};

class Painter {
public:
    Painter(SDL_Renderer* renderer, const mivo::Resources& resources) : m_renderer(renderer), m_resources(resources) {}
    ~Painter() {
        for (auto& [key, texture] : m_textures) SDL_DestroyTexture(texture);
    }

    // Draws the posed skeleton with its origin at (cx, cy) pixels, `scale` pixels per unit.
    void Draw(const mivo::Skeleton& skeleton, float cx, float cy, float scale, bool flip) {
        for (int slotIndex : skeleton.DrawOrder()) {
            const mivo::Slot& slot = skeleton.Slots()[slotIndex];
            if (!slot.attachment) continue;
            const mivo::PictureAttachment& pic = *slot.attachment;
            const mivo::Affine2& world = skeleton.Bones()[skeleton.Data().slots[slotIndex].bone].world;
            const float rad = pic.rotation * 3.14159265f / 180.0f;
            const float cs = std::cos(rad), sn = std::sin(rad);
            const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // picture fractions, from bottom-left
            SDL_Vertex v[4];
            float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
            for (int i = 0; i < 4; ++i) {
                const Vec2 local{(corners[i].x - pic.pivot.x) * pic.size.x, (corners[i].y - pic.pivot.y) * pic.size.y};
                const Vec2 onBone{pic.position.x + local.x * cs - local.y * sn, pic.position.y + local.x * sn + local.y * cs};
                Vec2 p = world.Apply(onBone);
                if (flip) p.x = -p.x;
                v[i].position = {cx + p.x * scale, cy - p.y * scale};
                v[i].tex_coord = {corners[i].x, 1.0f - corners[i].y};
                v[i].color = {Uint8(slot.color.r * 255), Uint8(slot.color.g * 255), Uint8(slot.color.b * 255),
                              Uint8(slot.color.a * 255)};
                minX = std::min(minX, v[i].position.x), maxX = std::max(maxX, v[i].position.x);
                minY = std::min(minY, v[i].position.y), maxY = std::max(maxY, v[i].position.y);
            }
            const int px = std::max(1, int(std::lround(pic.size.x * scale)));
            const int py = std::max(1, int(std::lround(pic.size.y * scale)));
            SDL_Texture* texture = Texture(pic.art, px, py);
            if (!texture) continue;
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(m_renderer, texture, v, 4, indices, 6);
        }
    }

private:
    SDL_Texture* Texture(const std::string& art, int w, int h) {
        const std::string key = art + "@" + std::to_string(w) + "x" + std::to_string(h);
        if (auto it = m_textures.find(key); it != m_textures.end()) return it->second;
        SDL_Texture* texture = nullptr;
        if (auto path = m_resources.PathOf(art)) {
            SDL_RWops* rw = SDL_RWFromFile(path->c_str(), "rb");
            SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
            if (rw) SDL_RWclose(rw);
            if (surface) {
                texture = SDL_CreateTextureFromSurface(m_renderer, surface);
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_FreeSurface(surface);
            }
        }
        if (!texture) std::fprintf(stderr, "cat_pose_sheet: cannot draw '%s'\n", art.c_str());
        m_textures[key] = texture;
        return texture;
    }

    SDL_Renderer* m_renderer;
    const mivo::Resources& m_resources;
    std::map<std::string, SDL_Texture*> m_textures;
};

// Plays `animation` on track 0 for `seconds` (tail and blink on tracks 1 and 2
// when `secondary`), the way the game would have after that long.
void Pose(mivo::Skeleton& skeleton, const std::shared_ptr<const mivo::SkeletonData>& data, const std::string& skin,
          const std::string& animation, float seconds, bool secondary) {
    skeleton.SetSkin(skin);
    skeleton.SetToSetupPose();
    mivo::AnimationState state(data);
    if (!animation.empty()) state.SetAnimation(0, animation, true);
    if (secondary) {
        state.SetAnimation(1, "Tail", true);
        state.SetAnimation(2, "Face_Blink", true);
    }
    // Small steps, as frames would, so events and loops behave as in play.
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) state.Update(std::min(1.0f / 60.0f, seconds - t));
    state.Apply(skeleton);
}

void FrameBox(SDL_Renderer* r, float cx, float cy, float scale) {
    // The cat's frame: 1.6 wide, from 0.825 below the mouth (the floor) to 1.175 above.
    SDL_SetRenderDrawColor(r, 0x55, 0x44, 0x6e, 255);
    const float x0 = cx - 0.8f * scale, x1 = cx + 0.8f * scale, y0 = cy - 1.175f * scale, y1 = cy + 0.825f * scale;
    for (float x = x0; x < x1; x += 8) SDL_RenderDrawLineF(r, x, y0, std::min(x + 4, x1), y0), SDL_RenderDrawLineF(r, x, y1, std::min(x + 4, x1), y1);
    for (float y = y0; y < y1; y += 8) SDL_RenderDrawLineF(r, x0, y, x0, std::min(y + 4, y1)), SDL_RenderDrawLineF(r, x1, y, x1, std::min(y + 4, y1));
}

bool Save(SDL_Renderer* renderer, SDL_Surface* target, const std::string& out) {
    SDL_RenderPresent(renderer);
    if (IMG_SavePNG(target, out.c_str()) != 0) {
        std::fprintf(stderr, "cat_pose_sheet: cannot write %s: %s\n", out.c_str(), IMG_GetError());
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", out.c_str(), target->w, target->h);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: cat_pose_sheet skins|frames|scene OUT.png ... (see the top of cat_pose_sheet.cpp)\n");
        return 2;
    }
    const std::string mode = argv[1], out = argv[2];
    std::vector<std::string> rest(argv + 3, argv + argc);
    bool flip = false;
    std::string only;
    for (size_t i = 0; i < rest.size();) {
        if (rest[i] == "--flip") {
            flip = true;
            rest.erase(rest.begin() + long(i));
        } else if (rest[i] == "--only" && i + 1 < rest.size()) {
            only = "," + rest[i + 1] + ",";
            rest.erase(rest.begin() + long(i), rest.begin() + long(i) + 2);
        } else {
            ++i;
        }
    }
    const size_t needed = mode == "frames" ? 1 : mode == "scene" ? 4 : 0;
    if (rest.size() < needed) {
        std::fprintf(stderr, "cat_pose_sheet: %s needs %zu more arguments\n", mode.c_str(), needed);
        return 2;
    }
    const std::string assets = rest.size() > needed ? rest[needed] : "assets";
    mivo::Resources resources(assets);
    std::string error;
    auto data = mivo::LoadSkeletonFile(resources, "art/cats/skeleton", &error);
    if (!data) {
        std::fprintf(stderr, "cat_pose_sheet: %s\n", error.c_str());
        return 1;
    }
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0) return 1;

    std::vector<std::string> rowsSkins;
    std::vector<std::string> rowsAnims;
    int cols = 0, cell = 0;
    if (mode == "skins") {
        auto list = resources.LoadJson("Json/CharacterData");
        if (!list) return 1;
        for (const auto& item : (*list)["listItems"]) {
            const std::string id = item.value("id", "");
            if (only.empty() || only.find("," + id + ",") != std::string::npos) rowsSkins.push_back(id);
        }
        cols = int(std::size(kKeyPoses));
        cell = 150;
    } else if (mode == "frames") {
        for (const auto& a : data->animations) {
            if (only.empty() || only.find("," + a.name + ",") != std::string::npos) rowsAnims.push_back(a.name);
        }
        cols = 8;
        cell = 130;
    }
    const int width = mode == "scene" ? 540 : cols * cell;
    const int height = mode == "scene" ? 960 : int(std::max(rowsSkins.size(), rowsAnims.size())) * int(cell * 1.3f);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer) return 1;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, kBgR, kBgG, kBgB, 255);
    SDL_RenderClear(renderer);
    int rc = 0;
    {
        Painter painter(renderer, resources);
        mivo::Skeleton skeleton(data);
        const float rowH = cell * 1.3f;
        const float scale = cell / 1.9f;
        if (mode == "skins") {
            for (size_t r = 0; r < rowsSkins.size(); ++r) {
                for (int c = 0; c < cols; ++c) {
                    const KeyPose& pose = kKeyPoses[c];
                    Pose(skeleton, data, rowsSkins[r], pose.animation, pose.seconds, false);
                    const float cx = c * cell + cell / 2.0f, cy = r * rowH + rowH * 0.6f;
                    FrameBox(renderer, cx, cy, scale);
                    painter.Draw(skeleton, cx, cy, scale, r % 2 == 1);
                }
                std::printf("row %zu: %s%s\n", r, rowsSkins[r].c_str(), r % 2 == 1 ? " (mirrored)" : "");
            }
            std::printf("columns:");
            for (const KeyPose& p : kKeyPoses) std::printf(" %s", p.label);
            std::printf("\n");
        } else if (mode == "frames") {
            for (size_t r = 0; r < rowsAnims.size(); ++r) {
                const float length = data->AnimationDuration(rowsAnims[r]);
                for (int c = 0; c < cols; ++c) {
                    // Eight moments from the start to just before the end (the end of a loop is its start).
                    const float t = length * c / cols;
                    const bool secondary = rowsAnims[r].rfind("Face_Blink", 0) != 0 && rowsAnims[r] != "Tail";
                    Pose(skeleton, data, rest[0], rowsAnims[r], t, secondary);
                    const float cx = c * cell + cell / 2.0f, cy = r * rowH + rowH * 0.6f;
                    FrameBox(renderer, cx, cy, scale);
                    painter.Draw(skeleton, cx, cy, scale, flip);
                }
                std::printf("row %zu: %s (%.2f s)\n", r, rowsAnims[r].c_str(), length);
            }
        } else if (mode == "scene") {
            // The play field: 10 units tall on a 960 pixel screen, the mouths on the line 3 units below the middle.
            const float unit = 96;
            const float t = std::strtof(rest[3].c_str(), nullptr);
            const float mouthY = 480 + 3.0f * unit;
            SDL_SetRenderDrawColor(renderer, 0xff, 0xd5, 0x4a, 255);
            SDL_RenderDrawLineF(renderer, 0, mouthY, 540, mouthY);
            for (int side = 0; side < 2; ++side) {
                Pose(skeleton, data, rest[side], rest[2], t, true);
                painter.Draw(skeleton, 270 + (side == 0 ? -1.45f : 1.45f) * unit, mouthY, unit, side == 1);
            }
        } else {
            std::fprintf(stderr, "cat_pose_sheet: unknown mode '%s'\n", mode.c_str());
            rc = 2;
        }
    }
    if (rc == 0 && !Save(renderer, target, out)) rc = 1;
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    IMG_Quit();
    SDL_Quit();
    return rc;
}
