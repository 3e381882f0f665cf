#!/usr/bin/python3
"""Writes the named pictures the image cache serves (16 x 16 PNG, RGBA):
check marks, crosses and the colour palette.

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
    brut = b"".join(b"\x00" + bytes(c for p in ligne for c in p) for ligne in pixels)
    def bloc(genre, donnees):
        return (struct.pack(">I", len(donnees)) + genre + donnees
                + struct.pack(">I", zlib.crc32(genre + donnees) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + bloc(b"IHDR", struct.pack(">IIBBBBB", COTE, COTE, 8, 6, 0, 0, 0))
            + bloc(b"IDAT", zlib.compress(brut, 9)) + bloc(b"IEND", b""))


def distance(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def traits(segments, couleur, epaisseur):
    pixels = [[(0, 0, 0, 0)] * COTE for _ in range(COTE)]
    for y in range(COTE):
        for x in range(COTE):
            d = min(distance(x + 0.5, y + 0.5, a, b) for a, b in segments)
            couverture = max(0.0, min(1.0, epaisseur / 2 + 0.5 - d))
            if couverture > 0:
                pixels[y][x] = couleur + (round(255 * couverture),)
    return pixels


def cadre(pixels, couleur):
    for i in range(COTE):
        for x, y in ((i, 0), (i, COTE - 1), (0, i), (COTE - 1, i)):
            pixels[y][x] = couleur + (255,)
    return pixels


COCHE = [((3, 8.5), (6.5, 12)), ((6.5, 12), (13, 4))]
CROIX = [((4, 4), (12, 12)), ((4, 12), (12, 4))]


def palette():
    couleurs = [(0xE5, 0x39, 0x35), (0x43, 0xA0, 0x47), (0x1E, 0x88, 0xE5), (0xFD, 0xD8, 0x35)]
    pixels = [[(0, 0, 0, 0)] * COTE for _ in range(COTE)]
    for y in range(1, COTE - 1):
        for x in range(1, COTE - 1):
            pixels[y][x] = couleurs[(y >= 8) * 2 + (x >= 8)] + (255,)
    return cadre(pixels, (0x60, 0x60, 0x60))


IMAGES = {
    "CocheVerte": lambda: traits(COCHE, (0x2E, 0x9E, 0x3C), 2.2),
    "CocheGrise": lambda: traits(COCHE, (0x94, 0x94, 0x94), 2.2),
    "CocheCroixRouge": lambda: traits(CROIX, (0xD3, 0x2F, 0x2F), 2.2),
    "CocheCroixGrise": lambda: traits(CROIX, (0x94, 0x94, 0x94), 2.2),
    "cocheskinee": lambda: cadre(traits(COCHE, (0x01, 0x75, 0xE4), 2.0), (0xB0, 0xB0, 0xB0)),
    "CocheAbsencePersonnalisee": lambda: traits(COCHE + [((3, 3), (5, 5))], (0xEF, 0x8A, 0x00), 2.2),
    "PaletteDesCouleurs": palette,
}


def main(arguments):
    for nom, dessin in IMAGES.items():
        with open(os.path.join(arguments[0], nom + ".png"), "wb") as f:
            f.write(png(dessin()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
