#!/usr/bin/env python3
"""Writes the texts of the game's content that the player reads, as a gettext template (.pot).

The texts are those of UI text components ("text": {"text": ...}) that hold a letter and are not
authored with "translate": false, and the tutorial steps' captions ("m_Caption"). Each entry names
the file it comes from and, for translators, the scene object that shows it.

Pages given after the content folder add the texts of their elements marked data-tr.

    content_texts.py CONTENT_DIR [PAGE.html]... > content.pot
"""
import html.parser
import json
import os
import sys


def po_quote(text):
    out = text.replace('\\', '\\\\').replace('"', '\\"').replace('\t', '\\t')
    lines = out.split('\n')
    if len(lines) == 1:
        return '"%s"' % out
    parts = ['""'] + ['"%s\\n"' % l for l in lines[:-1]]
    if lines[-1]:
        parts.append('"%s"' % lines[-1])
    return '\n'.join(parts)


def has_letter(text):
    return any(c.isalpha() for c in text)


def json_line_finder(raw):
    """Finds the line of each occurrence of a JSON string, in file order."""
    cursor = {}

    def line_of(value):
        needle = json.dumps(value, ensure_ascii=False)
        start = cursor.get(needle, 0)
        at = raw.find(needle, start)
        if at < 0:
            needle_ascii = json.dumps(value)
            at = raw.find(needle_ascii, start)
            if at < 0:
                return 0
        cursor[needle] = at + 1
        return raw.count('\n', 0, at) + 1

    return line_of


def walk(node, path, found, line_of, rel):
    if isinstance(node, dict):
        name = node.get('name')
        here = path + '/' + name if isinstance(name, str) else path
        for key, value in node.items():
            if key == 'text' and isinstance(value, dict) and isinstance(value.get('text'), str):
                text = value['text']
                if has_letter(text) and value.get('translate', True) is not False:
                    found.append((text, rel, line_of(text), here.lstrip('/')))
            elif key == 'm_Caption' and isinstance(value, str) and value:
                found.append((value, rel, line_of(value), 'a tutorial step at ' + (here.lstrip('/') or rel)))
            else:
                walk(value, here, found, line_of, rel)
    elif isinstance(node, list):
        for item in node:
            walk(item, path, found, line_of, rel)


class MarkedTexts(html.parser.HTMLParser):
    """The text of each element with a data-tr attribute, and its line."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.found, self.open = [], []

    def handle_starttag(self, tag, attrs):
        if any(name == 'data-tr' for name, _ in attrs):
            self.open.append([tag, '', self.getpos()[0]])
        elif self.open:
            self.open.append([tag, None, 0])

    def handle_endtag(self, tag):
        if not self.open:
            return
        opened, text, line = self.open.pop()
        if text is not None and text.strip():
            self.found.append((' '.join(text.split()), line))

    def handle_data(self, data):
        for entry in reversed(self.open):
            if entry[1] is not None:
                entry[1] += data
                break


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else 'content'
    root = os.path.dirname(os.path.abspath(content.rstrip('/')))
    scene = os.path.join(content, 'scene')
    found = []
    for file in sorted(os.listdir(scene)):
        if not file.endswith('.json'):
            continue
        path = os.path.join(scene, file)
        with open(path, encoding='utf-8') as f:
            raw = f.read()
        rel = os.path.relpath(path, root)
        walk(json.loads(raw), '', found, json_line_finder(raw), rel)
    for page in sys.argv[2:]:
        parser = MarkedTexts()
        with open(page, encoding='utf-8') as f:
            parser.feed(f.read())
        for text, line in parser.found:
            found.append((text, os.path.relpath(page, root), line, 'the page around the game'))
    entries = {}
    for text, rel, line, where in found:
        e = entries.setdefault(text, {'refs': [], 'where': []})
        if rel not in e['refs']:  # the file only: a line number would move with every edit
            e['refs'].append(rel)
        if where not in e['where']:
            e['where'].append(where)
    out = sys.stdout
    out.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
    for text, e in entries.items():
        for where in e['where'][:3]:
            out.write('#. %s\n' % where)
        out.write('#: %s\n' % ' '.join(e['refs'][:4]))
        out.write('msgid %s\nmsgstr ""\n\n' % po_quote(text))


if __name__ == '__main__':
    main()
