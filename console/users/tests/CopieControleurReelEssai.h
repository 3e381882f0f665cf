// The console's copy of the real controller's user base over the console's
// link on the controller's local socket, after the first super
// administrator's login: shared by the tests and the benchmark (no test
// framework here).
#pragma once

#include "console/core/tests/ConsoleControleurEssai.h"
#include "console/users/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"
#include "console/users/IdentitesSessionsConsole.h"
#include "console/users/InstanciateurBaseUTIClient.h"
#include "database/persistence/NetBase.h"
#include "serialisation/I_Interlocuteur.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/services/ServiceRecupBaseUtilisateurs.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace CopieControleurReelEssai {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

// A console's session on the running controller and the copy of its base;
// each step gives what went wrong, empty when it went through.
class TCopieControleurReel {
public:
  TCopieControleurReel(TConsoleEssai& AConsole, TControleurReel& AControleur)
      : FConsole(AConsole), FControleur(AControleur) {}
  ~TCopieControleurReel() {
    LibererCopie();
    Instanciateur = nullptr;
    Serveur = nullptr;
    if (Session) FConsole.Liberer(Session);
    FRepondeur.reset();
  }
  TCopieControleurReel(const TCopieControleurReel&) = delete;
  TCopieControleurReel& operator=(const TCopieControleurReel&) = delete;

  // The session on the controller's local socket, logged in as the first
  // super administrator it asks for; with ADistant (a link of another
  // machine's console), on that link, logged in as the super administrator
  // the controller already has.
  std::string Connecter(IFabriqueConnecteursServicesCommunication* ADistant = nullptr) {
    FExecution.emplace(FControleur.Banc.Execution());
    FFabrique = ADistant ? TRef<IFabriqueConnecteursServicesCommunication>(ADistant)
                         : TRef<IFabriqueConnecteursServicesCommunication>(
                               Nouveau<TFabriqueConnecteursClientsTubesNommes>(FControleur.NomTube()));
    Session = FConsole.Session(FFabrique.Get());
    if (!FConsole.Attendre([&] { return Session->GetEtat() >= ESA_Arrete; }, ADistant ? 20000 : 5000))
      return "no link: " + U8(Session->DerniereErreur()) + "\n" + FControleur.Sortie();
    FRepondeur.emplace();
    if (ADistant) FConsole.Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
    else FConsole.Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
    if (!Session->Authentifier())
      return "login refused: " + U8(Session->DerniereErreur()) + "\n" + FControleur.Sortie();
    Serveur = Session->InterlocuteurServeur();
    if (!Serveur) return "no peer after the login";
    return {};
  }
  // The login's boxes answered: a test answering its own boxes takes over.
  void FinirLogin() { FRepondeur.reset(); }
  // The key-block client the copy uses, over the link.
  TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> ClientCles() const {
    TRef<IFournisseurInterlocuteur> fournisseur(Nouveau<TFournisseurInterlocuteur>(Serveur.Get()));
    return TRef<IGestionChiffrementAsymSecretChiffrementSymetrique>(
        Nouveau<TGestionChiffrementAsymSecretChiffrementSymetriqueClient>(fournisseur.Get(), Serveur->GetRoles()));
  }
  // The copy made with that key-block client, its tables and key block made
  // (the block by the controller), then loaded.
  std::string Ouvrir(IGestionChiffrementAsymSecretChiffrementSymetrique* ACles) {
    TRef<IFournisseurInterlocuteur> fournisseur(Nouveau<TFournisseurInterlocuteur>(Serveur.Get()));
    Instanciateur = TRef<TInstanciateurBaseUTIVNClient>(Nouveau<TInstanciateurBaseUTIVNClient>(
        TypeExtensionsBaseAvecSession::Create(nullptr, nullptr, nullptr, Sessions.Get(), nullptr, ACles),
        GenreBaseUTIClient, OptionsGroupesBaseUTIClient, fournisseur.Get(), Serveur->GetRoles(), nullptr));
    TBaseXi* xi = nullptr;
    TNetBase* net = nullptr;
    Instanciateur->InstancierBase(0, xi, net);
    CopieXi = static_cast<TBaseXiUTI*>(xi);
    CopieNet = static_cast<TNetBaseUTI*>(net);
    const std::string erreur = Essayer([&] { CopieNet->NouvelleBase(true, nullptr, false); });
    return erreur.empty() ? Charger() : erreur;
  }
  // The controller's bytes of its whole base.
  TBytes Recuperer() {
    TRef<ICallbackFinFabricationFlux> fin(Nouveau<TCallbackFinFabricationFluxNetBase>(Serveur.Get()));
    TRef<IServiceRecupBaseUtilisateurs> recuperation = Service<IServiceRecupBaseUtilisateurs>();
    if (!recuperation) throw Exception(u"pas de service de récupération");
    return recuperation->RecupererBaseUtilisateurs(Serveur->GetIdentifiant(), fin.Get());
  }
  // The copy fetched again and loaded.
  std::string Charger() {
    return Essayer([&] { ChargerCopieBaseUTI(CopieNet, Recuperer()); });
  }
  template <class I> TRef<I> Service() { return Supports<I>(Serveur->GetListeProxies()->GetServiceDeGuid(I::IID)); }
  // The console's session of the logged-in super administrator, current on
  // the loaded copy, its identity and rights read from the copy as the
  // console registers them; nil when the copy has no such user.
  TRef<ISessionUtilisateur> OuvrirSessionSuperAdministrateur() {
    const uint32_t admin = CopieXi->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(KLoginAdmin));
    if (!admin) return TRef<ISessionUtilisateur>();
    FAccesCopie = TRef<IAccesseurBaseUTI>(Nouveau<TAccesCopie>(CopieXi));
    EnregistrerIdentitesSessionsConsole(Sessions.Get(), FAccesCopie.Get());
    return Sessions->CreerSessionClientExecutable(
        uint8_t(TypeProduitQuorlin::PQL_VN), uint8_t(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva),
        VersionExecutable(), String(), false, TGUID(), true, TGUID::Nouveau(), TGUID(), TGUID(), nullptr, 0, 0, 0,
        CopieXi->Utilisateur()->IdentParNumero(admin), 0, 3, true, 0);
  }
  // What a step raised, with the controller's output.
  std::string Essayer(const std::function<void()>& AEtape) const {
    try {
      AEtape();
      return {};
    } catch (const Exception& E) {
      return U8(E.Message()) + "\n" + FControleur.Sortie();
    } catch (const std::exception& E) {
      return E.what() + ("\n" + FControleur.Sortie());
    }
  }

  TServeurAdministreEssai* Session = nullptr;
  TRef<IInterlocuteur> Serveur;
  TRef<IGestionSessionsUtilisateurs> Sessions{Nouveau<TGestionSessionsUtilisateurs>()};
  TRef<TInstanciateurBaseUTIVNClient> Instanciateur;
  TBaseXiUTI* CopieXi = nullptr;
  TNetBaseUTI* CopieNet = nullptr;

