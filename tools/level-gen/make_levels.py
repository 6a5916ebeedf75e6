#!/usr/bin/env python3
"""Writes the level scenes (assets/scenes/Stage-*.scene.json) from the layouts below.

    python3 tools/level-gen/make_levels.py            # every level
    python3 tools/level-gen/make_levels.py Stage-3    # just these

Every level has the same frame: the spawn point at the origin facing +z, one station per phase
(where the player stands while the phase runs), a route group per phase that walks from the last
station to the next one (route 0 is a step forward at the start), a phase trigger on each later
route a little before its station, the phase groups with their enemies and cannons, the ground
island in the water, and the arena's props. A phase's enemies stand 10 to 16 units ahead of its
station, inside the narrow portrait view; each station steps sideways from the last, so that no
later phase's enemies are in view (or drawn) until the player walks there.

The output is checked in; run `catchback-assets check assets` after a change.
"""

import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENES = os.path.join(ROOT, "assets", "scenes")

# Where the enemy kinds come from: the enemy figures (the patrol points under "CheckPoints",
# the jumper's "_usingTrampolines", the cannon's muzzle).
ENEMIES = "Enemies/"

STATION_STEP = 16.0  # forward distance between two stations
SIDE_STEP = 16.0  # sideways step from one station to the next, so later phases are out of view
ISLAND_WIDTH = 13.0  # an arena's island across, and how far it reaches ahead of its station
ISLAND_AHEAD = 21.0


def r(v):
    """Rounds a number for the files (3 decimals, no trailing zeros)."""
    v = round(float(v), 3)
    return int(v) if v == int(v) else v


def vec(*xs):
    return [r(x) for x in xs]


class Phase:
    """A phase: its members (enemy and cannon entries relative to the station, facing the player)
    and its arena dressing (props relative to the station)."""

    def __init__(self, members, props=(), side=None, hop=0.0):
        self.members = list(members)
        self.props = list(props)
        self.side = side  # sideways position of the station; None: alternate
        self.hop = hop  # the walk there ends in a jump this high (over a hedge on the way)


def E(kind, x, z, **kw):
    """An enemy of `kind` at (x, z) from the station; kw: health, delay, interval, points (patrol
    points relative to the enemy), trampolines ((x, z) from the station), bomb, y (standing
    height), rotation (turn about y)."""
    return dict(kind=kind, x=x, z=z, **kw)


def P(kind, x, z, **kw):
    """A prop of `kind` (Drum, Glass, Scaffold, Crate, Block, Cover) at (x, z) from the station."""
    return dict(kind=kind, x=x, z=z, **kw)


class Level:
    def __init__(self, name, phases, comment, ground_color=None, stripes="StripeBlue"):
        self.name = name
        self.phases = phases
        self.comment = comment
        self.stripes = stripes


# ---------------------------------------------------------------------------------------------


def transform(pos, rot=None, scale=None):
    t = {"position": vec(*pos)}
    if rot is not None and any(rot):
        t["rotation"] = vec(*rot)
    if scale is not None:
        t["scale"] = vec(*scale)
    return t


def mesh(kind, material):
    return {"type": "MeshRenderer", "_mesh": kind, "_materials": ["Materials/" + material]}


