#!/usr/bin/env python3
"""Writes the About box's pictures (the banner, the product icons by kind of
application and the flags of the distribution countries that are plain
bands or a cross) and the assistance window's (its header's mark and its
footer's logo).  Run from this folder with /usr/bin/python3 (the names are
drawn from DejaVu Sans Bold's outlines by python3-fonttools); the
PNG files are committed."""
import math
import struct
import zlib

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont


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


class Aplatir(BasePen):
    """A glyph's outline as polygons, its curves cut into short segments."""

    def __init__(self, glyphes):
        super().__init__(glyphes)
        self.contours, self.courant = [], []

    def _moveTo(self, p):
        self.courant = [p]

    def _lineTo(self, p):
        self.courant.append(p)

    def _qCurveToOne(self, p1, p2):
        p0 = self.courant[-1]
        for i in range(1, 9):
            t = i / 8
            self.courant.append(tuple((1 - t) ** 2 * a + 2 * (1 - t) * t * b + t * t * c for a, b, c in zip(p0, p1, p2)))

    def _curveToOne(self, p1, p2, p3):
        p0 = self.courant[-1]
        for i in range(1, 9):
            t = i / 8
            self.courant.append(tuple((1 - t) ** 3 * a + 3 * (1 - t) ** 2 * t * b + 3 * (1 - t) * t * t * c + t ** 3 * d
                                      for a, b, c, d in zip(p0, p1, p2, p3)))

    def _closePath(self):
        if len(self.courant) > 2:
            self.contours.append(self.courant)
        self.courant = []

    _endPath = _closePath


