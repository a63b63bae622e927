// contact_sheet: look at our vector art the way the game rasterises it.
//
// The game turns every SVG into pixels with SDL2_image's built-in nanosvg at the
// size the screen needs; this tool does the same, so what it shows is what a
// player sees (nanosvg quirks included: no filters, no masks, no text).
//
// Build (one command line; no CMake needed, the game build does not include tools/art):
//   g++ -std=c++20 -O2 -Wall -Wextra tools/art/contact_sheet.cpp
//       $(pkg-config --cflags --libs sdl2 SDL2_image) -o /tmp/contact_sheet
//
// Use:
//   contact_sheet grid  OUT.png SIZE [--cols N] DIR_OR_SVG...
//       Every SVG (folders are listed in name order) fitted into a SIZE x SIZE
//       cell, once over a dark background (top half) and once over a light one
//       (bottom half). The cell order is printed on stdout.
//   contact_sheet stack OUT.png SIZE BASE.svg MID.svg... TOP.svg
//       A mock long note SIZE pixels wide: the base centred at the start, every
//       mid layer 0.35 x SIZE above the one before (mid layers are 128 x 64 art,
//       so neighbours overlap by 0.15 x SIZE), the top 0.35 x SIZE above the last
//       mid. Drawn twice per background: upper pieces over lower ones (left)
//       and lower pieces over upper ones (right), so a join that only works in
//       one drawing order shows up.
//   contact_sheet line  OUT.png SIZE BASE.svg TEXTURE.svg TOP.svg [NOTES] [WIDTH]
//       A mock long note drawn as a textured line: the texture turned upright,
//       WIDTH x SIZE pixels wide (default 0.5), running NOTES note heights
//       (default 3) from the centre of the base to the centre of the top. Left
//       column: the line under its ends; right column: the line over them.
//   contact_sheet field OUT.png NOTE_PX THEME_DIR FIELD_DIR [stack|line]
//       A mock phone screen (540 x 960, six lanes of 90 pixels) with the theme's
//       notes NOTE_PX wide falling onto the sync bar: short, heavy and long
//       notes of both cats, broken pieces and splats on the floor, the crown
//       on a last note, sparks. Long notes are stacked layers, or a line of the
//       line-candy texture between their ends with "line".
//   contact_sheet tile  OUT.png SIZE TEXTURE.svg [COUNT]
//       A line texture rasterised SIZE pixels wide and repeated COUNT times
//       (default 4) side by side, then the same strip turned upright the way a
//       long note runs up the screen: a visible seam is a bad tile.
//
// Examples (each one command line):
//   /tmp/contact_sheet grid /tmp/donut_96.png 96 assets/art/notes/donut
//   /tmp/contact_sheet stack /tmp/donut_long.png 96 assets/art/notes/donut/long_base_brown.svg
//       assets/art/notes/donut/long_mid_brown_{1,2,3,1}.svg assets/art/notes/donut/long_top_brown.svg
//   /tmp/contact_sheet tile /tmp/line.png 128 assets/art/notes/candy/line_candy_pink.svg
//
// Exit code 0 when every picture was drawn, 1 when any failed (each failure is
// named on stderr), 2 on a usage error.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr Uint32 kDarkBackground = 0xff2a1f3a;   // the night-purple of the game screens
constexpr Uint32 kLightBackground = 0xfff4eee6;  // a cream paper, for light menus
constexpr int kPadding = 8;
constexpr float kLayerPitch = 0.35f;  // mid layers are this many note heights apart

bool g_failed = false;

bool IsSvg(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

std::vector<std::string> ListSvgs(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    for (const auto& arg : args) {
        std::error_code error;
        if (std::filesystem::is_directory(arg, error)) {
            std::vector<std::string> inFolder;
            for (const auto& entry : std::filesystem::directory_iterator(arg)) {
                if (entry.is_regular_file() && IsSvg(entry.path())) inFolder.push_back(entry.path().string());
            }
            std::sort(inFolder.begin(), inFolder.end());
            files.insert(files.end(), inFolder.begin(), inFolder.end());
        } else {
            files.push_back(arg);
        }
    }
    return files;
}

// Rasterises an SVG fitted into width x height (0 = free), as the game does.
SDL_Surface* Rasterise(const std::string& file, int width, int height) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        std::fprintf(stderr, "cannot open %s: %s\n", file.c_str(), SDL_GetError());
        g_failed = true;
        return nullptr;
    }
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!raw) {
        std::fprintf(stderr, "cannot rasterise %s: %s\n", file.c_str(), IMG_GetError());
        g_failed = true;
        return nullptr;
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (surface) SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    return surface;
}

