// The controller's user base, empty, with a fixed key; and small builders of
// its records.
#pragma once

#include "database/tests/BaseEssai.h"
#include "tests/support/Support.h"
#include "userbase/BaseXiUTI.h"

#include <gtest/gtest.h>

namespace EssaiBaseXiUTI {

using namespace Quorlin;

inline std::unique_ptr<TBaseXiUTI> NouvelleBaseXiUTI(uint8_t AOptions = OptionsBaseUTIControleur) {
  std::unique_ptr<TBaseXiUTI> base(Nouveau<TBaseXiUTI>(3, nullptr, nullptr, AOptions));
  // Set before the base leaves this function, so that what a test encrypts through it is under the
  // fixed key.
  Essai::DonnerSecretFixe(base->GetChiffreur().Get());
  return base;
}

inline uint32_t NouvelUtilisateurUTI(TBaseXiUTI* ABase, const String& ANom, const String& ALogin) {
  TypeUtilisateur u;
  ABase->Utilisateur()->InitialiserNouvelArticle(&u);
  u.Nom = ANom;
  // The first name is the same for each user; expected messages that quote a full name contain
  // this P.
  u.Prenom = u"P";
  u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(ALogin));
  return ABase->Utilisateur()->CreerArticle(u);
}

inline uint32_t NouveauServeurUTI(TBaseXiUTI* ABase, const String& AGuid, const String& ANomSysteme) {
  TypeServeurDonnees s;
  ABase->ServeurDonnees()->InitialiserNouvelArticle(&s);
  // The GUID is taken as given, braces included, so keeping it distinct from one server to the
  // next is up to the caller.
  s.GUID = AGuid;
  s.NomSysteme = ANomSysteme;
  return ABase->ServeurDonnees()->CreerArticle(s);
}

inline uint32_t NouveauServeurSecondaireUTI(TBaseXiUTI* ABase, uint32_t AServeur, const String& AGuid,
                                            const String& ANomPublie) {
  TypeServeurSecondaire s;
  ABase->ServeurSecondaire()->InitialiserNouvelArticle(&s);
  s.GUID = AGuid;
  s.NomPublie = ANomPublie;
  // Ties the record to its main server, by the number that NouveauServeurUTI returned.
  s.NumeroServeurDonnees = AServeur;
  return ABase->ServeurSecondaire()->CreerArticle(s);
}

// A server with the Ident it carries, as a copy of another base receives it.
inline uint32_t AjouterServeurUTI(TBaseXiUTI* ABase, const TypeServeurDonnees& AServeur) {
  // No initialisation here: the record goes in as received. Its number is then looked up by GUID,
  // so AServeur must carry one that no other server has.
  ABase->ServeurDonnees()->Ajouter(AServeur);
  return ABase->ServeurDonnees()->NumeroParGUID(AServeur.GUID);
}

} // namespace EssaiBaseXiUTI
