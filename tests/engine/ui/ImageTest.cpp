// What an Image's quads look like: fills, shadows, sprites in the atlas.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/render/AtlasTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// The bounds of a mesh's quads in canvas space, and its quad count.
struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Bounds Of(const UiMesh& mesh, std::size_t firstQuad = 0) {
    Bounds b;
    const auto& v = mesh.Vertices();
    for (std::size_t i = firstQuad * 4; i < v.size(); ++i) {
        b.x0 = std::min(b.x0, v[i].x);
        b.y0 = std::min(b.y0, v[i].y);
        b.x1 = std::max(b.x1, v[i].x);
        b.y1 = std::max(b.y1, v[i].y);
    }
    return b;
}

class ImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        canvas = &uitest::MakeCanvas();
        image = &uitest::MakePanel(canvas->Rect(), "Bar", {0, 0}, {400, 100});
    }
    const UiMesh& Mesh() {
        canvas->Refresh();
        return image->LastMesh();
    }
    uitest::ScreenSize screen{1080, 1920};
    Engine engine;
    Canvas* canvas = nullptr;
    Image* image = nullptr;
};

TEST_F(ImageTest, FillAmountsCutTheQuad) {
    // The bar spans x -200..200 and y -50..50 from the canvas centre.
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        std::size_t quads;
        float x0, x1, y0, y1;
    } cases[] = {
        {"whole", FillMethod::None, 0, true, 0.3f, 1, -200, 200, -50, 50},
        {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, 1, -200, -100, -50, 50},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, 1, 100, 200, -50, 50},
        {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.5f, 1, -200, 200, -50, 0},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.2f, 1, -200, 200, 30, 50},
        {"empty", FillMethod::Horizontal, 0, true, 0.0f, 0, 0, 0, 0, 0},
        {"above one is whole", FillMethod::Horizontal, 0, true, 7.0f, 1, -200, 200, -50, 50},
        {"not a number is empty", FillMethod::Vertical, 0, true, std::numeric_limits<float>::quiet_NaN(), 0,
         0, 0, 0, 0},
        // Radial fills are triangles from the centre: a quarter turn clockwise from the top is
        // the upper-right quarter (two triangles, either side of the corner).
        {"radial quarter from the top, clockwise", FillMethod::Radial360, 2, true, 0.25f, 2, 0, 200, 0, 50},
        {"radial quarter from the top, anticlockwise", FillMethod::Radial360, 2, false, 0.25f, 2, -200, 0, 0,
         50},
        {"radial quarter from the left, clockwise", FillMethod::Radial360, 3, true, 0.25f, 2, -200, 0, 0, 50},
        // 70 % clockwise from the top ends on the bottom edge at 252 degrees, short of the
        // bottom-left corner.
        {"radial 70 % from the top", FillMethod::Radial360, 2, true, 0.7f, 3,
         -50 / std::tan(18 * 3.14159265f / 180), 200, -50, 50},
        {"radial whole is the quad", FillMethod::Radial360, 2, true, 1.0f, 1, -200, 200, -50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        const UiMesh& m = Mesh();
        ASSERT_EQ(m.QuadCount(), c.quads);
        if (c.quads == 0) continue;
        Bounds b = Of(m);
        EXPECT_NEAR(b.x0, c.x0, 0.05f);
        EXPECT_NEAR(b.x1, c.x1, 0.05f);
        EXPECT_NEAR(b.y0, c.y0, 0.05f);
        EXPECT_NEAR(b.y1, c.y1, 0.05f);
    }
}

TEST_F(ImageTest, AShadowIsASofterCopyUnderThePanel) {
    image->SetCornerRadius(30);
    image->SetShadowColor({0, 0, 0, 0.4f});
    image->SetShadowOffset({0, -10});
    image->SetShadowSoftness(12);
    const UiMesh& m = Mesh();
    ASSERT_EQ(m.QuadCount(), 2u);
    const UiVertex& shadow = m.Vertices()[0];
    const UiVertex& body = m.Vertices()[4];
    EXPECT_EQ(shadow.a, 102);  // drawn first, below
    EXPECT_FLOAT_EQ(shadow.p2, 12.0f);
    EXPECT_FLOAT_EQ(body.p0, 30.0f);
    EXPECT_EQ(body.shade, static_cast<std::uint8_t>(UiShade::Shape));
    Bounds b = Of(m);
    EXPECT_NEAR(b.y0, -50 - 10 - 12, 0.01f);  // grown by the softness
    EXPECT_FALSE(m.UsesTexture());            // shapes need no texture: they join any batch
}

TEST_F(ImageTest, SmallSpritesGoIntoTheAtlas) {
    std::vector<std::uint8_t> px(16 * 8 * 4, 200);
    auto sprite = Sprite::FromTexture(std::make_shared<Texture2D>(16, 8, px));
    image->SetSprite(sprite);
    const UiMesh& m = Mesh();
    ASSERT_EQ(m.QuadCount(), 1u);
    EXPECT_TRUE(m.UsesTexture());
    EXPECT_EQ(m.GetTexture(), static_cast<const Texture*>(&engine.GetSystem<UiSystem>().Atlas().Texture()));
    EXPECT_EQ(m.Vertices()[0].shade, static_cast<std::uint8_t>(UiShade::Textured));
    EXPECT_LT(m.Vertices()[2].u - m.Vertices()[0].u, 0.05f);  // a small part of the atlas

    // A big picture keeps its own texture.
    std::vector<std::uint8_t> big(512 * 300 * 4, 100);
    auto large = std::make_shared<Texture2D>(512, 300, big);
    image->SetSprite(Sprite::FromTexture(large));
    EXPECT_EQ(Mesh().GetTexture(), large.get());
}

TEST_F(ImageTest, ARawImageShowsItsTextureAndOnlyTexturesBreakTheBatch) {
    auto picture = std::make_shared<Texture2D>(4, 4, std::vector<std::uint8_t>(64, 255));
    RawImage& raw = RectTransform::Create("Raw", &canvas->Rect()).GetSceneObject().AddComponent<RawImage>();
    raw.SetTexture(picture);
    RectTransform& after = RectTransform::Create("After", &canvas->Rect());
    after.GetSceneObject().AddComponent<Image>();
    canvas->Refresh();
    EXPECT_EQ(raw.LastMesh().GetTexture(), picture.get());
    // Panel, raw image, panel: the panels need no texture, so all is one run.
    EXPECT_EQ(canvas->RunCount(), 1u);

    // Text before and after the raw image samples the atlas: three runs.
    RectTransform& l1 = RectTransform::Create("Label 1", &canvas->Rect());
    l1.GetSceneObject().AddComponent<Text>().SetText("A");
    l1.GetTransform().SetAsFirstSibling();
    RectTransform::Create("Label 2", &canvas->Rect()).GetSceneObject().AddComponent<Text>().SetText("B");
    canvas->Refresh();
    EXPECT_EQ(canvas->RunCount(), 3u);
}

}  // namespace
