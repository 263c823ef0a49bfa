/*
 * Makes a uniquely named folder under the system's temporary directory, or the working directory
 * if that lookup fails; an empty path means none was made.
 */
#include "platform/headless/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

TempDir::TempDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = ".";
    std::string templ = (base / "shortorder-XXXXXX").string();
    if (char* made = mkdtemp(templ.data())) path_ = made;
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
