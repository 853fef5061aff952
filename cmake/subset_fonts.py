#!/usr/bin/python3
"""Cuts the game's fonts out of Debian's Noto Sans CJK collections (fonts-noto-cjk).

  subset_fonts.py OUT_DIR REGULAR_TTC BOLD_TTC [--woff2] -- TEXTS_COMMAND...

TEXTS_COMMAND prints one line per font: its name ("latin", "sc", "tc" or "jp"), a space and
the characters it must draw (the program src/app/font_texts). Each font is cut, in regular and
bold, from the face of the collection with the regional shapes of its language, and written as
OUT_DIR/lexifuse-NAME-WEIGHT.otf (what the desktop opens), and with --woff2 also as .woff2
(what the page loads): the same tables, compressed; OUT_DIR/COPYING.fonts is their licence.
The output depends only on the inputs: no time stamp is written.
"""
import os
import shutil
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

# The face of the collection each font is cut from. Latin letters are the same in every face;
# the desktop draws English with the Japanese face, and so does the Latin font.
FAMILIES = {
    "latin": "Noto Sans CJK JP",
    "sc": "Noto Sans CJK SC",
    "tc": "Noto Sans CJK TC",
    "jp": "Noto Sans CJK JP",
}

LICENCE = "/usr/share/doc/fonts-noto-cjk/copyright"

HORIZONTAL_FEATURES = [
    "ccmp", "mark", "mkmk", "rlig", "calt", "clig", "curs", "kern", "liga", "rclt", "rvrn",
]


# Characters from here on are CJK (radicals, punctuation, kana, ideographs, Hangul, full-width
# forms): the browsers set them at their full widths, kerning none of their pairs.
CJK_START = 0x2E80


def drop_cjk_kerning(font):
    """Keeps the pair kerning of the other glyphs only, so that SDL_ttf (whose HarfBuzz applies
    every pair of the "kern" feature) spaces kana, punctuation and ideographs as the browsers do."""
    if "GPOS" not in font:
        return
    cmap = font.getBestCmap()
    cjk = {glyph for code, glyph in cmap.items() if code >= CJK_START}
    cjk -= {glyph for code, glyph in cmap.items() if code < CJK_START}
    for lookup in font["GPOS"].table.LookupList.Lookup:
        for table in lookup.SubTable:
            if lookup.LookupType == 9:
                table = table.ExtSubTable
            if getattr(table, "LookupType", lookup.LookupType) != 2:
                continue
            firsts = table.Coverage.glyphs
            if table.Format == 1:
                kept = [(g, pairs) for g, pairs in zip(firsts, table.PairSet) if g not in cjk]
                table.Coverage.glyphs = [g for g, _ in kept]
                table.PairSet = [pairs for _, pairs in kept]
                table.PairSetCount = len(kept)
                for pairs in table.PairSet:
                    pairs.PairValueRecord = [r for r in pairs.PairValueRecord if r.SecondGlyph not in cjk]
                    pairs.PairValueCount = len(pairs.PairValueRecord)
            elif table.Format == 2:
                # A second glyph out of every class falls into class 0, which moves nothing.
                for record in table.Class1Record:
                    first = record.Class2Record[0]
                    for name in ("Value1", "Value2"):
                        value = getattr(first, name, None)
                        if value is not None and any(getattr(value, f, 0) for f in value.__dict__):
                            sys.exit("subset_fonts: a kerning class 0 that moves glyphs")
                table.Coverage.glyphs = [g for g in firsts if g not in cjk]
                table.ClassDef2.classDefs = {
                    g: c for g, c in table.ClassDef2.classDefs.items() if g not in cjk
                }


def face_index(path, family):
    for index, font in enumerate(TTCollection(path, lazy=True).fonts):
        if font["name"].getDebugName(1) == family:
            return index
    sys.exit(f"subset_fonts: {path} has no face {family}")


def characters_by_font(command):
    printed = subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout.decode("utf-8")
    found = {}
    for line in printed.splitlines():
        name, _, characters = line.partition(" ")
        found[name] = characters
    missing = set(FAMILIES) - set(found)
    if missing:
        sys.exit(f"subset_fonts: no characters printed for {', '.join(sorted(missing))}")
    return found


def cut(source, family, characters, out_base, woff2):
    options = subset.Options()
    options.font_number = face_index(source, family)
    options.recalc_timestamp = False
    options.name_IDs = ["*"]  # the names and the licence notice stay with the font
    options.notdef_outline = True
    # The features HarfBuzz (in SDL_ttf) and the browsers apply to horizontal text by default:
    # kerning and the like, nothing vertical or alternate. Each face maps its characters to its
    # own regional shapes, so no "locl" lookup (which swaps in the other regions' shapes) is kept.
    options.layout_features = HORIZONTAL_FEATURES
    font = subset.load_font(source, options, lazy=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters)
    subsetter.subset(font)
    drop_cjk_kerning(font)
    options.flavor = None
    subset.save_font(font, out_base + ".otf", options)
    if woff2:
        options.flavor = "woff2"
        subset.save_font(font, out_base + ".woff2", options)


def main(argv):
    if "--" not in argv:
        sys.exit(__doc__)
    split = argv.index("--")
    args, command = argv[:split], argv[split + 1 :]
    woff2 = "--woff2" in args
    args = [a for a in args if a != "--woff2"]
    if len(args) != 3 or not command:
        sys.exit(__doc__)
    out_dir, regular, bold = args
    os.makedirs(out_dir, exist_ok=True)
    characters = characters_by_font(command)
    for name, family in FAMILIES.items():
        for weight, source in (("regular", regular), ("bold", bold)):
            cut(source, family, characters[name], os.path.join(out_dir, f"lexifuse-{name}-{weight}"), woff2)
    # The fonts' licence (SIL Open Font License) goes with them.
    shutil.copyfile(LICENCE, os.path.join(out_dir, "COPYING.fonts"))


if __name__ == "__main__":
    main(sys.argv[1:])
