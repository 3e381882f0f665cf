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
        const size_t debut = i;
        bool echappe = false;
        for (; i < ATypeContenu.size() && ATypeContenu[i] != u'"'; ++i)
          if (ATypeContenu[i] == u'\\' && i + 1 < ATypeContenu.size()) {
            echappe = true;
            ++i;
          }
        if (!echappe) {
          valeur.assign(ATypeContenu.substr(debut, i - debut));
        } else {
          for (size_t j = debut; j < i; ++j) {
            if (ATypeContenu[j] == u'\\' && j + 1 < ATypeContenu.size()) ++j;
            valeur += ATypeContenu[j];
          }
        }
        if (i < ATypeContenu.size()) ++i;  // the closing quote
        while (i < ATypeContenu.size() && ATypeContenu[i] != u';') ++i;
      } else {
        const size_t debut = i;
        while (i < ATypeContenu.size() && ATypeContenu[i] != u';') ++i;
        valeur = String(EnveloppeSoapRogner(ATypeContenu.substr(debut, i - debut)));
      }
    }
    if (nom.size() == 6 && SameText(nom, u"action")) return valeur;
    if (i >= ATypeContenu.size()) break;
  }
  return String();
}

StringView VueActionDeSoapAction(StringView AValeur) {
  StringView v = EnveloppeSoapRogner(AValeur);
  if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"') v = v.substr(1, v.size() - 2);
  return v;
}

String ActionDeSoapAction(StringView AValeur) { return String(VueActionDeSoapAction(AValeur)); }

namespace {

// What the envelope's reading notes as the document goes by; the faults
// are raised once it has been read whole, in the order a walk of its tree
// would meet them: the root, its version, the headers before the body, the
// body, the operation.
class TVisiteurEnveloppeSoap : public TVisiteurXml {
public:
  explicit TVisiteurEnveloppeSoap(TLecteurOperationSoap* ALecteur) : FLecteur(ALecteur) {}

  void DebutElement(int AProfondeur, std::string_view AUri, std::string_view ANom, std::string_view APrefixe,
                    const TAttributsXml& AAttributs) override {
    if (FDansOperation) {
      if (FLecteur) FLecteur->DebutElement(AProfondeur - 3, ANom, AAttributs);
      return;
    }
    if (AProfondeur == 1) {
      FNomRacine = U(AUri.empty() || APrefixe.empty() ? std::string(ANom) : std::string(APrefixe) + ":" + std::string(ANom));
      FLocalRacine = ANom;
      FNamespace = AUri;
      FVersion = AUri == NamespaceSoap11 ? TypeVersionSoap::vs11 : TypeVersionSoap::vs12;
    } else if (AProfondeur == 2) {
      FDansEntete = false;
      // Only the children of the root in its own namespace count, up to the
      // first body.
      if (FCorpsVu) return;
      ++FElementsRacine;
      if (AUri != FNamespace) return;
      if (ANom == "Header") {
        FDansEntete = true;
      } else if (ANom == "Body") {
        FCorpsVu = FDansCorps = true;
        FRangCorps = FElementsRacine - 1;
      }
    } else if (AProfondeur == 3 && FDansEntete) {
      VerifierEntete(ANom, APrefixe, AUri, AAttributs);
    } else if (AProfondeur == 3 && FDansCorps && !FOperationVue) {
      FOperationVue = FDansOperation = true;
      FOperation = U(ANom);
      if (FLecteur) FLecteur->DebutElement(0, ANom, AAttributs);
    }
  }

  void FinElement(int AProfondeur) override {
    if (FDansOperation) {
      if (FLecteur) FLecteur->FinElement(AProfondeur - 3);
      if (AProfondeur == 3) FDansOperation = false;
      return;
    }
    if (AProfondeur == 2) FDansEntete = FDansCorps = false;
  }

  void Texte(std::string_view ATexte) override {
    if (FDansOperation && FLecteur) FLecteur->Texte(ATexte);
  }

