#!/usr/bin/env python3
"""Writes the console's own pictures: the controller's mark (32 and 64
pixels, and with a plus for adding a remote controller), the picture of
the locked console, and the
state diodes of the header (red: stopped, green: in service), the journal's
support button, the connection window's network search and the list print
dialog's printer settings.  The mark is
the About box's one: a rounded square of the controller's red with a white
bar.  Run from this folder; the PNG files are committed."""
import struct
import zlib

ROUGE = (0xC6, 0x28, 0x28)
BLEU_BAS = (0x3C, 0x7D, 0xC4)
BLANC = (255, 255, 255)
FIN = 4  # samples per pixel side


def png(nom, largeur, hauteur, pixel):
    lignes = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(largeur)) for y in range(hauteur))
    def bloc(genre, donnees):
        return struct.pack(">I", len(donnees)) + genre + donnees + struct.pack(">I", zlib.crc32(genre + donnees))
    with open(nom, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + bloc(b"IHDR", struct.pack(">IIBBBBB", largeur, hauteur, 8, 6, 0, 0, 0))
                + bloc(b"IDAT", zlib.compress(lignes, 9)) + bloc(b"IEND", b""))


def dans_carre_arrondi(x, y, x0, y0, x1, y1, r):
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def dessin(couches):
    """A pixel function over layers (test(x, y) -> bool, colour(x, y)), the
    last on top; each pixel's coverage from FIN x FIN samples."""
    def pixel(x, y):
        somme = [0.0, 0.0, 0.0]
        couverts = 0
        for i in range(FIN):
            for j in range(FIN):
                sx, sy = x + (i + 0.5) / FIN, y + (j + 0.5) / FIN
                couleur = None
                for test, teinte in couches:
                    if test(sx, sy):
                        couleur = teinte(sx, sy) if callable(teinte) else teinte
                if couleur is not None:
                    couverts += 1
                    for k in range(3):
                        somme[k] += couleur[k]
        if not couverts:
            return (0, 0, 0, 0)
        return tuple(round(c / couverts) for c in somme) + (round(255 * couverts / (FIN * FIN)),)
    return pixel


def marque(cote, plus=False):
    e = cote / 32
    couches = [(lambda x, y: dans_carre_arrondi(x, y, 0, 0, cote, cote, 5 * e), ROUGE)]
    if plus:
        couches.append((lambda x, y: 9 * e <= x <= 23 * e and 14 * e <= y <= 18 * e, BLANC))
        couches.append((lambda x, y: 14 * e <= x <= 18 * e and 9 * e <= y <= 23 * e, BLANC))
    else:
        couches.append((lambda x, y: 9 * e <= x <= 23 * e and 14 * e <= y <= 18 * e, BLANC))
    return dessin(couches)


png("IconeRoduruziva.png", 32, 32, marque(32))
png("IconeRoduruziva64.png", 64, 64, marque(64))
png("IconeAjouterServeur.png", 32, 32, marque(32, True))


# The product's mark at the foot of the pages' bar ("IconeLogoVN.png", the
# wordmark on its blue, transparent outside its rounded corners) is drawn by
# hand, not here: it needs a typeface.

# The locked console: the controller's mark, large, with a padlock on it.
GRIS = (0x9E, 0x9E, 0x9E)


def cadenas(x, y):
    corps = dans_carre_arrondi(x, y, 52, 76, 108, 120, 6)
    anse = 52 <= y <= 80 and 14 ** 2 <= (x - 80) ** 2 + (y - 70) ** 2 <= 20 ** 2 and (y <= 70 or abs(x - 80) >= 14)
    return corps or anse


png("AccueilVNRoduruziva.png", 160, 160, dessin([
    (lambda x, y: dans_carre_arrondi(x, y, 0, 0, 160, 160, 25), ROUGE),
    (lambda x, y: dans_carre_arrondi(x, y, 40, 42, 120, 132, 10), BLANC),
    (cadenas, GRIS),
    (lambda x, y: (x - 80) ** 2 + (y - 96) ** 2 <= 36, BLANC)]))


# The header's state diodes: a lit disc with a light spot.
def diode(couleur):
    clair = tuple(min(255, c + 110) for c in couleur)
    return dessin([
        (lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= 6.5 ** 2, tuple(c // 2 for c in couleur)),
        (lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= 5.5 ** 2, couleur),
        (lambda x, y: (x - 6.5) ** 2 + (y - 6) ** 2 <= 2 ** 2, clair)])


png("DiodeRouge.png", 16, 16, diode((0xE5, 0x39, 0x35)))
png("DiodeVerte.png", 16, 16, diode((0x43, 0xA0, 0x47)))


# Sending the journal to the support: a sheet of lines with the blue of the
# About box's band on an arrow leaving it.
GRIS_FONCE = (0x61, 0x61, 0x61)


def fleche_envoi(x, y):
    tige = 10 <= x <= 16 and 11 <= y <= 14
    pointe = 15 <= x <= 20 and abs(y - 12.5) <= (20 - x) * 0.9
    return tige or pointe


png("EnvoyerJournalSav.png", 20, 20, dessin([
    (lambda x, y: dans_carre_arrondi(x, y, 2, 1, 15, 19, 1.5), GRIS_FONCE),
    (lambda x, y: dans_carre_arrondi(x, y, 3, 2, 14, 18, 1), BLANC),
] + [(lambda x, y, l=l: 5 <= x <= 12 and l <= y <= l + 1, GRIS) for l in (5, 8, 11, 14)] + [
    (lambda x, y: 9 <= x <= 20 and 9 <= y <= 16 and not fleche_envoi(x, y) and
     any(fleche_envoi(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)), BLANC),
    (fleche_envoi, BLEU_BAS)]))


# The network search of the connection window: a magnifier, its glass of
# the About box's blue.
def anneau(x, y, cx, cy, r_ext, r_int):
    d = (x - cx) ** 2 + (y - cy) ** 2
    return r_int * r_int <= d <= r_ext * r_ext


png("SystemeRechercher.png", 20, 20, dessin([
    (lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= 5.5 ** 2, (0xD6, 0xE4, 0xF5)),
    (lambda x, y: anneau(x, y, 8, 8, 7, 5.2), GRIS_FONCE),
    (lambda x, y: abs((x - y)) <= 1.6 and 12.5 <= x <= 18.5 and 12.5 <= y <= 18.5, GRIS_FONCE)]))


# The printer settings of the list print dialog: a printer, its sheet out.
png("ImpParametres.png", 20, 20, dessin([
    (lambda x, y: 5 <= x <= 15 and 1 <= y <= 8, GRIS_FONCE),
    (lambda x, y: 6 <= x <= 14 and 2 <= y <= 8, BLANC),
    (lambda x, y: dans_carre_arrondi(x, y, 1, 7, 19, 15, 1.5), GRIS_FONCE),
    (lambda x, y: 16 <= x <= 17.5 and 9 <= y <= 10.5, (0x43, 0xA0, 0x47)),
    (lambda x, y: 5 <= x <= 15 and 12 <= y <= 19, GRIS_FONCE),
    (lambda x, y: 6 <= x <= 14 and 12 <= y <= 18, BLANC),
    (lambda x, y: 7.5 <= x <= 12.5 and (14 <= y <= 14.8 or 16 <= y <= 16.8), GRIS)]))