def build(level):
    stations = []
    x = 0.0
    hedges = []
    for i, phase in enumerate(level.phases):
        if phase.side is not None:
            x = phase.side
        elif i > 0:
            x += SIDE_STEP
        stations.append((x, 2.0 + STATION_STEP * i))

    routes = []
    triggers = []
    for i, (sx, sz) in enumerate(stations):
        if i == 0:
            points = [(sx, sz)]
        else:
            px, pz = stations[i - 1]
            # Out of the last phase's arena diagonally, then straight on to face the next one.
            points = [(sx, sz - 4.0), (sx, sz)]
            triggers.append((i, sx, sz - 1.5))
        hop = level.phases[i].hop
        routes.append({
            "name": "Route (%d)" % i,
            "layer": "RouteCheckPoint",
            "children": [{
                "name": "CheckPoint (%d)" % k,
                "layer": "RouteCheckPoint",
                "transform": transform((p[0], 0, p[1])),
                "components": [{"type": "RouteCheckPoint", "ShouldJump": bool(hop and k == len(points) - 1),
                                "JumpPower": r(hop if k == len(points) - 1 else 0)}],
            } for k, p in enumerate(points)],
        })

    groups = []
    props = []
    for i, phase in enumerate(level.phases):
        sx, sz = stations[i]
        base = "Level/EnemiesPerPhase/Phase (%d)" % i
        members = []
        for k, m in enumerate(phase.members):
            members.append(member(m, k, base, sx, sz, props, i))
        groups.append({"name": "Phase (%d)" % i, "children": members})
        for k, p in enumerate(phase.props):
            props.append(prop(p, "%d-%d" % (i, k), sx, sz))

    # The ground: an island under each station's arena, joined by a causeway along each route's
    # diagonal, in the water; stripes across each island.
    arena = []
    lo_x = min(x for x, _ in stations) - 40.0
    hi_x = max(x for x, _ in stations) + 40.0
    lo_z, hi_z = -40.0, stations[-1][1] + 60.0
    arena.append({
        "name": "Water",
        "layer": "Water",
        "transform": transform(((lo_x + hi_x) / 2, -0.35, (lo_z + hi_z) / 2),
                               scale=((hi_x - lo_x) / 10, 1, (hi_z - lo_z) / 10)),
        "components": [mesh("Plane", "GroundIsland"), {"type": "Water"}],
    })
    stripes = [level.stripes, "StripeYellow"]
    for k, (sx, sz) in enumerate(stations):
        back = -6.0 if k == 0 else -3.0
        arena.append({
            "name": "Island (%d)" % k,
            "layer": "Ground",
            "transform": transform((sx, -0.5, sz + (back + ISLAND_AHEAD) / 2), scale=(ISLAND_WIDTH, 1, ISLAND_AHEAD - back)),
            "components": [mesh("Cube", "GroundSurface"), {"type": "BoxCollider", "_size": [1, 1, 1]},
                           {"type": "GroundTile"}],
        })
        # The island's rim, in the biome's side colour, shows where the water begins.
        arena.append({
            "name": "Rim (%d)" % k,
            "transform": transform((sx, -0.62, sz + (back + ISLAND_AHEAD) / 2),
                                   scale=(ISLAND_WIDTH + 0.4, 1.1, ISLAND_AHEAD - back + 0.4)),
            "components": [mesh("Cube", "GroundSide")],
        })
        for n, dz in enumerate((1.5, 5.5, 10.0, 15.0)):
            arena.append({
                "name": "Stripe (%d-%d)" % (k, n),
                "layer": "Ground",
                "transform": transform((sx, 0.01, sz + dz), scale=(ISLAND_WIDTH - 1.0, 0.02, 0.6)),
                "components": [mesh("Cube", stripes[n % len(stripes)])],
            })
        if k > 0:
            (px, pz), (qx, qz) = stations[k - 1], (sx, sz - 4.0)
            dx, dz = qx - px, qz - pz
            length = math.hypot(dx, dz) + 3.0
            arena.append({
                "name": "Causeway (%d)" % k,
                "layer": "Ground",
                "transform": transform(((px + qx) / 2, -0.5, (pz + qz) / 2), (0, math.degrees(math.atan2(dx, dz)), 0),
                                       (3.2, 1, length)),
                "components": [mesh("Cube", "GroundSurface"), {"type": "BoxCollider", "_size": [1, 1, 1]},
                               {"type": "GroundTile"}],
            })
    # A hedge across the last stride of a route that ends in a jump.
    for i, phase in enumerate(level.phases):
        if i > 0 and phase.hop:
            sx, sz = stations[i]
            arena.append({"name": "Hedge (%d)" % i, "transform": transform((sx, 0.3, sz - 3.0), scale=(2.4, 0.6, 0.6)),
                          "components": [mesh("Cube", "PropGreen")]})
    arena.extend(props)

    root = {
        "name": "Level",
        "components": [
            {"type": "LevelManager", "_enemiesPerPhase": "Level/EnemiesPerPhase"},
            {"type": "EnvironmentChange", "_water": "Level/Arena/Water"},
        ],
        "children": [
            {"name": "PlayerSpawnPoint", "tag": "PlayerSpawnPoint"},
            {"name": "RouteCheckPoints", "tag": "RouteCheckPoints", "children": routes},
            {"name": "EnemiesPerPhase", "children": groups},
            {"name": "PhaseTriggers", "children": [{
                "name": "PhaseTrigger (%d)" % i,
                "layer": "PhaseTrigger",
                "transform": transform((x, 1, z)),
                "components": [{"type": "BoxCollider", "_isTrigger": True, "_size": [3, 3, 0.5]}, {"type": "PhaseTrigger"}],
            } for i, x, z in triggers]},
            {"name": "Arena", "children": arena},
        ],
    }
    return {"objects": [root]}


