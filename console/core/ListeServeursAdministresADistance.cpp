#include "console/core/ListeServeursAdministresADistance.h"

#include "foundation/EntitesSgml.h"

#include "application/TraitementDiffere.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "communication/UtilitairesWinsock.h"
#include "foundation/QLFactoryGUID.h"
#include "foundation/XMLUtils.h"
#include "serialisation/InvocateurMultiple.h"

#include <algorithm>

namespace Quorlin {

namespace {

constexpr int32_t KVersionListeServeursADistance = 1;

// A decimal number in [AMin, AMax]; a missing element reads as zero, as an
// empty entry starts.
bool LireNombreEntree(const TNoeudXml& AServeur, StringView AChemin, int64_t AMin, int64_t AMax, uint16_t& AValeur) {
  const TNoeudXml texte = AServeur.SelectionnerNoeud(AChemin);
  int64_t nombre = 0;
  if (texte && !TryStrToInt64(texte.Valeur(), nombre)) return false;
  if (nombre < AMin || nombre > AMax) return false;
  AValeur = static_cast<uint16_t>(nombre);
  return true;
}

String TexteEntree(const TNoeudXml& AServeur, StringView AChemin) {
  const TNoeudXml texte = AServeur.SelectionnerNoeud(AChemin);
  return texte ? texte.Valeur() : String();
}

// False for an entry that does not read.
bool LireEntree(const TNoeudXml& AServeur, TypeServeurAdministreADistance& AServeurLu) {
  AServeurLu.AdresseServeur = TexteEntree(AServeur, u"NOMDOMAINE/text()");
  // Port 0 or past 65535 names no controller: the entry is bad rather than
  // a port cut to 16 bits.
  if (!LireNombreEntree(AServeur, u"PORTTCP/text()", 1, 65535, AServeurLu.PortServeur)) return false;
  AServeurLu.Nom = TexteEntree(AServeur, u"NOM/text()");
  AServeurLu.Description = TexteEntree(AServeur, u"DESCRIPTION/text()");
  uint16_t famille = FamilleNonSpecifiee;
  if (!LireNombreEntree(AServeur, u"FAMILLEADRESSERETENUE/text()", 0, 65535, famille)) return false;
  if (famille != FamilleNonSpecifiee &&
      !EssayerChaineVersAdresseSocket(famille, TexteEntree(AServeur, u"ADRESSERETENUE/text()"),
                                      AServeurLu.AdresseIPRetenue))
    return false;
  AServeurLu.EmpreinteCertificat = TexteEntree(AServeur, u"EMPREINTECERTIFICAT/text()");
  return true;
}

// A host or port change ends an entry: the remote list replaces it.
class TTraitementDiffereSuppressionServeur : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereSuppressionServeur, TTraitementDiffere)
public:
  TTraitementDiffereSuppressionServeur(IListeServeursAdministresADistance* AListe, const String& AIdentifiant)
      : FListe(AListe), FIdentifiant(AIdentifiant) {}
  bool Executer() override {
    FListe->SupprimerServeur(FIdentifiant);
    return true;
  }

private:
  // Counted: the task may run after the list's other holders let it go.
  TRef<IListeServeursAdministresADistance> FListe;
  String FIdentifiant;
};

class TTraitementDiffereAjoutServeur : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereAjoutServeur, TTraitementDiffere)
public:
  TTraitementDiffereAjoutServeur(IListeServeursAdministresADistance* AListe, const TypeServeurAdministreADistance& AServeur)
      : FListe(AListe), FServeur(AServeur) {}
  bool Executer() override {
    FListe->AjouterServeur(FServeur);
    return true;
  }

private:
  TRef<IListeServeursAdministresADistance> FListe;
  TypeServeurAdministreADistance FServeur;
};

} // namespace

TypeLectureListeServeursADistance LireListeServeursADistance(const TNoeudXml& AElement) {
  TypeLectureListeServeursADistance lecture;
  const TNoeudXml actif = AElement.SelectionnerNoeud(u"ACTIVE/text()");
  lecture.Actif = actif && actif.Valeur() == u"true";
  lecture.ActifEnregistre = bool(AElement.SelectionnerNoeud(u"ACTIVE"));
  for (const TNoeudXml& noeud : AElement.SelectionnerNoeuds(u"SERVEURS/SERVEUR")) {
    TypeServeurAdministreADistance serveur;
    if (!LireEntree(noeud, serveur)) {
      ++lecture.EntreesIllisibles;
      continue;
    }
    serveur.Identifiant = TQLFactoryGUID::CreateGUID();
    lecture.Serveurs.push_back(std::move(serveur));
  }
  return lecture;
}

