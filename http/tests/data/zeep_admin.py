"""What the zeep drivers of the administration services share: a client of a
service's WSDL with or without the administrator's session, the checks of a
WSDL's addresses and actions, and the values zeep writes from the schema
for an operation's parameters."""
import datetime

import requests
import zeep
from lxml import etree
from zeep.exceptions import Fault
from zeep.transports import Transport

XSD = "{http://www.w3.org/2001/XMLSchema}"
PREFIXE_ACTION = "urn:SvcAdminRoduruziva"
SIMPLES = {"string": "x", "boolean": False, "int": 0, "unsignedInt": 0, "unsignedShort": 0, "double": 0.0,
           "dateTime": datetime.datetime(2000, 1, 1), "date": datetime.date(2000, 1, 1), "base64Binary": b""}


class Site:
    """The services published under BASE ("http://127.0.0.1:PORT", or an https
    address checked against the certificate file VERIFIER)."""

    def __init__(self, base, session, verifier=True):
        self.base, self.session, self.verifier = base.rstrip("/"), session, verifier
        self.statuts = []
        self._enumerations = None

    def http(self, avec_session=True):
        s = requests.Session()
        # The environment's authorities and proxies would take the place of
        # the test's own.
        s.trust_env = False
        s.verify = self.verifier
        s.hooks["response"].append(lambda r, *a, **k: self.statuts.append(r.status_code))
        if avec_session and self.session:
            s.headers["X-IdSessionAdministrateur"] = self.session
        return s

    def client(self, nom, avec_session=True):
        return zeep.Client("%s/%s.wsdl" % (self.base, nom), transport=Transport(session=self.http(avec_session)))

    def erreurs_wsdl(self, client):
        """What a service's WSDL says against the site: each port's address
        and each operation's action."""
        erreurs = []
        for service in client.wsdl.services.values():
            for p in service.ports.values():
                n = p.name[len("Port"):]
                if p.binding_options["address"] != "%s/%s" % (self.base, n):
                    erreurs.append("adresse " + p.binding_options["address"])
                for op in p.binding._operations.values():
                    if op.soapaction != "%s-Port%s#%s" % (PREFIXE_ACTION, n, op.name):
                        erreurs.append("action " + op.soapaction)
        return erreurs

    def enumerations(self):
        """The first value of each enumeration of the global schema."""
        if self._enumerations is None:
            self._enumerations = {}
            wsdl = self.http().get("%s/AdminRoduruziva.wsdl" % self.base).content
            for t in etree.fromstring(wsdl).iter(XSD + "simpleType"):
                self._enumerations[t.get("name")] = t.find(XSD + "restriction/" + XSD + "enumeration").get("value")
        return self._enumerations

    def exemple(self, element):
        if element.max_occurs == "unbounded":
            return []
        t = element.type
        if isinstance(t, zeep.xsd.ComplexType):
            return t(**{n: self.exemple(e) for n, e in t.elements})
        nom = t.qname.localname
        return self.enumerations()[nom] if nom in self.enumerations() else SIMPLES[nom]

    def parametres(self, operation):
        return {n: self.exemple(e) for n, e in operation.input.body.type.elements}

    @staticmethod
    def operations(client):
        return list(client.service._binding._operations.values())

    def appeler(self, client, operation):
        """Calls the operation with the schema's values: None when answered,
        the fault otherwise."""
        try:
            getattr(client.service, operation.name)(**self.parametres(operation))
            return None
        except Fault as f:
            return f


def refus_de_l_appelant(faute):
    """The fault blames the caller (a SOAP Sender or Client code)."""
    return faute is not None and ("Sender" in (faute.code or "") or "Client" in (faute.code or ""))


def faute(appel):
    """"acceptee" or "faute " and the fault's message."""
    try:
        appel()
        return "acceptee"
    except Fault as f:
        return "faute " + f.message
