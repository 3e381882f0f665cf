#include "platform/soap/EnveloppeSoap.h"

#include "platform/rtl/Chaine.h"
#include "platform/xml/EchappementXml.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Quorlin {

namespace {

bool EnveloppeSoapBlanc(char16_t C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n'; }

StringView EnveloppeSoapRogner(StringView ATexte) {
  while (!ATexte.empty() && EnveloppeSoapBlanc(ATexte.front())) ATexte.remove_prefix(1);
  while (!ATexte.empty() && EnveloppeSoapBlanc(ATexte.back())) ATexte.remove_suffix(1);
  return ATexte;
}

bool EnveloppeSoapVrai(StringView AValeur) {
  const StringView v = EnveloppeSoapRogner(AValeur);
  return v == u"1" || v == u"true";
}

} // namespace

String ActionDeTypeContenu(StringView ATypeContenu) {
  // media-type *( ";" name "=" ( token / quoted-string ) )
  size_t i = ATypeContenu.find(u';');
  while (i != StringView::npos && i < ATypeContenu.size()) {
    ++i;
    while (i < ATypeContenu.size() && EnveloppeSoapBlanc(ATypeContenu[i])) ++i;
    const size_t debutNom = i;
    while (i < ATypeContenu.size() && ATypeContenu[i] != u'=' && ATypeContenu[i] != u';') ++i;
    const StringView nom = EnveloppeSoapRogner(ATypeContenu.substr(debutNom, i - debutNom));
    String valeur;
    if (i < ATypeContenu.size() && ATypeContenu[i] == u'=') {
      ++i;
      while (i < ATypeContenu.size() && EnveloppeSoapBlanc(ATypeContenu[i])) ++i;
      if (i < ATypeContenu.size() && ATypeContenu[i] == u'"') {
        ++i;
        while (i < ATypeContenu.size() && ATypeContenu[i] != u'"') {
          if (ATypeContenu[i] == u'\\' && i + 1 < ATypeContenu.size()) ++i;
          valeur += ATypeContenu[i++];
        }
        if (i < ATypeContenu.size()) ++i;  // the closing quote
        while (i < ATypeContenu.size() && ATypeContenu[i] != u';') ++i;
      } else {
        const size_t debut = i;
        while (i < ATypeContenu.size() && ATypeContenu[i] != u';') ++i;
        valeur = String(EnveloppeSoapRogner(ATypeContenu.substr(debut, i - debut)));
      }
    }
    if (SameText(nom, u"action")) return valeur;
    if (i >= ATypeContenu.size()) break;
  }
  return String();
}

String ActionDeSoapAction(StringView AValeur) {
  StringView v = EnveloppeSoapRogner(AValeur);
  if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"') v = v.substr(1, v.size() - 2);
  return String(v);
}

TRequeteSoap LireRequeteSoap(const uint8_t* AOctets, size_t ATaille) {
  TRequeteSoap r;
  try {
    r.Document = TDocumentXml::DepuisOctets(AOctets, ATaille);
  } catch (const EDomXml& e) {
    EFauteSoap faute(TypeCodeFauteSoap::cfsClient, Format(Res(RS_EnveloppeIllisible_S), {e.Message()}));
    faute.DefinirTexteAnalyseur(e.Message());
    throw faute;
  }
  const TNoeudXml racine = r.Document.Racine();
  if (!racine || racine.NomLocal() != u"Envelope")
    throw EFauteSoap(TypeCodeFauteSoap::cfsClient,
                     Format(Res(RS_PasUneEnveloppe_S), {racine ? racine.Nom() : String()}));
  const String ns = racine.NamespaceURI();
  if (ns == U(NamespaceSoap12)) r.Version = TypeVersionSoap::vs12;
  else if (ns == U(NamespaceSoap11)) r.Version = TypeVersionSoap::vs11;
  else throw EFauteSoap(TypeCodeFauteSoap::cfsVersion, Format(Res(RS_VersionInconnue_S), {ns}));

  TNoeudXml corps;
  for (TNoeudXml n = racine.PremierFils(); n; n = n.Suivant()) {
    if (n.Genre() != TypeNoeudXml::nxElement || n.NamespaceURI() != ns) continue;
    if (n.NomLocal() == u"Header") {
      // No header block is understood here: one that must be, aimed at us,
      // stops the call.
      for (TNoeudXml h = n.PremierFils(); h; h = h.Suivant()) {
        if (h.Genre() != TypeNoeudXml::nxElement) continue;
        if (EnveloppeSoapVrai(h.AttributNS(ns, u"mustUnderstand"))) {
          const String role = r.Version == TypeVersionSoap::vs12 ? h.AttributNS(ns, u"role") : h.AttributNS(ns, u"actor");
          const bool pourNous = role.empty() || role == u"http://www.w3.org/2003/05/soap-envelope/role/next" ||
                                role == u"http://www.w3.org/2003/05/soap-envelope/role/ultimateReceiver" ||
                                role == u"http://schemas.xmlsoap.org/soap/actor/next";
          if (pourNous)
            throw EFauteSoap(TypeCodeFauteSoap::cfsEnteteNonCompris, Format(Res(RS_EnteteNonCompris_S), {h.Nom()}));
        }
      }
    } else if (n.NomLocal() == u"Body") {
      corps = n;
      break;
    }
  }
  if (!corps) throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Res(RS_CorpsAbsent));
  for (TNoeudXml n = corps.PremierFils(); n; n = n.Suivant())
    if (n.Genre() == TypeNoeudXml::nxElement) {
      r.Operation = n;
      break;
    }
  if (!r.Operation) throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Res(RS_CorpsVide));
  return r;
}