void EcrireListeServeursADistance(TNoeudXml& AElement, bool AActif,
                                  const std::vector<TypeServeurAdministreADistance>& AServeurs) {
  TXMLUtils::AjouterNoeudTexte(AElement, u"ACTIVE", AActif ? u"true" : u"false");
  TNoeudXml serveurs = TXMLUtils::AjouterNoeudFils(AElement, u"SERVEURS");
  for (const TypeServeurAdministreADistance& s : AServeurs) {
    TNoeudXml serveur = TXMLUtils::AjouterNoeudFils(serveurs, u"SERVEUR");
    TXMLUtils::AjouterNoeudTexte(serveur, u"NOMDOMAINE", s.AdresseServeur);
    TXMLUtils::AjouterNoeudTexte(serveur, u"PORTTCP", IntToStr(int32_t(s.PortServeur)));
    TXMLUtils::AjouterNoeudTexte(serveur, u"NOM", s.Nom);
    TXMLUtils::AjouterNoeudTexte(serveur, u"DESCRIPTION", s.Description);
    const uint16_t famille = s.AdresseIPRetenue.Famille;
    TXMLUtils::AjouterNoeudTexte(serveur, u"FAMILLEADRESSERETENUE", IntToStr(int32_t(famille)));
    TXMLUtils::AjouterNoeudTexte(serveur, u"ADRESSERETENUE",
                                 famille != FamilleNonSpecifiee ? AdresseSocketVersChaine(s.AdresseIPRetenue) : String());
    if (!s.EmpreinteCertificat.empty())
      TXMLUtils::AjouterNoeudTexte(serveur, u"EMPREINTECERTIFICAT", s.EmpreinteCertificat);
  }
}

TListeServeursAdministresADistance::TListeServeursAdministresADistance(
    IPersistanceParametresApplicatif* APersistance, IGestionTraitementDiffere* AGestionTraitementDiffere,
    std::vector<uint16_t> APortsInterdits)
    : FPersistance(APersistance), FPortsInterdits(std::move(APortsInterdits)),
      FAbonnes(TInvocateurMultiple::Creer<IAbonneListeServeursAdministresADistance>(
          TypeGestionExceptionInvocationMultiple::geiAbandonner)),
      FGestionTraitementDiffere(AGestionTraitementDiffere) {
  Charger();
}

TListeServeursAdministresADistance::~TListeServeursAdministresADistance() = default;

TRef<IInvocateurMultiple<IAbonneListeServeursAdministresADistance>> TListeServeursAdministresADistance::GetAbonnes() {
  return FAbonnes;
}

IAbonneListeServeursAdministresADistance* TListeServeursAdministresADistance::Abonnes() {
  // Held by the invoker for as long as it lives.
  return FAbonnes->Invocateur().Get();
}

void TListeServeursAdministresADistance::Charger() {
  TNoeudXml element;
  bool modele = false;
  int32_t version = 0;
  if (!FPersistance || !FPersistance->AtteindreNoeud(NomElementListeServeursADistance, element, modele, version))
    return;
  TypeLectureListeServeursADistance lecture = LireListeServeursADistance(element);
  FActif = lecture.Actif;
  FActifEnregistre = lecture.ActifEnregistre;
  FServeurs = std::move(lecture.Serveurs);
  if (lecture.EntreesIllisibles > 0) Enregistrer(FActif, FServeurs);
}

void TListeServeursAdministresADistance::EcrireElement(bool AActif,
                                                       const std::vector<TypeServeurAdministreADistance>& AServeurs) {
  TNoeudXml element = FPersistance->AjouterNoeud(NomElementListeServeursADistance, KVersionListeServeursADistance, true);
  EcrireListeServeursADistance(element, AActif, AServeurs);
}

void TListeServeursAdministresADistance::Enregistrer(bool AActif,
                                                     const std::vector<TypeServeurAdministreADistance>& AServeurs) {
  if (!FPersistance) return;
  bool ecrit = false;
  try {
    EcrireElement(AActif, AServeurs);
    ecrit = FPersistance->EcrireFichier();
  } catch (...) {
    // The next save of the file, whoever makes it, must not write a change
    // this list did not make.
    try {
      EcrireElement(FActif, FServeurs);
    } catch (...) {
    }
    throw;
  }
  if (!ecrit) {
    EcrireElement(FActif, FServeurs);
    throw Exception(Res(RS_ListeServeursNonEnregistree));
  }
  FActifEnregistre = true;
}

std::vector<TypeServeurAdministreADistance>::iterator TListeServeursAdministresADistance::Chercher(
    const String& AIdentifiant) {
  return std::find_if(FServeurs.begin(), FServeurs.end(),
                      [&](const TypeServeurAdministreADistance& S) { return S.Identifiant == AIdentifiant; });
}

TypeServeurAdministreADistance TListeServeursAdministresADistance::GetServeur(const String& AIdentifiant) {
  auto it = Chercher(AIdentifiant);
  if (it == FServeurs.end()) throw Exception(Res(RS_ServeurADistanceIntrouvable));
  return *it;
}

