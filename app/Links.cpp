/*
 * Turns a link of the game into an address a desktop browser can open. ForDesktop first asks
 * HasScheme whether the link is already complete; otherwise it cuts off the fragment, joins the
 * page to the content folder, encodes the path and puts the pieces back together.
 */
#include "app/Links.h"

#include <cctype>
#include <filesystem>

namespace links {

bool HasScheme(const std::string& address) {
    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0]))) return false;
    for (size_t i = 1; i < address.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (c == ':') return true;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // No colon was met, so a plain name such as "about" is relative.
    return false;
}

namespace {
// Percent-encodes everything of a path but its unreserved characters and the slashes.
std::string EncodePath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // High half of the byte first: a space, 0x20, becomes %20.
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}
} // namespace

std::string ForDesktop(const std::string& address, const std::string& contentDir) {
    if (HasScheme(address)) return address;
    // The fragment is split off before encoding, since its # would otherwise turn into %23 and
    // become part of the file name.
    const size_t hash = address.find('#');
    const std::string page = address.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? "" : address.substr(hash);
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(contentDir, ec);
    if (ec) dir = contentDir;
    const std::string path = (dir / page).lexically_normal().generic_string();
    return "file://" + EncodePath(path) + fragment;
}

} // namespace links
