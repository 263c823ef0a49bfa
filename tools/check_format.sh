#!/usr/bin/env bash
# Checks that every C++ source file of the repository follows .clang-format (installs clang-format
# when missing); lists the files that do not and exits 1. `clang-format -i FILE` mends one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/install_packages.sh"
command -v clang-format >/dev/null 2>&1 || install_packages clang-format
cd "$root"
unformatted=()
while IFS= read -r -d '' f; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done < <(git ls-files -z '*.cpp' '*.h' '*.hpp' 2>/dev/null || find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0)
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "not formatted with .clang-format (run clang-format -i on them):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "every source file follows .clang-format"
