#pragma once

#include <string>
#include <vector>

/// The game's own rules for its level list, on top of the file format the engine checks: the
/// list "LevelDatabase" under `dir` must exist and be playable (LevelDatabase::Faults). Each
/// fault is "<file>: <what is wrong>".
std::vector<std::string> CheckLevelList(const std::string& dir);
