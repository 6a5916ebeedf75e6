/*
 * Builds a small lit scene with the shipped enemy templates in front of a fixed camera, either as
 * a lineup of the kinds or as a shot with a throw and a kill. BuildEnemyArena sets up the
 * surroundings, instantiates the enemies and records for each its figure, the point where its
 * colour shows and that colour. It hands the same figures to an ArenaDirector component, which
 * raises the level events and starts the idles and the throw in its first update. The scripted
 * part therefore begins only once the caller steps frames, and the kill is timed by game time, not
 * by a frame count.
 */
#include "tests/game/enemy/EnemyArena.h"

#include <memory>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/enemy/EnemyAnimation.h"
#include "game/enemy/EnemyCore.h"

using namespace engine;

namespace {

// A material asset that doesn't load becomes plain magenta, so the gap shows in the picture.
std::shared_ptr<Material> MaterialNamed(const std::string& name) {
    auto asset = Resources::Load<MaterialAsset>(name);
    return asset ? asset->Get() : std::make_shared<Material>(ShaderKind::Lit, Rgba(1, 0, 1));
}

SceneObject& Block(const char* name, int layer, Vec3 position, Vec3 size, const std::string& material) {
    SceneObject& o = SceneObject::Create(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetLocalScale(size);
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(PrimitiveType::Cube);
    r.SetSharedMaterial(MaterialNamed(material));
    o.AddComponent<BoxCollider>();
    return o;
}

// The default half turn makes a figure face back down -z, towards the player. If the template is
// missing, an empty object named after it stands in, so callers get a reference either way.
SceneObject& Place(const char* templateName, Vec3 position, float turn = 180.0f) {
    auto t = Template::Load(templateName);
    SceneObject* o = t ? Instantiate(*t, position, Quat::Euler(0, turn, 0)) : nullptr;
    return o ? *o : SceneObject::Create(std::string("missing ") + templateName);
}

// The figure under a kind's root (route kinds keep it in their container).
SceneObject& FigureOf(SceneObject& root) {
    Transform* enemy = root.GetTransform().Find("Enemy");
    return enemy ? enemy->GetSceneObject() : root;
}

// The chest is searched for by path: a figure's torso first, then the cannon's top, and failing
// both the figure's own transform, so it is never null.
ArenaFigure Entry(const std::string& kind, SceneObject& root) {
    SceneObject& figure = FigureOf(root);
    Transform* chest = figure.GetTransform().Find("Model/Hips/Torso/Body");
    if (!chest) chest = figure.GetTransform().Find("Model/Top");
    // The material name comes from the kind: "Melee" reads ShirtMelee, while "PlacedBallCannon"
    // reads ShirtCannon.
    Rgba color =
        MaterialNamed("Materials/Enemies/Shirt" + (kind == "PlacedBallCannon" ? std::string("Cannon") : kind))
            ->Color();
    return {kind, &figure, chest ? chest : &figure.GetTransform(), color};
}

// Starts the figures' idles at once, and plays the Action shot: the thrower's attack from the
// first frame, and the faller's death 0.3 s before the moment the shot is meant for.
class ArenaDirector : public Behaviour {
  public:
    EnemyArena* arena = nullptr;
    std::vector<Ref<SceneObject>> idlers;
    Ref<SceneObject> thrower, faller;

  protected:
    void Update() override {
        if (!_started) {
            _started = true;
            game::InGameEvents::Trigger(game::GameEventType::LevelLoaded);
            game::InGameEvents::Trigger(game::GameEventType::PlayerSpawned);
            // A figure that is gone or has no EnemyAnimation is passed over.
            for (auto& o : idlers)
                if (auto* animation = o ? o->GetComponent<game::EnemyAnimation>() : nullptr)
                    animation->SetEnable(true);
            if (auto* core = thrower ? thrower->GetComponent<game::EnemyCore>() : nullptr)
                core->StartAction();
        }
        // Due at 1.5 - 0.8 = 0.7 s of game time. In the Lineup shot no faller is set, so this
        // never runs.
        if (!_killed && faller && Time::GameTime() >= ACTION_SECONDS - FALL_SECONDS) {
            _killed = true;
            // A ball from the front and to the player's side knocks it back and over.
            SceneObject& ball = SceneObject::Create("Ball");
            // With the faller still at (1.6, 0, 11), the ball appears at (1, 1.2, 10).
            ball.GetTransform().SetPosition(faller->GetTransform().Position() + Vec3(-0.6f, 1.2f, -1.0f));
            ball.AddComponent<game::Ball>();
            if (auto* core = faller->GetComponent<game::EnemyCore>())
                core->ApplyDamage(ball.GetTransform(), 99);
        }
    }

  private:
    bool _started = false;
    bool _killed = false;
};

}  // namespace

EnemyArena BuildEnemyArena(ArenaShot shot) {
    EnemyArena arena;
    RenderSettings::SetSkybox(MaterialNamed("Materials/Sky"));
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Rgba(0.82f, 0.91f, 0.98f));
    // The fog starts beyond the farthest figures, at 14.5, so it leaves their colours alone.
    RenderSettings::SetFogDistances(25.0f, 90.0f);
    RenderSettings::SetAmbientLight(Rgba(0.52f, 0.55f, 0.62f));

