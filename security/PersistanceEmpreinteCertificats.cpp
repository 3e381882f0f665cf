#include "security/PersistanceEmpreinteCertificats.h"

#include "foundation/EntitesSgml.h"
#include "platform/xml/DomXml.h"

namespace Quorlin {

namespace {

constexpr const char16_t* NomElement = u"EmpreintesCertificats";

TNoeudXml Fils(const TNoeudXml& AParent, StringView ANom) {
  for (const TNoeudXml& f : AParent.Fils())
    if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == ANom) return f;
  return TNoeudXml();
}

void Ajouter(TNoeudXml& AParent, StringView ANom, StringView ATexte) {
  const TDocumentXml document = AParent.Document();
  AParent.AjouterFils(document.CreerElement(ANom)).AjouterFils(document.CreerTexte(ATexte));
}

} // namespace

TPersistanceEmpreinteCertificats::TPersistanceEmpreinteCertificats(IPersistanceParametresApplicatif* APersistance)
    : FPersistance(APersistance) {
  if (!FPersistance) return;
  TNoeudXml element;
  bool depuisSecours = false;
  int32_t version = 0;
  // Only the application's own settings: thumbprints are never inherited.
  if (!FPersistance->AtteindreNoeud(NomElement, element, depuisSecours, version) || depuisSecours) return;
  if (TNoeudXml n = Fils(element, u"CertificatSignature")) FEmpreinteSignature = HexaVersOctets(Trim(n.Texte()));
  if (TNoeudXml n = Fils(element, u"CertificatChiffrement")) FEmpreinteChiffrement = HexaVersOctets(Trim(n.Texte()));
  if (TNoeudXml n = Fils(element, u"PeriodeRotationClesSym"))
    FPeriodeRotationClesSym = StrToIntDef(Trim(n.Texte()), PeriodeRotationClesSymParDefaut);
  if (TNoeudXml n = Fils(element, u"RechiffrementUrgence")) {
    const String v = Trim(n.Texte());
    FRechiffrementUrgence = SameText(v, u"true") || v == u"1";
  }
}

void TPersistanceEmpreinteCertificats::SetEmpreinteCertificatSignature(const TBytes& AEmpreinte) {
  FEmpreinteSignature = AEmpreinte;
  Sauver();
}

void TPersistanceEmpreinteCertificats::SetEmpreinteCertificatChiffrement(const TBytes& AEmpreinte) {
  FEmpreinteChiffrement = AEmpreinte;
  Sauver();
}

void TPersistanceEmpreinteCertificats::SetPeriodeRotationClesSym(int32_t APeriode) {
  FPeriodeRotationClesSym = APeriode;
  Sauver();
}

void TPersistanceEmpreinteCertificats::SetRechiffrementUrgence(bool AUrgence) {
  FRechiffrementUrgence = AUrgence;
  Sauver();
}

void TPersistanceEmpreinteCertificats::Sauver() {
  if (!FPersistance) return;
  TNoeudXml element;
  element = FPersistance->AjouterNoeud(NomElement, 1, true);
  if (!FEmpreinteSignature.empty()) Ajouter(element, u"CertificatSignature", OctetsVersHexa(FEmpreinteSignature, true));
  if (!FEmpreinteChiffrement.empty())
    Ajouter(element, u"CertificatChiffrement", OctetsVersHexa(FEmpreinteChiffrement, true));
  if (FPeriodeRotationClesSym != PeriodeRotationClesSymParDefaut)
    Ajouter(element, u"PeriodeRotationClesSym", IntToStr(FPeriodeRotationClesSym));
  if (FRechiffrementUrgence) Ajouter(element, u"RechiffrementUrgence", u"True");
  FPersistance->EcrireFichier();
}

} // namespace Quorlin
