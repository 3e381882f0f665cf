/*
 * Turns the service description tables into one WSDL text, built in a single pass: schema types
 * and elements, then messages, port types, bindings and ports. The sections refer to one another
 * only by names built from fixed prefixes (Requete, Reponse, Exception, ISW, Binding, Port), so a
 * prefix changed in one section must change in those that cite it. Names shared by several
 * services are written once, tracked by sets of keys. The returned text still holds the markers
 * _NomService_, _EspaceDeNoms_, _PrefixeActionSoap_ and _UrlPublique_ as they stand.
 */
#include "platform/soap/WsdlSoap.h"

#include "platform/rtl/Chaine.h"

#include <algorithm>
#include <set>

namespace Quorlin {

namespace {

// Appends to a string it only refers to, which must outlive it. Every Ouvrir needs its Fermer,
// since nothing checks the nesting.
struct TWsdlSoapEcriture {
  std::string& S;
  int Niveau = 0;

  void Ligne(const std::string& ATexte) {
    // Two spaces a level: at Niveau 3 the line starts with six. Niveau must not go below zero, as
    // the cast would turn it into a huge count.
    S.append(static_cast<size_t>(Niveau) * 2, ' ');
    S += ATexte;
    S += "\r\n";
  }
  void Ouvrir(const std::string& ATexte) {
    Ligne(ATexte);
    ++Niveau;
  }
  void Fermer(const std::string& ATexte) {
    // Lowered before writing, the reverse of Ouvrir, so that the closing tag lines up with its
    // opening one.
    --Niveau;
    Ligne(ATexte);
  }
};

std::string WsdlSoapEchapper(StringView ATexte) {
  std::string s;
  TEcrivainXmlSoap(s).Texte(ATexte);
  return s;
}

// Members and items cite their types by qualified name, never nested, so the types may come in any
// order and refer to one another. A registered type cited here must itself be in the Types of a
// service to be defined.
void WsdlSoapType(TWsdlSoapEcriture& W, const TTypeSoap& T) {
  const std::string nom = WsdlSoapEchapper(T.Nom);
  switch (T.Genre) {
    case TypeGenreSoap::gsEnumeration:
      W.Ouvrir("<xsd:simpleType name=\"" + nom + "\">");
      W.Ouvrir("<xsd:restriction base=\"xsd:string\">");
      for (const String& v : T.Valeurs) W.Ligne("<xsd:enumeration value=\"" + WsdlSoapEchapper(v) + "\"/>");
      W.Fermer("</xsd:restriction>");
      W.Fermer("</xsd:simpleType>");
      break;
    case TypeGenreSoap::gsClasse:
      W.Ouvrir("<xsd:complexType name=\"" + nom + "\">");
      W.Ouvrir("<xsd:sequence>");
      // Without minOccurs an element is required exactly once, which agrees with Lire refusing an
      // absent member; a nil one is present but marked.
      for (const TMembreSoap& m : T.Membres)
        W.Ligne("<xsd:element name=\"" + WsdlSoapEchapper(m.Nom) + "\" type=\"" + m.Type->NomQualifie() + "\"" +
                (m.Type->EstNillable() ? " nillable=\"true\"" : "") + "/>");
      W.Fermer("</xsd:sequence>");
      W.Fermer("</xsd:complexType>");
      break;
    case TypeGenreSoap::gsTableau:
      W.Ouvrir("<xsd:complexType name=\"" + nom + "\">");
      W.Ouvrir("<xsd:sequence>");
      // minOccurs 0 lets an empty array be an element with no item.
      W.Ligne("<xsd:element name=\"item\" type=\"" + T.Element->NomQualifie() +
              "\" minOccurs=\"0\" maxOccurs=\"unbounded\"" + (T.Element->EstNillable() ? " nillable=\"true\"" : "") +
              "/>");
      W.Fermer("</xsd:sequence>");
      W.Fermer("</xsd:complexType>");
      break;
    // The scalars are built into XML Schema and need no definition.
    default:
      break;
  }
}

// ANom comes already escaped; escaping it again would turn "&amp;" into "&amp;amp;".
void WsdlSoapElementVide(TWsdlSoapEcriture& W, const std::string& ANom) {
  W.Ouvrir("<xsd:element name=\"" + ANom + "\">");
  W.Ouvrir("<xsd:complexType>");
  W.Ligne("<xsd:sequence/>");
  W.Fermer("</xsd:complexType>");
  W.Fermer("</xsd:element>");
}

} // namespace

std::string GenererWsdlSoap(const std::vector<const TServiceSoap*>& AServices, StringView ADocumentation) {
  std::string s;
  TWsdlSoapEcriture W{s};
  W.Ligne("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  W.Ouvrir(std::string("<wsdl:definitions name=\"_NomService_\" targetNamespace=\"_EspaceDeNoms_\" ") +
           "xmlns:tns=\"_EspaceDeNoms_\" xmlns:wsdl=\"" + NamespaceWsdl + "\" xmlns:wsoap=\"" + NamespaceWsdlSoap12 +
           "\" xmlns:xsd=\"" + NamespaceXsd + "\">");
  if (!ADocumentation.empty()) W.Ligne("<wsdl:documentation>" + WsdlSoapEchapper(ADocumentation) + "</wsdl:documentation>");

