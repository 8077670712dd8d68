#!/usr/bin/env python3
"""Writes assets/txt/NNN_name.txt, one file per surah, from the npm package
quran-json (dist/chapters/N.json, verses[].text).

Each file holds one verse per line in verse order, LF-terminated, UTF-8
without a byte-order mark. No basmala line is added to any surah; the text is
taken verbatim except for three open-tanween code points that the bundled
fonts cannot draw, which are replaced by their current Unicode forms:

    U+0657 ARABIC INVERTED DAMMA        -> U+08F0 ARABIC OPEN FATHATAN
    U+065E ARABIC FATHA WITH TWO DOTS   -> U+08F1 ARABIC OPEN DAMMATAN
    U+0656 ARABIC SUBSCRIPT ALEF        -> U+08F2 ARABIC OPEN KASRATAN

Nothing else is changed (the small high sukun U+06E1 stays, as does the
thin space U+2009 in 2:72). The script fails loudly when a chapter's verse
count differs from the catalogue below, when a verse is empty or holds a line
break, or when a bundled Arabic face named with --font cannot draw the
replacement code points.

Usage: generate_quran.py --source DIR/quran-json --out assets/txt [--font FILE]...
"""

import argparse
import json
import os
import sys

# The surah catalogue: asset file name and verse count, in surah order.
CATALOGUE = [
    ("001_al_faatiha.txt", 7), ("002_al_baqara.txt", 286), ("003_aal_i_imraan.txt", 200),
    ("004_an_nisaa.txt", 176), ("005_al_maaida.txt", 120), ("006_al_an_aam.txt", 165),
    ("007_al_a_raaf.txt", 206), ("008_al_anfaal.txt", 75), ("009_at_tawba.txt", 129),
    ("010_yunus.txt", 109), ("011_hud.txt", 123), ("012_yusuf.txt", 111),
    ("013_ar_ra_d.txt", 43), ("014_ibrahim.txt", 52), ("015_al_hijr.txt", 99),
    ("016_an_nahl.txt", 128), ("017_al_israa.txt", 111), ("018_al_kahf.txt", 110),
    ("019_maryam.txt", 98), ("020_taa_haa.txt", 135), ("021_al_anbiyaa.txt", 112),
    ("022_al_hajj.txt", 78), ("023_al_muminoon.txt", 118), ("024_an_noor.txt", 64),
    ("025_al_furqaan.txt", 77), ("026_ash_shu_araa.txt", 227), ("027_an_naml.txt", 93),
    ("028_al_qasas.txt", 88), ("029_al_ankaboot.txt", 69), ("030_ar_room.txt", 60),
    ("031_luqman.txt", 34), ("032_as_sajda.txt", 30), ("033_al_ahzaab.txt", 73),
    ("034_saba.txt", 54), ("035_faatir.txt", 45), ("036_yaseen.txt", 83),
    ("037_as_saaffaat.txt", 182), ("038_saad.txt", 88), ("039_az_zumar.txt", 75),
    ("040_ghafir.txt", 85), ("041_fussilat.txt", 54), ("042_ash_shura.txt", 53),
    ("043_az_zukhruf.txt", 89), ("044_ad_dukhaan.txt", 59), ("045_al_jaathiya.txt", 37),
    ("046_al_ahqaf.txt", 35), ("047_muhammad.txt", 38), ("048_al_fath.txt", 29),
    ("049_al_hujuraat.txt", 18), ("050_qaaf.txt", 45), ("051_adh_dhaariyat.txt", 60),
    ("052_at_tur.txt", 49), ("053_an_najm.txt", 62), ("054_al_qamar.txt", 55),
    ("055_ar_rahmaan.txt", 78), ("056_al_waaqia.txt", 96), ("057_al_hadid.txt", 29),
    ("058_al_mujaadila.txt", 22), ("059_al_hashr.txt", 24), ("060_al_mumtahana.txt", 13),
    ("061_as_saff.txt", 14), ("062_al_jumu_a.txt", 11), ("063_al_munaafiqoon.txt", 11),
    ("064_at_taghaabun.txt", 18), ("065_at_talaaq.txt", 12), ("066_at_tahrim.txt", 12),
    ("067_al_mulk.txt", 30), ("068_al_qalam.txt", 52), ("069_al_haaqqa.txt", 52),
    ("070_al_ma_aarij.txt", 44), ("071_nooh.txt", 28), ("072_al_jinn.txt", 28),
    ("073_al_muzzammil.txt", 20), ("074_al_muddaththir.txt", 56), ("075_al_qiyaama.txt", 40),
    ("076_al_insaan.txt", 31), ("077_al_mursalaat.txt", 50), ("078_an_naba.txt", 40),
    ("079_an_naazi_aat.txt", 46), ("080_abasa.txt", 42), ("081_at_takwir.txt", 29),
    ("082_al_infitaar.txt", 19), ("083_al_mutaffifin.txt", 36), ("084_al_inshiqaaq.txt", 25),
    ("085_al_burooj.txt", 22), ("086_at_taariq.txt", 17), ("087_al_a_laa.txt", 19),
    ("088_al_ghaashiya.txt", 26), ("089_al_fajr.txt", 30), ("090_al_balad.txt", 20),
    ("091_ash_shams.txt", 15), ("092_al_lail.txt", 21), ("093_ad_dhuhaa.txt", 11),
    ("094_ash_sharh.txt", 8), ("095_at_tin.txt", 8), ("096_al_alaq.txt", 19),
    ("097_al_qadr.txt", 5), ("098_al_bayyina.txt", 8), ("099_az_zalzala.txt", 8),
    ("100_al_aadiyaat.txt", 11), ("101_al_qaari_a.txt", 11), ("102_at_takaathur.txt", 8),
    ("103_al_asr.txt", 3), ("104_al_humaza.txt", 9), ("105_al_fil.txt", 5),
    ("106_quraish.txt", 4), ("107_al_maa_un.txt", 7), ("108_al_kawthar.txt", 3),
    ("109_al_kaafiroon.txt", 6), ("110_an_nasr.txt", 3), ("111_al_masad.txt", 5),
    ("112_al_ikhlaas.txt", 4), ("113_al_falaq.txt", 5), ("114_an_naas.txt", 6),
]

