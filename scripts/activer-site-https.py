#!/usr/bin/env python3
"""Switches the controller's HTTPS administration site on (or off) in its
settings file, the one the controller names on its "Paramètres :" line at
start-up.  Run it as the controller's account, the controller stopped; the
site listens at the next start.

    python3 activer-site-https.py FICHIER [--port PORT] [--http] [--desactiver]

PORT: 443 for root, 8443 for any other account (a port below 1024 is only
open to root or to a program given CAP_NET_BIND_SERVICE).  Without a
certificate bound to its port, the site shows the controller's self-signed
certificate ("CertificatAdministrationADistance.pem" of its data folder).
"""
import argparse
import fcntl
import os
import sys
import tempfile
import xml.etree.ElementTree as ET

ELEMENT = "PARAMETRESSERVICEWEBADMIN"


def main():
    analyse = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    analyse.add_argument("fichier", help="the controller's settings file (RoduruzivaVN.xcfg)")
    analyse.add_argument("--port", type=int, default=443 if os.geteuid() == 0 else 8443)
    analyse.add_argument("--http", action="store_true", help="plain HTTP instead of HTTPS")
    analyse.add_argument("--desactiver", action="store_true", help="switch the site off")
    a = analyse.parse_args()
    if not 0 < a.port < 65536:
        sys.exit(f"Port invalide : {a.port}")
    if not os.path.isfile(a.fichier):
        sys.exit(f"Le fichier \"{a.fichier}\" n'existe pas : le contrôleur l'écrit à son premier démarrage "
                 "(ligne « Paramètres : »).")
    # The controller's own lock on its settings file.
    with open(a.fichier + ".verrou", "a+") as verrou:
        fcntl.flock(verrou, fcntl.LOCK_EX)
        arbre = ET.parse(a.fichier)
        racine = arbre.getroot()
        for ancien in racine.findall(ELEMENT):
            racine.remove(ancien)
        element = ET.SubElement(racine, ELEMENT, {"VERSION": "1"})
        if not a.desactiver:
            for nom, valeur in (("ADMINISTRABLE", "1"), ("SECURISE", "false" if a.http else "true"),
                                ("PORTTCP", str(a.port))):
                ET.SubElement(element, nom).text = valeur
        # Replaced whole, with the file's own mode, never half written.
        mode = os.stat(a.fichier).st_mode & 0o7777
        dossier = os.path.dirname(os.path.abspath(a.fichier))
        descripteur, temporaire = tempfile.mkstemp(dir=dossier, prefix=".site-https-")
        try:
            with os.fdopen(descripteur, "wb") as sortie:
                arbre.write(sortie, encoding="UTF-8", xml_declaration=True)
                sortie.flush()
                os.fsync(sortie.fileno())
            os.chmod(temporaire, mode)
            os.replace(temporaire, a.fichier)
        except BaseException:
            os.unlink(temporaire)
            raise
    if a.desactiver:
        print("Site d'administration désactivé au prochain démarrage du contrôleur.")
    else:
        schema = "http" if a.http else "https"
        print(f"Site d'administration activé au prochain démarrage du contrôleur : "
              f"{schema}://127.0.0.1:{a.port}/vn/administration/roduruziva/")


if __name__ == "__main__":
    main()