  // Types, then the message elements.
  W.Ouvrir("<wsdl:types>");
  W.Ouvrir("<xsd:schema elementFormDefault=\"qualified\" targetNamespace=\"_EspaceDeNoms_\">");
  // One set for three kinds of names: types under their bare name, faults after \x02, operations
  // after \x01. Without the mark, a fault bearing the name of its class type would pass for
  // already written and lose its element.
  std::set<String> ecrits;
  for (const TServiceSoap* service : AServices)
    for (const TTypeSoap* t : service->Types)
      if (ecrits.insert(t->Nom).second) WsdlSoapType(W, *t);
  // The class type is sought only in the service where the fault is first met, so it must be
  // listed there for the fault to publish its members.
  for (const TServiceSoap* service : AServices)
    for (const TOperationSoap& o : service->Operations)
      for (const String& f : o.Fautes)
        if (ecrits.insert(u"\x02" + f).second) {
          // A fault with members has a class type of its name.
          const auto typee = std::find_if(service->Types.begin(), service->Types.end(), [&](const TTypeSoap* t) {
            return t->Genre == TypeGenreSoap::gsClasse && t->Nom == f;
          });
          if (typee == service->Types.end()) WsdlSoapElementVide(W, WsdlSoapEchapper(f));
          else W.Ligne("<xsd:element name=\"" + WsdlSoapEchapper(f) + "\" type=\"" + (*typee)->NomQualifie() + "\"/>");
        }
  for (const TServiceSoap* service : AServices)
    for (const TOperationSoap& o : service->Operations) {
      // The first operation of a name defines the request and answer elements for all services, so
      // operations sharing a name must share parameters and result.
      if (!ecrits.insert(u"\x01" + o.Nom).second) continue;
      const std::string nom = WsdlSoapEchapper(o.Nom);
      if (o.Parametres.empty()) {
        WsdlSoapElementVide(W, nom);
      } else {
        W.Ouvrir("<xsd:element name=\"" + nom + "\">");
        W.Ouvrir("<xsd:complexType>");
        W.Ouvrir("<xsd:sequence>");
        for (const TMembreSoap& p : o.Parametres)
          W.Ligne("<xsd:element name=\"" + WsdlSoapEchapper(p.Nom) + "\" type=\"" + p.Type->NomQualifie() + "\"" +
                  (p.Type->EstNillable() ? " nillable=\"true\"" : "") + "/>");
        W.Fermer("</xsd:sequence>");
        W.Fermer("</xsd:complexType>");
        W.Fermer("</xsd:element>");
      }
      // An operation without a result still gets its element, because its output message cites it:
      // "Lire" gives an empty "LireResponse".
      if (!o.Resultat) {
        WsdlSoapElementVide(W, nom + "Response");
      } else {
        W.Ouvrir("<xsd:element name=\"" + nom + "Response\">");
        W.Ouvrir("<xsd:complexType>");
        W.Ouvrir("<xsd:sequence>");
        W.Ligne("<xsd:element name=\"return\" type=\"" + o.Resultat->NomQualifie() + "\"" +
                (o.Resultat->EstNillable() ? " nillable=\"true\"" : "") + "/>");
        W.Fermer("</xsd:sequence>");
        W.Fermer("</xsd:complexType>");
        W.Fermer("</xsd:element>");
      }
    }
  W.Fermer("</xsd:schema>");
  W.Fermer("</wsdl:types>");

