// The controller's user base and services run in the test program, joined
// over the communication tests' link to the console's copy of that base:
// shared by the tests and the benchmark (no test framework here).
#pragma once

#include "console/users/InstanciateurBaseUTIClient.h"

#include "application/tests/DossierFixeEssai.h"
#include "common/foundation/InformationApplication.h"
#include "communication/tests/LiaisonEssai.h"
#include "console/users/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"
#include "database/persistence/ServiceCP_SignalementNetBaseDistante.h"
#include "platform/rtl/Format.h"
#include "security/PersistanceEmpreinteCertificats.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "sessions/GestionChiffrementAsymSecretChiffrementSymetriqueServeur.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/ServiceChiffrementAsymSecretChiffrementSymetrique.h"
#include "sessions/tests/SessionClientEssai.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/InstanciateurBaseUTIServeur.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/TableUTI_ServeurDonnees.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "userbase/services/ServiceRecupBaseUtilisateurs.h"
#include "tests/support/BancControleur.h"

#include <string>
#include <vector>

namespace CopieBaseUTIEssai {

using namespace Quorlin;
using SessionClientEssai::TAccesSessionEssai;
using SessionClientEssai::TSessionClientEssai;

// Used twice over: to create the controller's process and, on the console, to tell the client
// objects which peer to address. Both uses must keep the same value.
constexpr int32_t RolesControleurEssai = 0xA004A8;
constexpr int32_t RolesConsoleEssai = 0x100;

// The controller's side of a copy's closing, counted; the copy's peer is
// still the controller's at each call.
class TSignalementCompte : public TImplemente<TServiceInvocable, IServiceSignalementNetBaseDistante> {
  QL_CLASSE(TSignalementCompte, TServiceInvocable)
public:
  using TImplemente::TImplemente;
  // Counts the call and does nothing else, so a test can check how many closings the controller
  // was told of.
  void SignalerFermeture() override { ++Appels; }
  int Appels = 0;

protected:
  void DeclarerProxies() override {
    // Declares the interface to the proxies, open to all client types, so that the console can
    // call it over the link.
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceSignalementNetBaseDistante>(0));
    AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
  }
};

class TFinFabricationComptee : public TImplemente<TObjetInterfacable, ICallbackFinFabricationFlux> {
  QL_CLASSE(TFinFabricationComptee, TObjetInterfacable)
public:
  void SurFinTraitementServeur() override { ++Appels; }
  int Appels = 0;
};

// The fields of two data servers that differ, but for the two a state
// notification writes (Etat, UtilisePar).
inline std::vector<std::string> ChampsDifferentsHorsEtat(const TypeServeurDonnees& A, const TypeServeurDonnees& B) {
  // An empty result means that the two are equal on the fields listed here, and names come out in
  // the order of the comparisons. A field added to either structure goes unnoticed until it gets
  // its own line.
  std::vector<std::string> r;
  const auto comparer = [&](bool AEgaux, const char* ANom) {
    if (!AEgaux) r.push_back(ANom);
  };
  comparer(A.Ident == B.Ident, "Ident");
  comparer(A.GUID == B.GUID, "GUID");
  comparer(A.NomSysteme == B.NomSysteme, "NomSysteme");
  comparer(A.NomPublie == B.NomPublie, "NomPublie");
  comparer(A.FichierBase == B.FichierBase, "FichierBase");
  comparer(A.Synchronise == B.Synchronise, "Synchronise");
  const TypeParametresPublication& pa = A.ParametresPublication;
  const TypeParametresPublication& pb = B.ParametresPublication;
  comparer(pa.AdresseIPEcoute == pb.AdresseIPEcoute, "AdresseIPEcoute");
  comparer(pa.PortTcpEcoute == pb.PortTcpEcoute, "PortTcpEcoute");
  comparer(pa.AdresseIPEcouteAdmin == pb.AdresseIPEcouteAdmin, "AdresseIPEcouteAdmin");
  comparer(pa.PortTcpAdmin == pb.PortTcpAdmin, "PortTcpAdmin");
  comparer(pa.Chiffre == pb.Chiffre, "Chiffre");
  comparer(pa.Racine == pb.Racine, "Racine");
  comparer(pa.AdressesIPLocale == pb.AdressesIPLocale, "AdressesIPLocale");
  comparer(pa.NomMachineLocal == pb.NomMachineLocal, "NomMachineLocal");
  comparer(pa.AdressePublique == pb.AdressePublique, "AdressePublique");
  comparer(pa.PortTcpPublic == pb.PortTcpPublic, "PortTcpPublic");
  comparer(pa.DateDerniereUtilisation == pb.DateDerniereUtilisation, "DateDerniereUtilisation");
  return r;
}

