"""The layering check on a tiny tree: two stacked libraries, one beside them,
and the tests of the upper one."""
import importlib.util
import os
import tempfile
import unittest

ICI = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location('verifier_couches',
                                              os.path.join(ICI, '..', 'verifier-couches.py'))
verifier_couches = importlib.util.module_from_spec(spec)
spec.loader.exec_module(verifier_couches)

CIBLES = [
    # name|kind|folder|sources|links
    'bas|library|bas|bas/Bas.cpp|',
    'haut|library|haut|haut/Haut.cpp;haut/Autre.cpp|bas',
    'voisin|library|voisin|voisin/Voisin.cpp|',
    'haut_tests|tests|haut|haut/tests/HautTest.cpp|haut',
]


def arbre(racine, fichiers, cibles=CIBLES):
    for chemin, texte in fichiers.items():
        complet = os.path.join(racine, chemin)
        os.makedirs(os.path.dirname(complet), exist_ok=True)
        with open(complet, 'w', encoding='utf-8') as f:
            f.write(texte)
    chemin_cibles = os.path.join(racine, 'couches.txt')
    with open(chemin_cibles, 'w', encoding='utf-8') as f:
        f.write('\n'.join(cibles) + '\n')
    return chemin_cibles


SAIN = {
    'bas/Bas.h': '#pragma once\n',
    'bas/Bas.cpp': '#include "bas/Bas.h"\n#include <vector>\n',
    'haut/Haut.h': '#pragma once\n#include "bas/Bas.h"\n',
    'haut/Haut.cpp': '#include "haut/Haut.h"\n',
    'haut/Autre.cpp': '#include "Haut.h"\n',
    'voisin/Voisin.h': '#pragma once\n',
    'voisin/Voisin.cpp': '#include "voisin/Voisin.h"\n',
    # The tests of the upper library reach the lower one through it.
    'haut/tests/HautTest.cpp': '#include "haut/Haut.h"\n#include "bas/Bas.h"\n',
}


class VerificateurCouches(unittest.TestCase):
    def verifier(self, changements, cibles=CIBLES):
        with tempfile.TemporaryDirectory() as racine:
            fichiers = dict(SAIN)
            fichiers.update(changements)
            return verifier_couches.verifier(racine, arbre(racine, fichiers, cibles))

    def test_l_arbre_sain_passe(self):
        self.assertEqual(self.verifier({}), [])

    def test_les_inclusions_fautives_sont_nommees(self):
        cas = [
            # planted where, what it includes, the library named
            ('bas/Bas.cpp', 'haut/Haut.h', 'haut'),         # upward
            ('haut/Haut.cpp', 'voisin/Voisin.h', 'voisin'),  # undeclared
            ('bas/Bas.h', 'haut/tests/Aide.h', 'haut_tests'),  # a library reaching into tests
        ]
        for chemin, inclus, cible in cas:
            with self.subTest(chemin=chemin, inclus=inclus):
                changements = {chemin: SAIN[chemin] + f'\n#include "{inclus}"\n',
                               'haut/tests/Aide.h': '#pragma once\n'}
                erreurs = self.verifier(changements)
                self.assertEqual(len(erreurs), 1, erreurs)
                ligne = len(SAIN[chemin].splitlines()) + 2
                self.assertTrue(erreurs[0].startswith(f'{chemin}:{ligne}: '), erreurs[0])
                self.assertIn(f'"{inclus}" of {cible}', erreurs[0])

    def test_un_cycle_de_liens_est_refuse(self):
        cibles = [c.replace('bas|library|bas|bas/Bas.cpp|', 'bas|library|bas|bas/Bas.cpp|haut')
                  for c in CIBLES]
        erreurs = self.verifier({}, cibles)
        self.assertEqual(erreurs, ['libraries link one another: bas -> haut -> bas'])


if __name__ == '__main__':
    unittest.main()
