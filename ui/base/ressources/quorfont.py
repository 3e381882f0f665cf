#!/usr/bin/python3
"""Writes the icon font "Quor-Font" from the glyph table of QLQuorFontCodes.cpp.

    quorfont.py <QLQuorFontCodes.cpp> <QuorFont.ttf>             writes the font
    quorfont.py --verifier <QLQuorFontCodes.cpp> <QuorFont.ttf>  checks a font

Square em of 1024 units standing on the baseline (ascender 1024, descender 0).
The glyphs the screens show are drawn; every other code gets the same framed
square.  The output depends on the table alone (fixed dates), so the
committed file can be checked against a fresh build.
"""
import io
import math
import re
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

EM = 1024
DATE = 0x7C259DC0  # fixed timestamp: the file must not change from one build to the next


def lire_table(chemin):
    texte = open(chemin, encoding="utf-8").read()
    lignes = re.findall(r'\{u"(C_icon_\w+)", 0x([0-9A-F]{4})\}', texte)
    return [(nom, int(code, 16)) for nom, code in lignes]


# --- outlines: outer contours clockwise (y up), holes counter-clockwise ---

def polygone(pen, points):
    pen.moveTo(points[0])
    for p in points[1:]:
        pen.lineTo(p)
    pen.closePath()


def rectangle(pen, x0, y0, x1, y1, trou=False):
    pts = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    polygone(pen, pts[::-1] if trou else pts)


def cercle(pen, cx, cy, r, trou=False):
    # Eight off-curve points: TrueType puts the on-curve points between them.
    n = 8
    k = r / math.cos(math.pi / n)
    pts = [(round(cx + k * math.cos(2 * math.pi * i / n + math.pi / n)),
            round(cy + k * math.sin(2 * math.pi * i / n + math.pi / n))) for i in range(n)]
    if not trou:
        pts = pts[::-1]
    pen.qCurveTo(*pts, None)
    pen.closePath()


def trait(pen, a, b, e):
    # A bar of thickness e from a to b.
    (x0, y0), (x1, y1) = a, b
    lg = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / lg * e / 2, (x1 - x0) / lg * e / 2
    pts = [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]
    pts = [(round(x), round(y)) for x, y in pts]
    # clockwise whatever the direction of the bar
    aire = sum(pts[i][0] * pts[(i + 1) % 4][1] - pts[(i + 1) % 4][0] * pts[i][1] for i in range(4))
    polygone(pen, pts if aire < 0 else pts[::-1])


def cadre(pen):
    rectangle(pen, 128, 128, 896, 896)
    rectangle(pen, 224, 224, 800, 800, trou=True)


def manquant(pen):
    rectangle(pen, 64, 0, 960, 1024)
    rectangle(pen, 160, 96, 864, 928, trou=True)


def coche(pen):
    polygone(pen, [(80, 520), (380, 220), (944, 786), (834, 896), (380, 440), (190, 630)][::-1])


def croix(pen):
    trait(pen, (192, 192), (832, 832), 150)
    trait(pen, (192, 832), (832, 192), 150)


def plus(pen):
    rectangle(pen, 437, 128, 587, 896)
    rectangle(pen, 128, 437, 437, 587)
    rectangle(pen, 587, 437, 896, 587)


def moins(pen):
    rectangle(pen, 128, 437, 896, 587)


def cadenas(pen, ouvert=False):
    rectangle(pen, 192, 64, 832, 544)
    if ouvert:
        rectangle(pen, 640, 544, 736, 704)
        rectangle(pen, 288, 704, 736, 800)
        rectangle(pen, 288, 544, 384, 704)
    else:
        rectangle(pen, 288, 544, 384, 800)
        rectangle(pen, 640, 544, 736, 800)
        rectangle(pen, 288, 800, 736, 896)


def etoile(pen):
    pts = []
    for i in range(10):
        r = 460 if i % 2 == 0 else 190
        a = math.pi / 2 - i * math.pi / 5
        pts.append((round(512 + r * math.cos(a)), round(470 + r * math.sin(a))))
    polygone(pen, pts)


def anneau(pen):
    cercle(pen, 512, 512, 420)
    cercle(pen, 512, 512, 320, trou=True)


def disque(pen):
    cercle(pen, 512, 512, 420)


def info(pen):
    cercle(pen, 512, 800, 90)
    rectangle(pen, 432, 128, 592, 640)


def exclamation(pen):
    rectangle(pen, 432, 352, 592, 928)
    cercle(pen, 512, 176, 90)


def question(pen):
    # A squared hook over a stem and its dot.
    rectangle(pen, 304, 800, 720, 928)
    rectangle(pen, 304, 672, 448, 928)
    rectangle(pen, 576, 544, 720, 928)
    rectangle(pen, 432, 448, 720, 576)
    rectangle(pen, 432, 352, 592, 576)
    cercle(pen, 512, 176, 90)


def fleche(pen, sens):
    pts = [(128, 512), (512, 896), (512, 640), (896, 640), (896, 384), (512, 384), (512, 128)]
    if sens == "droite":
        pts = [(EM - x, y) for x, y in pts]
    elif sens == "haut":
        pts = [(y, EM - x) for x, y in pts]
    elif sens == "bas":
        pts = [(y, x) for x, y in pts]
    aire = sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
               for i in range(len(pts)))
    polygone(pen, pts if aire < 0 else pts[::-1])


def insecte(pen):
    cercle(pen, 512, 420, 300)
    cercle(pen, 512, 800, 150)
    for y in (300, 480, 660):
        trait(pen, (140, y), (884, y), 60)