def couverture_texte(texte, police, taille, x0, ligne_de_base, largeur, hauteur):
    """The coverage (0 to 1) of each pixel by a line of text: 4 x 4 samples
    per pixel, inside where the outlines' winding is not zero."""
    fonte = TTFont(police)
    glyphes, codes, avances = fonte.getGlyphSet(), fonte.getBestCmap(), fonte["hmtx"]
    echelle = taille / fonte["head"].unitsPerEm
    aretes, x = [], x0
    for car in texte:
        nom = codes[ord(car)]
        stylo = Aplatir(glyphes)
        glyphes[nom].draw(stylo)
        for c in stylo.contours:
            pts = [(x + px * echelle, ligne_de_base - py * echelle) for px, py in c]
            aretes += [(pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts))]
        x += avances[nom][0] * echelle
    couverture = [[0.0] * largeur for _ in range(hauteur)]
    for sy in range(hauteur * 4):
        y = (sy + 0.5) / 4
        croisements = sorted((ax + (y - ay) * (bx - ax) / (by - ay), 1 if by > ay else -1)
                             for (ax, ay), (bx, by) in aretes if (ay <= y < by) or (by <= y < ay))
        enroulement = 0
        for (xa, sens), (xb, _) in zip(croisements, croisements[1:]):
            enroulement += sens
            if not enroulement:
                continue
            for sx in range(max(0, math.ceil(xa * 4 - 0.5)), min(largeur * 4, math.ceil(xb * 4 - 0.5))):
                couverture[sy // 4][sx // 4] += 1 / 16
    return couverture


# The banner: the blue gradient, the controller's mark (the product icon's
# rounded square and calendar page, large) and the product's name in white.
# The top right corner stays plain: the country's flag stands there.  It is
# drawn twice: at 96 dpi, and at twice that size for the higher
# resolutions (the box scales it down from there, sharp).
haut, bas = rgb("#1F3A68"), rgb("#3C7DC4")
ROUGE_MARQUE = rgb("#C62828")


def marque_bandeau(x, y, e=1):
    # 4 x 4 samples of the 56-pixel rounded square at (18, 17), radius 9
    # (times e).
    n = 0
    for i in range(4):
        for j in range(4):
            sx, sy = x + (i + 0.5) / 4 - 18 * e, y + (j + 0.5) / 4 - 17 * e
            cx, cy = min(max(sx, 9 * e), 47 * e), min(max(sy, 9 * e), 47 * e)
            n += 0 <= sx <= 56 * e and 0 <= sy <= 56 * e and (sx - cx) ** 2 + (sy - cy) ** 2 <= 81 * e * e
    return n / 16


def page_calendrier(u, v):
    """The mark's drawing, in the square's own units (0 to 1): a calendar
    page of a week's slots (white), its two rings above it, its grid in
    the square's colour."""
    # On whole pixels at 32 (sixths of the 32-pixel square's side are
    # 5.33 px: the page and its lines stand on 1/32 steps).
    p = lambda n: n / 32
    anneaux = (p(10) <= u < p(13) or p(19) <= u < p(22)) and p(4) <= v < p(10)
    page = p(6) <= u < p(26) and p(8) <= v < p(26)
    grille = p(13) <= v < p(14) or p(19) <= v < p(20) or (v >= p(14) and (p(12) <= u < p(13) or p(19) <= u < p(20)))
    return anneaux or (page and not grille)


def part_calendrier(x, y, x0, y0, cote):
    """The share of pixel (x, y) the white of a mark of side cote at (x0, y0)
    covers: 4 x 4 samples."""
    n = sum(page_calendrier((x + (i + 0.5) / 4 - x0) / cote, (y + (j + 0.5) / 4 - y0) / cote)
            for i in range(4) for j in range(4))
    return n / 16


def bandeau(e):
    texte = couverture_texte("Varnelle", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 40 * e, 90 * e, 60 * e,
                             391 * e, 90 * e)

    def pixel(x, y):
        fond = tuple(int(haut[i] + (bas[i] - haut[i]) * x / (391 * e - 1)) for i in range(3))
        m = marque_bandeau(x, y, e)
        b = part_calendrier(x, y, 18 * e, 17 * e, 56 * e)
        dessus = tuple(round(r * (1 - b) + 255 * b) for r in ROUGE_MARQUE[:3])
        c = tuple(round(f * (1 - m) + d * m) for f, d in zip(fond, dessus))
        t = min(1.0, texte[y][x])
        return tuple(round(v * (1 - t) + 255 * t) for v in c) + (255,)
    return pixel


png("APropos_VN.png", 391, 90, bandeau(1))
png("APropos_VN_2x.png", 782, 180, bandeau(2))

# The product icons: a rounded square of the kind's colour, a white
# calendar page.
for nom, couleur in [("MonoposteVN", "#2E7D32"), ("ClientVN", "#1565C0"), ("ServeurVN", "#6A1B9A"),
                     ("ServeurHttpVN", "#EF6C00"), ("RoduruzivaVN", "#C62828"), ("ServiceWebVN", "#00838F"),
                     ("ClientEchangeDataVN", "#4E342E")]:
    def pixel(x, y, c=rgb(couleur)):
        coin = min(x, 31 - x) < 5 and min(y, 31 - y) < 5 and (min(x, 31 - x) - 5) ** 2 + (min(y, 31 - y) - 5) ** 2 > 25
        if coin:
            return (0, 0, 0, 0)
        b = part_calendrier(x, y, 0, 0, 32)
        return tuple(round(v * (1 - b) + 255 * b) for v in c[:3]) + (255,)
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

# The assistance window's pictures, each at 96 dpi and at twice that size.
# Its header's: the controller's mark (the product icon's rounded red square
# and calendar page), on the header's dark grey.
def marque_assistance(e):
    cote = 36 * e

    def pixel(x, y):
        n = 0
        for i in range(4):
            for j in range(4):
                sx, sy = x + (i + 0.5) / 4, y + (j + 0.5) / 4
                cx, cy = min(max(sx, 6 * e), cote - 6 * e), min(max(sy, 6 * e), cote - 6 * e)
                n += (sx - cx) ** 2 + (sy - cy) ** 2 <= 36 * e * e
        b = part_calendrier(x, y, 0, 0, cote)
        return tuple(round(v * (1 - b) + 255 * b) for v in ROUGE_MARQUE[:3]) + (round(255 * n / 16),)
    return pixel


png("AssistanceLogoVN.png", 36, 36, marque_assistance(1))
png("AssistanceLogoVN_2x.png", 72, 72, marque_assistance(2))


# Its footer's: the product's name in white on the About box's blue, a
# rounded band, transparent outside its corners.
def logo_pied(e):
    largeur, hauteur, rayon = 100 * e, 28 * e, 6 * e
    police = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    fonte = TTFont(police)
    taille = 15 * e
    echelle = taille / fonte["head"].unitsPerEm
    codes, avances = fonte.getBestCmap(), fonte["hmtx"]
    etendue = sum(avances[codes[ord(c)]][0] for c in "Varnelle") * echelle
    texte = couverture_texte("Varnelle", police, taille, (largeur - etendue) / 2, 19.5 * e, largeur, hauteur)

    def pixel(x, y):
        n = 0
        for i in range(4):
            for j in range(4):
                sx, sy = x + (i + 0.5) / 4, y + (j + 0.5) / 4
                cx, cy = min(max(sx, rayon), largeur - rayon), min(max(sy, rayon), hauteur - rayon)
                n += (sx - cx) ** 2 + (sy - cy) ** 2 <= rayon * rayon
        fond = tuple(round(bas[i] + (haut[i] - bas[i]) * y / (hauteur - 1)) for i in range(3))
        t = min(1.0, texte[y][x])
        return tuple(round(v * (1 - t) + 255 * t) for v in fond) + (round(255 * n / 16),)
    return pixel


png("AssistanceLogoQuorlin.png", 100, 28, logo_pied(1))
png("AssistanceLogoQuorlin_2x.png", 200, 56, logo_pied(2))
