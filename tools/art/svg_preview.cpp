// Art previewer: rasterises SVGs with SDL2_image (the same nanosvg the game uses) into contact
// sheets, posed cut-out rigs and mock game screens, so art can be looked at outside the game.
//
//   svg_preview sheet OUT.png CELL FILE...             grid of SVGs, each fitted into CELL px
//   svg_preview rig OUT.png SCALE RIG CLIPS STATE:FRAME...  one figure per pose, side by side
//   svg_preview scene OUT.png SCENE.json               a composed screen (layers, tiles, rigs)
//
// Rigs and clips follow the formats of assets/clips (see src/platform/animator.hpp). Sprite
// names are resource paths: "Sprites/Borvik/head" is assets/Resources/Sprites/Borvik/head.svg.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/anim_clip.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Prefix for the asset folders, rigs, clips, scenes and the label font; main replaces it when
// ZOLBAR_ROOT is set. The output path and the file list of a sheet are used as given, without it.
std::string g_root = ".";

// Source text and viewBox of one SVG, in SVG units with y down. The SVG's own point (0, 0) serves
// as the pivot: with viewBox "-20 -50 40 60" it lies 20 units right of the left edge and 50 below
// the top. The text is kept because rasterise reads it again.
struct SvgInfo {
    float minX = 0, minY = 0, w = 0, h = 0;
    std::string text;
};

bool readFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

// Searches the raw text for a double-quoted viewBox instead of parsing the XML. On false the size
// is not filled in, so callers must stop there: sheet divides by it.
bool loadSvgInfo(const std::string& path, SvgInfo& info) {
    if (!readFile(path, info.text)) return false;
    std::smatch m;
    static const std::regex vb(R"re(viewBox="\s*([-\d.]+)[\s,]+([-\d.]+)[\s,]+([-\d.]+)[\s,]+([-\d.]+)\s*")re");
    if (!std::regex_search(info.text, m, vb)) return false;
    info.minX = std::stof(m[1]);
    info.minY = std::stof(m[2]);
    info.w = std::stof(m[3]);
    info.h = std::stof(m[4]);
    return true;
}

// The first folder that holds the file wins, so a sprite in assets/sprites hides one of the same
// name in assets/Resources.
std::string spritePath(const std::string& name) {
    for (const char* dir : {"/assets/sprites/", "/assets/Resources/"}) {
        std::string p = g_root + dir + name + ".svg";
        if (std::ifstream(p)) return p;
    }
    return name;  // maybe a plain file path
}

// Rasterises an SVG at the given scale (px per unit).
SDL_Surface* rasterise(const SvgInfo& info, float scale) {
    // The stream reads straight from info.text without copying it, so the text must stay alive and
    // unchanged until the load below returns.
    SDL_RWops* rw = SDL_RWFromConstMem(info.text.data(), static_cast<int>(info.text.size()));
    // Rounds to whole pixels but never below 1, so a tiny sprite still gets a bitmap: 40 units at
    // scale 0.5 give 20 px, 0.4 units at scale 1 would round to 0 and give 1 px.
    int w = std::max(1, static_cast<int>(std::lround(info.w * scale)));
    int h = std::max(1, static_cast<int>(std::lround(info.h * scale)));
    return IMG_LoadSizedSVG_RW(rw, w, h);
}

// A plain record that can be copied freely: it does not own tex, which SpriteCache destroys. A
// null tex marks a sprite that failed to load.
struct Sprite {
    SvgInfo info;
    SDL_Texture* tex = nullptr;
    float scale = 1;
};

