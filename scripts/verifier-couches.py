#!/usr/bin/env python3
"""Checks that the tree's libraries form a one-way stack.

Reads the targets that CMake wrote to its build folder ("couches.txt": one line
per library, program, test, benchmark or fuzz target with its folder, its
sources and the project targets it links) and every quoted include of the
tree's C++ files.  It fails, naming file and line, when a file includes a
header of a library that its own target does not link, directly or through
the libraries it links; and when the libraries' declared links close a cycle.

usage: verifier-couches.py <source folder> <couches.txt>
"""
import os
import re
import sys

INCLUSION = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
EXTENSIONS = ('.h', '.hpp', '.cpp', '.cc', '.inc')
IGNORES = {'build', 'node_modules', '.git'}


class Cible:
    def __init__(self, nom, genre, dossier, sources, liens):
        self.nom = nom
        self.genre = genre          # library, program, tests, bench, fuzz
        self.dossier = dossier      # folder of its sources, relative to the tree
        self.sources = sources      # relative paths
        self.liens = liens          # project targets it links directly


def lire_cibles(chemin):
    cibles = {}
    with open(chemin, encoding='utf-8') as f:
        for ligne in f:
            ligne = ligne.rstrip('\n')
            if not ligne or ligne.startswith('#'):
                continue
            nom, genre, dossier, sources, liens = ligne.split('|')
            dossier = dossier.strip('/')
            sources = [s for s in sources.split(';') if s]
            if genre == 'library' and sources:
                # A library made in a sub-folder of its build file's (the
                # test support of a folder) owns that sub-folder.
                commun = os.path.commonpath(['/' + os.path.dirname(s) for s in sources])[1:]
                if dans(commun, dossier):
                    dossier = commun
            cibles[nom] = Cible(nom, genre, dossier, sources, [l for l in liens.split(';') if l])
    for c in cibles.values():
        c.liens = [l for l in c.liens if l in cibles and l != c.nom]
    return cibles


def fermeture(cibles):
    """Every target's links, direct and through the libraries it links."""
    resultat = {}
    for nom in cibles:
        vus = set()
        a_voir = list(cibles[nom].liens)
        while a_voir:
            lien = a_voir.pop()
            if lien not in vus:
                vus.add(lien)
                a_voir.extend(cibles[lien].liens)
        vus.discard(nom)
        resultat[nom] = vus
    return resultat


def cycles(cibles):
    """The cycles closed by the libraries' links, each as a list of names."""
    trouves = []
    etat = {}

    def visiter(nom, pile):
        etat[nom] = 1
        pile.append(nom)
        for lien in cibles[nom].liens:
            if etat.get(lien) == 1:
                trouves.append(pile[pile.index(lien):] + [lien])
            elif lien not in etat:
                visiter(lien, pile)
        pile.pop()
        etat[nom] = 2

    for nom in sorted(cibles):
        if nom not in etat:
            visiter(nom, [])
    return trouves


def dans(chemin, dossier):
    return dossier == '' or chemin == dossier or chemin.startswith(dossier + '/')


class Proprietaires:
    """Which targets a file belongs to: the targets that list it among their
    sources, else (headers) the target whose folder holds it most closely.
    A library's tests/ and bench/ folders belong to its tests and benchmarks.
    Headers of the tests' support folder and of the fuzz targets belong to
    nobody: they are compiled as part of the file that includes them, and
    their includes are checked as that file's own."""

    RANG = {'library': 0, 'tests': 1, 'bench': 1, 'program': 2, 'fuzz': 3}
    SUPPORT = ('tests/support/', 'fuzz/')

    def __init__(self, cibles):
        self.par_source = {}
        for c in cibles.values():
            for s in c.sources:
                self.par_source.setdefault(s, []).append(c.nom)
        # A target without sources of its own (headers only, or generated)
        # owns no folder.
        self.dossiers = sorted((c for c in cibles.values() if c.sources),
                               key=lambda c: (-len(c.dossier), self.RANG[c.genre], c.nom))

    def de(self, chemin):
        """The targets a file is compiled in; [] for a support header."""
        noms = self.par_source.get(chemin)
        if noms:
            return noms
        if chemin.startswith(self.SUPPORT) and not chemin.endswith('.cpp'):
            return []
        for c in self.dossiers:
            if dans(chemin, c.dossier):
                return [c.nom]
        return None


def fichiers(racine):
    for dossier, sous, noms in os.walk(racine):
        sous[:] = sorted(d for d in sous if d not in IGNORES and not d.startswith('build'))
        for n in sorted(noms):
            if n.endswith(EXTENSIONS):
                yield os.path.relpath(os.path.join(dossier, n), racine)


def inclusions(racine, chemin, memoire):
    """The tree's files that a file includes by a quoted path, with lines."""
    if chemin not in memoire:
        trouvees = []
        with open(os.path.join(racine, chemin), encoding='utf-8', errors='replace') as f:
            for numero, ligne in enumerate(f, 1):
                m = INCLUSION.match(ligne)
                if m and '/' in m.group(1):
                    inclus = os.path.normpath(m.group(1))
                    if os.path.isfile(os.path.join(racine, inclus)):
                        trouvees.append((numero, m.group(1), inclus))
        memoire[chemin] = trouvees
    return memoire[chemin]


def verifier(racine, chemin_cibles):
    cibles = lire_cibles(chemin_cibles)
    erreurs = []
    bibliotheques = {n: c for n, c in cibles.items() if c.genre == 'library'}
    for cycle in cycles(bibliotheques):
        erreurs.append('libraries link one another: ' + ' -> '.join(cycle))
    liens = fermeture(cibles)
    proprietaires = Proprietaires(cibles)
    # The library whose folder holds a test or benchmark folder.
    dossiers_bibliotheques = {c.dossier: n for n, c in bibliotheques.items() if c.sources}
    bases = {n: dossiers_bibliotheques.get(os.path.dirname(c.dossier))
             for n, c in cibles.items() if c.genre in ('tests', 'bench')}

    lues = {}

    def examiner(chemin, source, vus):
        for numero, texte, inclus in inclusions(racine, chemin, lues):
            cibles_incluses = proprietaires.de(inclus)
            if cibles_incluses == []:
                # A support header: its includes count as the includer's.
                if inclus not in vus:
                    vus.add(inclus)
                    examiner(inclus, source, vus)
                continue
            if cibles_incluses is None:
                continue
            cible = cibles_incluses[0]
            if cible == source or cible in liens[source]:
                continue
            # The fixtures of a library's tests and benchmarks serve the
            # tests, benchmarks and fuzz targets that may use that library.
            base = bases.get(cible)
            if base and cibles[source].genre != 'library' and (base == source or base in liens[source]):
                continue
            erreurs.append(f'{chemin}:{numero}: {source} includes "{texte}" of {cible}, '
                           f'which is not among the libraries it links')

    for chemin in fichiers(racine):
        for source in proprietaires.de(chemin) or []:
            examiner(chemin, source, set())
    return sorted(set(erreurs), key=erreurs.index)


def main(arguments):
    if len(arguments) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    erreurs = verifier(arguments[0], arguments[1])
    for e in erreurs:
        print(e)
    if erreurs:
        print(f'{len(erreurs)} layering fault(s)')
        return 1
    print('the libraries form a one-way stack')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
