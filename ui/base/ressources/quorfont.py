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
from fontTools.pens.transformPen import TransformPen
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


def contour(pen, points, trou=False):
    # Any polygon, turned clockwise (counter-clockwise for a hole) whatever
    # the order of its points.
    n = len(points)
    aire = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n))
    polygone(pen, points if (aire < 0) != trou else points[::-1])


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
    contour(pen, [(round(x), round(y)) for x, y in pts])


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
    contour(pen, pts)


def loupe(pen):
    # A lens and its handle towards the bottom right.
    cercle(pen, 420, 600, 300)
    cercle(pen, 420, 600, 200, trou=True)
    trait(pen, (597, 423), (900, 120), 150)


def avertissement(pen):
    # A triangle with an exclamation mark cut out of it.
    polygone(pen, [(64, 96), (512, 960), (960, 96)])
    rectangle(pen, 457, 380, 567, 720, trou=True)
    cercle(pen, 512, 250, 65, trou=True)


def diffusion(pen):
    # An "i" in a ring.
    cercle(pen, 512, 512, 460)
    cercle(pen, 512, 512, 380, trou=True)
    cercle(pen, 512, 730, 60)
    rectangle(pen, 462, 230, 562, 610)


def insecte(pen):
    cercle(pen, 512, 420, 300)
    cercle(pen, 512, 800, 150)
    for y in (300, 480, 660):
        trait(pen, (140, y), (884, y), 60)


def tourne(points, degres, centre=(512, 512)):
    a = math.radians(degres)
    cx, cy = centre
    return [(round(cx + (x - cx) * math.cos(a) - (y - cy) * math.sin(a)),
             round(cy + (x - cx) * math.sin(a) + (y - cy) * math.cos(a))) for x, y in points]


# Turn of a drawing pointing down towards each direction.
SENS = {"bas": 0, "droite": 90, "haut": 180, "gauche": 270}


def sur_cercle(r, degres, centre=(512, 512)):
    a = math.radians(degres)
    return (round(centre[0] + r * math.cos(a)), round(centre[1] + r * math.sin(a)))


def chevron(pen, sens, taille=1.0):
    # A thick "v" pointing down, turned towards its direction.
    pts = [(128, 640), (512, 256), (896, 640), (784, 752), (512, 480), (240, 752)]
    pts = [(512 + (x - 512) * taille, 512 + (y - 512) * taille) for x, y in pts]
    contour(pen, tourne(pts, SENS[sens]))


def triangle(pen, sens):
    # A filled triangle pointing down, turned towards its direction.
    contour(pen, tourne([(192, 704), (832, 704), (512, 256)], SENS[sens]))


def calendrier(pen):
    # A sheet with its header band, two rings and two rows of days.
    rectangle(pen, 128, 96, 896, 800)
    rectangle(pen, 208, 176, 816, 608, trou=True)
    rectangle(pen, 272, 720, 384, 928)
    rectangle(pen, 640, 720, 752, 928)
    for x in (272, 464, 656):
        for y in (432, 240):
            rectangle(pen, x, y, x + 96, y + 112)


def maison(pen):
    contour(pen, [(512, 928), (64, 496), (192, 496), (192, 96), (432, 96), (432, 352), (592, 352), (592, 96),
                  (832, 96), (832, 496), (960, 496)])


def mobile(pen):
    rectangle(pen, 288, 64, 736, 960)
    rectangle(pen, 352, 224, 672, 864, trou=True)
    cercle(pen, 512, 144, 44, trou=True)


def poignee(pen):
    # The handle on top of a case.
    rectangle(pen, 352, 736, 432, 896)
    rectangle(pen, 592, 736, 672, 896)
    rectangle(pen, 432, 816, 592, 896)


def mallette(pen):
    rectangle(pen, 96, 128, 928, 400)
    rectangle(pen, 96, 464, 928, 736)
    poignee(pen)


def telecopieur(pen):
    # A sheet coming out of the machine, a slot and three keys.
    rectangle(pen, 320, 592, 704, 928)
    rectangle(pen, 384, 656, 640, 864, trou=True)
    rectangle(pen, 128, 96, 896, 592)
    rectangle(pen, 224, 432, 800, 496, trou=True)
    for x in (224, 448, 672):
        rectangle(pen, x, 192, x + 128, 320, trou=True)


