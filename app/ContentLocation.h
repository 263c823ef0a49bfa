// Where the game's shipped content is, found from the folder of the running executable, so that
// an installed copy, a moved build and a build in the source tree all run without being told.
#pragma once

#include <string>
#include <vector>

// The folders that may hold the content, most likely first: an installed copy's data folder
// (`installedFromBin`, relative to the executable's folder, e.g. "../share/shortorder"), a
// build folder's `content` link, and the source tree's content/ above a build folder.
std::vector<std::string> ContentCandidates(const std::string& exeDir, const std::string& installedFromBin);

// True when dir holds the game's content (its main scene file).
bool LooksLikeContent(const std::string& dir);

// The first candidate that holds the content; "" and a message naming every folder tried when
// none does.
std::string FindContent(const std::string& exeDir, const std::string& installedFromBin, std::string& error);

// The folder of the compiled catalogs (LANG/LC_MESSAGES/shortorder.mo): an installed copy's
// (installedFromBin, relative to the executable's folder) or a build folder's locale/; "" when
// neither is there (the texts are then English).
std::string FindLocale(const std::string& exeDir, const std::string& installedFromBin);
