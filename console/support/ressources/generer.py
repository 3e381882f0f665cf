#!/usr/bin/env python3
"""Writes the About box's pictures: the banner, the product icons by kind of
application and the flags of the distribution countries that are plain
bands or a cross.  Run from this folder; the PNG files are committed."""
import struct
import zlib


def png(nom, largeur, hauteur, pixel):
    lignes = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(largeur)) for y in range(hauteur))
    def bloc(genre, donnees):
        return struct.pack(">I", len(donnees)) + genre + donnees + struct.pack(">I", zlib.crc32(genre + donnees))
    with open(nom, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + bloc(b"IHDR", struct.pack(">IIBBBBB", largeur, hauteur, 8, 6, 0, 0, 0))
                + bloc(b"IDAT", zlib.compress(lignes, 9)) + bloc(b"IEND", b""))


def rgb(texte):
    return tuple(int(texte[i:i + 2], 16) for i in (1, 3, 5)) + (255,)


def bandes(couleurs, verticales):
    def pixel(x, y, l, h):
        i = (x * len(couleurs) // l) if verticales else (y * len(couleurs) // h)
        return rgb(couleurs[i])
    return pixel


# The banner: a blue gradient.
haut, bas = rgb("#1F3A68"), rgb("#3C7DC4")
png("APropos_VN.png", 391, 90,
    lambda x, y: tuple(int(haut[i] + (bas[i] - haut[i]) * x / 390) for i in range(3)) + (255,))

# The product icons: a rounded square of the kind's colour, a white bar.
for nom, couleur in [("MonoposteVN", "#2E7D32"), ("ClientVN", "#1565C0"), ("ServeurVN", "#6A1B9A"),
                     ("ServeurHttpVN", "#EF6C00"), ("RoduruzivaVN", "#C62828"), ("ServiceWebVN", "#00838F"),
                     ("ClientEchangeDataVN", "#4E342E")]:
    def pixel(x, y, c=rgb(couleur)):
        coin = min(x, 31 - x) < 5 and min(y, 31 - y) < 5 and (min(x, 31 - x) - 5) ** 2 + (min(y, 31 - y) - 5) ** 2 > 25
        if coin:
            return (0, 0, 0, 0)
        if 9 <= x <= 22 and 14 <= y <= 17:
            return (255, 255, 255, 255)
        return c
    png("IdentificationApplication" + nom + ".png", 32, 32, pixel)

# The flags of plain bands, and the Swiss cross.
for code, couleurs, verticales in [("IT", ["#009246", "#FFFFFF", "#CE2B37"], True),
                                   ("BE", ["#000000", "#FDDA24", "#EF3340"], True),
                                   ("DE", ["#000000", "#DD0000", "#FFCE00"], False),
                                   ("NL", ["#AE1C28", "#FFFFFF", "#21468B"], False)]:
    f = bandes(couleurs, verticales)
    png("flag" + code + ".png", 30, 18, lambda x, y, f=f: f(x, y, 30, 18))
png("flagCH.png", 20, 20,
    lambda x, y: (255, 255, 255, 255) if (8 <= x <= 11 and 4 <= y <= 15) or (4 <= x <= 15 and 8 <= y <= 11)
    else rgb("#DA291C"))
