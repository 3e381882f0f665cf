// What the tests of the running controller's delegations share: the
// delegations' section of the settings as the administration writes it, made
// in process, that section added to a controller's settings file, a base
// whose users log in through a provider, a rich client's login once its
// token is in hand, and the delegations' journals read back.
#pragma once

#include "login/delegation/GestionDelegationDAuthentification.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "login/tests/TunnelTLSEssai.h"
#include "security/Chiffreur.h"
#include "security/Certificat.h"
#include "tests/support/PersistanceMemoire.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/TableUTI_IdSourceIdentifiant.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace DelegationsControleurEssai {

using namespace Quorlin;
namespace fs = std::filesystem;

// The section "DelegationDAuthentification" a manager writes with the one
// certificate of the machine store of ACertificats as the common one, after
// AParametrer has set its delegations (the factory registrations are the
// caller's; the factory is emptied afterwards).  Empty when none was written.
inline std::string SectionDelegations(const fs::path& ACertificats,
                                      const std::function<void(IGestionDelegationDAuthentification*)>& AParametrer) {
  DefinirRacineMagasinsCertificats(true, U(ACertificats.string()));
  TRef<QuorlinTest::TPersistanceMemoire> persistance(Nouveau<QuorlinTest::TPersistanceMemoire>());
  String texte;
  {
    TRef<TGestionDelegationDAuthentificationMaitre> gestion(
        Nouveau<TGestionDelegationDAuthentificationMaitre>(persistance.Get(), nullptr, nullptr, nullptr, nullptr));
    const std::vector<TRef<ICertificat>> certificats = OuvrirMagasinCertificatsSysteme(u"MY", true)->Certificats();
    if (certificats.size() == 1) gestion->SetCertificatTLS(certificats.front().Get());
    AParametrer(gestion.Get());
    texte = persistance->Texte();
  }
  TFabriqueDelegationAuthentification::Nettoyer();
  DefinirRacineMagasinsCertificats(true, u"");
  const std::string xml = U8(texte);
  const size_t debut = xml.find("<DelegationDAuthentification");
  const std::string fin = "</DelegationDAuthentification>";
  const size_t f = xml.find(fin);
  if (debut == std::string::npos || f == std::string::npos) return {};
  return xml.substr(debut, f + fin.size() - debut);
}

// The settings' file with that section added.
inline void AjouterSectionParametres(const fs::path& ATravail, const std::string& ASection) {
  std::string parametres = ControleurEssai::LireFichierBanc(ATravail / "RoduruzivaVN.xcfg");
  const size_t fin = parametres.rfind("</ROOT>");
  if (fin != std::string::npos) parametres.insert(fin, ASection);
  std::ofstream(ATravail / "RoduruzivaVN.xcfg", std::ios::trunc) << parametres;
}

struct TIdentsDelegation {
  uint32_t Serveur = 0, Dupont = 0, Martin = 0;
};

// The controller's base: the data server "Lycee" and a group that may open
// a rich client there; Jean Dupont, whom the provider names AIdentifiant,
// known by that identifier of ASource; Jeanne Martin known by her name only.
inline TIdentsDelegation PreparerBaseDelegation(const fs::path& ATravail, TypeSrcIdentifiant ASource,
                                                const String& AIdentifiant) {
  BaseControleurEssai::TBaseControleurEssai base(ATravail);
  const TypeFonctionsUtilisateur enseignant{TypeFonctionUtilisateur::FU_UtilisateurBase,
                                           TypeFonctionUtilisateur::FU_Enseignant};
  base.AjouterUtilisateur(u"dupont", u"Dupont", u"Jean", enseignant);
  base.AjouterUtilisateur(u"martin", u"Martin", u"Jeanne", enseignant);
  TBaseXiUTI* b = base.Gestion()->BaseXiUTI();
  TRef<ITransactionBase> t = b->DemarrerTransaction(false);
  TypeServeurDonnees s;
  b->ServeurDonnees()->InitialiserNouvelArticle(&s);
  s.GUID = u"{5E4E5E4E-0000-4000-8000-000000000001}";
  s.NomSysteme = u"Lycee";
  const uint32_t serveur = b->ServeurDonnees()->CreerArticle(s);
  TypeGroupeUtilisateurs g;
  b->GroupeUtilisateurs()->InitialiserNouvelArticle(&g);
  g.Nom = u"Enseignants";
  g.Autorisations = TypeGenreAutorisation::GA_Modif;
  g.ConnexionAutorisee[TypeGenreClientMetier::GCM_ORVIK] = true;
  const uint32_t groupe = b->GroupeUtilisateurs()->CreerArticle(g);
  for (const char16_t* login : {u"dupont", u"martin"}) {
    TypeAffectationUtilisateur a;
    b->AffectationUtilisateur()->InitialiserNouvelArticle(&a);
    a.NumeroServeurDonnees = serveur;
    a.NumeroUtilisateur = base.NumeroParLogin(login);
    a.NumeroGroupeUtilisateurs = groupe;
    b->AffectationUtilisateur()->CreerArticle(a);
  }
  TypeIdSourceIdentifiant id;
  b->IdSourceIdentifiant()->InitialiserNouvelArticle(&id);
  id.NumeroUtilisateur = base.NumeroParLogin(u"dupont");
  id.SourceIdentifiant = ASource;
  id.Identifiant = TypeLoginOffusque::Create(AIdentifiant);
  b->IdSourceIdentifiant()->CreerArticle(id);
  t->Valider();
  base.Gestion()->Enregistrer();
  return {b->ServeurDonnees()->IdentParNumero(serveur), b->Utilisateur()->IdentParNumero(base.NumeroParLogin(u"dupont")),
          b->Utilisateur()->IdentParNumero(base.NumeroParLogin(u"martin"))};
}