    // The player stands at the origin looking down +z, eyes 1.6 up.
    SceneObject& player = SceneObject::Create("Player");
    player.SetTag(std::string(game::TagName::PLAYER));
    SceneObject& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 1.6f, 0});
    cam.GetTransform().LookAt(Vec3(0, 1.1f, 12));
    arena.camera = &cam.AddComponent<Camera>();
    arena.camera->SetFieldOfView(60);
    SceneObject& sun = SceneObject::Create("Directional Light");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    auto& light = sun.AddComponent<Light>();
    light.SetColor(Rgba(1.0f, 0.96f, 0.9f));

    Block("Ground", game::LayerNo::GROUND, {0, -0.5f, 15}, {14, 1, 34}, "Materials/GroundSurface");
    // Its top lies at 0.015, just above the ground's top at 0, so the two surfaces don't coincide.
    Block("Stripe", game::LayerNo::GROUND, {0, 0.005f, 7}, {14, 0.02f, 0.5f}, "Materials/StripeBlue");

    auto& director = SceneObject::Create("Director").AddComponent<ArenaDirector>();
    director.arena = &arena;
    if (shot == ArenaShot::Lineup) {
        // Side by side at about the distance a level puts its enemies (14 to 15 units), so that
        // the picture shows how they read there.
        struct Spot {
            const char* kind;
            Vec3 at;
        };
        const Spot spots[] = {{"CrouchingHide", {-3.9f, 0, 14.5f}},  {"Immovable", {-2.6f, 0, 14}},
                              {"Patrolling", {-1.3f, 0, 14}},        {"Melee", {0, 0, 14}},
                              {"RoundTrip", {1.3f, 0, 14}},          {"Jumping", {2.6f, 0.5f, 14}},
                              {"PlacedBallCannon", {3.9f, 0, 14.5f}}};
        for (const Spot& s : spots) {
            // The jumper stands 0.5 up, so its trampoline goes on the ground below it. The
            // trampoline is not recorded as a figure.
            if (std::string(s.kind) == "Jumping") Place("Enemies/Trampoline", {s.at.x, 0, s.at.z});
            SceneObject& root = Place((std::string("Enemies/") + s.kind).c_str(), s.at);
            arena.figures.push_back(Entry(s.kind, root));
            director.idlers.emplace_back(&FigureOf(root));
        }
        // Only 0.6 high and 0.8 nearer the camera than the crouching figure, so it hides the legs
        // at most.
        Block("Cover", game::LayerNo::BARRICADE, {-3.9f, 0.3f, 13.7f}, {1.2f, 0.6f, 0.3f},
              "Materials/PropOrange");
    } else {
        SceneObject& thrower = Place("Enemies/Immovable", {-1.2f, 0, 9});
        SceneObject& faller = Place("Enemies/Patrolling", {1.6f, 0, 11});
        // The order matters to the picture test, which reads the faller as figures[1].
        arena.figures.push_back(Entry("Immovable", thrower));
        arena.figures.push_back(Entry("Patrolling", faller));
        arena.thrower = &thrower;
        arena.faller = &FigureOf(faller);
        director.thrower = arena.thrower;
        director.faller = arena.faller;
        // Only the faller idles; the thrower goes straight into its attack.
        director.idlers.emplace_back(arena.faller);
    }
    return arena;
}
