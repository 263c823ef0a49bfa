// The persistent key-value store: key -> int or float, held in memory, durable only through an
// explicit Save. A save writes a temporary file, flushes it and renames it over the old one, so a
// crash mid-save never leaves a damaged file. A damaged or unreadable file is set aside under a
// new name, one error line is logged, and the store starts from what it could read (defaults).
#pragma once

#include <map>
#include <string>
#include <variant>

class Store {
public:
    // An empty store kept in memory only (Save does nothing).
    Store() = default;
    // A store backed by the file `path` (loaded at once).
    explicit Store(std::string path);

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);

    // Writes everything to the file; false (and one logged error) when it could not be written.
    bool Save();

    using Value = std::variant<int, float>;
    const std::map<std::string, Value>& values() const { return values_; }
    const std::string& path() const { return path_; }
    // Where a damaged file was set aside at load, or empty.
    const std::string& setAsidePath() const { return setAside_; }

private:
    void Load();
    std::string path_;
    std::string setAside_;
    std::map<std::string, Value> values_;
};
