#pragma once

/// A small arena in the game's look (pale ground, water, walls, enemies, one outlined, a hit
/// burst) seen from the player's eye height, for judging the look by eye.
void BuildArenaScene();