// Used in steps: the constructor makes the two processes and their link, Preparer the controller's
// base, its services and an empty copy, and Charger fills the copy. The methods that change the
// controller's base commit there and then pump the link, so the copy has the change when they
// return. The destructor relies on Preparer having made Gestion.
class TCopieEssai {
public:
  // Attente is shared by both processes, and the link takes the main object of each. Members are
  // built in the order of their declaration, so Attente, the processes and Liaison must stay
  // declared in that order.
  TCopieEssai()
      : Attente(Nouveau<QuorlinTest::TAttenteEssai>()), Controleur(RolesControleurEssai, Attente.Get()),
        Console(RolesConsoleEssai, Attente.Get()), Liaison(Controleur.Principal.Get(), Console.Principal.Get()) {}

  // AUtilisateurs users in the controller's base before the copy is made.
  void Preparer(int32_t AUtilisateurs = 0) {
    // Attente keeps the address of this member, so the object must not be moved.
    Attente->Liaisons.push_back(&Liaison);
    // The controller and its base, as it serves it.
    PreparerSessionApplicativeBaseUTI(Sessions.Get(), Information.Get());
    // The controller's own key-block holder: the ciphers it gives travel
    // to the console.
    TRef<IPersistanceEmpreinteCertificats> empreintes(Nouveau<TPersistanceEmpreinteCertificats>(nullptr));
    // One holder for both the base and the service made further down: the key blocks that go out
    // with the base are opened by the same object.
    TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> asym(
        Nouveau<TGestionChiffrementAsymSecretChiffrementSymetriqueServeur>(
            CreerGestionChiffrementAsymServeur(empreintes.Get(), EmplacementMagasinUtilisateur).Get(), nullptr));
    InstanciateurControleur = TRef<TInstanciateurBaseUTIVNRoduruziva>(Nouveau<TInstanciateurBaseUTIVNRoduruziva>(
        TypeExtensionsBaseAvecSession::Create(Information.Get(), Dossiers.Get(), nullptr, Sessions.Get(), nullptr,
                                              asym.Get()),
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    IInterlocuteur* controleur = Controleur.Principal->CommeInterlocuteur();
    InstanciateurControleur->DefinirInterlocuteurBase(controleur);
    Gestion = TRef<TGestionBaseUtilisateurs>(Nouveau<TGestionBaseUtilisateurs>(
        Information.Get(), InstanciateurControleur.Get(), nullptr, nullptr, Dossiers.Get(),
        NomFichierBaseUtilisateursControleur, false));
    Gestion->CreerBase();
    // An application session is current while the base is opened, then no session is once
    // ChangerSessionCourante has run.
    Sessions->CreerSessionApplicative();
    // The folder is this object's own, so the base has to be reported as newly created; any other
    // result stops the preparation with the manager's message.
    if (Gestion->OuvrirBase(true, false, false) != robuCreee) throw Exception(Gestion->DernierMessage());
    Sessions->ChangerSessionCourante(nullptr, 0);
    Gestion->NetBaseUTI()->SetEcritureDirecte(true);
    // The three services are made on the controller's list of proxies before the link opens, so
    // that they are there when the console loads its image.
    Recuperation = TRef<IServiceRecupBaseUtilisateurs>(static_cast<IServiceRecupBaseUtilisateurs*>(
        Nouveau<TServiceRecupBaseUtilisateurs>(controleur->GetListeProxies(), Acces.Get(),
                                               static_cast<IGestionNetBaseUtilisateurs*>(Gestion.Get()),
                                               controleur->GetFabriqueInvocateurs().Get())));
    // The key blocks of the copy are opened by the controller.
    ServiceAsym = TRef<IServiceChiffrementAsymSecretChiffrementSymetrique>(
        static_cast<IServiceChiffrementAsymSecretChiffrementSymetrique*>(
            Nouveau<TServiceChiffrementAsymSecretChiffrementSymetrique>(controleur->GetListeProxies(), Acces.Get(),
                                                                        asym.Get(), nullptr)));
    Signalement = TRef<TSignalementCompte>(Nouveau<TSignalementCompte>(controleur->GetListeProxies()));
    Acces->Session = TRef<ISessionUtilisateur>(Nouveau<TSessionClientEssai>(
        TypeGenreSession::gsClientExecutable, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva));
    // Added before the copy exists, so the users and the server reach it with the whole base in
    // Charger and not as later changes.
    if (AUtilisateurs) AjouterUtilisateurs(AUtilisateurs);
    ServeurConnu = AjouterServeur(u"{0D9A4B3C-1111-4222-8333-944455556666}", u"Lycée");

    // The console: its image of the controller, whose services it loads.
    Liaison.Ouvrir();
    // The console must see exactly one peer; with none or several, taking the first would hide a
    // bad link.
    const std::vector<TRef<IInterlocuteur>> images = Console.Images();
    if (images.size() != 1) throw Exception(u"pas d'image du contrôleur");
    Image = images[0];
    Image->ChargerProxies(nullptr);
    TRef<IFournisseurInterlocuteur> fournisseur(
        Nouveau<TFournisseurInterlocuteur>(Console.Principal->CommeInterlocuteur()));
    TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> client(
        Nouveau<TGestionChiffrementAsymSecretChiffrementSymetriqueClient>(fournisseur.Get(), RolesControleurEssai));
    // The same kind of builder as on the controller, but for a client: it gets the supplier of
    // peers and the controller's roles. The callback captures this and counts its calls in
    // AppelsProcedure.
    InstanciateurConsole = TRef<TInstanciateurBaseUTIVNClient>(Nouveau<TInstanciateurBaseUTIVNClient>(
        TypeExtensionsBaseAvecSession::Create(Information.Get(), nullptr, nullptr, SessionsConsole.Get(), nullptr,
                                              client.Get()),
        GenreBaseUTIClient, OptionsGroupesBaseUTIClient, fournisseur.Get(), RolesControleurEssai,
        [this](TBaseXiUTI*, TNetBaseUTI*) { ++AppelsProcedure; }));
    TBaseXi* xi = nullptr;
    TNetBase* net = nullptr;
    InstanciateurConsole->InstancierBase(0, xi, net);
    // The builder hands back base types; the casts hold because this one builds the user base.
    CopieXi = static_cast<TBaseXiUTI*>(xi);
    CopieNet = static_cast<TNetBaseUTI*>(net);
    CopieNet->NouvelleBase(true, nullptr, false);
  }

  // The services go first, then the copy, and only then Image and the controller's base, because a
  // copy's closing is signalled to the controller. The copy's pointers are still null if Preparer
  // threw before building it.
  ~TCopieEssai() {
    Recuperation = nullptr;
    ServiceAsym = nullptr;
    Signalement = nullptr;
    if (CopieNet) CopieNet->Liberer();
    delete CopieXi;
    Image = nullptr;
    Gestion->LibererBase();
    Sessions->Finaliser();
  }

  // The whole base fetched over the link, the copy loaded from it.
  void Charger() {
    // Looked up through the image and not taken from Recuperation, so that the call and the base
    // really cross the link.
    TRef<IServiceRecupBaseUtilisateurs> distant = Supports<IServiceRecupBaseUtilisateurs>(
        Image->GetListeProxies()->GetServiceDeGuid(IServiceRecupBaseUtilisateurs::IID));
    if (!distant) throw Exception(u"pas de service de récupération");
    ChargerCopieBaseUTI(CopieNet, distant->RecupererBaseUtilisateurs(Image->GetIdentifiant(), Fin.Get()));
  }
  // Returns the controller's number, not the Ident. The published name is derived: "Lycée" gives
  // "Lycée (publié)".
  uint32_t AjouterServeur(const String& AGuid, const String& ANom) {
    TBaseXiUTI* base = Gestion->BaseXiUTI();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    TypeServeurDonnees s;
    base->ServeurDonnees()->InitialiserNouvelArticle(&s);
    s.GUID = AGuid;
    s.NomSysteme = ANom;
    s.NomPublie = ANom + u" (publié)";
    const uint32_t n = base->ServeurDonnees()->CreerArticle(s);
    t->Valider();
    Liaison.PomperTout();
    return n;
  }
  // A user the controller commits itself; its Ident.
  uint32_t AjouterUtilisateur(const String& ALogin, const String& ANom) {
    TBaseXiUTI* base = Gestion->BaseXiUTI();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    TypeUtilisateur u;
    base->Utilisateur()->InitialiserNouvelArticle(&u);
    u.Nom = ANom;
    u.FonctionsUtilisateur = {TypeFonctionUtilisateur::FU_UtilisateurBase};
    u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(ALogin));
    const uint32_t n = base->Utilisateur()->CreerArticle(u);
    t->Valider();
    Liaison.PomperTout();
    // The Ident and not the number, since it is what finds the same user in the copy.
    return base->Utilisateur()->IdentParNumero(n);
  }
  void Renommer(uint32_t AIdent, const String& ANom) {
    TBaseXiUTI* base = Gestion->BaseXiUTI();
    const uint32_t n = base->Utilisateur()->NumeroParIdent(AIdent);
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    // The whole record is read and written back with the name alone changed, so the other fields
    // keep their values.
    TypeUtilisateur u = base->Utilisateur()->Get(n);
    u.Nom = ANom;
    base->Utilisateur()->ModifierArticle(n, u);
    t->Valider();
    Liaison.PomperTout();
  }
  // That many users in one commit of the controller's.
  void AjouterUtilisateurs(int32_t ANombre) {
    TBaseXiUTI* base = Gestion->BaseXiUTI();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    // The numbering starts at 0 on each call: two users are "Nom de famille 0" with "login0" and
    // "Nom de famille 1" with "login1". A second call would repeat the same names and logins.
    for (int32_t i = 0; i < ANombre; ++i) {
      TypeUtilisateur u;
      base->Utilisateur()->InitialiserNouvelArticle(&u);
      u.Nom = Format(u"Nom de famille %d", {i});
      u.FonctionsUtilisateur = {TypeFonctionUtilisateur::FU_UtilisateurBase, TypeFonctionUtilisateur::FU_Enseignant};
      u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(Format(u"login%d", {i})));
      base->Utilisateur()->CreerArticle(u);
    }
    t->Valider();
    Liaison.PomperTout();
  }
  String NomDansLaCopie(uint32_t AIdent) {
    TypeUtilisateur u;
    const uint32_t n = CopieXi->Utilisateur()->NumeroParIdent(AIdent);
    // An unknown Ident gives 0, which skips the read; u.Nom is used only once the record has been
    // read. Both failures give the same "(absent)".
    return n && CopieXi->Utilisateur()->TryGetArticle(n, u) ? u.Nom : String(u"(absent)");
  }

