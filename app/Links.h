// The addresses the game's links open. The content names its own pages relative to the content
// folder ("about.html#privacy"); on the desktop they open as file addresses there, while the
// browser opens them beside the game's page as they are.
#pragma once

#include <string>

namespace links {
// True when the address starts with a scheme ("https:", "mailto:"): it is opened as it is.
bool HasScheme(const std::string& address);
// The address a desktop browser is given: one with a scheme unchanged; a relative one as a
// file address under the (absolute) content folder, its path percent-encoded, its #fragment kept.
std::string ForDesktop(const std::string& address, const std::string& contentDir);
} // namespace links