  // Messages.
  std::set<String> messages;
  for (const TServiceSoap* service : AServices)
    for (const TOperationSoap& o : service->Operations) {
      const std::string nom = WsdlSoapEchapper(o.Nom);
      // One key guards both messages, which are always written as a pair.
      if (messages.insert(u"Requete" + o.Nom).second) {
        W.Ouvrir("<wsdl:message name=\"Requete" + nom + "\">");
        W.Ligne("<wsdl:part name=\"parameters\" element=\"tns:" + nom + "\"/>");
        W.Fermer("</wsdl:message>");
        W.Ouvrir("<wsdl:message name=\"Reponse" + nom + "\">");
        W.Ligne("<wsdl:part name=\"parameters\" element=\"tns:" + nom + "Response\"/>");
        W.Fermer("</wsdl:message>");
      }
      // Outside the test above: an operation of the same name in a later service may declare
      // faults not yet met, and its port type will cite their messages.
      for (const String& f : o.Fautes)
        if (messages.insert(u"Exception" + f).second) {
          const std::string nf = WsdlSoapEchapper(f);
          W.Ouvrir("<wsdl:message name=\"Exception" + nf + "\">");
          W.Ligne("<wsdl:part name=\"detail\" element=\"tns:" + nf + "\"/>");
          W.Fermer("</wsdl:message>");
        }
    }

  // Port types.
  for (const TServiceSoap* service : AServices) {
    // Not filtered for duplicates: the service name keeps port types, bindings and ports apart, so
    // it must be unique in AServices.
    W.Ouvrir("<wsdl:portType name=\"ISW" + WsdlSoapEchapper(service->Nom) + "\">");
    for (const TOperationSoap& o : service->Operations) {
      const std::string nom = WsdlSoapEchapper(o.Nom);
      W.Ouvrir("<wsdl:operation name=\"" + nom + "\">");
      W.Ligne("<wsdl:input message=\"tns:Requete" + nom + "\"/>");
      W.Ligne("<wsdl:output message=\"tns:Reponse" + nom + "\"/>");
      for (const String& f : o.Fautes) {
        const std::string nf = WsdlSoapEchapper(f);
        W.Ligne("<wsdl:fault name=\"" + nf + "\" message=\"tns:Exception" + nf + "\"/>");
      }
      W.Fermer("</wsdl:operation>");
    }
    W.Fermer("</wsdl:portType>");
  }

  // Bindings.
  for (const TServiceSoap* service : AServices) {
    const std::string n = WsdlSoapEchapper(service->Nom);
    W.Ouvrir("<wsdl:binding name=\"Binding" + n + "\" type=\"tns:ISW" + n + "\">");
    W.Ligne("<wsoap:binding style=\"document\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>");
    for (const TOperationSoap& o : service->Operations) {
      const std::string nom = WsdlSoapEchapper(o.Nom);
      W.Ouvrir("<wsdl:operation name=\"" + nom + "\">");
      // Must keep the form of TServiceSoap::Action, by which calls are dispatched: service "S" and
      // operation "Lire" give "_PrefixeActionSoap_-PortS#Lire".
      W.Ligne("<wsoap:operation soapAction=\"_PrefixeActionSoap_-Port" + n + "#" + nom + "\"/>");
      W.Ouvrir("<wsdl:input>");
      W.Ligne("<wsoap:body use=\"literal\"/>");
      W.Fermer("</wsdl:input>");
      W.Ouvrir("<wsdl:output>");
      W.Ligne("<wsoap:body use=\"literal\"/>");
      W.Fermer("</wsdl:output>");
      for (const String& f : o.Fautes) {
        const std::string nf = WsdlSoapEchapper(f);
        W.Ouvrir("<wsdl:fault name=\"" + nf + "\">");
        // Both names repeat the fault's name in the port type, which is how WSDL ties the binding
        // to it.
        W.Ligne("<wsoap:fault name=\"" + nf + "\" use=\"literal\"/>");
        W.Fermer("</wsdl:fault>");
      }
      W.Fermer("</wsdl:operation>");
    }
    W.Fermer("</wsdl:binding>");
  }

  // A single WSDL service groups everything, with one port for each table, at the public address
  // followed by "/" and the table's name.
  W.Ouvrir("<wsdl:service name=\"_NomService_\">");
  for (const TServiceSoap* service : AServices) {
    const std::string n = WsdlSoapEchapper(service->Nom);
    W.Ouvrir("<wsdl:port name=\"Port" + n + "\" binding=\"tns:Binding" + n + "\">");
    W.Ligne("<wsoap:address location=\"_UrlPublique_/" + n + "\"/>");
    W.Fermer("</wsdl:port>");
  }
  W.Fermer("</wsdl:service>");
  W.Fermer("</wsdl:definitions>");
  return s;
}

} // namespace Quorlin