def member(m, k, base, sx, sz, props, phase):
    kind = m["kind"]
    pos = (sx + m["x"], m.get("y", 0), sz + m["z"])
    rot = (0, 180 + m.get("rotation", 0), 0)
    name = "%s (%d)" % (kind, k)
    entry = {"template": ENEMIES + kind, "name": name, "transform": transform(pos, rot)}
    overrides = {}
    comps = {}
    figure = ""  # path of the figure inside the instance
    if kind in ("Patrolling", "RoundTrip"):
        figure = "Enemy"
        # The container faces the player too, so its points are mirrored: x to the left of the
        # player is -x of the container.
        for n, (px, pz) in enumerate(m["points"]):
            overrides["CheckPoints/Point (%d)" % n] = {"transform": {"position": vec(px, 0, pz)}}
    if "health" in m:
        comps["EnemyHealth"] = {"_health": m["health"]}
    behaviour = {
        "Immovable": "ImmovableEnemy",
        "CrouchingHide": "CrouchingHideEnemy",
        "Patrolling": "PatrollingEnemy",
        "RoundTrip": "RoundTripEnemy",
        "Jumping": "JumpingEnemy",
        "Melee": "MeleeEnemy",
        "PlacedBallCannon": "PlacedBallCannon",
    }[kind]
    settings = {}
    if "delay" in m:
        settings["_firstActionDelay"] = m["delay"]
    if "interval" in m:
        settings["_actionInterval"] = m["interval"]
    if "speed" in m:
        settings["_moveSpeed"] = m["speed"]
    if kind == "Jumping":
        surfaces = []
        for n, (tx, tz) in enumerate(m["trampolines"]):
            tname = "Trampoline (%d-%d-%d)" % (phase, k, n)
            props.append({"template": ENEMIES + "Trampoline", "name": tname,
                          "transform": transform((sx + tx, 0, sz + tz))})
            surfaces.append("Level/Arena/%s/Surface" % tname)
        settings["_usingTrampolines"] = surfaces
    if settings:
        comps[behaviour] = settings
    if m.get("bomb"):
        comps["EnemyThrow"] = {"_bombThrowing": True}
    if comps:
        overrides[figure] = {"components": comps}
    if overrides:
        entry["overrides"] = overrides
    return entry


def prop(p, tag, sx, sz):
    kind = p["kind"]
    pos = (sx + p["x"], p.get("y", 0), sz + p["z"])
    rot = (0, p.get("rotation", 0), 0)
    name = "%s (%s)" % (kind, tag)
    if kind == "Drum":
        return {"template": "Objects/OilDrum", "name": name, "transform": transform(pos, rot)}
    if kind == "Glass":
        return {"template": "Objects/GlassWall", "name": name, "transform": transform(pos, rot)}
    if kind == "Scaffold":
        return {"template": "Objects/WoodScaffold", "name": name, "transform": transform(pos, rot)}
    if kind == "Crate":
        return {"template": "Objects/Crate", "name": name, "transform": transform(pos, rot)}
    # Static dressing: a coloured block (cover for crouching enemies, walls, pillars).
    size = p.get("size", (1, 1, 1))
    return {
        "name": name,
        "transform": transform((pos[0], pos[1] + size[1] / 2, pos[2]), rot, size),
        "components": [mesh("Cube", p.get("material", "PropBlue")), {"type": "BoxCollider", "_size": [1, 1, 1]}],
    }


