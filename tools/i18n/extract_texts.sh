#!/usr/bin/env bash
# Extracts every text the player reads into the template po/shortorder.pot, then brings each
# catalog po/LANG.po up to date with it (new texts added untranslated, gone ones kept as obsolete,
# translations kept). English's catalog gets the English texts themselves for anything new.
#
# The texts come from the code (inside Tr, TrN and TrLater), the content (UI texts and tutorial
# captions), the page around the browser build (elements marked data-tr), the desktop file and
# the AppStream metainfo. Needs gettext (installed when missing) and python3.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/install_packages.sh"
command -v xgettext >/dev/null 2>&1 || install_packages gettext
cd "$root"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The code: the game, its platform layer and the command line (not tests, tools or benchmarks).
git ls-files '*.cpp' '*.h' | grep -E '^(app|platform|kitchen|customers|screens|save|audio|tutorial|ads)/' \
    >"$work/sources"
# Places name the file only: a line number would change every catalog whenever a line moves.
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Tr --keyword=TrN:1,2 --keyword=TrLater \
    --add-comments=TRANSLATORS: --sort-by-file --add-location=file --files-from="$work/sources" \
    -o "$work/code.pot"
python3 tools/i18n/content_texts.py content web/index.html >"$work/content.pot"
xgettext --language=Desktop --add-location=file -o "$work/desktop.pot" packaging/shortorder.desktop
xgettext --its=/usr/share/gettext/its/metainfo.its --add-location=file -o "$work/metainfo.pot" \
    packaging/example.shortorder.game.metainfo.xml.in

# One template; a text found in several places is one entry with all its places.
msgcat --use-first --to-code=UTF-8 --add-location=file "$work/code.pot" "$work/content.pot" "$work/desktop.pot" \
    "$work/metainfo.pot" -o "$work/all.pot"
# The header of a template, with what translators need to know.
{
    cat <<'HEADER'
# The texts of Short Order that the player reads, in English: the template of every catalog.
# Made by tools/i18n/extract_texts.sh; do not edit by hand (docs/translating.md).
# Placeholders in braces ({n}, {served}) are filled by the game: keep them, in any order.
msgid ""
msgstr ""
"Project-Id-Version: Short Order\n"
"Report-Msgid-Bugs-To: \n"
"Language: \n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\n"

HEADER
    # Everything after the merged header's first blank line.
    awk 'found { print } /^$/ && !found { found = 1 }' "$work/all.pot"
} >po/shortorder.pot
msgfmt --check-format -o /dev/null po/shortorder.pot 2>/dev/null || true

for po in po/*.po; do
    [ -e "$po" ] || continue
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file "$po" po/shortorder.pot
    if [ "$(basename "$po")" = en.po ]; then
        msgen --add-location=file "$po" -o "$work/en.po" && mv "$work/en.po" "$po"
    fi
done
echo "po/shortorder.pot: $(grep -c '^msgid ' po/shortorder.pot) texts (the header included)"
