#!/usr/bin/env python3
"""Checks that no two files declare a resource text under one name.

A resource text (QL_RESSOURCE) is an inline variable: two headers that give
one name in one namespace two texts compile, each unit apart, and the link
keeps one of them, so that a screen shows another screen's text ("Nom :"
for "Nom").  It fails, naming the files and lines, when the same name is
declared in the same namespace by two files; a name in an unnamed
namespace, or inside a class or a function, belongs to its file alone.

usage: verifier-ressources.py <source folder>
"""
import os
import re
import sys

EXTENSIONS = ('.h', '.hpp', '.cpp', '.cc', '.inc')
IGNORES = {'build', 'node_modules', '.git'}
JETONS = re.compile(r'\bnamespace\s*([\w:]*)\s*\{|\{|\}|\bQL_RESSOURCE\(\s*\w+\s*,\s*(\w+)\s*,|\n')


def sans_commentaires_ni_chaines(texte):
    """The text with its comments and string literals blanked, lines kept."""
    def blanc(m):
        return '\n' * m.group(0).count('\n')
    return re.sub(r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|u?8?"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])\'',
                  lambda m: blanc(m) if not m.group(0).startswith(('"', 'u"', 'u8"')) else '""',
                  texte, flags=re.S)


def declarations(texte):
    """(namespace, name, line) of each resource declared at namespace scope
    outside an unnamed namespace."""
    resultat = []
    pile = []          # (depth, namespace name) of the namespaces open
    profondeur = 0
    ligne = 1
    for m in JETONS.finditer(sans_commentaires_ni_chaines(texte)):
        jeton = m.group(0)
        if jeton == '\n':
            ligne += 1
        elif jeton.startswith('namespace'):
            profondeur += 1
            pile.append((profondeur, m.group(1) or None))
        elif jeton == '{':
            profondeur += 1
        elif jeton == '}':
            if pile and pile[-1][0] == profondeur:
                pile.pop()
            profondeur -= 1
        elif profondeur == len(pile) and all(nom for _, nom in pile):
            resultat.append(('::'.join(nom for _, nom in pile), m.group(2), ligne))
    return resultat


def conflits(fichiers):
    """fichiers: {path: text}.  The names declared by more than one file, as
    (namespace, name, [(path, line)...])."""
    vus = {}
    for chemin, texte in sorted(fichiers.items()):
        for espace, nom, ligne in declarations(texte):
            vus.setdefault((espace, nom), []).append((chemin, ligne))
    return [(espace, nom, lieux) for (espace, nom), lieux in sorted(vus.items())
            if len({chemin for chemin, _ in lieux}) > 1]


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    racine = argv[1]
    fichiers = {}
    for dossier, sous, noms in os.walk(racine):
        sous[:] = [s for s in sous if s not in IGNORES and not s.startswith('build')]
        for nom in noms:
            if nom.endswith(EXTENSIONS):
                chemin = os.path.join(dossier, nom)
                with open(chemin, encoding='utf-8', errors='replace') as f:
                    fichiers[os.path.relpath(chemin, racine)] = f.read()
    trouves = conflits(fichiers)
    for espace, nom, lieux in trouves:
        print(f'{espace}::{nom} is declared by ' + ', '.join(f'{c}:{l}' for c, l in lieux), file=sys.stderr)
    if trouves:
        print(f'{len(trouves)} resource name(s) declared by several files: give each its unit\'s prefix',
              file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