def dump(obj, indent=0, lead=0):
    """JSON with anything that fits in 110 columns on one line, so the files read like the others.
    `lead` is what stands before the value on its line (the key)."""
    flat = json.dumps(obj, separators=(", ", ": "))
    if indent + lead + len(flat) <= 110 or not isinstance(obj, (dict, list)) or not obj:
        return flat
    pad = " " * (indent + 4)
    if isinstance(obj, list):
        items = [pad + dump(v, indent + 4) for v in obj]
    else:
        items = [pad + json.dumps(k) + ": " + dump(v, indent + 4, len(json.dumps(k)) + 2) for k, v in obj.items()]
    close = "]" if isinstance(obj, list) else "}"
    return ("[" if isinstance(obj, list) else "{") + "\n" + ",\n".join(items) + "\n" + " " * indent + close


def write(level):
    path = os.path.join(SCENES, level.name + ".scene.json")
    with open(path, "w") as f:
        f.write("// %s\n// Made by tools/level-gen/make_levels.py; change the layout there.\n" % level.comment)
        f.write(dump(build(level)))
        f.write("\n")


# --------------------------------------------------------------------------------------------- levels

def Cover(x, z, width=1.8):
    """A low wall a crouching enemy hides behind, half a unit in front of it."""
    return P("Block", x, z - 0.8, size=(width, 0.9, 0.4), material="PropPurple")


