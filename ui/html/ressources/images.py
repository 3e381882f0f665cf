#!/usr/bin/python3
"""Writes the named pictures the image cache serves (PNG, RGBA): check
marks, crosses, the colour palette and the information sign (16 x 16), the
framed check boxes of the lists (16 x 16, their small kind 12 x 12), the
small warning sign (12 x 12), the journal's levels (information, warning,
error: 16 x 16), the applications' marks of the servers list
(coloured and grey) and the
yellow padlock (16 x 16).

    images.py <folder>

Plain Python (zlib): each mark is a set of thick segments, anti-aliased by
the distance of each pixel's centre to them.
"""
import math
import os
import struct
import sys
import zlib

COTE = 16


def png(pixels):
    """The PNG file of rows of RGBA pixels."""
    hauteur, largeur = len(pixels), len(pixels[0])
    brut = b"".join(b"\x00" + bytes(c for p in ligne for c in p) for ligne in pixels)
    def bloc(genre, donnees):
        return (struct.pack(">I", len(donnees)) + genre + donnees
                + struct.pack(">I", zlib.crc32(genre + donnees) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + bloc(b"IHDR", struct.pack(">IIBBBBB", largeur, hauteur, 8, 6, 0, 0, 0))
            + bloc(b"IDAT", zlib.compress(brut, 9)) + bloc(b"IEND", b""))


def distance(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def traits(segments, couleur, epaisseur, cote=COTE):
    pixels = [[(0, 0, 0, 0)] * cote for _ in range(cote)]
    for y in range(cote):
        for x in range(cote):
            d = min(distance(x + 0.5, y + 0.5, a, b) for a, b in segments)
            couverture = max(0.0, min(1.0, epaisseur / 2 + 0.5 - d))
            if couverture > 0:
                pixels[y][x] = couleur + (round(255 * couverture),)
    return pixels


def cadre(pixels, couleur):
    cote = len(pixels)
    for i in range(cote):
        for x, y in ((i, 0), (i, cote - 1), (0, i), (cote - 1, i)):
            pixels[y][x] = couleur + (255,)
    return pixels


def case(coche, couleur, fond, bord, cote):
    """A list's check box: a framed square, filled, with its mark over it
    (none for an empty box)."""
    echelle = cote / COTE
    marque = [((a[0] * echelle, a[1] * echelle), (b[0] * echelle, b[1] * echelle)) for a, b in COCHE]
    dessus = traits(marque, couleur, 2.2 * echelle, cote) if coche else [[(0, 0, 0, 0)] * cote for _ in range(cote)]
    pixels = []
    for ligne in dessus:
        rangee = []
        for r, g, b, a in ligne:
            t = a / 255
            rangee.append(tuple(round(c * t + f * (1 - t)) for c, f in zip((r, g, b), fond)) + (255,))
        pixels.append(rangee)
    return cadre(pixels, bord)


COCHE = [((3, 8.5), (6.5, 12)), ((6.5, 12), (13, 4))]
CROIX = [((4, 4), (12, 12)), ((4, 12), (12, 4))]


def palette():
    couleurs = [(0xE5, 0x39, 0x35), (0x43, 0xA0, 0x47), (0x1E, 0x88, 0xE5), (0xFD, 0xD8, 0x35)]
    pixels = [[(0, 0, 0, 0)] * COTE for _ in range(COTE)]
    for y in range(1, COTE - 1):
        for x in range(1, COTE - 1):
            pixels[y][x] = couleurs[(y >= 8) * 2 + (x >= 8)] + (255,)
    return cadre(pixels, (0x60, 0x60, 0x60))


def signe(dedans, fond, marque, couleur_marque, epaisseur, cote):
    """A filled shape (dedans(x, y) on the pixel grid, 4 x 4 samples per
    pixel for its edge) with a mark of thick segments over it."""
    dessus = traits(marque, couleur_marque, epaisseur, cote)
    pixels = []
    for y in range(cote):
        rangee = []
        for x in range(cote):
            n = sum(dedans(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
            a = n / 16
            r, g, b, am = dessus[y][x]
            t = am / 255 if a > 0 else 0
            rangee.append(tuple(round(c * t + f * (1 - t)) for c, f in zip((r, g, b), fond)) + (round(255 * a),))
        pixels.append(rangee)
    return pixels


def information():
    # A blue disc with a white "i": its dot and its stem.
    disque = lambda x, y: math.hypot(x - 8, y - 8) <= 7.5
    i = [((8, 4), (8, 4.2)), ((8, 7.4), (8, 12))]
    return signe(disque, (0x1E, 0x6F, 0xD9), i, (0xFF, 0xFF, 0xFF), 2.0, COTE)


def avertissement_petit():
    # An amber triangle, point up, with a dark "!".
    def triangle(x, y):
        return 0.5 <= y <= 11.5 and abs(x - 6) <= (y - 0.5) * 5.5 / 11
    point = [((6, 4), (6, 6.8)), ((6, 9.4), (6, 9.5))]
    return signe(triangle, (0xF5, 0xB0, 0x00), point, (0x30, 0x30, 0x30), 1.6, 12)


def avertissement():
    # The warning level: the small warning sign at a list line's size.
    def triangle(x, y):
        return 1 <= y <= 15 and abs(x - 8) <= (y - 1) * 7.5 / 14
    point = [((8, 6), (8, 10)), ((8, 12.6), (8, 12.7))]
    return signe(triangle, (0xF5, 0xB0, 0x00), point, (0x30, 0x30, 0x30), 2.0, COTE)


def erreur():
    # The error level: a red disc with a white cross.
    disque = lambda x, y: math.hypot(x - 8, y - 8) <= 7.5
    croix = [((5.2, 5.2), (10.8, 10.8)), ((5.2, 10.8), (10.8, 5.2))]
    return signe(disque, (0xD3, 0x2F, 0x2F), croix, (0xFF, 0xFF, 0xFF), 2.0, COTE)


def application_serveur_http():
    # The web-space application's mark: an orange rounded square with a white
    # bar (the About box's product icon, at the size of a list line).
    def carre(x, y):
        cx, cy = min(x, 16 - x), min(y, 16 - y)
        return cx > 0.5 and cy > 0.5 and not (cx < 3 and cy < 3 and math.hypot(3 - cx, 3 - cy) > 2.5)
    barre = [((4.5, 8), (11.5, 8))]
    return signe(carre, (0xEF, 0x6C, 0x00), barre, (0xFF, 0xFF, 0xFF), 2.0, COTE)


def marque_application(couleur, barres):
    # An application's mark in the servers' list: the web-space mark's rounded
    # square in the kind's colour (grey while not in service), white strokes.
    def carre(x, y):
        cx, cy = min(x, 16 - x), min(y, 16 - y)
        return cx > 0.5 and cy > 0.5 and not (cx < 3 and cy < 3 and math.hypot(3 - cx, 3 - cy) > 2.5)
    return lambda: signe(carre, couleur, barres, (0xFF, 0xFF, 0xFF), 2.0, COTE)


# The strokes of each kind: the web space's bar, the web service's cross, the
# data exchange's two bars, the data server's three.
BARRES_HTTP = [((4.5, 8), (11.5, 8))]
BARRES_SERVICE_WEB = [((4.5, 8), (11.5, 8)), ((8, 4.5), (8, 11.5))]
BARRES_DATA = [((4.5, 6), (11.5, 6)), ((4.5, 10), (11.5, 10))]
BARRES_SERVEUR = [((4.5, 4.5), (11.5, 4.5)), ((4.5, 8), (11.5, 8)), ((4.5, 11.5), (11.5, 11.5))]
GRIS_APPLICATION = (0xA0, 0xA0, 0xA0)


def verrou_jaune():
    # A yellow padlock: its grey shackle, an arch over the body, and a dark
    # keyhole in the body.
    anse = [((4.5, 8), (4.5, 5.5))] + [
        ((8 + 3.5 * math.cos(math.pi * (1 + i / 8)), 5.5 + 3.5 * math.sin(math.pi * (1 + i / 8))),
         (8 + 3.5 * math.cos(math.pi * (1 + (i + 1) / 8)), 5.5 + 3.5 * math.sin(math.pi * (1 + (i + 1) / 8))))
        for i in range(8)] + [((11.5, 5.5), (11.5, 8))]
    dessus = traits(anse, (0x70, 0x70, 0x70), 1.8)
    corps = lambda x, y: 2.5 <= x <= 13.5 and 7.5 <= y <= 15
    serrure = [((8, 10), (8, 12.5))]
    pixels = signe(corps, (0xF2, 0xC0, 0x1E), serrure, (0x40, 0x30, 0x00), 1.8, COTE)
    return [[p if p[3] > 0 else d for p, d in zip(ligne, haut)] for ligne, haut in zip(pixels, dessus)]


def tri_curseur():
    # The cue of a column title that opens a menu: a small dark triangle,
    # point down.
    return [[(0x40, 0x40, 0x40, 0xFF) if 6 <= y <= 10 and abs(x + 0.5 - 8) <= (10.5 - y) else (0, 0, 0, 0)
             for x in range(COTE)] for y in range(COTE)]


IMAGES = {
    "CocheVerte": lambda: traits(COCHE, (0x2E, 0x9E, 0x3C), 2.2),
    "CocheGrise": lambda: traits(COCHE, (0x94, 0x94, 0x94), 2.2),
    "CocheCroixRouge": lambda: traits(CROIX, (0xD3, 0x2F, 0x2F), 2.2),
    "CocheCroixGrise": lambda: traits(CROIX, (0x94, 0x94, 0x94), 2.2),
    "cocheskinee": lambda: cadre(traits(COCHE, (0x01, 0x75, 0xE4), 2.0), (0xB0, 0xB0, 0xB0)),
    "CocheAbsencePersonnalisee": lambda: traits(COCHE + [((3, 3), (5, 5))], (0xEF, 0x8A, 0x00), 2.2),
    "PaletteDesCouleurs": palette,
    "infos": information,
    # The journal's levels.
    "EvenementInformation": information,
    "EvenementAvertissement": avertissement,
    "EvenementErreur": erreur,
    "AttentionPetit": avertissement_petit,
    "IdentificationApplicationServeurHttpVN": application_serveur_http,
    "IdentificationApplicationServeurHttpGrisVN": marque_application(GRIS_APPLICATION, BARRES_HTTP),
    "IdentificationApplicationServiceWebVN": marque_application((0x2E, 0x9E, 0x3C), BARRES_SERVICE_WEB),
    "IdentificationApplicationServiceWebGrisVN": marque_application(GRIS_APPLICATION, BARRES_SERVICE_WEB),
    "IdentificationApplicationClientEchangeDataVN": marque_application((0x7B, 0x1F, 0xA2), BARRES_DATA),
    "IdentificationApplicationClientEchangeDataGrisVN": marque_application(GRIS_APPLICATION, BARRES_DATA),
    "IdentificationApplicationServeurVN": marque_application((0x15, 0x65, 0xC0), BARRES_SERVEUR),
    "IdentificationApplicationServeurGrisVN": marque_application(GRIS_APPLICATION, BARRES_SERVEUR),
    "VerrouJaune": verrou_jaune,
    "TriCurseur": tri_curseur,
}

# The lists' check boxes: (name, marked, mark colour, fill, frame), active
# then inactive, each in its normal and its small ("Petit") size.
VERT, GRIS, BLANC = (0x2E, 0x9E, 0x3C), (0x94, 0x94, 0x94), (0xFF, 0xFF, 0xFF)
CASES = [
    ("CocheVerteAvecCadre", True, VERT, BLANC, (0x70, 0x70, 0x70)),
    ("CocheGriseAvecCadre", True, GRIS, BLANC, (0x70, 0x70, 0x70)),
    ("CocheVideAvecCadre", False, VERT, BLANC, (0x70, 0x70, 0x70)),
    ("CocheCocheeInactiveAvecCadre", True, (0x9C, 0xC8, 0xA2), (0xF0, 0xF0, 0xF0), (0xB8, 0xB8, 0xB8)),
    ("CocheCocheeGriseInactiveAvecCadre", True, (0xC4, 0xC4, 0xC4), (0xF0, 0xF0, 0xF0), (0xB8, 0xB8, 0xB8)),
    ("cocheInactiveAvecCadre", False, VERT, (0xF0, 0xF0, 0xF0), (0xB8, 0xB8, 0xB8)),
]
for nom, coche, couleur, fond, bord in CASES:
    IMAGES[nom] = lambda c=coche, m=couleur, f=fond, b=bord: case(c, m, f, b, COTE)
    # The inactive empty box's small name is spelled with a capital.
    petit = ("CocheInactiveAvecCadre" if nom == "cocheInactiveAvecCadre" else nom) + "Petit"
    IMAGES[petit] = lambda c=coche, m=couleur, f=fond, b=bord: case(c, m, f, b, 12)


def main(arguments):
    for nom, dessin in IMAGES.items():
        with open(os.path.join(arguments[0], nom + ".png"), "wb") as f:
            f.write(png(dessin()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
