// Paths over the running game for the runner: a manager's class name, GlobalInfo or store,
// then declared field names, list indexes ([i], .count) and scene-object properties
// (.active, .position.x, .material._Arc2, ...).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

class Engine;
class GameObject;

// A value read from a path, as the runner prints and compares it.
struct PathValue {
    enum class Kind { None, Absent, Int, Float, Bool, Text, Name, Object } kind = Kind::None;
    int64_t i = 0; // Int, and the number of a Name
    double f = 0;
    bool b = false;
    std::string s; // Text, Name, and the path of an Object
};

// Formats a value: names bare, texts quoted, floats with up to 6 significant digits.
std::string FormatValue(const PathValue& v);

bool GetPath(Engine& engine, const std::string& path, PathValue& out, std::string& error);
bool SetPath(Engine& engine, const std::string& path, const std::string& value, std::string& error);
// The scene object a path names: a runner path ending at a scene object, an object field or a
// component (its object), or a scene path as `get` prints objects ("Canvas/Pause/Resume").
bool ObjectAtPath(Engine& engine, const std::string& path, GameObject*& out, std::string& error);
bool DumpPath(Engine& engine, const std::string& path, nlohmann::json& out, std::string& error);