SDL_Surface* NewCanvas(int width, int height) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) {
        std::fprintf(stderr, "cannot make a %d x %d canvas: %s\n", width, height, SDL_GetError());
        std::exit(1);
    }
    return canvas;
}

void Fill(SDL_Surface* canvas, int x, int y, int w, int h, Uint32 argb) {
    SDL_Rect rect{x, y, w, h};
    SDL_FillRect(canvas, &rect, argb);
}

void Blit(SDL_Surface* picture, SDL_Surface* canvas, int x, int y) {
    if (!picture) return;
    SDL_Rect at{x, y, picture->w, picture->h};
    SDL_BlitSurface(picture, nullptr, canvas, &at);
}

// Writes the canvas or exits with a message: a sheet that silently is not
// written would be mistaken for an old one.
int Save(SDL_Surface* canvas, const std::string& out) {
    if (IMG_SavePNG(canvas, out.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), IMG_GetError());
        return 1;
    }
    std::printf("wrote %s (%d x %d)\n", out.c_str(), canvas->w, canvas->h);
    return g_failed ? 1 : 0;
}

int Grid(const std::string& out, int size, int cols, const std::vector<std::string>& args) {
    const auto files = ListSvgs(args);
    if (files.empty()) {
        std::fprintf(stderr, "no SVG files given\n");
        return 2;
    }
    if (cols <= 0) cols = std::max(1, std::min<int>(static_cast<int>(files.size()), std::max(4, 1024 / (size + kPadding))));
    const int rows = (static_cast<int>(files.size()) + cols - 1) / cols;
    const int cell = size + kPadding;
    const int halfHeight = rows * cell + kPadding;
    SDL_Surface* canvas = NewCanvas(cols * cell + kPadding, 2 * halfHeight);
    Fill(canvas, 0, 0, canvas->w, halfHeight, kDarkBackground);
    Fill(canvas, 0, halfHeight, canvas->w, halfHeight, kLightBackground);
    for (size_t i = 0; i < files.size(); ++i) {
        std::printf("%3zu  row %zu col %zu  %s\n", i, i / cols, i % cols, files[i].c_str());
        SDL_Surface* picture = Rasterise(files[i], size, size);
        if (!picture) continue;
        const int x = kPadding + static_cast<int>(i % cols) * cell + (size - picture->w) / 2;
        const int y = kPadding + static_cast<int>(i / cols) * cell + (size - picture->h) / 2;
        Blit(picture, canvas, x, y);
        Blit(picture, canvas, x, y + halfHeight);
        SDL_FreeSurface(picture);
    }
    const int result = Save(canvas, out);
    SDL_FreeSurface(canvas);
    return result;
}