def oeil(pen, ferme=False):
    # Two arcs meeting at the corners of the eye, the pupil inside.
    def amande(rx, ry):
        haut = [(512 + rx * math.cos(math.pi * i / 12), 512 + ry * math.sin(math.pi * i / 12)) for i in range(13)]
        bas = [(x, 1024 - y) for x, y in haut[1:-1]][::-1]
        return [(round(x), round(y)) for x, y in haut + bas]
    contour(pen, amande(448, 320))
    contour(pen, amande(368, 240), trou=True)
    cercle(pen, 512, 512, 150)
    if ferme:
        trait(pen, (160, 160), (864, 864), 90)


def fiche_t(pen, pleine):
    # A card bearing a "T": cut out of a full card, or drawn inside a frame.
    if pleine:
        rectangle(pen, 128, 128, 896, 896)
        rectangle(pen, 288, 608, 736, 720, trou=True)
        rectangle(pen, 456, 256, 568, 608, trou=True)
    else:
        cadre(pen)
        rectangle(pen, 320, 608, 704, 704)
        rectangle(pen, 464, 320, 560, 608)


def appareil_photo(pen):
    rectangle(pen, 64, 160, 960, 736)
    rectangle(pen, 352, 736, 672, 864)
    cercle(pen, 512, 448, 216, trou=True)
    cercle(pen, 512, 448, 128)


def carte_contact(pen):
    # A card: a person on the left, lines of text on the right.
    rectangle(pen, 64, 160, 960, 864)
    rectangle(pen, 144, 240, 880, 784, trou=True)
    cercle(pen, 336, 608, 96)
    rectangle(pen, 208, 320, 464, 480)
    for y in (592, 448, 320):
        rectangle(pen, 560, y, 800, y + 64)


def crayon(pen):
    # A horizontal pencil, point to the left, turned to lie along the diagonal.
    contour(pen, tourne([(-40, 512), (120, 624), (690, 624), (690, 400), (120, 400)], 45))
    contour(pen, tourne([(750, 624), (900, 624), (900, 400), (750, 400)], 45))


def punaise(pen):
    rectangle(pen, 320, 800, 704, 896)
    rectangle(pen, 384, 480, 640, 800)
    rectangle(pen, 256, 400, 768, 480)
    rectangle(pen, 480, 96, 544, 400)


def fenetre(pen):
    rectangle(pen, 128, 128, 896, 896)
    rectangle(pen, 208, 208, 816, 736, trou=True)


def fenetres(pen):
    # The front window and the edges of the one behind it.
    rectangle(pen, 128, 128, 704, 704)
    rectangle(pen, 192, 192, 640, 576, trou=True)
    rectangle(pen, 320, 768, 896, 896)
    rectangle(pen, 832, 320, 896, 768)
    rectangle(pen, 320, 704, 384, 768)
    rectangle(pen, 704, 320, 832, 384)


def roue_dentee(pen):
    cercle(pen, 512, 512, 320)
    for i in range(8):
        a = math.pi * i / 4
        trait(pen, (512 + 250 * math.cos(a), 512 + 250 * math.sin(a)),
              (512 + 460 * math.cos(a), 512 + 460 * math.sin(a)), 150)
    cercle(pen, 512, 512, 140, trou=True)


def sablier(pen):
    rectangle(pen, 192, 832, 832, 928)
    rectangle(pen, 192, 96, 832, 192)
    contour(pen, [(288, 832), (736, 832), (512, 500)])
    contour(pen, [(288, 192), (512, 524), (736, 192)])


def points_suspension(pen, vertical=False):
    for t in (224, 512, 800):
        cercle(pen, 512, t, 96) if vertical else cercle(pen, t, 512, 96)


def papillon(pen):
    # Four wings spread apart from the body, and two antennae.
    ellipse(pen, 512, 480, 56, 300)
    for signe in (-1, 1):
        for aile in ([(440, 540), (240, 900), (96, 860), (80, 620)], [(440, 460), (150, 330), (190, 110), (380, 150)]):
            contour(pen, [(512 + signe * (x - 512), y) for x, y in aile])
        trait(pen, (512 + signe * 24, 760), (512 + signe * 120, 930), 40)


def ellipse(pen, cx, cy, rx, ry, trou=False):
    contour(pen, [(round(cx + rx * math.cos(math.pi * i / 16)), round(cy + ry * math.sin(math.pi * i / 16)))
                  for i in range(32)], trou)