  // Declared first, so it is there when Dossiers takes its path and is destroyed after all the
  // other members.
  ControleurEssai::TDossierBanc Dossier;
  TRef<IInformationApplication> Information{Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, true, TypePaysDistribution::FRANCE, 2)};
  TRef<IDossierSpecial> Dossiers{Nouveau<EssaiDossiers::TDossierFixeEssai>(U(Dossier.Chemin().string()))};
  TRef<IGestionSessionsUtilisateurs> Sessions{
      Nouveau<TGestionSessionsUtilisateurs>(Information.Get(), nullptr, nullptr, 0, nullptr)};
  // Separate from the controller's sessions although both sides run in one program, so that
  // neither sees the other's current session.
  TRef<IGestionSessionsUtilisateurs> SessionsConsole{Nouveau<TGestionSessionsUtilisateurs>()};
  TRef<QuorlinTest::TAttenteEssai> Attente;
  QuorlinTest::TProcessusEssai Controleur, Console;
  QuorlinTest::TLiaisonEssai Liaison;
  TRef<TInstanciateurBaseUTIVNRoduruziva> InstanciateurControleur;
  TRef<TGestionBaseUtilisateurs> Gestion;
  TRef<TAccesSessionEssai> Acces{Nouveau<TAccesSessionEssai>()};
  TRef<IServiceRecupBaseUtilisateurs> Recuperation;
  TRef<IServiceChiffrementAsymSecretChiffrementSymetrique> ServiceAsym;
  TRef<TSignalementCompte> Signalement;
  uint32_t ServeurConnu = 0;
  TRef<IInterlocuteur> Image;
  TRef<TInstanciateurBaseUTIVNClient> InstanciateurConsole;
  // Two plain pointers owned by this class: the destructor releases CopieNet through Liberer, then
  // deletes CopieXi.
  TBaseXiUTI* CopieXi = nullptr;
  TNetBaseUTI* CopieNet = nullptr;
  TRef<TFinFabricationComptee> Fin{Nouveau<TFinFabricationComptee>()};
  int AppelsProcedure = 0;
};

} // namespace CopieBaseUTIEssai
