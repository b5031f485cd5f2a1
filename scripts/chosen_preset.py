#!/usr/bin/env python3
"""Prints the preset a settings file chooses, with its pattern's caption, pitch and width:

    chosen_preset.py BUILD/specline_description.json specline.dat

The settings file's lines and the pattern captions are taken from the description the build
writes from the program's sources, so this script keeps no copy of either."""
import json
import sys


def main():
    description_path, settings_path = sys.argv[1:3]
    with open(description_path, encoding="utf-8") as f:
        description = json.load(f)
    with open(settings_path, "rb") as f:
        lines = f.read().decode("utf-8-sig", "replace").splitlines()
    layout = description["settingsFile"]

    def line(n):
        return lines[n - 1].strip() if 0 < n <= len(lines) else ""

    chosen = line(layout["chosenLine"])
    if not chosen.isdigit() or not 1 <= int(chosen) <= description["presetCount"]:
        print(f"no preset chosen ({chosen!r})")
        return 0
    first = layout["firstPresetLine"] + (int(chosen) - 1) * layout["linesPerPreset"]
    pattern = line(first + layout["patternOffset"])
    captions = description["patternCaptions"]
    known = pattern.isdigit() and int(pattern) < len(captions)
    caption = captions[int(pattern)] if known else f"pattern {pattern}"
    print(f"preset {chosen}: {caption}, pitch {line(first + layout['pitchOffset'])}, "
          f"width {line(first + layout['widthOffset'])}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