def asterisque(pen):
    for a in (90, 30, 150):
        trait(pen, sur_cercle(400, a + 180), sur_cercle(400, a), 150)


def personne(pen):
    cercle(pen, 512, 704, 192)
    contour(pen, [sur_cercle(384, 15 * i, (512, 96)) for i in range(13)])


def personne_contour(pen):
    # The same figure drawn as an outline: a ring and a hollow bust.
    cercle(pen, 512, 704, 192)
    cercle(pen, 512, 704, 112, trou=True)
    contour(pen, [sur_cercle(384, 15 * i, (512, 96)) for i in range(13)])
    contour(pen, [sur_cercle(224, 15 * i, (512, 176)) for i in range(13)], trou=True)


def personne_insigne(pen, insigne):
    # The figure moved to the left, smaller, with a badge at its upper right.
    personne(TransformPen(pen, (0.8, 0, 0, 0.8, 0, 0)))
    insigne(TransformPen(pen, (0.42, 0, 0, 0.42, 560, 560)))


def globe(pen):
    anneau(pen)
    ellipse(pen, 512, 512, 190, 420)
    ellipse(pen, 512, 512, 110, 340, trou=True)
    rectangle(pen, 92, 472, 932, 552)


def disque_barre(pen):
    # A disc crossed by a white bar.
    cercle(pen, 512, 512, 420)
    rectangle(pen, 224, 432, 800, 592, trou=True)


def maillons(pen):
    # Two links of a chain, along the diagonal.
    for x, y in ((144, 440), (400, 360)):
        contour(pen, tourne([(x, y), (x, y + 224), (x + 480, y + 224), (x + 480, y)], 45))
        trou = [(x + 80, y + 64), (x + 80, y + 160), (x + 400, y + 160), (x + 400, y + 64)]
        contour(pen, tourne(trou, 45), trou=True)


def fleche_circulaire(pen):
    # Three quarters of a ring ending in an arrow head.
    debut, fin = 110, 400
    contour(pen, [sur_cercle(400, a) for a in range(debut, fin + 1, 15)] +
            [sur_cercle(280, a) for a in range(fin, debut - 1, -15)])
    a = math.radians(debut)
    ux, uy = math.cos(a), math.sin(a)
    px, py = -uy, ux  # the way the ring goes back at its start
    base = (512 + 340 * ux, 512 + 340 * uy)
    contour(pen, [(round(base[0] + 200 * ux), round(base[1] + 200 * uy)),
                  (round(base[0] - 200 * ux), round(base[1] - 200 * uy)),
                  (round(base[0] + 200 * px), round(base[1] + 200 * py))])


def double_fleche(pen, vertical):
    pts = [(512, 960), (768, 704), (576, 704), (576, 320), (768, 320), (512, 64), (256, 320), (448, 320), (448, 704),
           (256, 704)]
    contour(pen, pts if vertical else tourne(pts, 90))


def cle(pen):
    cercle(pen, 320, 512, 224)
    cercle(pen, 320, 512, 112, trou=True)
    rectangle(pen, 520, 464, 928, 560)
    rectangle(pen, 736, 320, 816, 464)
    rectangle(pen, 864, 352, 928, 464)


def horloge(pen):
    anneau(pen)
    rectangle(pen, 472, 472, 552, 800)
    rectangle(pen, 472, 472, 736, 552)


def immeuble(pen):
    rectangle(pen, 192, 64, 832, 960)
    for x in (272, 464, 656):
        for y in (784, 608, 432):
            rectangle(pen, x, y, x + 96, y + 96, trou=True)
    rectangle(pen, 448, 128, 576, 320, trou=True)


def repondre(pen):
    contour(pen, [(96, 560), (416, 848), (416, 272)])
    contour(pen, [(416, 656), (620, 656), (760, 608), (860, 500), (912, 320), (896, 160), (816, 300), (740, 400),
                  (620, 464), (416, 464)])


def pourcent(pen):
    for cx, cy in ((272, 752), (752, 272)):
        cercle(pen, cx, cy, 160)
        cercle(pen, cx, cy, 80, trou=True)
    trait(pen, (224, 128), (800, 896), 110)


def liste(pen):
    for y in (224, 512, 800):
        rectangle(pen, 128, y - 64, 256, y + 64)
        rectangle(pen, 352, y - 56, 896, y + 56)