int Stack(const std::string& out, int size, const std::vector<std::string>& files) {
    if (files.size() < 2) {
        std::fprintf(stderr, "stack needs a base, mid layers and a top\n");
        return 2;
    }
    std::vector<SDL_Surface*> pieces;
    for (const auto& file : files) pieces.push_back(Rasterise(file, size, 0));
    const float pitch = kLayerPitch * static_cast<float>(size);
    // Centre of piece i, measured up from the centre of the base.
    const float span = pitch * static_cast<float>(files.size() - 1);
    const int columnHeight = static_cast<int>(std::ceil(span)) + 2 * size;
    const int columnWidth = size + 2 * kPadding;
    SDL_Surface* canvas = NewCanvas(4 * columnWidth, columnHeight + 2 * kPadding);
    Fill(canvas, 0, 0, 2 * columnWidth, canvas->h, kDarkBackground);
    Fill(canvas, 2 * columnWidth, 0, 2 * columnWidth, canvas->h, kLightBackground);
    const float baseCentreY = static_cast<float>(kPadding + columnHeight) - static_cast<float>(size);
    auto drawPiece = [&](size_t i, int column) {
        SDL_Surface* piece = pieces[i];
        if (!piece) return;
        const float centreY = baseCentreY - pitch * static_cast<float>(i);
        Blit(piece, canvas, column * columnWidth + kPadding,
             static_cast<int>(std::lround(centreY - static_cast<float>(piece->h) / 2.0f)));
    };
    for (int background = 0; background < 2; ++background) {
        for (size_t i = 0; i < pieces.size(); ++i) drawPiece(i, background * 2);          // upper on top
        for (size_t i = pieces.size(); i-- > 0;) drawPiece(i, background * 2 + 1);      // lower on top
    }
    for (auto* piece : pieces) SDL_FreeSurface(piece);
    const int result = Save(canvas, out);
    SDL_FreeSurface(canvas);
    return result;
}

// The texture turned a quarter so that its length runs up the screen, repeated
// `count` times: the far end of the strip at the top, as a long note runs.
SDL_Surface* Upright(SDL_Surface* texture, int count) {
    const int stripWidth = texture->w * count;
    SDL_Surface* upright = NewCanvas(texture->h, stripWidth);
    SDL_FillRect(upright, nullptr, 0);
    SDL_LockSurface(texture);
    SDL_LockSurface(upright);
    for (int i = 0; i < count; ++i) {
        for (int y = 0; y < texture->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(texture->pixels) + y * texture->pitch);
            for (int x = 0; x < texture->w; ++x) {
                // Along the strip becomes up the screen; across it becomes left to right.
                const int uy = stripWidth - 1 - (i * texture->w + x);
                auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(upright->pixels) + uy * upright->pitch);
                dst[y] = row[x];
            }
        }
    }
    SDL_UnlockSurface(upright);
    SDL_UnlockSurface(texture);
    SDL_SetSurfaceBlendMode(upright, SDL_BLENDMODE_BLEND);
    return upright;
}

int Line(const std::string& out, int size, const std::vector<std::string>& args) {
    if (args.size() < 3) {
        std::fprintf(stderr, "line needs a base, a texture and a top\n");
        return 2;
    }
    const float notes = args.size() > 3 ? static_cast<float>(std::atof(args[3].c_str())) : 3.0f;
    const float widthFraction = args.size() > 4 ? static_cast<float>(std::atof(args[4].c_str())) : 0.5f;
    if (notes <= 0 || widthFraction <= 0 || widthFraction > 1) {
        std::fprintf(stderr, "NOTES must be above 0 and WIDTH in (0, 1]\n");
        return 2;
    }
    SDL_Surface* base = Rasterise(args[0], size, 0);
    SDL_Surface* top = Rasterise(args[2], size, 0);
    const int lineWidth = std::max(2, static_cast<int>(std::lround(widthFraction * static_cast<float>(size))));
    // The tile keeps its aspect: across the line it is lineWidth, along it twice that.
    SDL_Surface* texture = Rasterise(args[1], 2 * lineWidth, lineWidth);
    const int length = static_cast<int>(std::lround(notes * static_cast<float>(size)));
    SDL_Surface* strip = texture ? Upright(texture, length / std::max(1, texture->w) + 1) : nullptr;
    const int columnWidth = size + 2 * kPadding;
    const int height = length + size + 2 * kPadding;
    SDL_Surface* canvas = NewCanvas(4 * columnWidth, height);
    Fill(canvas, 0, 0, 2 * columnWidth, height, kDarkBackground);
    Fill(canvas, 2 * columnWidth, 0, 2 * columnWidth, height, kLightBackground);
    const int baseCentreY = height - kPadding - size / 2;
    const int topCentreY = baseCentreY - length;
    for (int column = 0; column < 4; ++column) {
        const int left = column * columnWidth + kPadding;
        auto drawEnd = [&](SDL_Surface* end, int centreY) {
            if (end) Blit(end, canvas, left, centreY - end->h / 2);
        };
        auto drawLine = [&]() {
            if (!strip) return;
            SDL_Rect from{0, strip->h - length, strip->w, length};
            SDL_Rect to{left + (size - strip->w) / 2, topCentreY, strip->w, length};
            SDL_BlitSurface(strip, &from, canvas, &to);
        };
        const bool lineOver = column % 2 == 1;
        if (!lineOver) drawLine();
        drawEnd(base, baseCentreY);
        drawEnd(top, topCentreY);
        if (lineOver) drawLine();
    }
    SDL_FreeSurface(strip);
    SDL_FreeSurface(texture);
    SDL_FreeSurface(base);
    SDL_FreeSurface(top);
    const int result = Save(canvas, out);
    SDL_FreeSurface(canvas);
    return result;
}