TOTAL_VERSES = 6236

OPEN_TANWEEN = {0x0657: 0x08F0, 0x065E: 0x08F1, 0x0656: 0x08F2}

BOM = "\ufeff"


def fail(message):
    print(f"generate_quran: error: {message}", file=sys.stderr)
    sys.exit(1)


def check_fonts(font_paths):
    """Every face must map the replacement code points. Reports which of the
    old code points each face lacks (those would show as boxes)."""
    if not font_paths:
        return
    try:
        from fontTools.ttLib import TTFont
    except ImportError:
        fail("python3-fonttools is needed to check the fonts (apt-get install python3-fonttools)")
    for path in font_paths:
        cmap = TTFont(path, fontNumber=0, lazy=True).getBestCmap()
        missing_new = [new for new in OPEN_TANWEEN.values() if new not in cmap]
        if missing_new:
            fail(f"{path} cannot draw " + ", ".join(f"U+{c:04X}" for c in missing_new))
        missing_old = [old for old in OPEN_TANWEEN if old not in cmap]
        note = ("lacks " + ", ".join(f"U+{c:04X}" for c in missing_old)) if missing_old else "maps all old forms"
        print(f"generate_quran: {os.path.basename(path)}: draws U+08F0..U+08F2; {note}")


def convert(text):
    return "".join(chr(OPEN_TANWEEN.get(ord(ch), ord(ch))) for ch in text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", required=True, help="the installed quran-json package folder")
    parser.add_argument("--out", required=True, help="the output folder (assets/txt)")
    parser.add_argument("--font", action="append", default=[], help="a bundled Arabic face to check")
    args = parser.parse_args()

    if len(CATALOGUE) != 114 or sum(count for _, count in CATALOGUE) != TOTAL_VERSES:
        fail("the catalogue table is damaged")
    check_fonts(args.font)

    with open(os.path.join(args.source, "package.json"), encoding="utf-8") as f:
        package = json.load(f)
    if package.get("name") != "quran-json" or package.get("version") != "3.1.2":
        fail(f"expected quran-json 3.1.2, found {package.get('name')} {package.get('version')}")

    # Every chapter is converted and checked before anything is written, so a
    # failure leaves the output folder as it was.
    outputs = []
    total = 0
    replaced = {old: 0 for old in OPEN_TANWEEN}
    for number, (file_name, expected) in enumerate(CATALOGUE, start=1):
        with open(os.path.join(args.source, "dist", "chapters", f"{number}.json"), encoding="utf-8") as f:
            chapter = json.load(f)
        if chapter.get("id") != number:
            fail(f"chapter {number}: id is {chapter.get('id')}")
        verses = chapter.get("verses")
        if not isinstance(verses, list):
            fail(f"chapter {number}: no verse list")
        lines = []
        for index, verse in enumerate(verses, start=1):
            text = verse.get("text") if isinstance(verse, dict) else None
            if not isinstance(text, str):
                fail(f"{number}:{index}: no text")
            if verse.get("id") != index:
                fail(f"{number}:{index}: verse id is {verse.get('id')}")
            if "\n" in text or "\r" in text or BOM in text:
                fail(f"{number}:{index}: holds a line break or a byte-order mark")
            if text.strip() == "" or text != text.strip():
                fail(f"{number}:{index}: empty or with white space at an end")
            for old in OPEN_TANWEEN:
                replaced[old] += text.count(chr(old))
            lines.append(convert(text))
        if len(lines) != expected:
            fail(f"{file_name}: {len(lines)} verses, the catalogue says {expected}")
        outputs.append((file_name, ("\n".join(lines) + "\n").encode("utf-8")))
        total += len(lines)
    if total != TOTAL_VERSES:
        fail(f"{total} verses in all, expected {TOTAL_VERSES}")

    os.makedirs(args.out, exist_ok=True)
    written = set()
    for file_name, data in outputs:
        path = os.path.join(args.out, file_name)
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
        written.add(file_name)

    # Read the files back: line counts, no empty line, no BOM, no CR.
    for file_name, expected in CATALOGUE:
        with open(os.path.join(args.out, file_name), "rb") as f:
            raw = f.read()
        if raw.startswith(BOM.encode("utf-8")) or b"\r" in raw or not raw.endswith(b"\n"):
            fail(f"{file_name}: bad encoding or line ends")
        lines = raw.decode("utf-8").split("\n")[:-1]
        if len(lines) != expected or any(line == "" for line in lines):
            fail(f"{file_name}: {len(lines)} lines (expected {expected}) or an empty line")

    stray = sorted(n for n in os.listdir(args.out) if n.endswith(".txt") and n not in written)
    if stray:
        fail("files not in the catalogue: " + ", ".join(stray))
    print(f"generate_quran: wrote {len(written)} files, {total} verses; replaced "
          + ", ".join(f"U+{old:04X}->U+{new:04X} x{replaced[old]}" for old, new in OPEN_TANWEEN.items()))


if __name__ == "__main__":
    main()