def cloche(pen):
    contour(pen, [(128, 256), (896, 256), (896, 336), (784, 432), (752, 672), (656, 800), (512, 848), (368, 800),
                  (272, 672), (240, 432), (128, 336)])
    cercle(pen, 512, 160, 80)
    rectangle(pen, 472, 848, 552, 928)


def trousse_secours(pen):
    rectangle(pen, 96, 128, 928, 736)
    contour(pen, [(432, 272), (432, 384), (320, 384), (320, 480), (432, 480), (432, 592), (592, 592), (592, 480),
                  (704, 480), (704, 384), (592, 384), (592, 272)], trou=True)
    poignee(pen)


def megaphone(pen):
    contour(pen, [(96, 416), (96, 640), (320, 640), (832, 896), (832, 160), (320, 416)])
    rectangle(pen, 864, 448, 944, 608)
    rectangle(pen, 192, 160, 304, 416)


def ballon(pen):
    anneau(pen)
    contour(pen, [sur_cercle(180, 90 + 72 * i) for i in range(5)])


def bulle(pen):
    ellipse(pen, 512, 576, 448, 320)
    ellipse(pen, 512, 576, 368, 240, trou=True)
    contour(pen, [(160, 128), (400, 300), (256, 380)])


def bulles(pen):
    # A discussion: a full bubble in front, the edge of another behind it.
    ellipse(pen, 420, 600, 340, 240)
    contour(pen, [(180, 300), (140, 160), (330, 380)])
    contour(pen, [(640, 380), (900, 380), (960, 470), (960, 640), (880, 760), (790, 790), (800, 700), (860, 620),
                  (860, 500), (800, 440)])
    contour(pen, [(860, 380), (920, 240), (760, 320)])


def avion_papier(pen):
    contour(pen, [(96, 560), (928, 896), (640, 128), (496, 400)])


def couverts(pen):
    # A fork on the left, a knife on the right.
    for x in (192, 288, 384):
        rectangle(pen, x, 608, x + 48, 928)
    rectangle(pen, 192, 544, 432, 640)
    rectangle(pen, 272, 96, 352, 544)
    contour(pen, [(672, 96), (672, 928), (800, 800), (832, 480), (752, 480), (752, 96)])


def arobase(pen):
    anneau(pen)
    cercle(pen, 512, 512, 190)
    cercle(pen, 512, 512, 100, trou=True)
    rectangle(pen, 640, 320, 720, 704)


def trombone(pen):
    contour(pen, tourne([(384, 96), (384, 928), (640, 928), (640, 96)], -30))
    contour(pen, tourne([(448, 160), (448, 864), (576, 864), (576, 160)], -30), trou=True)
    contour(pen, tourne([(488, 320), (488, 736), (536, 736), (536, 320)], -30))


def echange(pen):
    contour(pen, [(96, 640), (352, 896), (352, 720), (928, 720), (928, 560), (352, 560), (352, 384)][::-1])
    contour(pen, [(928, 384), (672, 128), (672, 304), (96, 304), (96, 464), (672, 464), (672, 640)])


def lettres_vs(pen):
    contour(pen, [(64, 896), (192, 896), (304, 352), (416, 896), (544, 896), (368, 128), (240, 128)])
    rectangle(pen, 592, 800, 960, 896)
    rectangle(pen, 592, 464, 688, 896)
    rectangle(pen, 592, 464, 960, 560)
    rectangle(pen, 864, 128, 960, 560)
    rectangle(pen, 592, 128, 960, 224)


def absent(pen):
    # An "A" in a ring.
    anneau(pen)
    trait(pen, (352, 256), (512, 752), 110)
    trait(pen, (672, 256), (512, 752), 110)
    rectangle(pen, 416, 400, 608, 480)


def laurier(pen):
    # Two branches of leaves around an open centre.
    for a in (150, 180, 210, 240, 270, -90, -60, -30, 0, 30):
        cercle(pen, *sur_cercle(340, a), 80)
    rectangle(pen, 472, 96, 552, 240)


def partage(pen):
    for a, b in (((256, 512), (768, 800)), ((256, 512), (768, 224))):
        trait(pen, a, b, 70)
    for cx, cy in ((256, 512), (768, 800), (768, 224)):
        cercle(pen, cx, cy, 130)