def hand_made():
    """The first five levels and the test stages, laid out by hand."""
    out = []
    # The first level anyone plays is the throw tutorial, and the second the aim tutorial. There a
    # standing thrower stops once the player catches a ball and waits to be hit, so each phase
    # holds one standing thrower and nothing else that would take the one ball from it (no glass
    # to break first): a catch, a lock and a throw clear a phase.
    out.append(Level("Stage-1", [
        Phase([E("Immovable", 0, 10)],
              [P("Block", -4.5, 12, size=(1.6, 1.2, 1.6), material="PropOrange"),
               P("Block", 4.5, 14, size=(1.2, 2.0, 1.2), material="PropGreen")]),
        Phase([E("Immovable", -1.2, 11.5)],
              [P("Crate", -4, 9), P("Crate", 4.2, 10, rotation=20), P("Block", 3.8, 14, size=(1.2, 1.6, 1.2),
                                                                       material="PropBlue")]),
        Phase([E("Immovable", 1.4, 12.5)],
              [P("Drum", -0.2, 12.8), P("Block", -4.5, 13, size=(1.4, 1.4, 1.4), material="PropPurple"),
               P("Crate", 4.3, 10)]),
    ], "Stage 1 (the throw tutorial on a first play): one standing thrower a phase; the last by an oil drum."))

    # Throwers that duck behind cover keep throwing after a catch, so they may come in pairs; the
    # glass pane shields an oil drum, not a thrower (the pane would stop its balls too).
    out.append(Level("Stage-2", [
        Phase([E("CrouchingHide", 0.8, 11)], [Cover(0.8, 11), P("Crate", -4.2, 9)]),
        Phase([E("CrouchingHide", -1.8, 11), E("CrouchingHide", 1.8, 12.5)],
              [Cover(-1.8, 11), Cover(1.8, 12.5), P("Crate", 4.5, 9)]),
        Phase([E("Immovable", 1.2, 13)],
              [P("Drum", 0.3, 13.4), P("Block", -4.2, 12, size=(1.2, 2.4, 1.2), material="PropBlue")]),
        Phase([E("CrouchingHide", 1.8, 13.5), E("CrouchingHide", -2.2, 12.5)],
              [Cover(1.8, 13.5), Cover(-2.2, 12.5), P("Drum", -0.6, 13), P("Glass", -0.6, 11.2)]),
    ], "Stage 2 (the aim tutorial on a first play): throwers behind cover, and a glass pane before a drum.",
        stripes="StripeTeal"))

    # Runners: a patrol loop, a round trip, a thrower on a scaffold next to a drum.
    out.append(Level("Stage-3", [
        Phase([E("Patrolling", -1.5, 11, points=[(-3, 0), (-3, 2), (0, 2)]), E("Immovable", 2.2, 13)],
              [P("Block", -4.8, 14, size=(1.2, 1.6, 1.2), material="PropOrange")]),
        Phase([E("RoundTrip", 2.5, 10, points=[(2.5, 0), (5, 0), (5, 1.5)]),
               E("Immovable", -2.3, 13, y=2.1)],
              [P("Scaffold", -2.3, 13), P("Drum", -0.4, 12.2)], hop=1.2),
        Phase([E("Patrolling", 1.5, 12, points=[(3, 0), (3, 1.5), (0, 1.5)]), E("Immovable", -2.2, 11),
               E("Immovable", 0.2, 14)],
              [P("Drum", -1.2, 11.5), P("Crate", 3.8, 10), P("Crate", 4.1, 11.1, rotation=15)]),
    ], "Stage 3: patrolling and round-trip throwers, a thrower on a scaffold by an oil drum.",
        stripes="StripeYellow"))

    # Jumpers on trampolines and melee enemies that march at the player, among crates.
    out.append(Level("Stage-4", [
        Phase([E("Jumping", -1.5, 12, trampolines=[(-1.5, 12), (1.5, 12.5), (0, 14.5)]),
               E("Immovable", 2.6, 14)],
              [P("Crate", -4.2, 10), P("Crate", -4.2, 11.1)]),
        Phase([E("Melee", -1.2, 14), E("Melee", 1.5, 16)],
              [P("Crate", 3.6, 9, rotation=10), P("Block", -4.5, 12, size=(1.4, 1.0, 1.4), material="PropGreen")]),
        Phase([E("Jumping", 1.2, 12, trampolines=[(1.2, 12), (-1.4, 13), (1.0, 15)]), E("Melee", -2.0, 15),
               E("Immovable", 0, 16)],
              [P("Crate", 3.5, 11), P("Drum", -3.2, 13.5)]),
    ], "Stage 4: trampoline jumpers and marching melee enemies among crates.", stripes="StripePink"))

    # Everything met so far: a cannon phase, glass, drums, a scaffold, runners and melee.
    out.append(Level("Stage-5", [
        Phase([E("Immovable", -1.8, 11), E("Immovable", 1.8, 11.5)],
              [P("Drum", 0, 12.2), P("Crate", 4.5, 10)]),
        Phase([E("PlacedBallCannon", -2.5, 13), E("PlacedBallCannon", 2.5, 13), E("CrouchingHide", 0, 12)],
              [Cover(0, 12)]),
        Phase([E("Patrolling", -1.5, 12, points=[(-3, 0), (-3, 2), (0, 2)]),
               E("RoundTrip", 2.6, 11, points=[(2.4, 0), (4.8, 0), (4.8, 1.5)]), E("Immovable", 0.8, 14)],
              [P("Drum", -0.4, 13.6), P("Glass", -0.4, 12), P("Scaffold", 4.6, 15)], hop=1.0),
        Phase([E("Melee", 1.5, 15), E("Jumping", -1.4, 12, trampolines=[(-1.4, 12), (1.4, 12.5), (0, 14)]),
               E("Immovable", -2.6, 15)],
              [P("Drum", -1.6, 15.2), P("Crate", 4.2, 11)]),
    ], "Stage 5: four phases mixing every kind, with a cannon phase, glass, drums and a scaffold.",
        stripes="StripeBlue"))

    # The test stages: small levels, each about what its name says.
    out.append(Level("Stage-Test-HeavyBall", [
        Phase([E("Immovable", -1.5, 11, health=3), E("Immovable", 1.5, 12, health=3)],
              [P("Crate", -1.5, 8), P("Crate", 0, 8), P("Crate", 1.5, 8)]),
        Phase([E("Immovable", 0, 12, health=3)], [P("Crate", -1, 9), P("Crate", 1, 9.5)]),
    ], "Test stage: enemies of three health (heavy until one is left) behind crates a heavy ball knocks away."))
    out.append(Level("Stage-Test-HeadShot", [
        Phase([E("Immovable", 0, 10)]),
        Phase([E("Immovable", -1.5, 14), E("Immovable", 1.5, 18)]),
    ], "Test stage: throwers near and far, heads at every distance to aim at."))
    out.append(Level("Stage-Test-InteractiveObject", [
        Phase([E("Immovable", -1.8, 12), E("Immovable", 1.8, 12.5)],
              [P("Drum", 0, 12.2), P("Drum", 2.8, 13.6)]),
        Phase([E("Immovable", -2.3, 13, y=2.1), E("Immovable", 2.2, 13)],
              [P("Scaffold", -2.3, 13), P("Drum", -0.5, 12.2), P("Drum", 0.6, 14), P("Glass", 0.6, 12.4)]),
        Phase([E("Immovable", 0, 13)], [P("Crate", -1.2, 10), P("Crate", 1.2, 10), P("Crate", 0, 11.2)]),
    ], "Test stage: oil drums in a chain, a scaffold, a glass pane and crates."))
    out.append(Level("Stage-Test-BombThrowing", [
        Phase([E("Immovable", 0, 12, bomb=True)]),
        Phase([E("Immovable", -1.8, 12, bomb=True), E("CrouchingHide", 1.8, 13, bomb=True)], [Cover(1.8, 13)]),
    ], "Test stage: throwers whose balls are bombs."))
    out.append(Level("Stage-Test-MeleeEnemy", [
        Phase([E("Melee", 0, 14)]),
        Phase([E("Melee", -1.5, 14), E("Melee", 1.5, 16, speed=3.0)]),
    ], "Test stage: melee enemies marching at the player."))
    out.append(Level("Stage-Test-MeleeAnimal", [
        Phase([E("Melee", 0, 15, speed=4.0, health=1)]),
        Phase([E("Melee", -1.5, 15, speed=4.0, health=1), E("Melee", 0, 17, speed=4.0, health=1),
               E("Melee", 1.5, 16, speed=4.0, health=1)]),
    ], "Test stage: quick one-hit melee runners in a pack."))
    return out