int Field(const std::string& out, int size, const std::vector<std::string>& args) {
    if (args.size() < 2) {
        std::fprintf(stderr, "field needs a theme folder and the field folder\n");
        return 2;
    }
    const std::string theme = args[0] + "/";
    const std::string field = args[1] + "/";
    const bool asLine = args.size() > 2 && args[2] == "line";
    constexpr int kWidth = 540, kHeight = 960, kLane = 90, kBarY = 800;
    SDL_Surface* canvas = NewCanvas(kWidth, kHeight);
    Fill(canvas, 0, 0, kWidth, kHeight, kDarkBackground);
    for (int lane = 1; lane < 6; ++lane) Fill(canvas, lane * kLane, 0, 1, kHeight, 0xff3a2d4c);
    auto laneX = [&](int lane) { return lane * kLane + kLane / 2; };
    auto draw = [&](const std::string& file, int width, int cx, int cy) {
        SDL_Surface* picture = Rasterise(file, width, 0);
        if (!picture) return;
        Blit(picture, canvas, cx - picture->w / 2, cy - picture->h / 2);
        SDL_FreeSurface(picture);
    };
    draw(field + "sync_bar.svg", kWidth, kWidth / 2, kBarY);
    // Floor: what is left of two missed notes.
    draw(field + "floor_splat_brown.svg", size, laneX(0), kBarY + 90);
    draw(theme + "broken_brown_1.svg", size, laneX(0), kBarY + 90);
    draw(field + "floor_splat_pink.svg", size, laneX(5), kBarY + 95);
    draw(theme + "broken_pink_2.svg", size, laneX(5), kBarY + 95);
    draw(theme + "broken_brown_3.svg", size, laneX(1), kBarY + 110);
    draw(theme + "broken_pink_3.svg", size, laneX(4), kBarY + 105);
    // Falling notes.
    draw(theme + "short_brown.svg", size, laneX(0), kBarY - 20);
    draw(theme + "heavy_brown.svg", size, laneX(1), kBarY - 260);
    draw(theme + "short_brown.svg", size, laneX(2), kBarY - 520);
    draw(theme + "short_pink.svg", size, laneX(3), kBarY - 120);
    draw(theme + "heavy_pink.svg", size, laneX(5), kBarY - 360);
    draw(theme + "short_pink.svg", size, laneX(4), kBarY - 640);
    draw(theme + "short_brown.svg", size, laneX(1), kBarY - 700);
    draw(field + "last_note_star.svg", size / 2, laneX(1), kBarY - 700 - size / 2);
    auto longNote = [&](const std::string& colour, int lane, int startY, int layers) {
        const float pitch = kLayerPitch * static_cast<float>(size);
        const int topY = startY - static_cast<int>(std::lround(pitch * static_cast<float>(layers + 1)));
        if (asLine) {
            SDL_Surface* texture = Rasterise(theme + "line_candy_" + colour + ".svg", size, size / 2);
            if (texture) {
                SDL_Surface* strip = Upright(texture, (startY - topY) / texture->w + 1);
                SDL_Rect from{0, strip->h - (startY - topY), strip->w, startY - topY};
                SDL_Rect to{laneX(lane) - strip->w / 2, topY, strip->w, startY - topY};
                SDL_BlitSurface(strip, &from, canvas, &to);
                SDL_FreeSurface(strip);
                SDL_FreeSurface(texture);
            }
        }
        draw(theme + "long_base_" + colour + ".svg", size, laneX(lane), startY);
        if (!asLine) {
            for (int i = 1; i <= layers; ++i) {
                draw(theme + "long_mid_" + colour + "_" + std::to_string((i - 1) % 3 + 1) + ".svg", size, laneX(lane),
                     startY - static_cast<int>(std::lround(pitch * static_cast<float>(i))));
            }
        }
        draw(theme + "long_top_" + colour + ".svg", size, laneX(lane), topY);
    };
    longNote("brown", 2, kBarY - 40, 6);
    longNote("pink", 4, kBarY - 300, 8);
    draw(field + "spark.svg", size / 3, laneX(0) + 30, kBarY - 50);
    draw(field + "spark.svg", size / 5, laneX(0) - 28, kBarY - 10);
    draw(field + "spark.svg", size / 4, laneX(3) + 26, kBarY - 150);
    const int result = Save(canvas, out);
    SDL_FreeSurface(canvas);
    return result;
}

