// The user base with fixed test keys; and small builders of records.
#pragma once

#include "database/tests/BaseEssai.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/RequetesVisu_Utilisateur.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/TableUTI_FamilleBU.h"
#include "userbase/TableUTI_IdSourceIdentifiant.h"
#include "userbase/TableUTI_Modeles.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

namespace EssaiBaseUti {

using namespace Quorlin;
using QuorlinTest::MessageDe;

// The user base itself, its tables and queries under short names.
class TBaseUtiEssai : public TBaseXiUTI {
  QL_CLASSE(TBaseUtiEssai, TBaseXiUTI)
public:
  // AOptions is narrowed to eight bits on its way to the base: 2 passes unchanged, while 258
  // (0x102) would arrive as 2 as well.
  explicit TBaseUtiEssai(uint32_t AOptions) : TBaseXiUTI(3, nullptr, nullptr, static_cast<uint8_t>(AOptions)) {}

  // The inherited step runs first, so the accessors are called on a base that has finished its
  // own. Each pointer is read once here and never refreshed afterwards.
  void AfterConstruction() override {
    TBaseXiUTI::AfterConstruction();
    Groupes = GroupeUtilisateurs();
    Modeles = ModeleServeurDonnees();
    ServeursDonnees = ServeurDonnees();
    ServeursSecondaires = ServeurSecondaire();
    UtilisateursServeur = UtilisateurServeurDonnees();
    Familles = FamilleBU();
    Pays = PaysBU();
    Regions = RegionBU();
    Villes = VilleBU();
    Utilisateurs = Utilisateur();
    Affectations = AffectationUtilisateur();
    SousFamilles = SousFamilleBU();
    Relations = RelationFamilleBU();
    IdSources = IdSourceIdentifiant();
    ModelesAffectation = ModeleAffectationUtilisateur();
    VisuUtilisateur = RequetesVisuUtilisateur();
    VisuFamilles = RequetesVisuFamilleBU();
    Requetes = RequetesUtilisateur();
  }

  // All null until AfterConstruction has run. They are plain pointers that nothing here deletes,
  // to be used only while the base object lives.
  TXiGroupeUtilisateurs* Groupes = nullptr;
  TXiModeleServeurDonnees* Modeles = nullptr;
  TXiServeurDonnees* ServeursDonnees = nullptr;
  TXiServeurSecondaire* ServeursSecondaires = nullptr;
  TXiUtilisateurServeurDonnees* UtilisateursServeur = nullptr;
  TXiFamilleBU* Familles = nullptr;
  TXiPaysBU* Pays = nullptr;
  TXiRegionBU* Regions = nullptr;
  TXiVilleBU* Villes = nullptr;
  TXiUtilisateur* Utilisateurs = nullptr;
  TXiAffectationUtilisateur* Affectations = nullptr;
  TXiSousFamilleBU* SousFamilles = nullptr;
  TXiRelationFamilleBU* Relations = nullptr;
  TXiIdSourceIdentifiant* IdSources = nullptr;
  TXiModeleAffectationUtilisateur* ModelesAffectation = nullptr;
  TRequetesVisuUtilisateur* VisuUtilisateur = nullptr;
  TRequetesVisuFamilleBU* VisuFamilles = nullptr;
  TRequetesUtilisateur* Requetes = nullptr;
};

// The options of the controller's base: bit 1 set, bit 0 clear.
inline constexpr uint32_t OptionsBaseControleur = 2;

// Ownership passes to the caller; the short names above go stale once the returned pointer is
// destroyed.
inline std::unique_ptr<TBaseUtiEssai> NouvelleBaseUti(uint32_t AOptions = OptionsBaseControleur) {
  std::unique_ptr<TBaseUtiEssai> base(Nouveau<TBaseUtiEssai>(AOptions));
  // The key is fixed before the base is handed out, so nothing a test encrypts through it can come
  // earlier.
  Essai::DonnerSecretFixe(base->GetChiffreur().Get());
  return base;
}

// A new user record as the table fills it, with a name and a login.
inline TypeUtilisateur NouvelUtilisateur(TXiUtilisateur* ATable, const String& ANom, const String& APrenom,
                                         const String& ALogin) {
  // The record is only prepared, not stored: the caller may still change fields before passing it
  // to CreerArticle.
  TypeUtilisateur u;
  // The table's defaults go in first and the arguments over them; the other way round, the
  // initialisation could wipe the name and login.
  ATable->InitialiserNouvelArticle(&u);
  u.Nom = ANom;
  u.Prenom = APrenom;
  u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(ALogin));
  return u;
}

inline uint32_t CreerUtilisateur(TXiUtilisateur* ATable, const String& ANom, const String& APrenom,
                                 const String& ALogin, TypeFonctionsUtilisateur AFonctions = {}) {
  TypeUtilisateur u = NouvelUtilisateur(ATable, ANom, APrenom, ALogin);
  // An empty set means that the functions from the initialisation stay. A user with explicitly no
  // function therefore can't be made here; it takes a ModifierArticle afterwards.
  if (!AFonctions.EstVide()) u.FonctionsUtilisateur = AFonctions;
  return ATable->CreerArticle(u);
}

inline uint32_t CreerGroupe(TXiGroupeUtilisateurs* ATable, const String& ANom, TypeGenreAutorisation AAutorisation,
                            TypeOrigineCreationGroupeUtilisateur AOrigine =
                                TypeOrigineCreationGroupeUtilisateur::OCGU_Utilisateur) {
  TypeGroupeUtilisateurs g;
  ATable->InitialiserNouvelArticle(&g);
  g.Nom = ANom;
  g.Autorisations = AAutorisation;
  g.OrigineCreation = AOrigine;
  return ATable->CreerArticle(g);
}

inline uint32_t CreerServeur(TXiServeurDonnees* ATable, const String& ANomSysteme, const String& ANomPublie = u"") {
  TypeServeurDonnees s;
  ATable->InitialiserNouvelArticle(&s);
  // The GUID is derived from the system name, S1 giving {S1}: distinct names give distinct GUIDs,
  // and the same name twice gives the same GUID twice.
  s.GUID = u"{" + ANomSysteme + u"}";
  s.NomSysteme = ANomSysteme;
  s.NomPublie = ANomPublie;
  return ATable->CreerArticle(s);
}

// The three numbers share one type, so a swapped pair still compiles: the order is server, user,
// group.
inline uint32_t Affecter(TXiAffectationUtilisateur* ATable, uint32_t AServeur, uint32_t AUtilisateur, uint32_t AGroupe) {
  TypeAffectationUtilisateur a;
  ATable->InitialiserNouvelArticle(&a);
  a.NumeroServeurDonnees = AServeur;
  a.NumeroUtilisateur = AUtilisateur;
  a.NumeroGroupeUtilisateurs = AGroupe;
  return ATable->CreerArticle(a);
}

} // namespace EssaiBaseUti