// The idents of PreparerBaseDelegation as a child test reads them from its
// variable: the data server, Dupont, then Martin.
inline std::string IdentsEnTexte(const TIdentsDelegation& AIdents) {
  return std::to_string(AIdents.Serveur) + "," + std::to_string(AIdents.Dupont) + "," +
         std::to_string(AIdents.Martin);
}
inline bool LireIdents(const char* ATexte, TIdentsDelegation& AIdents) {
  return ATexte && std::sscanf(ATexte, "%u,%u,%u", &AIdents.Serveur, &AIdents.Dupont, &AIdents.Martin) == 3;
}

// The roles a rich client declares.
inline constexpr int32_t KRolesClientLourdDelegue = 0x10;

// A rich client's SAML or WS-Federation login on the controller once its
// token is in hand: ADonnees, what the client writes in the tunnel, checked
// with a fresh block must name Dupont; the channel is keyed with the secret
// enciphered by the key drawn from AFormulaire, and the login with the block
// opens a session allowed to modify (its identifier in AJeton when given).
// The sealed block, which names Dupont.
template <class IService>
TBytes LoguerClientLourdDelegue(ConsoleLoginEssai::TPairControleurEssai& AClient, IService* AService,
                                const TBytes& ADonnees, const String& AFormulaire, const TIdentsDelegation& AIdents,
                                TypeJetonLogin* AJeton = nullptr) {
  TBytes bloc = EssaiLogin::InitialiserLoginClientLourdEssai(AService, AIdents.Serveur);
  const EssaiLogin::TVerificationJetonEssai v = EssaiLogin::VerifierJetonDansTunnelEssai(AService, ADonnees, bloc);
  EXPECT_EQ(v.Resultat, TypeResultatReponseLogin::RRL_LoginOk);
  EXPECT_EQ(v.Ident, AIdents.Dupont);
  TBytes cle;
  EXPECT_TRUE(CreerChiffreurAesDepuisMotDePasse(AFormulaire)->TenterDechiffrer(v.Secret, cle));
  if (cle.empty()) return bloc;
  AClient.DefinirCleCanal(cle);
  TypeJetonLogin jeton;
  TypeStatutConnexion statut = TypeStatutConnexion::NonAutorise;
  EXPECT_EQ(EssaiLogin::SeLoguerAvecBlocEssai(AService, bloc, jeton, statut), TypeResultatReponseLogin::RRL_LoginOk);
  EXPECT_FALSE(jeton.EstVide());
  EXPECT_EQ(statut, TypeStatutConnexion::AutoriseModif);
  if (AJeton) *AJeton = jeton;
  return bloc;
}

// Every line the delegations' own journals hold under the working folder.
inline std::string LignesJournauxDelegations(const fs::path& ATravail) {
  std::string texte;
  const fs::path dossier = ATravail / "Journaux" / "SSO";
  if (!fs::exists(dossier)) return texte;
  for (const auto& f : fs::recursive_directory_iterator(dossier))
    if (f.is_regular_file()) texte += ControleurEssai::LireFichierBanc(f.path());
  return texte;
}

} // namespace DelegationsControleurEssai
