#!/usr/bin/env python3
"""Writes docs/level_objects.md: one row per level object component (traps,
targets, gadgets) as the level files name it, what it does, the prefabs that
carry it and the levels that use it, directly or through a nested prefab.

The components are those registered in game/level_objects/level_objects_components.cpp;
what each does is the first sentence of its header's opening comment. Run it again
after adding a component or changing levels:

    python3 scripts/level_objects_index.py            # rewrites docs/level_objects.md
    python3 scripts/level_objects_index.py --check    # exit 1 when the page is out of date
"""

import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OBJECTS = ROOT / "game" / "level_objects"
CONTENT = ROOT / "content"
OUT = ROOT / "docs" / "level_objects.md"
# The level folders the game loads levels from, main series first.
LEVEL_FOLDERS = ["Level", "BonusLevels", "DarkLevels", "BalancedLevels"]


def registered_components():
    text = (OBJECTS / "level_objects_components.cpp").read_text()
    return re.findall(r"registry\.Register<(\w+)>\(\);", text)


def header_comments():
    """Maps a component name to the header its description comes from and the
    opening comment of that header as a list of lines."""
    found = {}
    for header in sorted(OBJECTS.glob("*.h")):
        lines = []
        for line in header.read_text().splitlines()[1:]:
            if not line.startswith("//"):
                break
            lines.append(line[2:].rstrip())
        found[header] = lines
    return found


def first_sentence(text):
    """The first sentence, and the second too when the first is only a few words."""
    text = " ".join(text.split())
    m = re.match(r"(.+?[.;])(\s|$)", text)
    if not m:
        return text.rstrip(";.") + "."
    if len(m.group(1)) < 40:
        m2 = re.match(r"(.+?[.;])(\s|$)", text[m.end():])
        if m2:
            return (m.group(1) + " " + m2.group(1)).rstrip(";.") + "."
    return m.group(1).rstrip(";.") + "."


def describe(name, comments):
    """The header and first sentence saying what `name` does."""
    for header, lines in comments.items():
        joined = " ".join(l.strip() for l in lines)
        if joined.startswith(name + ":"):
            return header, first_sentence(joined[len(name) + 1:])
        # A header describing several components, one indented entry each:
        # "//   Name   what it does" continued on deeper-indented lines.
        for i, line in enumerate(lines):
            m = re.match(r"\s+" + re.escape(name) + r"\s{2,}(.*)", line)
            if not m:
                continue
            words = [m.group(1)]
            for more in lines[i + 1:]:
                if re.match(r"\s{6,}\S", more):
                    words.append(more.strip())
                else:
                    break
            return header, first_sentence(" ".join(words))
    return None, "(no description in game/level_objects)"


def components_of(doc, prefab_types):
    """Every component type in a level or prefab tree, nested prefabs included."""
    types = set()
    stack = [doc]
    while stack:
        node = stack.pop()
        if isinstance(node, dict):
            for component in node.get("components", []) if isinstance(node.get("components"), list) else []:
                if isinstance(component, dict) and isinstance(component.get("type"), str):
                    types.add(component["type"])
            if isinstance(node.get("prefab"), str):
                types |= prefab_types(node["prefab"])
            stack.extend(node.values())
        elif isinstance(node, list):
            stack.extend(node)
    return types


def main():
    check = "--check" in sys.argv[1:]
    names = registered_components()
    comments = header_comments()

    cache = {}

    def prefab_types(path):
        if path not in cache:
            cache[path] = set()  # a prefab nesting itself ends here
            file = CONTENT / (path + ".json")
            try:
                cache[path] = components_of(json.loads(file.read_text()), prefab_types)
            except (OSError, ValueError):
                pass
        return cache[path]

    carriers = {n: [] for n in names}
    for file in sorted((CONTENT / "Prefabs").rglob("*.json")):
        path = str(file.relative_to(CONTENT).with_suffix(""))
        for n in names:
            if n in prefab_types(path):
                carriers[n].append(path)

    users = {n: {folder: [] for folder in LEVEL_FOLDERS} for n in names}
    for folder in LEVEL_FOLDERS:
        for file in (CONTENT / folder).rglob("*.json"):
            try:
                types = components_of(json.loads(file.read_text()), prefab_types)
            except ValueError:
                continue
            rel = str(file.relative_to(CONTENT / folder).with_suffix(""))
            for n in names:
                if n in types:
                    users[n][folder].append(rel)

    def level_key(name):
        m = re.search(r"(\d+)$", name)
        return (name[: m.start()] if m else name, int(m.group(1)) if m else 0)

    def main_series(levels):
        numbers = sorted(int(l[2:]) for l in levels if re.fullmatch(r"lv\d+", l))
        if not numbers:
            return "none"
        runs, start, prev = [], numbers[0], numbers[0]
        for n in numbers[1:] + [None]:
            if n is not None and n == prev + 1:
                prev = n
                continue
            runs.append(f"{start}" if start == prev else f"{start}-{prev}")
            if n is not None:
                start = prev = n
        shown = ", ".join(runs[:12]) + (f", … ({len(runs) - 12} more runs)" if len(runs) > 12 else "")
        return f"{len(numbers)}: {shown}"

    rows = []
    for n in names:
        header, what = describe(n, comments)
        where = f"`{header.relative_to(ROOT)}`" if header else "?"
        others = []
        for folder in LEVEL_FOLDERS[1:]:
            found = users[n][folder]
            if found:
                first = sorted(found, key=level_key)[0]
                others.append(f"{folder} {len(found)} (`{first}`…)" if len(found) > 1 else f"{folder} `{first}`")
        prefabs = ", ".join(f"`{p}`" for p in carriers[n][:4]) + (" …" if len(carriers[n]) > 4 else "")
        rows.append(
            f"| `{n}` | {what} | {where} | {prefabs or '—'} | {main_series(users[n]['Level'])} | {'; '.join(others) or '—'} |"
        )

    page = "\n".join(
        [
            "# Level objects",
            "",
            "The traps, targets and gadgets a level file can name, by the component name the",
            "files use (`\"type\": \"BoomLv9\"`), with what each does, where its code is, the",
            "prefabs that carry it and the levels that use it (directly or through a nested",
            "prefab). Main-series levels are `content/Level/lvN.json`, listed as numbers.",
            "",
            "Generated by `python3 scripts/level_objects_index.py` from",
            "`game/level_objects/` and `content/`; run it again after changing either.",
            "",
            "| component | what it does | code | prefabs | main-series levels | other level folders |",
            "|---|---|---|---|---|---|",
            *rows,
            "",
        ]
    )
    if check:
        if not OUT.exists() or OUT.read_text() != page:
            print(f"{OUT.relative_to(ROOT)} is out of date: run python3 scripts/level_objects_index.py", file=sys.stderr)
            return 1
        return 0
    OUT.write_text(page)
    print(f"wrote {OUT.relative_to(ROOT)}: {len(rows)} components")
    return 0


if __name__ == "__main__":
    sys.exit(main())
