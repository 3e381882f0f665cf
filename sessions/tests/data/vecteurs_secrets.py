#!/usr/bin/env python3
"""Reference values of the credential digests, computed with hashlib alone,
independently of the controller's code.  One "name=value" line each; texts
are given to the test in the same order it expects them."""
import hashlib
import unicodedata

MARQUEUR = "\u0001"
SEPARATEUR = "\u001f"


def plier(texte):
    texte = texte.replace("\u0131", "i").replace("\u0130", "I")
    texte = unicodedata.normalize("NFD", texte)
    texte = "".join(c for c in texte if not 0x300 <= ord(c) <= 0x36F)
    return unicodedata.normalize("NFC", texte).lower()


def sha256(octets):
    return hashlib.sha256(octets).digest()


def empreinte(alea, mot_de_passe):
    return sha256((alea + mot_de_passe).encode("utf-8")).hex().upper()


def sortir(nom, valeur):
    print(f"{nom}={valeur}")


PAIRES = [
    ("{0F8FAD5B-D9CB-469F-A165-70867728950E}", "Soleil2024!"),
    ("{7C9E6679-7425-40DE-944B-E07FC1F90AE7}", "élève à l'école"),
    ("", ""),
]
for i, (alea, mdp) in enumerate(PAIRES):
    sortir(f"F{i}", empreinte(alea, mdp))

LOGINS = ["Dupont", "dupont", "Élodie", "ELODIE", "elodie", "k\u0131z", "K\u0130Z", "kiz", "KIZ"]
for i, login in enumerate(LOGINS):
    condense = sha256(("$" + plier(login) + "$").encode("utf-8"))
    sortir(f"L{i}", condense.hex().upper())
    sortir(f"LL{i}", sha256(condense).hex().upper())

# Challenge of login "Élodie", folded, with the first fingerprint.
texte = MARQUEUR + plier("Élodie") + SEPARATEUR + empreinte(*PAIRES[0]) + MARQUEUR
cle = hashlib.sha384(texte.encode("utf-8")).digest()
sortir("DefiCle", cle[:32].hex().upper())
sortir("DefiVecteur", cle[32:48].hex().upper())
# The same login compared exactly.
texte = MARQUEUR + "Élodie" + SEPARATEUR + empreinte(*PAIRES[0]) + MARQUEUR
cle = hashlib.sha384(texte.encode("utf-8")).digest()
sortir("DefiExactCle", cle[:32].hex().upper())
sortir("DefiExactVecteur", cle[32:48].hex().upper())

# Conversion of the oldest records: salt from the identifier and password.
alea = hashlib.md5("4217-Soleil2024!".encode("utf-8")).hexdigest().upper()
sortir("ConvAlea", alea)
sortir("ConvF", empreinte(alea, "Soleil2024!"))
sortir("ConvFPlie", empreinte(hashlib.md5("4217-ÉTÉ".encode("utf-8")).hexdigest().upper(), "ete"))
sortir("ConvAleaPlie", hashlib.md5("4217-ÉTÉ".encode("utf-8")).hexdigest().upper())