// Loads each sprite once, at one raster scale fixed for the cache's life. The textures belong to
// the renderer, so a cache must be declared after its Canvas and thus destroyed before it.
class SpriteCache {
public:
    SpriteCache(SDL_Renderer* r, float scale) : r_(r), scale_(scale) {}
    ~SpriteCache() {
        for (auto& [k, s] : cache_)
            if (s.tex) SDL_DestroyTexture(s.tex);
    }
    // Returns null for a sprite that can't be loaded. The pointer stays valid while the cache
    // lives, since adding entries to a std::map does not move the others.
    const Sprite* get(const std::string& name) {
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second.tex ? &it->second : nullptr;
        Sprite s;
        std::string path = spritePath(name);
        if (!loadSvgInfo(path, s.info)) {
            std::fprintf(stderr, "missing or bad svg: %s\n", path.c_str());
        } else if (SDL_Surface* surf = rasterise(s.info, scale_)) {
            s.tex = SDL_CreateTextureFromSurface(r_, surf);
            SDL_SetTextureBlendMode(s.tex, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(surf);
            s.scale = scale_;
        } else {
            std::fprintf(stderr, "nanosvg failed: %s: %s\n", path.c_str(), IMG_GetError());
        }
        // Failures are stored too, so a missing sprite used by many parts is looked up and
        // reported once.
        auto& slot = cache_[name] = s;
        return slot.tex ? &slot : nullptr;
    }

private:
    SDL_Renderer* r_;
    float scale_;
    std::map<std::string, Sprite> cache_;
};

// ---- rigs and clips (a small reading of the data formats, enough to pose a figure) ----

struct Part {
    // The parent is given by name, and empty means a root. Names must be unique within a rig,
    // because clips and drawPose find parts by them.
    std::string name, parent, sprite;
    // Position, rotation in degrees and scale are relative to the parent, with y up.
    float x = 0, y = 0, rot = 0, sx = 1, sy = 1;
    float color[4] = {1, 1, 1, 1};
    int order = 0;
    bool active = true;
};

struct Pose {
    std::vector<Part> parts;
};

// Only a part's name is required; at() throws without it, while other absent fields keep their
// defaults. Errors leave as exceptions and reach the handler in main.
Pose loadRig(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) throw std::runtime_error("cannot read " + path);
    json j = json::parse(text);
    Pose p;
    for (auto& jp : j.at("parts")) {
        Part part;
        part.name = jp.at("name");
        part.parent = jp.value("parent", "");
        part.sprite = jp.value("sprite", "");
        if (jp.contains("pos")) {
            part.x = jp["pos"][0];
            part.y = jp["pos"][1];
        }
        part.rot = jp.value("rot", 0.0f);
        if (jp.contains("scale")) {
            part.sx = jp["scale"][0];
            part.sy = jp["scale"][1];
        }
        // A shorter colour list leaves the remaining channels at 1, so [1, 0, 0] is opaque red.
        if (jp.contains("color"))
            for (int i = 0; i < 4 && i < static_cast<int>(jp["color"].size()); ++i)
                part.color[i] = jp["color"][i];
        part.order = jp.value("order", 0);
        part.active = jp.value("active", true);
        p.parts.push_back(part);
    }
    return p;
}

// Poses a part list with the game's own clip sampler (platform/anim_clip), so previews show
// exactly what the Animator plays.
void applyClip(Pose& pose, const json& clips, const std::string& state, float frame) {
    std::string error;
    auto set = zb::anim::parseClipSet(clips, "clips", error);
    if (!set) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return;
    }
    // An unknown state is reported and the pose is left as it was, so the figure is still drawn.
    const zb::anim::Clip* clip = set->find(state);
    if (!clip) {
        std::fprintf(stderr, "no state %s\n", state.c_str());
        return;
    }
    // Clip values are applied on top of what the part already holds: a rest rotation of 10 with a
    // clip rotation of 5 gives 15, and a scale of 2 with 0.5 gives 1. Applying a second clip to
    // the same pose would therefore add up, so callers start from a fresh rest pose.
    for (const auto& [name, pp] : zb::anim::samplePoses(*clip, frame)) {
        for (auto& part : pose.parts) {
            if (part.name != name) continue;
            part.x += pp.offset.x;
            part.y += pp.offset.y;
            part.rot += pp.rot;
            part.sx *= pp.scale.x;
            part.sy *= pp.scale.y;
            // Sprite, active flag and colour replace the rig's value instead of combining with it,
            // and only if the clip sets them.
            if (pp.sprite) part.sprite = *pp.sprite;
            if (pp.active) part.active = *pp.active;
            if (pp.color) {
                part.color[0] = pp.color->r;
                part.color[1] = pp.color->g;
                part.color[2] = pp.color->b;
                part.color[3] = pp.color->a;
            }
        }
    }
}

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty), so (a, b) and (c, d) are the images of the two
// axes.
struct Affine {  // world = M * local, y up
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // Despite the name, o acts first and this second, which is why a parent calls it with the
    // child's matrix. A parent that scales by 2 and moves by 10 puts a child at x = 3 at 2*3 + 10
    // = 16.
    Affine then(const Affine& o) const {  // this * o
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
};

// Scales first, then turns counter-clockwise, then moves. With rot 90 and sx 2, the local point
// (1, 0) lands at (0, 2) from the part's position.
Affine local(const Part& p) {
    float r = p.rot * 3.14159265f / 180.f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * p.sx, sn * p.sx, -sn * p.sy, cs * p.sy, p.x, p.y};
}

