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
    'bas_tests|tests|bas/tests|bas/tests/BasTest.cpp|bas',
    'haut_tests|tests|haut/tests|haut/tests/HautTest.cpp|haut',
    'voisin_tests|tests|voisin/tests|voisin/tests/VoisinTest.cpp|voisin',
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
    'bas/tests/BasEssai.h': '#pragma once\n#include "bas/Bas.h"\n',
    'bas/tests/BasTest.cpp': '#include "bas/tests/BasEssai.h"\n#include "tests/support/Aide.h"\n',
    # The tests of the upper library reach the lower one through it, and the
    # lower one's test fixtures; support headers count as their includer's.
    'haut/tests/HautTest.cpp': ('#include "haut/Haut.h"\n#include "bas/Bas.h"\n'
                                '#include "bas/tests/BasEssai.h"\n#include "tests/support/Aide.h"\n'),
    'tests/support/Aide.h': '#pragma once\n',
    'voisin/tests/VoisinTest.cpp': '#include "voisin/Voisin.h"\n',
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
            ('haut/Haut.h', 'bas/tests/BasEssai.h', 'bas_tests'),  # a library reaching into tests
            ('voisin/tests/VoisinTest.cpp', 'bas/tests/BasEssai.h', 'bas_tests'),  # another stack's fixture
            # a support header reaching above one of its includers (bas_tests)
            ('tests/support/Aide.h', 'haut/Haut.h', 'haut'),
        ]
        for chemin, inclus, cible in cas:
            with self.subTest(chemin=chemin, inclus=inclus):
                changements = {chemin: SAIN[chemin] + f'\n#include "{inclus}"\n'}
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
