#!/usr/bin/env python3
"""Writes the translations of the page's own texts (its elements marked data-tr) as a script the
page loads before the game: window.SHORTORDER_TEXTS = {"fr": {"English": "Français", ...}, ...}.

    page_texts.py PAGE.html PO_DIR OUT.js
"""
import ast
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_texts import MarkedTexts  # noqa: E402


def read_po(path):
    """The plain (not plural, not fuzzy) translated entries of a catalog."""
    entries, msgid, msgstr, field, fuzzy = {}, None, None, None, False

    def finish():
        if msgid and msgstr and not fuzzy:
            entries[msgid] = msgstr

    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if line.startswith('#,'):
                fuzzy = 'fuzzy' in line
            elif line.startswith('msgid '):
                finish()
                msgid, msgstr, field = ast.literal_eval(line[6:]), None, 'id'
            elif line.startswith('msgstr '):
                msgstr, field = ast.literal_eval(line[7:]), 'str'
            elif line.startswith('msgid_plural') or line.startswith('msgstr['):
                msgid, field = None, None  # plurals are not the page's
            elif line.startswith('"') and field:
                if field == 'id' and msgid is not None:
                    msgid += ast.literal_eval(line)
                elif field == 'str' and msgstr is not None:
                    msgstr += ast.literal_eval(line)
            elif not line:
                finish()
                msgid, msgstr, field, fuzzy = None, None, None, False
    finish()
    return entries


def main():
    page, po_dir, out = sys.argv[1:4]
    parser = MarkedTexts()
    with open(page, encoding='utf-8') as f:
        parser.feed(f.read())
    wanted = {text for text, _ in parser.found}
    with open(os.path.join(po_dir, 'LINGUAS'), encoding='utf-8') as f:
        languages = [l.strip() for l in f if l.strip() and not l.startswith('#')]
    table = {}
    for lang in languages:
        entries = read_po(os.path.join(po_dir, lang + '.po'))
        table[lang.replace('_', '-')] = {t: entries[t] for t in sorted(wanted) if t in entries}
    with open(out, 'w', encoding='utf-8') as f:
        f.write('// Made by tools/i18n/page_texts.py from po/: the page\'s own texts in each language.\n')
        f.write('window.SHORTORDER_TEXTS = ' + json.dumps(table, ensure_ascii=False, sort_keys=True) + ';\n')


if __name__ == '__main__':
    main()