// Draws a pose with its origin at screen (ox, oy), px per unit = scale, optional extra flip.
void drawPose(SDL_Renderer* r, SpriteCache& cache, const Pose& pose, float ox, float oy,
              float scale, float rootScale = 1) {
    // Results by part name, filled by wt below; the drawing loop reads both world and visible, so
    // wt must have run for each part first.
    std::map<std::string, Affine> world;
    std::map<std::string, bool> visible;
    std::map<std::string, const Part*> byName;
    for (auto& p : pose.parts) byName[p.name] = &p;
    // Resolves the parent before the part itself, so a rig may list its parts in any order, but
    // the parent links must not form a loop. A part whose parent is empty or unknown counts as a
    // root and takes rootScale, which its children then inherit through the matrix.
    std::function<Affine(const Part&)> wt = [&](const Part& p) -> Affine {
        auto it = world.find(p.name);
        if (it != world.end()) return it->second;
        Affine parent{rootScale, 0, 0, rootScale, 0, 0};
        bool vis = p.active;
        if (!p.parent.empty() && byName.count(p.parent)) {
            parent = wt(*byName[p.parent]);
            // An inactive parent hides its whole subtree, even children that are active
            // themselves. The wt call above has already filled in the parent's entry.
            vis = vis && visible[p.parent];
        }
        visible[p.name] = vis;
        return world[p.name] = parent.then(local(p));
    };
    std::vector<const Part*> order;
    for (auto& p : pose.parts) {
        wt(p);
        order.push_back(&p);
    }
    // Order is compared across the whole figure, not within a parent. The sort is stable, so parts
    // of equal order keep the rig's sequence, later ones on top.
    std::stable_sort(order.begin(), order.end(),
                     [](const Part* x, const Part* y) { return x->order < y->order; });
    for (const Part* p : order) {
        if (p->sprite.empty() || !visible[p->name]) continue;
        const Sprite* s = cache.get(p->sprite);
        if (!s) continue;
        const Affine& m = world[p->name];
        // SDL draws a rectangle with a turn and a flip, not a matrix, so the matrix is split into
        // these. sx is a length and can't be negative, so any mirroring ends up in the sign of sy
        // through the determinant. A part with scale (-1, 1) gives sx 1, sy -1 and angle 180: a
        // vertical flip plus a half turn, which equals the horizontal mirror.
        float sx = std::sqrt(m.a * m.a + m.b * m.b);
        float det = m.a * m.d - m.b * m.c;
        // A part squashed to zero width would divide by zero; its determinant is 0 too, so sy
        // becomes 0.
        float sy = det / (sx == 0 ? 1 : sx);
        float angle = std::atan2(m.b, m.a) * 180.f / 3.14159265f;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        if (sy < 0) {
            flip = SDL_FLIP_VERTICAL;
            sy = -sy;
        }
        // Cancels the raster scale of the texture, so the drawn size depends on the requested
        // scale alone.
        float k = scale / s->scale;
        float pw = s->info.w * s->scale * k * sx, ph = s->info.h * s->scale * k * sy;
        // Pivot measured from the rectangle's top-left corner. For viewBox "-20 -50 40 60" at
        // scale 2 the rectangle is 80 by 120 and the pivot is at (40, 100).
        float px = -s->info.minX * s->scale * k * sx, py = -s->info.minY * s->scale * k * sy;
        // The flip mirrors the picture inside its rectangle, so the pivot moves with it: 100 of
        // 120 becomes 20.
        if (flip == SDL_FLIP_VERTICAL) py = ph - py;
        // World y is up and screen y is down, hence the minus here; the angle is negated in the
        // draw call for the same reason, as SDL turns clockwise.
        float screenX = ox + m.tx * scale, screenY = oy - m.ty * scale;
        SDL_FRect dst{screenX - px, screenY - py, pw, ph};
        SDL_FPoint center{px, py};
        // Parts with the same sprite share one texture, so tint and alpha are set before each
        // draw; otherwise the previous part's colour would carry over. Channels are expected in 0
        // to 1.
        SDL_SetTextureColorMod(s->tex, Uint8(p->color[0] * 255), Uint8(p->color[1] * 255),
                               Uint8(p->color[2] * 255));
        SDL_SetTextureAlphaMod(s->tex, Uint8(p->color[3] * 255));
        SDL_RenderCopyExF(r, s->tex, nullptr, &dst, -angle, &center, flip);
    }
}