DESSINS = {
    "C_icon_ok": coche, "C_icon_check": coche, "C_icon_check_fin": coche, "C_icon_case_on": coche,
    "C_icon_remove": croix, "C_icon_fermeture_widget": croix, "C_icon_supprimer_pj": croix,
    "C_icon_plus": plus, "C_icon_plus_fin": plus, "C_icon_minus": moins,
    "C_icon_lock": cadenas, "C_icon_unlock": lambda p: cadenas(p, True),
    "C_icon_unlock_alt": lambda p: cadenas(p, True),
    "C_icon_star": etoile, "C_icon_radio_off": anneau, "C_icon_circle_blank": anneau,
    "C_icon_radio_on": disque, "C_icon_rond": disque,
    "C_icon_info_widget": info, "C_icon_info_sign": info,
    "C_icon_exclamation": exclamation, "C_icon_exclamation_sign": exclamation, "C_icon_question_sign": question,
    "C_icon_arrow_left": lambda p: fleche(p, "gauche"), "C_icon_arrow_right": lambda p: fleche(p, "droite"),
    "C_icon_arrow_up": lambda p: fleche(p, "haut"), "C_icon_arrow_down": lambda p: fleche(p, "bas"),
    "C_icon_bug": insecte,
}


def glyphe(dessin):
    pen = TTGlyphPen(None)
    if dessin:
        dessin(pen)
    return pen.glyph()


def construire(table):
    noms = [".notdef", "uni0000", "uni0001", "space"] + [nom for nom, _ in table]
    fb = FontBuilder(EM, isTTF=True)
    fb.setupGlyphOrder(noms)
    # U+FFFD and every code left out draw the missing glyph (glyph 0).
    cmap = {0x0000: "uni0000", 0x0001: "uni0001", 0x0020: "space"}
    cmap.update({code: nom for nom, code in table})
    fb.setupCharacterMap(cmap)
    glyphes = {".notdef": glyphe(manquant), "uni0000": glyphe(None), "uni0001": glyphe(None),
               "space": glyphe(None)}
    for nom, _ in table:
        glyphes[nom] = glyphe(DESSINS.get(nom, cadre))
    fb.setupGlyf(glyphes)
    glyf = fb.font["glyf"]
    for nom in noms:
        glyf[nom].recalcBounds(glyf)
    fb.setupHorizontalMetrics({nom: (EM, getattr(glyf[nom], "xMin", 0)) for nom in noms})
    fb.setupHorizontalHeader(ascent=EM, descent=0)
    fb.setupNameTable({"familyName": "Quor-Font", "styleName": "Regular", "version": "Version 4.5",
                       "uniqueFontIdentifier": "Quor-Font Regular 4.5", "fullName": "Quor-Font Regular",
                       "psName": "Quor-Font-Regular"})
    fb.setupOS2(sTypoAscender=EM, sTypoDescender=0, sTypoLineGap=0, usWinAscent=EM, usWinDescent=0,
                fsType=0, achVendID="QRLN")
    fb.setupPost()
    fb.setupHead(unitsPerEm=EM, fontRevision=4.5, created=DATE, modified=DATE)
    fb.font["head"].created = DATE
    fb.font["head"].modified = DATE
    # The same map under the three encodings: Unicode, Macintosh and Windows BMP.
    from fontTools.ttLib.tables._c_m_a_p import cmap_format_4, cmap_format_0
    table_cmap = fb.font["cmap"]
    tables = []
    for plateforme, encodage in ((0, 3), (3, 1)):
        t = cmap_format_4(4)
        t.platformID, t.platEncID, t.language, t.cmap = plateforme, encodage, 0, dict(cmap)
        tables.append(t)
    mac = cmap_format_0(0)
    mac.platformID, mac.platEncID, mac.language = 1, 0, 0
    mac.cmap = {c: n for c, n in cmap.items() if c < 256}
    tables.insert(1, mac)
    table_cmap.tables = tables
    sortie = io.BytesIO()
    fb.font.save(sortie, reorderTables=True)
    return sortie.getvalue()


def verifier(table, chemin):
    erreurs = []
    police = TTFont(chemin)
    codes = {c for _, c in table}
    if len(table) != 565 or len(codes) != 565 or 0 in codes:
        erreurs.append("table: %d rows, %d codes" % (len(table), len(codes)))
    for t in police["cmap"].tables:
        dessines = {c for c, n in t.cmap.items() if n != ".notdef"}
        attendus = codes | {0, 1, 0x20} if t.platformID != 1 else {0, 1, 0x20}
        if dessines != attendus:
            erreurs.append("cmap %d/%d: %d codes, %d expected" % (t.platformID, t.platEncID, len(dessines),
                                                                  len(attendus)))
    if len(police.getGlyphOrder()) != 569:
        erreurs.append("%d glyphs" % len(police.getGlyphOrder()))
    if police["head"].unitsPerEm != EM or police["hhea"].ascent != EM or police["hhea"].descent != 0:
        erreurs.append("em, ascender or descender")
    if police["name"].getDebugName(1) != "Quor-Font" or police["name"].getDebugName(2) != "Regular":
        erreurs.append("family %s" % police["name"].getDebugName(1))
    if open(chemin, "rb").read() != construire(table):
        erreurs.append("the file differs from the font the table makes (run the script again)")
    for e in erreurs:
        print("quorfont: " + e, file=sys.stderr)
    return 1 if erreurs else 0


def main(arguments):
    if arguments and arguments[0] == "--verifier":
        return verifier(lire_table(arguments[1]), arguments[2])
    open(arguments[1], "wb").write(construire(lire_table(arguments[0])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