def loupe_signe(pen, plus_):
    # The lens with a sign cut out of it.
    loupe(pen)
    rectangle(pen, 300, 570, 540, 630, trou=False)
    if plus_:
        rectangle(pen, 390, 480, 450, 570)
        rectangle(pen, 390, 630, 450, 720)


def feuilles(pen):
    # Two sheets: the one behind shows its top and left edges.
    rectangle(pen, 128, 320, 192, 928)
    rectangle(pen, 192, 864, 672, 928)
    rectangle(pen, 608, 768, 672, 864)
    rectangle(pen, 352, 96, 896, 704)
    rectangle(pen, 416, 160, 832, 640, trou=True)
    for y in (256, 384, 512):
        rectangle(pen, 480, y, 768, y + 48)


def presse_papiers(pen):
    # A board with its clip and the lines of a sheet.
    rectangle(pen, 192, 64, 832, 864)
    rectangle(pen, 256, 128, 768, 800, trou=True)
    rectangle(pen, 384, 800, 640, 960)
    for y in (256, 416, 576):
        rectangle(pen, 352, y, 672, y + 56)


def corbeille(pen):
    # Lid, handle, and a bin with three slots.
    rectangle(pen, 160, 800, 864, 880)
    rectangle(pen, 416, 880, 608, 944)
    contour(pen, [(256, 96), (768, 96), (816, 752), (208, 752)])
    for x in (352, 488, 624):
        rectangle(pen, x, 192, x + 48, 672, trou=True)


def cle_plate(pen):
    # A spanner: a handle along the diagonal, an open jaw at its head.
    trait(pen, (192, 192), (640, 640), 130)
    machoire = [(-200, -150), (-200, 200), (-70, 200), (-70, 40), (70, 40), (70, 200), (200, 200), (200, -150)]
    contour(pen, tourne([(700 + x, 700 + y) for x, y in machoire], -45, (700, 700)))


def somme(pen):
    # A sigma: the sum of a list's rows.
    contour(pen, [(224, 896), (800, 896), (800, 768), (432, 768), (624, 512), (432, 256), (800, 256), (800, 128),
                  (224, 128), (224, 224), (464, 512), (224, 800)])


def dossier(pen):
    # A closed folder: its tab on the left of the top edge, the body below.
    contour(pen, [(96, 160), (928, 160), (928, 704), (480, 704), (416, 800), (96, 800)])


def fichier(pen):
    # A sheet whose top right corner is folded down.
    contour(pen, [(192, 64), (832, 64), (832, 704), (640, 896), (192, 896)])
    contour(pen, [(256, 128), (256, 832), (576, 832), (576, 640), (768, 640), (768, 128)], trou=True)


def disque_dur(pen):
    # A drive seen from the front: a flat case, its light on the right.
    rectangle(pen, 64, 256, 960, 640)
    rectangle(pen, 128, 320, 896, 576, trou=True)
    rectangle(pen, 704, 416, 832, 480)


def arborescence(pen):
    # A box over three, joined by their branches.
    rectangle(pen, 384, 704, 640, 896)
    rectangle(pen, 480, 512, 544, 704)
    rectangle(pen, 160, 480, 864, 544)
    for x in (160, 480, 800):
        rectangle(pen, x, 352, x + 64, 480)
        rectangle(pen, x - 96, 128, x + 160, 352)


