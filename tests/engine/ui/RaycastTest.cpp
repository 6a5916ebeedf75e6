// Pointer raycasts: what is hit, in which order, and what never is; nested canvas groups.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask.h"

using namespace engine;

namespace {

std::vector<std::string> Names(Vec2 at) {
    std::vector<RaycastResult> hits;
    EventSystem::Raycast(at, hits);
    std::vector<std::string> out;
    for (auto& h : hits)
        out.push_back(h.object ? h.object->Name() : "?");
    return out;
}

using List = std::vector<std::string>;

// Screen and canvas units agree: 1080 x 1920 pixels, scale 1. Canvas "Low" (sort 0) holds A
// under B (with its child C) at the centre; canvas "High" (sort 5) holds H there too.
struct Panels {
    Panels() {
        low = &uitest::MakeCanvas("Low");
        a = &uitest::MakePanel(low->Rect(), "A", {0, 0}, {400, 400});
        b = &uitest::MakePanel(low->Rect(), "B", {0, 0}, {300, 300});
        c = &uitest::MakePanel(b->Rect(), "C", {50, 50}, {100, 100});
        high = &uitest::MakeCanvas("High");
        high->SetSortOrder(5);
        h = &uitest::MakePanel(high->Rect(), "H", {-150, -150}, {100, 100});
    }
    Canvas* low = nullptr;
    Canvas* high = nullptr;
    Image *a = nullptr, *b = nullptr, *c = nullptr, *h = nullptr;
};

class RaycastTest : public ::testing::Test {
  protected:
    static constexpr Vec2 CENTRE{540, 960};
    uitest::ScreenSize screen{1080, 1920};
};

TEST_F(RaycastTest, HitsComeTopmostFirst) {
    Engine engine;
    Panels p;
    auto& [low, high, a, b, c, h] = p;
    EXPECT_EQ(Names(CENTRE - Vec2{20, 20}), (List{"B", "A"}));
    EXPECT_EQ(Names(CENTRE + Vec2{50, 50}), (List{"C", "B", "A"}));
    EXPECT_EQ(Names(CENTRE + Vec2{-170, -170}), (List{"H", "A"}));
    EXPECT_EQ(Names(CENTRE + Vec2{190, 0}), (List{"A"}));
    EXPECT_EQ(Names({10, 10}), List{});

    // Sort order beats hierarchy: the low canvas moved on top.
    low->SetSortOrder(9);
    EXPECT_EQ(Names(CENTRE + Vec2{-170, -170}), (List{"A", "H"}));
    // Equal sort orders fall back to hierarchy order: the later root is on top.
    low->SetSortOrder(5);
    EXPECT_EQ(Names(CENTRE + Vec2{-170, -170}), (List{"H", "A"}));
    // Sibling order decides inside a canvas: B moved before A is now below it.
    b->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(Names(CENTRE + Vec2{50, 50}), (List{"A", "C", "B"}));
}

TEST_F(RaycastTest, HiddenAndSwitchedOffGraphicsAreNeverHit) {
    struct Case {
        const char* what;
        std::function<void(Panels&)> change;
        List hits;
    } cases[] = {
        {"nothing changed", [](Panels&) {}, {"C", "B", "A"}},
        {"raycast target off", [](Panels& p) { p.b->SetRaycastTarget(false); }, {"C", "A"}},
        {"graphic disabled", [](Panels& p) { p.b->SetEnabled(false); }, {"C", "A"}},
        {"object inactive (with its child)",
         [](Panels& p) { p.b->GetSceneObject().SetActive(false); },
         {"A"}},
        {"group not blocking",
         [](Panels& p) { p.b->GetSceneObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false); },
         {"A"}},
        {"group at alpha 0 still blocks",
         [](Panels& p) { p.b->GetSceneObject().AddComponent<CanvasGroup>().SetAlpha(0); },
         {"C", "B", "A"}},
        {"blocking group disabled",
         [](Panels& p) {
             auto& g = p.b->GetSceneObject().AddComponent<CanvasGroup>();
             g.SetBlocksRaycasts(false);
             g.SetEnabled(false);
         },
         {"C", "B", "A"}},
        {"canvas disabled", [](Panels& p) { p.low->SetEnabled(false); }, {}},
        {"mask clips the child outside it",
         [](Panels& p) {
             p.b->Rect().SetSizeDelta({100, 100});
             p.b->GetSceneObject().AddComponent<RectMask>();
         },
         {"A"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Engine engine;
        Panels p;
        k.change(p);
        // C reaches from (0, 0) to (100, 100) from the centre; B's mask ends at (50, 50).
        EXPECT_EQ(Names(CENTRE + Vec2{70, 70}), k.hits);
    }
}

TEST_F(RaycastTest, NestedGroupsMultiplyAlphaAndCombineFlags) {
    Engine engine;
    Panels p;
    auto& [low, high, a, b, c, h] = p;
    auto& outer = b->GetSceneObject().AddComponent<CanvasGroup>();
    auto& inner = c->GetSceneObject().AddComponent<CanvasGroup>();
    outer.SetAlpha(0.5f);
    inner.SetAlpha(0.4f);
    outer.SetInteractable(false);
    low->RefreshLayout();
    auto alphaOf = [canvas = low](const Graphic* g) {
        for (auto& item : canvas->Items())
            if (item.graphic == g) return item.alpha;
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(alphaOf(a), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf(b), 0.5f);
    EXPECT_FLOAT_EQ(alphaOf(c), 0.2f);
    EXPECT_FALSE(CanvasGroup::EffectOn(c->GetSceneObject()).interactable);
    EXPECT_TRUE(CanvasGroup::EffectOn(c->GetSceneObject()).blocksRaycasts);

    inner.SetBlocksRaycasts(false);
    EXPECT_EQ(Names(CENTRE + Vec2{70, 70}), (List{"B", "A"}));  // C alone is under the inner group

    // A group that ignores the ones above it starts afresh.
    inner.SetBlocksRaycasts(true);
    inner.SetIgnoreParentGroups(true);
    low->RefreshLayout();
    EXPECT_FLOAT_EQ(alphaOf(c), 0.4f);
    EXPECT_TRUE(CanvasGroup::EffectOn(c->GetSceneObject()).interactable);
}

}  // namespace
