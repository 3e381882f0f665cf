#!/usr/bin/python3
"""Writes the pictures of the print dialog's orientation choice (PNG, RGBA):
a sheet upright ("ImpPortrait", 18 x 24) and lying ("ImpPaysage", 24 x 18),
its top right corner folded, with a few grey lines of text.  Each is drawn
for 96 dpi, for one and a half times that ("_15x") and for twice that
("_2x"), on whole pixels at each size, so that none is ever scaled at
those resolutions.

    images.py <folder>

Plain Python (zlib, through the list pictures' script).
"""
import importlib.util
import os
import sys

BLANC = (255, 255, 255, 255)
BORD = (112, 112, 112, 255)
PLI = (220, 220, 220, 255)
TEXTE = (160, 160, 160, 255)
VIDE = (0, 0, 0, 0)

# The lines of text, as parts of the width they may take: two paragraphs.
LONGUEURS = (1.0, 1.0, 1.0, 0.6, 1.0, 1.0, 0.8, 1.0, 1.0, 0.5)

ECHELLES = {"": 1.0, "_15x": 1.5, "_2x": 2.0}


def _png_des_images_html():
    """The PNG writer of the list pictures' script, shared."""
    chemin = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "html", "ressources", "images.py")
    definition = importlib.util.spec_from_file_location("images_html", chemin)
    module = importlib.util.module_from_spec(definition)
    definition.loader.exec_module(module)
    return module.png


png = _png_des_images_html()


def arrondi(valeur):
    return int(valeur + 0.5)


def feuille(largeur, hauteur, echelle):
    """The sheet at that size: its edge, its folded corner, its lines."""
    trait = max(1, int(echelle))
    coin = arrondi(5 * echelle)
    marge = arrondi(3 * echelle)
    pas = arrondi(3 * echelle)
    pixels = [[BLANC] * largeur for _ in range(hauteur)]
    for y in range(hauteur):
        for x in range(largeur):
            # Distance past the fold's diagonal, from (largeur - coin, 0) to
            # (largeur, coin): above it, the corner is folded away.
            au_dela = (x - (largeur - coin)) - y
            if au_dela > 0:
                pixels[y][x] = VIDE
            elif au_dela > -trait:
                pixels[y][x] = BORD
            elif x < trait or y < trait or x >= largeur - trait or y >= hauteur - trait:
                pixels[y][x] = BORD
    # The fold: a triangle under the diagonal, framed.
    for y in range(coin + trait):
        for x in range(largeur - coin - trait, largeur):
            dedans = x - (largeur - coin) <= y
            if not dedans or y >= coin + trait:
                continue
            if x < largeur - coin or y >= coin:
                pixels[y][x] = BORD
            elif pixels[y][x] == BLANC:
                pixels[y][x] = PLI
    # The lines within the margins, those beside the fold ending before it.
    gauche, droite = marge + trait, largeur - marge - trait
    y = marge + trait
    for part in LONGUEURS:
        if y + trait > hauteur - marge:
            break
        fin = gauche + arrondi((droite - gauche) * part)
        if y < coin + trait:
            fin = min(fin, largeur - coin - trait - pas + trait)
        for ligne in range(y, y + trait):
            for x in range(gauche, fin):
                pixels[ligne][x] = TEXTE
        y += pas
        if part < 1.0:
            y += pas - trait
    return pixels


def main():
    dossier = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for suffixe, echelle in ECHELLES.items():
        court, long = arrondi(18 * echelle), arrondi(24 * echelle)
        for nom, (largeur, hauteur) in (("ImpPortrait", (court, long)), ("ImpPaysage", (long, court))):
            with open(os.path.join(dossier, nom + suffixe + ".png"), "wb") as fichier:
                fichier.write(png(feuille(largeur, hauteur, echelle)))


if __name__ == "__main__":
    main()