def imprimante(pen):
    # A printer: the sheet fed in at the back, the body with its light, the
    # printed sheet coming out in front.
    rectangle(pen, 256, 672, 768, 928)
    rectangle(pen, 320, 736, 704, 864, trou=True)
    rectangle(pen, 96, 288, 928, 672)
    rectangle(pen, 768, 544, 832, 608, trou=True)
    rectangle(pen, 256, 64, 768, 288)
    rectangle(pen, 320, 128, 704, 288, trou=True)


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
    "C_icon_bug": insecte, "C_icon_search": loupe, "C_icon_warning_sign": avertissement,
    "C_icon_diffuser_information": diffusion,
    "C_icon_calendar": calendrier, "C_icon_calendar_empty": calendrier, "C_icon_calendar_large": calendrier,
    "C_icon_chevron_up": lambda p: chevron(p, "haut"), "C_icon_chevron_down": lambda p: chevron(p, "bas"),
    "C_icon_chevron_left": lambda p: chevron(p, "gauche"), "C_icon_chevron_right": lambda p: chevron(p, "droite"),
    "C_icon_angle_up": lambda p: chevron(p, "haut", 0.7), "C_icon_angle_down": lambda p: chevron(p, "bas", 0.7),
    "C_icon_angle_left": lambda p: chevron(p, "gauche", 0.7),
    "C_icon_angle_right": lambda p: chevron(p, "droite", 0.7),
    "C_icon_fleche_num": lambda p: triangle(p, "droite"), "C_icon_fleche_num_bas": lambda p: triangle(p, "bas"),
    "C_icon_fleche_num_gauche": lambda p: triangle(p, "gauche"),
    "C_icon_home": maison, "C_icon_mobile_phone": mobile, "C_icon_briefcase": mallette,
    "C_icon_tel_fax": telecopieur, "C_icon_eye_open": oeil, "C_icon_eye_close": lambda p: oeil(p, True),
    "C_icon_fiche_T": lambda p: fiche_t(p, True), "C_icon_fiche_t_vide": lambda p: fiche_t(p, False),
    "C_icon_photo": appareil_photo, "C_icon_camera": appareil_photo, "C_icon_uniF2BC": carte_contact,
    "C_icon_pencil": crayon, "C_icon_editeur": crayon, "C_icon_zoom_in": lambda p: loupe_signe(p, True),
    "C_icon_zoom_out": lambda p: loupe_signe(p, False), "C_icon_copier_liste": feuilles,
    "C_icon_coller_liste": presse_papiers, "C_icon_trash": corbeille, "C_icon_wrench": cle_plate,
    "C_icon_cumul_liste": somme, "C_icon_pushpin": punaise, "C_icon_uniF2D0": fenetre, "C_icon_uniF2D2": fenetres,
    "C_icon_cog": roue_dentee, "C_icon_parametre": roue_dentee, "C_icon_orvik_permanence": sablier,
    "C_icon_ellipsis_horizontal": points_suspension,
    "C_icon_ellipsis_vertical": lambda p: points_suspension(p, True),
    "C_icon_papillon_notif": papillon, "C_icon_papillon_notif_cercle": papillon,
    "C_icon_asterisk": asterisque, "C_icon_user": personne, "C_icon_eleve": personne,
    "C_icon_utilisateur": personne, "C_icon_uniF2C0": personne_contour,
    "C_icon_super_administrateur": lambda p: personne_insigne(p, etoile),
    "C_icon_administrateur_base": lambda p: personne_insigne(p, roue_dentee), "C_icon_info_sondage_publier": globe, "C_icon_globe": globe,
    "C_icon_pastille_evaluation": disque, "C_icon_ne_pas_deranger": disque_barre,
    "C_icon_sens_interdit": disque_barre, "C_icon_lien_entrepartie": maillons, "C_icon_link": maillons,
    "C_icon_chaine": maillons, "C_icon_repeat": fleche_circulaire, "C_icon_refresh": fleche_circulaire,
    "C_icon_resize_vertical": lambda p: double_fleche(p, True),
    "C_icon_resize_horizontal": lambda p: double_fleche(p, False), "C_icon_cle": cle, "C_icon_time": horloge,
    "C_icon_entreprise": immeuble, "C_icon_building": immeuble, "C_icon_reply": repondre,
    "C_icon_percent": pourcent, "C_icon_list": liste, "C_icon_bell": cloche, "C_icon_medkit": trousse_secours,
    "C_icon_bullhorn": megaphone, "C_icon_ballon_foot": ballon, "C_icon_comment_vide": bulle, "C_icon_comments": bulles,
    "C_icon_envoyer": avion_papier, "C_icon_food": couverts, "C_icon_arobase": arobase,
    "C_icon_piece_jointe": trombone, "C_icon_paper_clip": trombone, "C_icon_alternance": echange,
    "C_icon_exchange": echange, "C_icon_question": question, "C_icon_vs": lettres_vs,
    "C_icon_competence_absent": absent, "C_icon_livret_competence": laurier, "C_icon_fiche_cours_partage": partage,
    "C_icon_share": partage, "C_icon_folder_close": dossier, "C_icon_file_alt": fichier, "C_icon_hdd": disque_dur,
    "C_icon_sitemap": arborescence, "C_icon_print": imprimante,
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