TypeVersionSoap VersionSoapProbable(const uint8_t* AOctets, size_t ATaille) {
  const std::string_view texte(reinterpret_cast<const char*>(AOctets), ATaille);
  const size_t p11 = texte.find(NamespaceSoap11), p12 = texte.find(NamespaceSoap12);
  return p11 != std::string_view::npos && (p12 == std::string_view::npos || p11 < p12) ? TypeVersionSoap::vs11
                                                                                         : TypeVersionSoap::vs12;
}

bool EstNilSoap(const TNoeudXml& AElement) {
  const String nil = Trim(AElement.AttributNS(U(NamespaceXsi), u"nil"));
  return nil == u"true" || nil == u"1";
}

namespace {

// The first unit of ATexte outside ASCII, or its length: what comes before
// is its own UTF-8.
size_t EnveloppeSoapFinAscii(StringView ATexte) {
  size_t i = 0;
  while (i < ATexte.size() && ATexte[i] < 0x80) ++i;
  return i;
}

// AFaire on the UTF-8 of ATexte, a piece at a time: its ASCII start copied
// in pieces off the heap, the rest converted.
template <class F> void EnveloppeSoapEnUtf8(StringView ATexte, F AFaire) {
  const size_t ascii = EnveloppeSoapFinAscii(ATexte);
  for (size_t debut = 0; debut < ascii;) {
    char morceau[256];
    const size_t n = std::min(sizeof morceau, ascii - debut);
    for (size_t i = 0; i < n; ++i) morceau[i] = static_cast<char>(ATexte[debut + i]);
    AFaire(std::string_view(morceau, n));
    debut += n;
  }
  if (ascii < ATexte.size()) AFaire(std::string_view(U8(ATexte.substr(ascii))));
}

} // namespace

TEcrivainXmlSoap& TEcrivainXmlSoap::Texte(StringView ATexte) {
  // Values are mostly ASCII: escaped as they are, without a UTF-8 copy.
  EnveloppeSoapEnUtf8(ATexte, [this](std::string_view AMorceau) { Texte8(AMorceau); });
  return *this;
}

TEcrivainXmlSoap& TEcrivainXmlSoap::Texte8(std::string_view ATexte) {
  AjouterXmlEchappe(FSortie, ATexte, oexGuillemets | oexControles);
  return *this;
}

TEcrivainXmlSoap& TEcrivainXmlSoap::Nom(StringView ANom) {
  EnveloppeSoapEnUtf8(ANom, [this](std::string_view AMorceau) { FSortie += AMorceau; });
  return *this;
}

void DebutEnveloppeSoap(TypeVersionSoap AVersion, std::string& ASortie) {
  ASortie += "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope xmlns:env=\"";
  ASortie += AVersion == TypeVersionSoap::vs12 ? NamespaceSoap12 : NamespaceSoap11;
  ASortie += "\"><env:Body>";
}

void FinEnveloppeSoap(TypeVersionSoap, std::string& ASortie) { ASortie += "</env:Body></env:Envelope>"; }

std::string FauteSoap(TypeVersionSoap AVersion, const EFauteSoap& AFaute, StringView ANamespace) {
  std::string s;
  TEcrivainXmlSoap e(s);
  DebutEnveloppeSoap(AVersion, s);
  const bool v12 = AVersion == TypeVersionSoap::vs12;
  const char* code = "";
  switch (AFaute.Code()) {
    case TypeCodeFauteSoap::cfsClient: code = v12 ? "env:Sender" : "env:Client"; break;
    case TypeCodeFauteSoap::cfsServeur: code = v12 ? "env:Receiver" : "env:Server"; break;
    case TypeCodeFauteSoap::cfsVersion: code = "env:VersionMismatch"; break;
    case TypeCodeFauteSoap::cfsEnteteNonCompris: code = "env:MustUnderstand"; break;
  }
  std::string detail;
  if (!AFaute.Detail().empty()) {
    TEcrivainXmlSoap d(detail);
    d.Brut("<tns:").Texte(AFaute.Detail()).Brut(" xmlns:tns=\"").Texte(ANamespace).Brut("\"");
    if (AFaute.MembresDetail().empty()) {
      d.Brut("/>");
    } else {
      d.Brut(">");
      for (const TMembreFauteSoap& m : AFaute.MembresDetail())
        d.Brut("<tns:").Texte(m.Nom).Brut(">").Texte(m.Valeur).Brut("</tns:").Texte(m.Nom).Brut(">");
      d.Brut("</tns:").Texte(AFaute.Detail()).Brut(">");
    }
  }
  if (v12) {
    e.Brut("<env:Fault><env:Code><env:Value>").Brut(code).Brut("</env:Value></env:Code><env:Reason>")
        .Brut("<env:Text xml:lang=\"fr\">").Texte(AFaute.Message()).Brut("</env:Text></env:Reason>");
    if (!detail.empty()) e.Brut("<env:Detail>").Brut(detail).Brut("</env:Detail>");
    e.Brut("</env:Fault>");
  } else {
    e.Brut("<env:Fault><faultcode>").Brut(code).Brut("</faultcode><faultstring>").Texte(AFaute.Message())
        .Brut("</faultstring>");
    if (!detail.empty()) e.Brut("<detail>").Brut(detail).Brut("</detail>");
    e.Brut("</env:Fault>");
  }
  FinEnveloppeSoap(AVersion, s);
  return s;
}

const char16_t* TypeContenuSoap(TypeVersionSoap AVersion) {
  return AVersion == TypeVersionSoap::vs12 ? u"application/soap+xml" : u"text/xml";
}

} // namespace Quorlin
