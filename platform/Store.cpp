#include "platform/Store.h"

#include "platform/Events.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
// The file: {"format": 1, "ints": {key: n}, "floats": {key: x}}.
constexpr int kFormat = 1;

bool WriteDurably(const std::string& path, const std::string& data, std::string& error) {
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + tmp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fflush(f) == 0 && ok;
#ifndef _WIN32
    ok = ::fsync(fileno(f)) == 0 && ok;
#endif
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        error = "cannot write " + tmp + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}
} // namespace

Store::Store(std::string path) : path_(std::move(path)) { Load(); }

void Store::Load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return; // no file yet: a first run
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();
    std::string problem;
    std::map<std::string, Value> loaded;
    try {
        auto j = nlohmann::json::parse(buffer.str());
        if (!j.is_object() || !j.contains("format") || j["format"] != kFormat)
            throw std::runtime_error("unknown format");
        const nlohmann::json ints = j.value("ints", nlohmann::json::object());
        const nlohmann::json floats = j.value("floats", nlohmann::json::object());
        if (!ints.is_object() || !floats.is_object())
            throw std::runtime_error("ints and floats must be objects");
        for (auto& [k, v] : ints.items()) {
            if (!v.is_number_integer()) throw std::runtime_error("ints." + k + " is not an integer");
            loaded[k] = v.get<int>();
        }
        for (auto& [k, v] : floats.items()) {
            if (!v.is_number()) throw std::runtime_error("floats." + k + " is not a number");
            loaded[k] = v.get<float>();
        }
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (problem.empty()) {
        values_ = std::move(loaded);
        return;
    }
    // Keep the damaged file for inspection and start from defaults.
    setAside_ = path_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    if (std::rename(path_.c_str(), setAside_.c_str()) != 0) setAside_.clear();
    Log::Error("stored settings " + path_ + " are damaged (" + problem + "); " +
               (setAside_.empty() ? std::string("could not set the file aside") : "kept as " + setAside_) +
               "; starting from defaults");
}

bool Store::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int Store::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return fallback; // a float under an int key reads as absent
}

float Store::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

void Store::SetInt(const std::string& key, int value) { values_[key] = value; }
void Store::SetFloat(const std::string& key, float value) { values_[key] = value; }
void Store::DeleteKey(const std::string& key) { values_.erase(key); }

bool Store::Save() {
    if (path_.empty()) return true;
    nlohmann::json j;
    j["format"] = kFormat;
    j["ints"] = nlohmann::json::object();
    j["floats"] = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
        if (const int* i = std::get_if<int>(&v))
            j["ints"][k] = *i;
        else
            j["floats"][k] = std::get<float>(v);
    }
    std::string error;
    if (!WriteDurably(path_, j.dump(1), error)) {
        Log::Error("stored settings not saved: " + error);
        return false;
    }
    return true;
}
