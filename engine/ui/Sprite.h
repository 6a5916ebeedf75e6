#pragma once

#include <memory>
#include <string>

#include "engine/assets/Resource.h"
#include "engine/math/Vec2.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

class TypeRegistry;
class Texture;
class Texture2D;

/// A picture for Images (resource type "Sprite"): an image file under assets/resources
/// (`"_image": "UI/Star.png"`). Small pictures (up to 256 x 256) are copied into the UI atlas
/// the first time they are drawn, so they batch with text and panels; bigger ones keep their
/// own texture.
class Sprite : public Resource {
  public:
    Sprite();
    ~Sprite() override;
    /// A sprite of a whole texture made in code.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture);

    /// Size of the picture in pixels (0 when it could not be read).
    int Width() const;
    int Height() const;

    /// Where to sample the picture from.
    struct Source {
        const Texture* texture = nullptr;
        Vec2 uvMin{0, 0}, uvMax{1, 1};
    };
    /// The texture and coordinates to draw it with, packing it into `atlas` when it is small.
    Source Resolve(GlyphAtlas& atlas) const;
    /// The atlas generation the last Resolve saw (a grown atlas moves the coordinates).
    std::uint64_t ResolvedGeneration() const { return _generation; }

    /// The image name as written in data.
    const std::string& Image() const { return _image; }
    void SetImage(std::string name);

    static void RegisterType(TypeRegistry& registry);

  private:
    const Texture2D* Pixels() const;

    std::string _image;
    std::string _path;
    mutable std::shared_ptr<Texture2D> _texture;
    mutable bool _loadFailed = false;
    mutable std::uint64_t _packedIn = 0;
    mutable GlyphAtlas::Region _region;
    mutable bool _packed = false;
    mutable std::uint64_t _generation = 0;
};

}  // namespace engine
