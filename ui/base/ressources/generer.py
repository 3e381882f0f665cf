#!/usr/bin/env python3
"""Draws the two pictures of this folder (run it again after a change, and
commit its output): IconeBouclier.png, the 16 x 16 shield put in front of the
commands that need administrator rights, and CAT_DRAG_COPY.png, the 32 x 32
drag-copy cursor (hot spot at 1, 1)."""
import os
import struct
import zlib


def png(chemin, largeur, hauteur, pixels):
    lignes = b"".join(b"\x00" + bytes(v for p in pixels[y * largeur:(y + 1) * largeur] for v in p)
                      for y in range(hauteur))

    def bloc(genre, donnees):
        return (struct.pack(">I", len(donnees)) + genre + donnees +
                struct.pack(">I", zlib.crc32(genre + donnees) & 0xFFFFFFFF))

    with open(chemin, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(bloc(b"IHDR", struct.pack(">IIBBBBB", largeur, hauteur, 8, 6, 0, 0, 0)))
        f.write(bloc(b"IDAT", zlib.compress(lignes, 9)))
        f.write(bloc(b"IEND", b""))


def dans_bouclier(x, y):
    # Straight sides down to the middle, then a curve to the point at the bottom.
    if y < 1.0 or y > 15.0:
        return False
    demi = 6.5 if y <= 8.0 else 6.5 * (1.0 - ((y - 8.0) / 7.0) ** 1.6)
    return abs(x - 8.0) <= demi


def bouclier():
    bord, gauche, droite, bande = (0x1B, 0x35, 0x66), (0x3C, 0x7D, 0xE0), (0x24, 0x5E, 0xBE), (0xF4, 0xF7, 0xFC)
    pixels = []
    n = 4  # samples per side of a pixel
    for y in range(16):
        for x in range(16):
            couverture = 0
            interieur = 0
            for sy in range(n):
                for sx in range(n):
                    px, py = x + (sx + 0.5) / n, y + (sy + 0.5) / n
                    if dans_bouclier(px, py):
                        couverture += 1
                        # One pixel inside the outline.
                        if all(dans_bouclier(px + dx, py + dy) for dx, dy in ((1.2, 0), (-1.2, 0), (0, 1.2), (0, -1.2))):
                            interieur += 1
            if couverture == 0:
                pixels.append((0, 0, 0, 0))
                continue
            if interieur * 2 < couverture:
                c = bord
            elif 7 <= x <= 8 and 3 <= y <= 12:
                c = bande
            else:
                c = gauche if x < 8 else droite
            pixels.append(c + (round(255 * couverture / (n * n)),))
    return pixels


def dans_polygone(x, y, points):
    dedans = False
    for i in range(len(points)):
        (x1, y1), (x2, y2) = points[i], points[(i + 1) % len(points)]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            dedans = not dedans
    return dedans


def curseur():
    fleche = [(1, 1), (1, 19), (5, 15), (8, 22), (11, 21), (8, 14), (13, 14)]
    boite = (15, 17, 26, 28)  # left, top, right, bottom (exclusive)

    def forme(x, y):
        if boite[0] <= x < boite[2] and boite[1] <= y < boite[3]:
            return "boite"
        return "fleche" if dans_polygone(x + 0.5, y + 0.5, fleche) else None

    pixels = []
    for y in range(32):
        for x in range(32):
            f = forme(x, y)
            if f is None:
                pixels.append((0, 0, 0, 0))
            elif f == "boite":
                bordure = x in (boite[0], boite[2] - 1) or y in (boite[1], boite[3] - 1)
                cx, cy = (boite[0] + boite[2] - 1) // 2, (boite[1] + boite[3] - 1) // 2
                croix = (x == cx and abs(y - cy) <= 3) or (y == cy and abs(x - cx) <= 3)
                pixels.append((0, 0, 0, 255) if bordure or croix else (255, 255, 255, 255))
            else:
                bordure = any(forme(x + dx, y + dy) != "fleche" for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                pixels.append((0, 0, 0, 255) if bordure else (255, 255, 255, 255))
    return pixels


if __name__ == "__main__":
    ici = os.path.dirname(os.path.abspath(__file__))
    png(os.path.join(ici, "IconeBouclier.png"), 16, 16, bouclier())
    png(os.path.join(ici, "CAT_DRAG_COPY.png"), 32, 32, curseur())