int Tile(const std::string& out, int size, const std::string& file, int count) {
    SDL_Surface* texture = Rasterise(file, size, 0);
    if (!texture) return 1;
    const int stripWidth = texture->w * count;
    const int stripHeight = texture->h;
    // Top: the strip as drawn along a horizontal line. Below it: turned upright,
    // the far end of the strip at the top, as a long note runs up the screen.
    const int width = std::max(stripWidth, 2 * stripHeight + 3 * kPadding) + 2 * kPadding;
    const int height = stripHeight + stripWidth + 3 * kPadding;
    SDL_Surface* canvas = NewCanvas(width, height);
    Fill(canvas, 0, 0, width / 2, height, kDarkBackground);
    Fill(canvas, width / 2, 0, width - width / 2, height, kLightBackground);
    for (int i = 0; i < count; ++i) Blit(texture, canvas, kPadding + i * texture->w, kPadding);

    SDL_Surface* upright = Upright(texture, count);
    const int uprightY = stripHeight + 2 * kPadding;
    Blit(upright, canvas, width / 2 - kPadding - stripHeight, uprightY);
    Blit(upright, canvas, width / 2 + kPadding, uprightY);
    SDL_FreeSurface(upright);
    SDL_FreeSurface(texture);
    const int result = Save(canvas, out);
    SDL_FreeSurface(canvas);
    return result;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: contact_sheet grid  OUT.png SIZE [--cols N] DIR_OR_SVG...\n"
                 "       contact_sheet stack OUT.png SIZE BASE.svg MID.svg... TOP.svg\n"
                 "       contact_sheet line  OUT.png SIZE BASE.svg TEXTURE.svg TOP.svg [NOTES] [WIDTH]\n"
                 "       contact_sheet field OUT.png NOTE_PX THEME_DIR FIELD_DIR [stack|line]\n"
                 "       contact_sheet tile  OUT.png SIZE TEXTURE.svg [COUNT]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return Usage();
    const std::string mode = argv[1];
    const std::string out = argv[2];
    const int size = std::atoi(argv[3]);
    if (size < 8 || size > 4096) {
        std::fprintf(stderr, "SIZE must be 8 to 4096 pixels, not '%s'\n", argv[3]);
        return 2;
    }
    std::vector<std::string> rest(argv + 4, argv + argc);
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    int result = 2;
    if (mode == "grid") {
        int cols = 0;
        if (rest.size() >= 2 && rest[0] == "--cols") {
            cols = std::atoi(rest[1].c_str());
            rest.erase(rest.begin(), rest.begin() + 2);
        }
        result = Grid(out, size, cols, rest);
    } else if (mode == "stack") {
        result = Stack(out, size, rest);
    } else if (mode == "field") {
        result = Field(out, size, rest);
    } else if (mode == "line") {
        result = Line(out, size, rest);
    } else if (mode == "tile") {
        result = Tile(out, size, rest[0], rest.size() > 1 ? std::max(1, std::atoi(rest[1].c_str())) : 4);
    } else {
        result = Usage();
    }
    IMG_Quit();
    SDL_Quit();
    return result;
}
