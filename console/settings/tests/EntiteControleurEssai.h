// A controller's entity made by the console's factory on the console's
// ground of ConsoleControleurEssai.h: shared by the tests and the benchmark
// (no test framework here).
#pragma once

#include "console/core/GestionASBaseUTI.h"
#include "console/core/tests/ConsoleControleurEssai.h"
#include "console/settings/GestionServeurAdministreRoduruzivaVN.h"
#include "platform/ihm/Application.h"
// The interfaces of the console's services the entity is given.
#include "operations/update/ClientSvcMaj.h"
#include "security/SessionsClientsHttp.h"
#include "serialisation/I_GestionGlobaleEvenements.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/I_MonsieurFiche.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace QuorlinTest::EntiteControleurEssai {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

// The entity on that link, the lock's active one; the caller frees it
// (Liberer) before the console.
inline TGestionServeurAdministreRoduruzivaVN* CreerEntite(TConsoleEssai& AConsole,
                                                          IFabriqueConnecteursServicesCommunication* AFabrique) {
  TypeServicesConsoleRoduruzivaVN services;
  services.Attente = AConsole.Attente;
  services.GestionTraitementDiffere = TRef<IGestionTraitementDiffere>(AConsole.Traitements.Get());
  services.InformationApplication = InformationConsole();
  services.IdentiteClient = TUtilitaireInfoProtection::ConstruireInfoStd(services.InformationApplication.Get());
  TRef<TInstanciateurGestionServeurAdministreRoduruzivaVN> instanciateur(
      Nouveau<TInstanciateurGestionServeurAdministreRoduruzivaVN>(services));
  instanciateur->SetVerrouillage(static_cast<IVerrouillageAdministrationAuthentification*>(AConsole.Verrou.Get()));
  auto* entite = static_cast<TGestionServeurAdministreRoduruzivaVN*>(
      instanciateur->CreerGestionServeurAdministre(AFabrique, u"{3C1D2B4A-5E6F-4A7B-8C9D-0E1F2A3B4C5D}"));
  AConsole.Verrou->Active = entite;
  return entite;
}

// The first super administrator made at the entity's first login on a
// fresh controller (its copy of the user base loaded); false when refused.
inline bool ConnecterPremierAdministrateur(TConsoleEssai& AConsole, TGestionServeurAdministreRoduruzivaVN* AEntite) {
  AConsole.Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
  return AEntite->Authentifier();
}

// A base administrator (the functions of one, the console's access left
// out: the console needs none) made by the super administrator logged in,
// with an initial password; then the entity locked and logged in again as
// him, his copy loaded.  His number in the copy, 0 (and AErreur set) when
// a step failed.
inline uint32_t ReconnecterAdministrateurDeBase(TConsoleEssai& AConsole, TGestionServeurAdministreRoduruzivaVN* AEntite,
                                                const String& ANom, const String& ALogin,
                                                const String& AMotDePasse, std::string& AErreur) {
  using FU = TypeFonctionUtilisateur;
  TGestionASBaseUTI* copie = AEntite->GestionASBaseUTI();
  try {
    TRef<IServiceUtilisateur> service = copie->GetBaseUTI()->GetServiceUtilisateur();
    uint32_t numero = 0;
    service->Creer(u"", ANom, u"Essai", TypeLoginOffusque::Create(ALogin),
                   {FU::FU_UtilisateurBase, FU::FU_AdminBasePotentiel}, numero);
    service->AffecterMotDePasseInitial(numero, TypeMotDePasseOffusque::Create(AMotDePasse), 0);
  } catch (const Exception& E) {
    AErreur = "made: " + U8(E.Message());
    return 0;
  }
  AConsole.Verrou->Verrouiller(true);
  // The copy closes on the main loop once the lock is taken.
  if (!AConsole.Attendre([&] { return !copie->EstOuverte(); })) {
    AErreur = "the copy stayed open after the lock";
    return 0;
  }
  AConsole.Dialogues->Logins.push_back({ALogin, AMotDePasse});
  if (!AEntite->Authentifier() || !copie->EstOuverte()) {
    AErreur = "login refused: " + U8(AEntite->DerniereErreur());
    return 0;
  }
  TQui* qui = copie->QuiConnecte();
  const uint32_t numero = copie->GetBaseUTI()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(ALogin));
  if (!qui || qui->GetIdent() != copie->GetBaseUTI()->Utilisateur()->IdentParNumero(numero)) {
    AErreur = "the console's session is not his";
    return 0;
  }
  return numero;
}

// The benchmarks' ground: the real controller started, the console's
// entity on its local socket, logged in as the first super administrator;
// Erreur tells what went wrong.  The console's side goes first, while its
// loop still runs, then the controller.
struct TEntiteControleurReelConnectee {
  TControleurReel Controleur;
  std::optional<TDossierExecutionEssai> Execution;
  std::unique_ptr<TConsoleEssai> Console;
  std::optional<QuorlinTest::TRepondeurBoites> Repondeur;
  TRef<IFabriqueConnecteursServicesCommunication> Fabrique;
  TGestionServeurAdministreRoduruzivaVN* Entite = nullptr;
  std::string Erreur;

  TEntiteControleurReelConnectee() {
    if (!(Erreur = DemarrerHorsEcran(Controleur)).empty()) return;
    Execution.emplace(Controleur.Banc.Execution());
    Console = std::make_unique<TConsoleEssai>();
    Repondeur.emplace();
    Fabrique = TRef<IFabriqueConnecteursServicesCommunication>(
        Nouveau<TFabriqueConnecteursClientsTubesNommes>(Controleur.NomTube()));
    Entite = CreerEntite(*Console, Fabrique.Get());
    if (!Console->Attendre([&] { return Entite->GetEtat() >= ESA_Arrete; }, 15000)) {
      Erreur = "no link: " + U8(Entite->DerniereErreur()) + "\n" + Controleur.Sortie();
      return;
    }
    if (!ConnecterPremierAdministrateur(*Console, Entite)) Erreur = "login refused\n" + Controleur.Sortie();
  }
  ~TEntiteControleurReelConnectee() {
    if (Entite) {
      Console->Verrou->Active = nullptr;
      Entite->Liberer();
    }
    Fabrique = nullptr;
    Console.reset();
    Repondeur.reset();
  }
  TEntiteControleurReelConnectee(const TEntiteControleurReelConnectee&) = delete;
  TEntiteControleurReelConnectee& operator=(const TEntiteControleurReelConnectee&) = delete;
};

} // namespace QuorlinTest::EntiteControleurEssai
