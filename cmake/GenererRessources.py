#!/usr/bin/env python3
"""Lists the resource strings declared with QL_RESSOURCE in the sources of a
program and writes the C++ file that embeds that list (the "DRC" resource)
in the program and routes its resource strings through the translation
dictionary.

The list: one "#define <Unit>_<Name> <five digits>" line per string, then a
string table whose lines are a tab, the name, ",", a tab, L and the French
text between double quotes.  Text in Windows-1252; characters outside it,
control characters, backslashes and double quotes written as escapes.
Identifiers number the strings from 1 in the order of their names, so they
are the same for the same sources.

With --bibliotheque FOLDER PROGRAM VERSION it also writes, in FOLDER, the
program's resource library in its source language (PROGRAM.ressources: a zip
of "VERSION" and "CHAINES.1036", the French texts) and the settings file that
names it (PROGRAM.lng), so that the program starts with its own texts.

usage: GenererRessources.py OUTPUT.cpp [--bibliotheque FOLDER PROGRAM VERSION] FOLDER...
"""
import os
import re
import sys
import zipfile
from xml.sax.saxutils import escape

DECLARATION = re.compile(r'QL_RESSOURCE\s*\(\s*(\w+)\s*,\s*(\w+)\s*,\s*((?:u8?"(?:[^"\\\n]|\\.)*"\s*)+)\)')
LITTERAL = re.compile(r'u8?"((?:[^"\\\n]|\\.)*)"')
SIMPLES = {'n': '\n', 't': '\t', 'r': '\r', '\\': '\\', '"': '"', "'": "'", '?': '?',
           'a': '\a', 'b': '\b', 'f': '\f', 'v': '\v', '0': '\0'}


def sans_commentaires(texte):
    """The text with its comments blanked, string and character literals kept."""
    sortie, i, n = [], 0, len(texte)
    while i < n:
        c = texte[i]
        if c == '/' and texte.startswith('//', i):
            fin = texte.find('\n', i)
            i = n if fin < 0 else fin
        elif c == '/' and texte.startswith('/*', i):
            fin = texte.find('*/', i + 2)
            i = n if fin < 0 else fin + 2
            sortie.append(' ')
        elif c in '"\'':
            j = i + 1
            while j < n and texte[j] != c and texte[j] != '\n':
                j += 2 if texte[j] == '\\' else 1
            sortie.append(texte[i:j + 1])
            i = j + 1
        else:
            sortie.append(c)
            i += 1
    return ''.join(sortie)


def decoder(litteral):
    r, i = [], 0
    while i < len(litteral):
        c = litteral[i]
        if c != '\\':
            r.append(c)
            i += 1
            continue
        e = litteral[i + 1]
        if e in 'uU':
            longueur = 4 if e == 'u' else 8
            r.append(chr(int(litteral[i + 2:i + 2 + longueur], 16)))
            i += 2 + longueur
        elif e == 'x':
            j = i + 2
            while j < len(litteral) and litteral[j] in '0123456789abcdefABCDEF':
                j += 1
            r.append(chr(int(litteral[i + 2:j], 16)))
            i = j
        elif e in SIMPLES:
            r.append(SIMPLES[e])
            i += 2
        else:
            raise ValueError('unknown escape \\' + e)
    return ''.join(r)


def echapper(texte):
    r = []
    for c in texte:
        if c == '\\':
            r.append('\\\\')
        elif c == '"':
            r.append('\\"')
        elif c == '\r':
            r.append('\\r')
        elif c == '\n':
            r.append('\\n')
        elif c == '\t':
            r.append('\\t')
        elif ord(c) < 0x20 or ord(c) == 0x7F:
            r.append('\\x%04x' % ord(c))
        else:
            try:
                c.encode('cp1252')
                r.append(c)
            except UnicodeEncodeError:
                for unite in c.encode('utf-16-le').hex(' ', 2).split():
                    r.append('\\x' + unite[2:4] + unite[0:2])
    return ''.join(r)