String TListeServeursAdministresADistance::AjouterServeur(const TypeServeurAdministreADistance& AServeur) {
  std::vector<TypeServeurAdministreADistance> serveurs = FServeurs;
  serveurs.push_back(AServeur);
  const String identifiant = TQLFactoryGUID::CreateGUID();
  serveurs.back().Identifiant = identifiant;
  Enregistrer(FActif, serveurs);
  FServeurs = std::move(serveurs);
  Abonnes()->SurAjoutServeurAdministreADistance(identifiant);
  return identifiant;
}

void TListeServeursAdministresADistance::ModifierServeur(const String& AIdentifiant,
                                                         const TypeServeurAdministreADistance& AServeur) {
  auto it = Chercher(AIdentifiant);
  if (it == FServeurs.end()) return;
  // Host names are not case-sensitive: only another name or port is
  // another controller.
  if (!SameText(it->AdresseServeur, AServeur.AdresseServeur) || it->PortServeur != AServeur.PortServeur) {
    TypeServeurAdministreADistance remplacant = AServeur;
    // A certificate was accepted for the old host, not for this one.
    remplacant.EmpreinteCertificat.clear();
    TRef<ITraitementDiffere> suppression(Nouveau<TTraitementDiffereSuppressionServeur>(this, AIdentifiant));
    TRef<ITraitementDiffere> ajout(Nouveau<TTraitementDiffereAjoutServeur>(this, remplacant));
    if (FGestionTraitementDiffere) {
      FGestionTraitementDiffere->Ajouter(suppression.Get(), true);
      FGestionTraitementDiffere->Ajouter(ajout.Get(), true);
    } else {
      suppression->Executer();
      ajout->Executer();
    }
    return;
  }
  std::vector<TypeServeurAdministreADistance> serveurs = FServeurs;
  TypeServeurAdministreADistance& serveur = serveurs[size_t(it - FServeurs.begin())];
  serveur.Nom = AServeur.Nom;
  serveur.AdresseServeur = AServeur.AdresseServeur;
  serveur.PortServeur = AServeur.PortServeur;
  serveur.Description = AServeur.Description;
  Enregistrer(FActif, serveurs);
  FServeurs = std::move(serveurs);
  Abonnes()->SurModificationServeurAdministreADistance(AIdentifiant);
}

void TListeServeursAdministresADistance::SupprimerServeur(const String& AIdentifiant) {
  std::vector<TypeServeurAdministreADistance> serveurs = FServeurs;
  auto it = std::find_if(serveurs.begin(), serveurs.end(),
                         [&](const TypeServeurAdministreADistance& S) { return S.Identifiant == AIdentifiant; });
  if (it != serveurs.end()) serveurs.erase(it);
  Enregistrer(FActif, serveurs);
  FServeurs = std::move(serveurs);
  Abonnes()->SurSuppressionServeurAdministreADistance(AIdentifiant);
}

void TListeServeursAdministresADistance::SetActif(bool AActif) {
  // Off and never saved: saved off, a choice made.
  if (AActif == FActif && (FActifEnregistre || AActif)) return;
  Enregistrer(AActif, FServeurs);
  FActif = AActif;
}

void TListeServeursAdministresADistance::RetenirEmpreinteCertificat(const String& AIdentifiant,
                                                                    const String& AEmpreinte) {
  RemplacerEmpreinteCertificat(AIdentifiant, String(), AEmpreinte);
}

void TListeServeursAdministresADistance::RemplacerEmpreinteCertificat(const String& AIdentifiant,
                                                                      const String& AAncienne,
                                                                      const String& ANouvelle) {
  auto it = Chercher(AIdentifiant);
  if (it == FServeurs.end()) throw Exception(Res(RS_ServeurADistanceIntrouvable));
  if (it->EmpreinteCertificat == ANouvelle) return;
  if (it->EmpreinteCertificat != AAncienne) throw Exception(Res(RS_EmpreinteDejaRetenue));
  std::vector<TypeServeurAdministreADistance> serveurs = FServeurs;
  serveurs[size_t(it - FServeurs.begin())].EmpreinteCertificat = ANouvelle;
  Enregistrer(FActif, serveurs);
  FServeurs = std::move(serveurs);
}

TBytes TEpinglageCertificatServeurADistance::LireEmpreinteCertificat() {
  TBytes empreinte;
  try {
    if (!TryHexaVersOctets(FListe->GetServeur(FIdentifiant).EmpreinteCertificat, empreinte)) empreinte.clear();
  } catch (const Exception&) {
    // The entry went: nothing pinned.
    empreinte.clear();
  }
  return empreinte;
}

void TEpinglageCertificatServeurADistance::EpinglerEmpreinteCertificat(const TBytes& AEmpreinte) {
  FListe->RetenirEmpreinteCertificat(FIdentifiant, OctetsVersHexa(AEmpreinte, true));
}

void TEpinglageCertificatServeurADistance::RemplacerEmpreinteCertificat(const TBytes& AAncienne,
                                                                       const TBytes& ANouvelle) {
  FListe->RemplacerEmpreinteCertificat(FIdentifiant, OctetsVersHexa(AAncienne, true), OctetsVersHexa(ANouvelle, true));
}

} // namespace Quorlin