def generated():
    """Every other listed level and the bonus levels: simple two- or three-phase levels from a
    seeded mix of the enemy kinds and cannons, so none is a dead end."""
    import random
    out = []
    for n in range(6, 26):
        rng = random.Random(n)
        phases = []
        for k in range(2 + (n % 3 == 0)):
            kinds = rng.choice([["Immovable", "Immovable"], ["Immovable", "CrouchingHide"],
                                ["Patrolling", "Immovable"], ["RoundTrip", "Immovable"],
                                ["Immovable", "Immovable", "PlacedBallCannon"]])
            members, props = [], []
            xs = [-1.8, 1.8, 0.0]
            for m, kind in enumerate(kinds):
                x, z = xs[m], 11.0 + 1.2 * m + rng.choice([0, 0.5, 1.0])
                if kind == "Patrolling":
                    members.append(E(kind, x, z, points=[(-2.5 if x < 0 else 2.5, 0), (-2.5 if x < 0 else 2.5, 1.5), (0, 1.5)]))
                elif kind == "RoundTrip":
                    members.append(E(kind, 2.4, z, points=[(2.4, 0), (4.8, 0), (4.8, 1.5)]))
                elif kind == "PlacedBallCannon":
                    members.append(E(kind, 0, 14.5))
                else:
                    members.append(E(kind, x, z))
                    if kind == "CrouchingHide":
                        props.append(Cover(x, z))
            if rng.random() < 0.5:
                props.append(P("Drum", -0.2, 12.4))
            props.append(P("Block", rng.choice([-4.6, 4.6]), 12 + rng.random() * 3,
                           size=(1.2, 1.0 + rng.random() * 1.4, 1.2),
                           material=rng.choice(["PropBlue", "PropGreen", "PropOrange", "PropPurple"])))
            phases.append(Phase(members, props))
        out.append(Level("Stage-%d" % n, phases, "Stage %d: a simple level of mixed throwers." % n,
                         stripes=rng.choice(["StripeBlue", "StripeTeal", "StripeYellow", "StripePink"])))
    # Bonus levels: the player's cannon fires at the middle of the view, so the targets stand
    # straight ahead, in a row that the sweep of shots crosses.
    for n in range(1, 6):
        phases = [Phase([E("Immovable", x, 12 + abs(x) * 0.3) for x in ([-1.5, 1.5] if k == 0 else [-2, 0, 2])])
                  for k in range(2)]
        out.append(Level("Stage-Bonus%d" % n, phases, "Bonus stage %d: throwers in a row for the ball cannon." % n,
                         stripes="StripeYellow"))
    return out



def main(names):
    levels = hand_made() + generated()
    for level in levels:
        if names and level.name not in names:
            continue
        write(level)
        print("wrote", level.name)


if __name__ == "__main__":
    main(sys.argv[1:])