void label(SDL_Renderer* r, TTF_Font* font, const std::string& text, int x, int y) {
    // A null font turns labels off, so previews still work where the font file can't be opened.
    if (!font || text.empty()) return;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{43, 34, 51, 255});
    if (!s) return;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_Rect dst{x, y, s->w, s->h};
    SDL_RenderCopy(r, t, nullptr, &dst);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(s);
}

void checker(SDL_Renderer* r, SDL_Rect area, int size) {
    for (int y = area.y; y < area.y + area.h; y += size)
        for (int x = area.x; x < area.x + area.w; x += size) {
            bool odd = ((x - area.x) / size + (y - area.y) / size) % 2;
            SDL_SetRenderDrawColor(r, odd ? 226 : 238, odd ? 230 : 242, odd ? 236 : 246, 255);
            // The last column and row are trimmed to the area: 20 px with tiles of 8 gives widths
            // 8, 8 and 4.
            SDL_Rect c{x, y, std::min(size, area.x + area.w - x), std::min(size, area.y + area.h - y)};
            SDL_RenderFillRect(r, &c);
        }
}

// An off-screen picture: the software renderer paints directly into surf, so no window is needed.
// The renderer must go before the surface it draws on.
struct Canvas {
    SDL_Surface* surf = nullptr;
    SDL_Renderer* r = nullptr;
    Canvas(int w, int h) {
        surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        r = SDL_CreateSoftwareRenderer(surf);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        // SDL reads this hint when a texture is created, so it has to be set before any sprite is
        // loaded.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    }
    ~Canvas() {
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surf);
    }
    bool save(const std::string& path) {
        // Carries out drawing commands that SDL may still hold in its queue; the surface is
        // complete only after this.
        SDL_RenderPresent(r);
        return IMG_SavePNG(surf, path.c_str()) == 0;
    }
};

std::string baseName(const std::string& p) {
    auto s = p.find_last_of('/');
    std::string b = s == std::string::npos ? p : p.substr(s + 1);
    auto d = b.rfind(".svg");
    return d == std::string::npos ? b : b.substr(0, d);
}

int sheet(const std::string& out, int cell, const std::vector<std::string>& files, TTF_Font* font) {
    // As many columns as fit in about 1600 px, but no more than there are files and at least one.
    // Cells of 100 px allow 1600 / 110 = 14.
    int cols = std::max(1, std::min(static_cast<int>(files.size()), 1600 / (cell + 10)));
    // Division rounded up: 15 files in 14 columns need (15 + 13) / 14 = 2 rows.
    int rows = (static_cast<int>(files.size()) + cols - 1) / cols;
    // The margin is 10 px across; the 28 px down also hold the file's label.
    int cw = cell + 10, ch = cell + 28;
    Canvas cv(cols * cw + 10, rows * ch + 10);
    SDL_SetRenderDrawColor(cv.r, 255, 255, 255, 255);
    SDL_RenderClear(cv.r);
    int bad = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        int cx = 10 + static_cast<int>(i % cols) * cw, cy = 10 + static_cast<int>(i / cols) * ch;
        checker(cv.r, {cx, cy, cell, cell}, 8);
        SvgInfo info;
        // A bad file leaves its checkered cell empty and the sheet goes on, so one broken SVG
        // doesn't hide the others.
        if (!loadSvgInfo(files[i], info)) {
            std::fprintf(stderr, "bad svg header: %s\n", files[i].c_str());
            ++bad;
            continue;
        }
        // The tighter direction decides, which keeps the proportions: 40 by 60 units in a cell of
        // 100 gives min(2.5, 1.67), a picture of about 67 by 100 px.
        float scale = std::min(cell / info.w, cell / info.h);
        SDL_Surface* s = rasterise(info, scale);
        if (!s) {
            std::fprintf(stderr, "nanosvg failed: %s\n", files[i].c_str());
            ++bad;
            continue;
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(cv.r, s);
        SDL_Rect dst{cx + (cell - s->w) / 2, cy + (cell - s->h) / 2, s->w, s->h};
        SDL_RenderCopy(cv.r, t, nullptr, &dst);
        // pivot marker
        int pvx = dst.x + static_cast<int>(-info.minX * scale), pvy = dst.y + static_cast<int>(-info.minY * scale);
        SDL_SetRenderDrawColor(cv.r, 233, 71, 46, 255);
        SDL_RenderDrawLine(cv.r, pvx - 4, pvy, pvx + 4, pvy);
        SDL_RenderDrawLine(cv.r, pvx, pvy - 4, pvx, pvy + 4);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(s);
        label(cv.r, font, baseName(files[i]), cx, cy + cell + 2);
    }
    // save comes first in the condition, so the sheet is written even when some files were bad;
    // the exit code still reports them.
    return cv.save(out) && bad == 0 ? 0 : 1;
}

