"""A real SOAP client against the servers information service of a test
site: reads its WSDL, makes a secondary server and reads back what the
service answers.  usage: zeep_infos_serveurs.py PORT SESSION"""
import sys

import requests
import zeep
from zeep.transports import Transport

port, session = sys.argv[1], sys.argv[2]
s = requests.Session()
s.headers["X-IdSessionAdministrateur"] = session
c = zeep.Client("http://127.0.0.1:%s/InfosServeurs.wsdl" % port, transport=Transport(session=s)).service

print("creation", c.CreerServeurSecondaire("{S-1}", "{W-1}", "GS_ServiceWeb"), flush=True)
w = c.GetInfosServeurSecondaire("{W-1}")
print("secondaire", w.NomPublie, w.Genre, w.GUIDServeurDonnees, w.ParametresPublication.Racine,
      w.ParametresPublication.PortTcpEcoute, flush=True)
inconnu = c.GetInfosServeurDonnees("{Z-9}")
# Empty and nil both read as nothing.
print("inconnu", repr(inconnu.GUID or ""), getattr(inconnu.ParametresPublication, "PortTcpEcoute", None), flush=True)
print("donnees", [d.NomSysteme for d in c.GetListeInfosServeursDonnees()], flush=True)
print("prefixe", c.GetPrefixeURLServeurSecondaire("{W-1}"), flush=True)
print("FIN", flush=True)
