/*
 * Lists the folders where content or catalogs may lie, starting from the executable's folder, and
 * returns the first that holds one telltale file. Nothing inside that file is read, so a damaged
 * one is still accepted here.
 */
#include "app/ContentLocation.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::vector<std::string> ContentCandidates(const std::string& exeDir, const std::string& installedFromBin) {
    // Without a known executable folder the search starts from the current directory.
    fs::path base = exeDir.empty() ? fs::path(".") : fs::path(exeDir);
    std::vector<std::string> out;
    if (!installedFromBin.empty()) out.push_back((base / installedFromBin).lexically_normal().string());
    out.push_back((base / "content").lexically_normal().string());
    // Normalizing works on the text alone: /src/build/../content becomes /src/content without
    // following links.
    out.push_back((base / ".." / "content").lexically_normal().string());
    return out;
}

bool LooksLikeContent(const std::string& dir) {
    // With an error code, an unreadable folder counts as a miss instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(fs::path(dir) / "scene" / "main.json", ec);
}

std::string FindContent(const std::string& exeDir, const std::string& installedFromBin, std::string& error) {
    std::string tried;
    for (const std::string& dir : ContentCandidates(exeDir, installedFromBin)) {
        if (LooksLikeContent(dir)) return dir;
        tried += (tried.empty() ? "" : ", ") + dir;
    }
    error = "cannot find the game's content (looked in " + tried + "); name its folder with --content DIR";
    return {};
}

std::string FindLocale(const std::string& exeDir, const std::string& installedFromBin) {
    fs::path base = exeDir.empty() ? fs::path(".") : fs::path(exeDir);
    std::vector<fs::path> candidates;
    if (!installedFromBin.empty()) candidates.push_back(base / installedFromBin);
    candidates.push_back(base / "locale");
    for (const fs::path& dir : candidates) {
        std::error_code ec;
        // The English catalog stands for the whole folder; other languages are not checked.
        if (fs::is_regular_file(dir / "en" / "LC_MESSAGES" / "shortorder.mo", ec))
            return dir.lexically_normal().string();
    }
    return {};
}
