/*
 * Turns an image name into something the UI can sample. Setting a name only checks it and stores
 * the path; the file is read at the first request for its size or its place in the atlas. Small
 * pictures are then copied into the shared atlas, and the sprite remembers which atlas holds the
 * copy.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/AtlasTexture.h"
#include "engine/render/Texture.h"
#include "engine/runtime/AssetRoot.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {
constexpr int PACK_LIMIT = 256;
}

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture) {
    auto s = std::make_shared<Sprite>();
    s->_texture = std::move(texture);
    return s;
}

// Both checks throw before a member changes, so a rejected name leaves the earlier picture in
// place.
void Sprite::SetImage(std::string name) {
    // A name from data never becomes a path unchecked: it must stay inside assets/resources.
    if (!AssetRoot::IsSafeName(name))
        throw std::runtime_error("'" + name + "' is not a file name inside assets/resources");
    std::string path = AssetDatabase::Current().Root() + "/resources/" + name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw std::runtime_error("no image file " + path);
    _image = std::move(name);
    _path = std::move(path);
    _texture.reset();
    _loadFailed = false;
    _packed = false;
}

// A failed load is remembered, so a broken file is logged once and not on each draw, until
// SetImage clears the flag.
const Texture2D* Sprite::Pixels() const {
    if (!_texture && !_loadFailed && !_path.empty()) {
        std::string error;
        _texture = Texture2D::Load(_path, error);
        if (!_texture) {
            _loadFailed = true;
            Log::Error("ui: sprite '" + ResourceName() + "': " + error);
        }
    }
    return _texture.get();
}

int Sprite::Width() const {
    const Texture2D* t = Pixels();
    return t ? t->Width() : 0;
}

int Sprite::Height() const {
    const Texture2D* t = Pixels();
    return t ? t->Height() : 0;
}

Sprite::Source Sprite::Resolve(GlyphAtlas& atlas) const {
    const Texture2D* t = Pixels();
    if (!t) return {};
    const int w = t->Width(), h = t->Height();
    // One long side is enough: a 300 x 20 picture keeps its own texture.
    if (w > PACK_LIMIT || h > PACK_LIMIT) return {t, {0, 0}, {1, 1}};
    // A region means something only in the atlas that gave it out, so another atlas needs a new
    // copy.
    if (!_packed || _packedIn != atlas.Id()) {
        // One pixel of the picture's own edge around it, so that filtering at the border never
        // picks up a neighbour.
        GlyphAtlas::Region r;
        if (!atlas.Allocate(w + 2, h + 2, r)) return {t, {0, 0}, {1, 1}};
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w + 2) * (h + 2) * 4);
        const std::vector<std::uint8_t>& src = t->Pixels();
        for (int y = 0; y < h + 2; ++y)
            for (int x = 0; x < w + 2; ++x) {
                // Clamping repeats the edge pixels: for w = 4, x runs 0 to 5 and sx is 0, 0, 1, 2,
                // 3, 3.
                int sx = std::clamp(x - 1, 0, w - 1), sy = std::clamp(y - 1, 0, h - 1);
                for (int c = 0; c < 4; ++c)
                    px[(static_cast<std::size_t>(y) * (w + 2) + x) * 4 + c] =
                        src[(static_cast<std::size_t>(sy) * w + sx) * 4 + c];
            }
        atlas.Write(r, px.data());
        _region = {r.x + 1, r.y + 1, w, h};
        _packedIn = atlas.Id();
        _packed = true;
    }
    // Coordinates are worked out on each call, since a grown atlas changes them even for a picture
    // already packed.
    _generation = atlas.Generation();
    return {&atlas.Texture(), atlas.Uv(static_cast<float>(_region.x), static_cast<float>(_region.y)),
            atlas.Uv(static_cast<float>(_region.x + w), static_cast<float>(_region.y + h))};
}

void Sprite::RegisterType(TypeRegistry& r) {
    r.AddResource<Sprite>("Sprite").Field("_image", &Sprite::Image, &Sprite::SetImage);
}
CATCHBACK_REGISTER_TYPE(Sprite);

}  // namespace engine