private:
  class TAccesCopie : public TImplemente<TObjetInterfacable, IAccesseurBaseUTI> {
    QL_CLASSE(TAccesCopie, TObjetInterfacable)
  public:
    explicit TAccesCopie(TBaseXiUTI* ABase) : Base(ABase) {}
    TBaseXiUTI* GetBaseUTI() override { return Base; }
    TBaseXiUTI* Base;
  };

  void LibererCopie() {
    if (CopieNet) CopieNet->Liberer();
    delete CopieXi;
    CopieNet = nullptr;
    CopieXi = nullptr;
  }

  TConsoleEssai& FConsole;
  TControleurReel& FControleur;
  std::optional<TDossierExecutionEssai> FExecution;
  TRef<IFabriqueConnecteursServicesCommunication> FFabrique;
  std::optional<QuorlinTest::TRepondeurBoites> FRepondeur;
  TRef<IAccesseurBaseUTI> FAccesCopie;
};

// The bytes of every file under a folder, by path: for the scans of what a
// controller wrote.
inline std::vector<std::pair<std::string, std::string>> ContenusFichiers(const std::filesystem::path& ARacine) {
  std::vector<std::pair<std::string, std::string>> r;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ARacine)) {
    if (!e.is_regular_file()) continue;
    std::ifstream flux(e.path(), std::ios::binary);
    r.emplace_back(e.path().string(),
                   std::string{std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()});
  }
  return r;
}

} // namespace CopieControleurReelEssai