def lire_declarations(dossiers):
    chaines = {}
    for dossier in dossiers:
        for racine, sous_dossiers, fichiers in os.walk(dossier):
            sous_dossiers[:] = sorted(d for d in sous_dossiers if d not in ('tests', 'bench') and not d.startswith('.'))
            for nom in sorted(fichiers):
                if not nom.endswith(('.h', '.cpp')):
                    continue
                chemin = os.path.join(racine, nom)
                with open(chemin, encoding='utf-8') as f:
                    texte = sans_commentaires(f.read())
                for m in DECLARATION.finditer(texte):
                    if m.group(0).startswith('QL_RESSOURCE(NomUnite'):
                        continue
                    cle = m.group(1) + '_' + m.group(2)
                    valeur = ''.join(decoder(l) for l in LITTERAL.findall(m.group(3)))
                    if cle in chaines and chaines[cle][0] != valeur:
                        sys.exit('%s: %s is declared twice with different texts (also in %s)'
                                 % (chemin, cle, chaines[cle][1]))
                    chaines.setdefault(cle, (valeur, chemin))
    return chaines


def ecrire_si_change(chemin, octets):
    if os.path.exists(chemin):
        with open(chemin, 'rb') as f:
            if f.read() == octets:
                return
    temporaire = chemin + '.tmp'
    with open(temporaire, 'wb') as f:
        f.write(octets)
    os.replace(temporaire, chemin)


def ecrire_bibliotheque(dossier, programme, version, chaines, noms):
    """The source-language library and the settings file naming it."""
    lignes = ['<?xml version="1.0" encoding="UTF-8"?>', '<chaines>']
    for i, nom in enumerate(noms):
        lignes.append('<chaine numero="%d" cle="%s">%s</chaine>' % (i + 1, nom, escape(chaines[nom][0])))
    lignes.append('</chaines>')
    xml = '\n'.join(lignes).encode('utf-8')
    import io
    tampon = io.BytesIO()
    with zipfile.ZipFile(tampon, 'w', zipfile.ZIP_DEFLATED) as z:
        # Fixed dates, so that the same sources give the same bytes.
        for nom, contenu in (('VERSION', version.encode('ascii')), ('CHAINES.1036', xml)):
            info = zipfile.ZipInfo(nom, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, contenu)
    os.makedirs(dossier, exist_ok=True)
    ecrire_si_change(os.path.join(dossier, programme + '.ressources'), tampon.getvalue())
    lng = '[Module_1]\r\nFichier=%s.ressources\r\nLangues=1036\r\n' % programme
    ecrire_si_change(os.path.join(dossier, programme + '.lng'), lng.encode('ascii'))


def main():
    sortie, dossiers = sys.argv[1], sys.argv[2:]
    bibliotheque = None
    if dossiers[:1] == ['--bibliotheque']:
        bibliotheque, dossiers = dossiers[1:4], dossiers[4:]
    chaines = lire_declarations(dossiers)
    noms = sorted(chaines)
    if len(noms) > 99999:
        sys.exit('too many resource strings')
    lignes = ['#define %s %05d' % (nom, i + 1) for i, nom in enumerate(noms)]
    lignes += ['', 'STRINGTABLE', 'BEGIN']
    lignes += ['\t%s,\tL"%s"' % (nom, echapper(chaines[nom][0])) for nom in noms]
    lignes += ['END', '']
    drc = '\r\n'.join(lignes).encode('cp1252')

    octets = ',\n'.join(', '.join(str(b) for b in drc[i:i + 24]) for i in range(0, len(drc), 24))
    cpp = ('// Generated from the QL_RESSOURCE declarations of the program\'s sources.\n'
           '#include "foundation/Traduction.h"\n'
           '#include "platform/rtl/Flux.h"\n\n'
           'namespace {\n\n'
           'const unsigned char DRC[] = {\n' + octets + '\n};\n\n'
           'struct TInscription {\n'
           '  TInscription() {\n'
           '    ::Quorlin::InscrireRessource(u"DRC", u"RCDATA", DRC, sizeof DRC);\n'
           '    ::Quorlin::InstallerTraductionRessources();\n'
           '  }\n'
           '} GInscription;\n\n'
           '} // namespace\n')
    if bibliotheque:
        ecrire_bibliotheque(bibliotheque[0], bibliotheque[1], bibliotheque[2], chaines, noms)
    ancien = None
    if os.path.exists(sortie):
        with open(sortie, encoding='utf-8') as f:
            ancien = f.read()
    if ancien != cpp:
        with open(sortie, 'w', encoding='utf-8') as f:
            f.write(cpp)


if __name__ == '__main__':
    main()
