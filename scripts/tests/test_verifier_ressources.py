"""The check of resource names on small trees: what two files clash on, and
what belongs to one file alone."""
import importlib.util
import os
import unittest

ICI = os.path.dirname(os.path.abspath(__file__))
chargement = importlib.util.spec_from_file_location('verifier_ressources',
                                              os.path.join(ICI, '..', 'verifier-ressources.py'))
verifier_ressources = importlib.util.module_from_spec(chargement)
chargement.loader.exec_module(verifier_ressources)


def noms(fichiers):
    return [(espace, nom, [c for c, _ in lieux]) for espace, nom, lieux in verifier_ressources.conflits(fichiers)]


class Conflits(unittest.TestCase):
    def test_deux_fichiers_un_nom(self):
        fichiers = {
            'a/Profils.h': 'namespace Quorlin {\nQL_RESSOURCE(Profils, RS_Nom, u"Nom")\n}\n',
            'b/Courriel.h': 'namespace Quorlin {\n\nQL_RESSOURCE(Courriel, RS_Nom, u"Nom :")\n}\n',
        }
        self.assertEqual(verifier_ressources.conflits(fichiers),
                         [('Quorlin', 'RS_Nom', [('a/Profils.h', 2), ('b/Courriel.h', 3)])])

    def test_ce_qui_ne_se_heurte_pas(self):
        cas = {
            'namespaces apart': {
                'a.h': 'namespace Quorlin {\nQL_RESSOURCE(A, RS_Nom, u"Nom")\n}\n',
                'b.h': 'namespace Quorlin::Web {\nQL_RESSOURCE(B, RS_Nom, u"Nom :")\n}\n',
            },
            'unnamed namespace': {
                'a.h': 'namespace Quorlin {\nQL_RESSOURCE(A, RS_Nom, u"Nom")\n}\n',
                'b.cpp': 'namespace Quorlin {\nnamespace {\nQL_RESSOURCE(B, RS_Nom, u"Nom :")\n}\n}\n',
            },
            'in a function': {
                'a.h': 'namespace Quorlin {\nQL_RESSOURCE(A, RS_Nom, u"Nom")\n}\n',
                'b.cpp': 'namespace Quorlin {\nvoid f() {\n  QL_RESSOURCE(B, RS_Nom, u"Nom :")\n}\n}\n',
            },
            'comment and text': {
                'a.h': 'namespace Quorlin {\nQL_RESSOURCE(A, RS_Nom, u"Nom")\n}\n',
                'b.h': 'namespace Quorlin {\n// QL_RESSOURCE(B, RS_Nom, u"x")\n'
                       'QL_RESSOURCE(B, RS_Texte, u"QL_RESSOURCE(B, RS_Nom, { })")\n}\n',
            },
            'one file twice': {
                'a.h': 'namespace Quorlin {\nQL_RESSOURCE(A, RS_Nom, u"Nom")\n}\nnamespace Quorlin {\n}\n',
            },
        }
        for nom, fichiers in cas.items():
            with self.subTest(nom):
                self.assertEqual(noms(fichiers), [])

    def test_lignes_apres_un_texte_sur_plusieurs_lignes(self):
        fichiers = {
            'a.h': 'namespace Quorlin {\nQL_RESSOURCE(A, RS_Long,\n  u"un {"\n  u"deux")\nQL_RESSOURCE(A, RS_Nom, u"N")\n}\n',
            'b.h': 'namespace Quorlin {\nQL_RESSOURCE(B, RS_Nom, u"N")\n}\n',
        }
        self.assertEqual(verifier_ressources.conflits(fichiers),
                         [('Quorlin', 'RS_Nom', [('a.h', 5), ('b.h', 2)])])


if __name__ == '__main__':
    unittest.main()