int rigSheet(const std::string& out, float scale, const std::string& rigPath,
             const std::string& clipPath, const std::vector<std::string>& poses, TTF_Font* font) {
    Pose rest = loadRig(g_root + "/" + rigPath);
    json clips = json::object();
    // A dash in place of the clips path means the rig has no clip file.
    if (clipPath != "-") {
        std::string text;
        if (!readFile(g_root + "/" + clipPath, text)) throw std::runtime_error("no clips " + clipPath);
        clips = json::parse(text);
    }
    // One figure gets 170 by 190 units, so the cells grow with the scale.
    int cellW = static_cast<int>(170 * scale), cellH = static_cast<int>(190 * scale);
    // Without any poses there is still one cell, showing the rest pose.
    int n = std::max<int>(1, static_cast<int>(poses.size()));
    int cols = std::min(n, 8);
    int rows = (n + cols - 1) / cols;
    Canvas cv(cols * cellW, rows * (cellH + 20));
    SDL_SetRenderDrawColor(cv.r, 255, 255, 255, 255);
    SDL_RenderClear(cv.r);
    SpriteCache cache(cv.r, scale);
    for (int i = 0; i < n; ++i) {
        int cx = (i % cols) * cellW, cy = (i / cols) * (cellH + 20);
        SDL_Rect area{cx + 2, cy + 2, cellW - 4, cellH - 4};
        SDL_SetRenderDrawColor(cv.r, 214, 240, 250, 255);
        SDL_RenderFillRect(cv.r, &area);
        SDL_SetRenderDrawColor(cv.r, 114, 192, 75, 255);
        // The top edge lies 30 units above the cell's bottom, the same height at which drawPose
        // gets its origin, so a rig's origin sits on the ground line.
        SDL_Rect ground{cx + 2, cy + cellH - static_cast<int>(30 * scale), cellW - 4, static_cast<int>(28 * scale)};
        SDL_RenderFillRect(cv.r, &ground);
        // A fresh copy for each cell, because applyClip changes the pose in place and the poses
        // would otherwise pile up.
        Pose p = rest;
        std::string name = "rest";
        if (!poses.empty()) {
            name = poses[i];
            // "Run:7.5" is state Run at frame 7.5; without a colon the frame is 0. A frame that
            // isn't a number makes stof throw, which ends the run through main's handler.
            auto colon = name.find(':');
            std::string state = name.substr(0, colon);
            float frame = colon == std::string::npos ? 0 : std::stof(name.substr(colon + 1));
            applyClip(p, clips, state, frame);
        }
        drawPose(cv.r, cache, p, cx + cellW * 0.5f, cy + cellH - 30 * scale, scale);
        label(cv.r, font, name, cx + 4, cy + cellH + 1);
    }
    return cv.save(out) ? 0 : 1;
}