  TRequeteSoap Resultat() const {
    if (FLocalRacine != "Envelope") throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Format(Res(RS_PasUneEnveloppe_S), {FNomRacine}));
    if (FNamespace != NamespaceSoap12 && FNamespace != NamespaceSoap11)
      throw EFauteSoap(TypeCodeFauteSoap::cfsVersion, Format(Res(RS_VersionInconnue_S), {U(FNamespace)}));
    if (!FEnteteNonCompris.empty())
      throw EFauteSoap(TypeCodeFauteSoap::cfsEnteteNonCompris, Format(Res(RS_EnteteNonCompris_S), {FEnteteNonCompris}));
    if (!FCorpsVu) throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Res(RS_CorpsAbsent));
    if (!FOperationVue) throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Res(RS_CorpsVide));
    return TRequeteSoap{FVersion, FOperation, FRangCorps};
  }

private:
  // No header block is understood here: the first one that must be, aimed
  // at us, stops the call.
  void VerifierEntete(std::string_view ANom, std::string_view APrefixe, std::string_view AUri,
                      const TAttributsXml& AAttributs) {
    if (!FEnteteNonCompris.empty()) return;
    std::string valeur;
    if (!AAttributs.Valeur(FNamespace, "mustUnderstand", valeur) || !EnveloppeSoapVrai(U(valeur))) return;
    std::string role;
    AAttributs.Valeur(FNamespace, FVersion == TypeVersionSoap::vs12 ? "role" : "actor", role);
    const bool pourNous = role.empty() || role == "http://www.w3.org/2003/05/soap-envelope/role/next" ||
                          role == "http://www.w3.org/2003/05/soap-envelope/role/ultimateReceiver" ||
                          role == "http://schemas.xmlsoap.org/soap/actor/next";
    if (pourNous)
      FEnteteNonCompris =
          U(AUri.empty() || APrefixe.empty() ? std::string(ANom) : std::string(APrefixe) + ":" + std::string(ANom));
  }

  TLecteurOperationSoap* FLecteur;
  String FNomRacine;
  std::string FLocalRacine;
  std::string FNamespace;
  TypeVersionSoap FVersion = TypeVersionSoap::vs12;
  bool FDansEntete = false;
  bool FDansCorps = false;
  bool FCorpsVu = false;
  bool FOperationVue = false;
  bool FDansOperation = false;
  size_t FElementsRacine = 0;
  size_t FRangCorps = 0;
  String FEnteteNonCompris;
  String FOperation;
};

} // namespace

TRequeteSoap LireRequeteSoap(const uint8_t* AOctets, size_t ATaille, TLecteurOperationSoap* ALecteur) {
  TVisiteurEnveloppeSoap visiteur(ALecteur);
  try {
    ParcourirXml(AOctets, ATaille, TypeDtdXml::dtdRefusee, visiteur);
  } catch (const EDomXml& e) {
    EFauteSoap faute(TypeCodeFauteSoap::cfsClient, Format(Res(RS_EnveloppeIllisible_S), {e.Message()}));
    faute.DefinirTexteAnalyseur(e.Message());
    throw faute;
  }
  return visiteur.Resultat();
}

namespace {

TNoeudXml EnveloppeSoapFilsElement(const TNoeudXml& AParent, size_t ARang) {
  for (TNoeudXml n = AParent.PremierFils(); n; n = n.Suivant())
    if (n.Genre() == TypeNoeudXml::nxElement && ARang-- == 0) return n;
  return TNoeudXml();
}

} // namespace

TReponseSoapLue LireReponseSoap(const uint8_t* AOctets, size_t ATaille) {
  const TRequeteSoap structure = LireRequeteSoap(AOctets, ATaille);
  TReponseSoapLue r;
  r.Version = structure.Version;
  try {
    r.Document = TDocumentXml::DepuisOctets(AOctets, ATaille);
  } catch (const EDomXml& e) {
    EFauteSoap faute(TypeCodeFauteSoap::cfsClient, Format(Res(RS_EnveloppeIllisible_S), {e.Message()}));
    faute.DefinirTexteAnalyseur(e.Message());
    throw faute;
  }
  // The elements the reading found, by their places.
  r.Operation = EnveloppeSoapFilsElement(EnveloppeSoapFilsElement(r.Document.Racine(), structure.RangCorps), 0);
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

bool EstNilSoap(const TAttributsXml& AAttributs) {
  std::string valeur;
  if (!AAttributs.Valeur(NamespaceXsi, "nil", valeur)) return false;
  const String nil = Trim(U(valeur));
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