// A scene file: {"size":[1280,720], "camera":[x, y], "zoom": 1, "items":[ ... ]} where an
// item is {"sprite": name, "at": [x, y], "parallax": 0.1, "repeat": n, "step": w,
// "scale": s} or {"rig": file, "clips": file, "state": s, "frame": f, "at": [x, y]}.
// World y is up; the camera point is the world point at the screen's centre.
int scene(const std::string& out, const std::string& scenePath) {
    std::string text;
    if (!readFile(g_root + "/" + scenePath, text)) throw std::runtime_error("no scene");
    json j = json::parse(text);
    int w = j["size"][0], h = j["size"][1];
    float zoom = j.value("zoom", 1.0f);
    float camX = j["camera"][0], camY = j["camera"][1];
    Canvas cv(w, h);
    SDL_SetRenderDrawColor(cv.r, 143, 216, 246, 255);
    SDL_RenderClear(cv.r);
    // Two caches because each has one raster scale: world sprites are rasterised at the zoom to
    // stay sharp, screen items at 1 since the zoom doesn't touch them.
    SpriteCache cache(cv.r, zoom);
    SpriteCache gui(cv.r, 1.0f);
    // Items are painted in file order, so backgrounds must come first and screen items last.
    for (auto& it : j["items"]) {
        float par = it.value("parallax", 0.0f);  // 0 = moves with the world, 1 = fixed to screen
        float ax = it["at"][0], ay = it["at"][1];
        if (it.value("screen", false)) {  // GUI: top-left pixel position, unscaled
            const Sprite* s = gui.get(it["sprite"]);
            if (!s) continue;
            float sc = it.value("scale", 1.0f);
            SDL_FRect dst{ax, ay, s->info.w * sc, s->info.h * sc};
            SDL_RenderCopyF(cv.r, s->tex, nullptr, &dst);
            continue;
        }
        // Parallax takes away part of the camera's movement. With a width of 1280, zoom 1, camera
        // x 500 and an item at 100, parallax 0 gives 640 + 100 - 500 = 240, 0.5 gives 490 and 1
        // gives 740 wherever the camera is.
        float ox = w * 0.5f + (ax - camX * (1 - par)) * zoom;
        float oy = h * 0.5f - (ay - camY * (1 - par)) * zoom;
        if (it.contains("rig")) {
            Pose p = loadRig(g_root + "/" + it["rig"].get<std::string>());
            if (it.contains("clips")) {
                std::string ct;
                // An unreadable clip file quietly leaves the rest pose, whereas an unreadable rig
                // throws and ends the scene.
                if (readFile(g_root + "/" + it["clips"].get<std::string>(), ct))
                    applyClip(p, json::parse(ct), it.value("state", ""), it.value("frame", 0.0f));
            }
            drawPose(cv.r, cache, p, ox, oy, zoom, it.value("scale", 1.0f));
            continue;
        }
        const Sprite* s = cache.get(it["sprite"]);
        if (!s) continue;
        int repeat = it.value("repeat", 1);
        // By default copies sit edge to edge, one sprite width apart: 64 units at zoom 2 are 128
        // px.
        float step = it.value("step", s->info.w);
        for (int k = 0; k < repeat; ++k) {
            // Adding the viewBox origin puts the sprite's pivot, not its corner, at the item's
            // point. minY is added without a sign change because SVG and screen y both point down.
            SDL_FRect dst{ox + (k * step + s->info.minX) * zoom, oy + s->info.minY * zoom,
                          s->info.w * zoom, s->info.h * zoom};
            SDL_RenderCopyF(cv.r, s->tex, nullptr, &dst);
        }
    }
    return cv.save(out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: svg_preview sheet|rig|scene OUT ...\n");
        return 2;
    }
    if (const char* root = std::getenv("ZOLBAR_ROOT")) g_root = root;
    // No subsystem is started: drawing into a surface in memory needs neither video nor a display.
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    TTF_Font* font = TTF_OpenFont((g_root + "/assets/fonts/DejaVuSans.ttf").c_str(), 12);
    std::string mode = argv[1], out = argv[2];
    // Exit codes: 0 for success, 1 when the work failed, 2 when the mode is unknown or has too few
    // arguments.
    int rc = 2;
    try {
        if (mode == "sheet" && argc >= 5) {
            rc = sheet(out, std::atoi(argv[3]), std::vector<std::string>(argv + 4, argv + argc), font);
        } else if (mode == "rig" && argc >= 6) {
            // The pose list may be empty, in which case rigSheet shows the rest pose.
            rc = rigSheet(out, std::stof(argv[3]), argv[4], argv[5],
                          std::vector<std::string>(argv + 6, argv + argc), font);
        } else if (mode == "scene" && argc >= 4) {
            rc = scene(out, argv[3]);
        }
    } catch (const std::exception& e) {
        // Unreadable files, malformed JSON and bad numbers all end here, so the clean-up below
        // still runs. Canvases and caches are already gone by then, as they live inside the mode
        // functions.
        std::fprintf(stderr, "error: %s\n", e.what());
        rc = 1;
    }
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return rc;
}
