/*
 * Links a program to the local update service and answers that service's questions about the
 * program. The constructor reads the parameters, fills FInfoMaj and wires the connector, the
 * interlocutor and the two served objects; Demarrer then opens the link, waits for it and leaves
 * an idle service to reopen it. DecrireCanal judges the peer, SurConnexion fetches the proxies,
 * and the link counts as usable once the service has called PretAServir. Requests made without
 * that state throw, while parameter and proxy changes are then just not sent. Version notices,
 * parameter changes and the scheduling switch meet in Replanifier. Arreter takes it all down, and
 * Demarrer does nothing after it.
 */
#include "operations/update/ClientBasNiveauSvcMaj.h"

#include "application/ArretApplication.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "communication/InvocateurInterlocuteur.h"
#include "communication/ServiceCommunication.h"
#include "communication/TimeoutInterlocuteur.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "common/foundation/ServiceControlManager.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/Path.h"
#include "foundation/Temps.h"
#include "application/LienServiceSysteme.h"
#include "platform/communication/CheminTubeNomme.h"
#include "platform/communication/PortTerminaison.h"
#include "platform/journal/JournalSysteme.h"
#include "platform/rtl/Format.h"
#include "serialisation/FormatSerialisation.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "security/SessionsClientsHttp.h"

#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace detail_client_svcmaj {

constexpr int32_t KTypeClientSvcMaj = 32;
constexpr int32_t KVersionProtocoleSvcMaj = 3;
constexpr uint32_t KAccesLectureEcriture = 0xC0000000u;
constexpr int32_t KAutorisationMethodes = 256;
constexpr uint32_t KTypesClientServices = 64;

// Position i holds the attribute name of the option whose enum value is i, since LireParametres
// and EcrireParametres cast the index to TypeOptionSvcMaj. Reordering the names or the enum would
// give saved settings another meaning. Both loops stop at 3.
const char16_t* const KAttributsOptions[] = {u"MajAutomatique", u"MajHeureFixe", u"MajDerniereVersion"};

String BooleenEnTexte(bool AValeur) { return AValeur ? u"-1" : u"0"; }

// Keeps the final slash: /opt/q/app gives /opt/q/. A name without a slash gives an empty string.
String DossierDe(const String& AChemin) {
  const size_t p = AChemin.find_last_of(u'/');
  return p == String::npos ? String() : AChemin.substr(0, p + 1);
}

// The account named in the settings, as a uid; -1 when none (root only).
int64_t UidServiceConfigure(IPersistanceParametresApplicatif* APersistance) {
  if (!APersistance) return -1;
  TNoeudXml racine = APersistance->GetNodeRoot();
  if (!racine) return -1;
  for (const TNoeudXml& f : racine.Fils()) {
    if (f.Genre() != TypeNoeudXml::nxElement || f.Nom() != NomElementServiceMiseAJour) continue;
    const String nom = f.Attribut(AttributUtilisateurServiceMiseAJour);
    if (nom.empty()) return -1;
    int64_t uid = 0;
    // A number is tried before a name, so 998 is taken as a uid without a lookup. A negative
    // number fails the test and is looked up as a name.
    if (TryStrToInt64(nom, uid) && uid >= 0) return uid;
    std::vector<char> tampon(16384);
    passwd compte{};
    passwd* trouve = nullptr;
    // getpwnam_r returns 0 with a null result when the name is unknown, hence both tests. A buffer
    // too small for the entry gives an error code, and so -1 as well.
    if (getpwnam_r(U8(nom).c_str(), &compte, tampon.data(), tampon.size(), &trouve) == 0 && trouve)
      return static_cast<int64_t>(trouve->pw_uid);
    // An account that does not exist lets nobody but root in.
    return -1;
  }
  return -1;
}

String NomComposantDe(TypeGenreApplicationQuorlin AGenre) {
  switch (AGenre) {
    case TypeGenreApplicationQuorlin::GAQ_Roduruziva: return u"roduruziva";
    case TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva: return u"adminroduruziva";
    default: return LowerCase(CodeGenre(AGenre));
  }
}

// A platform other than the two named adds nothing: a code abc becomes abc_win64, abc_osx64 or
// plain abc in NomProduit.
String SuffixePlateforme(TypePlateforme APlateforme) {
  switch (APlateforme) {
    case TypePlateforme::win64: return u"_win64";
    case TypePlateforme::osx64: return u"_osx64";
    default: return {};
  }
}

// The process's command line as the system keeps it, arguments separated
// by blanks.
String LigneDeCommandeProcessus() {
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  std::string brut((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  while (!brut.empty() && brut.back() == '\0') brut.pop_back();
  // The system ends each argument with a NUL. The final ones are dropped before the others become
  // blanks, so app, NUL, -x, NUL gives "app -x" with no blank at the end.
  for (char& c : brut)
    if (c == '\0') c = ' ';
  return U(brut);
}

String DossierCourant() {
  std::vector<char> tampon(4096);
  // getcwd fails when the path and its terminator do not fit in 4096 bytes; the start folder is
  // then reported empty.
  if (!getcwd(tampon.data(), tampon.size())) return {};
  return U(tampon.data());
}

// Does not return. VerifierConnecte and VerifierConnecteMajeure count on this, so that their
// callers can use the proxies without testing them again.
void Abandonner(const TChaineRessource& AMessage) { throw EAbort(Res(AMessage)); }

// Opens the socket on the communication thread, again after a break: a
// service that failed is deactivated by its failure.  A refused connection
// is no error here: the next turn tries again.
void OuvrirLienSvcMaj(IConnecteurServiceCommunication* AConnecteur) {
  try {
    if (!AConnecteur->EstActif()) AConnecteur->Activer(true);
    else AConnecteur->Demarrer();
  } catch (const Exception&) {
  }
}

// The service's notifications and questions, served on the link.
class TNotifClientSvcMaj : public TImplemente<TServiceInvocable, INotifClientSvcMaj> {
  QL_CLASSE(TNotifClientSvcMaj, TServiceInvocable)
public:
  TNotifClientSvcMaj(TListeProxiesServicesInvocables* AListe, TClientBasNiveauSvcMaj* AClient)
      : TImplemente(AListe), FClient(AClient) {}
  // Sets FConnecte, which ends the wait in AttendreConnexionServiceMaj and opens the way for
  // requests.
  void PretAServir() override { FClient->PretAServir(); }
  void NouvelleVersionDisponible(const TypeVersionV1& AVersion) override { FClient->NouvelleVersionDisponibleV1(AVersion); }
  void ProgressionTelechargement(int32_t, int32_t) override {}

protected:
  void DeclarerProxies() override {
    // The flag after the client types is true here and false for TServiceClientSvcMaj, whose
    // methods give answers back; the methods served here return nothing.
    AjouterProxy(ProxyGenerique(TRef<TInfoServiceInvocableAuto>(
                                    NouvelleInfoServiceInvocable<INotifClientSvcMaj>(KAutorisationMethodes))
                                    .Get(),
                                KTypesClientServices, true, TFSSerialisationGeneriqueV1::ClasseFormat())
                     .Get());
  }

private:
  TClientBasNiveauSvcMaj* FClient;
};

class TServiceClientSvcMaj : public TImplemente<TServiceInvocable, IServiceClientSvcMaj> {
  QL_CLASSE(TServiceClientSvcMaj, TServiceInvocable)
public:
  TServiceClientSvcMaj(TListeProxiesServicesInvocables* AListe, TClientBasNiveauSvcMaj* AClient)
      : TImplemente(AListe), FClient(AClient) {}
  TypeInfoMajSvcMaj GetInfoMaj() override { return FClient->GetInfoMaj(); }
  bool ArretPossiblePourMaj(String& ARaisonRefus) override { return FClient->ArretPossiblePourMaj(ARaisonRefus); }
  void ArretPourMaj(bool& ARelancer) override { FClient->ArretPourMaj(ARelancer); }

protected:
  void DeclarerProxies() override {
    AjouterProxy(ProxyGenerique(TRef<TInfoServiceInvocableAuto>(
                                    NouvelleInfoServiceInvocable<IServiceClientSvcMaj>(KAutorisationMethodes))
                                    .Get(),
                                KTypesClientServices, false, TFSSerialisationGeneriqueV1::ClasseFormat())
                     .Get());
  }

private:
  TClientBasNiveauSvcMaj* FClient;
};

// Waits for the service's PretAServir, at most 3 s; a link that fails ends
// the wait at once.
class TConditionAttenteSvcMajPretAServir : public TImplemente<TAbonneInterlocuteurBase, IConditionFinDAttente> {
  QL_CLASSE(TConditionAttenteSvcMajPretAServir, TAbonneInterlocuteurBase)
public:
  // The deadline runs from construction and not from the start of the wait, so the time spent
  // opening the link counts in the 3 s.
  explicit TConditionAttenteSvcMajPretAServir(IClientBasNiveauSvcMaj* AClient)
      : FClient(AClient), FEcheance(TickCountMs() + AttenteServiceMajMs) {}
  bool EstRemplie(bool AArretApplication, bool) override {
    // Once met, the condition stays met: a link that fails and comes back during the same wait
    // does not prolong it.
    if (AArretApplication || FRemplie || FClient->EstConnecte() || TickCountMs() >= FEcheance) FRemplie = true;
    return FRemplie;
  }
  void SurDeconnexion(IInterlocuteur*) override { FRemplie = true; }
  void SurErreur(IInterlocuteur*, const String&, bool) override { FRemplie = true; }

private:
  IClientBasNiveauSvcMaj* FClient;
  bool FRemplie = false;
  int64_t FEcheance;
};

class TServiceReconnexionServeurSvcMaj : public TServiceQuorlinNonReentrant {
  QL_CLASSE(TServiceReconnexionServeurSvcMaj, TServiceQuorlinNonReentrant)
public:
  // The first retry is due 30 s after creation because Demarrer makes the first attempt itself.
  // Created at tick 1000, the service stays quiet until 31000.
  TServiceReconnexionServeurSvcMaj(IConnecteurServiceCommunication* AConnecteur, IClientBasNiveauSvcMaj* AClient,
                                   TypeHorlogeTicks AHorloge)
      : FConnecteur(AConnecteur), FClient(AClient), FHorloge(AHorloge),
        FProchaineTentative(AHorloge() + DelaiReconnexionSvcMajMs) {}
  bool Executer() override {
    if (FHorloge() < FProchaineTentative) return true;
    // The next date is set before the attempt, so a failed one also waits the full delay. It is
    // counted from now: a turn at 31250 gives 61250, and late turns are not caught up.
    FProchaineTentative = FHorloge() + DelaiReconnexionSvcMajMs;
    // After ArretPourMaj the client is unconnected on purpose; without the second test the link
    // would be reopened while the program is stopping.
    if (!FClient->EstConnecte() && !FClient->GetArretPourMajDemande()) OuvrirLienSvcMaj(FConnecteur);
    return true;
  }

private:
  IConnecteurServiceCommunication* FConnecteur;
  IClientBasNiveauSvcMaj* FClient;
  TypeHorlogeTicks FHorloge;
  int64_t FProchaineTentative;
};

// A change of the program's proxies is passed on to the service.
class TAbonneChangementConfigHttpClientSvcMaj
    : public TImplemente<TObjetInterfacable, IAbonneChangementConfigClientsHttp> {
  QL_CLASSE(TAbonneChangementConfigHttpClientSvcMaj, TObjetInterfacable)
public:
  explicit TAbonneChangementConfigHttpClientSvcMaj(TClientBasNiveauSvcMaj* AClient) : FClient(AClient) {}
  void ConfigClientsHttpChangee() override { FClient->ValiderParametresWinhttp(); }

private:
  TClientBasNiveauSvcMaj* FClient;
};

} // namespace detail_client_svcmaj

using namespace detail_client_svcmaj;

// --- who may stand for the service -------------------------------------------

String RefusPairServiceMaj(uint32_t AUidPair, const std::string& ACheminSocket, int64_t AUidService) {
  // Root passes whatever is configured; another uid must equal the configured one. Peer 1001 is
  // refused with -1 or 998, and goes on to the folder checks with 1001.
  if (AUidPair != 0 && (AUidService < 0 || AUidPair != static_cast<uint64_t>(AUidService)))
    return Format(u"le service tourne sous l'uid %d", {static_cast<int64_t>(AUidPair)});
  const size_t p = ACheminSocket.rfind('/');
  const std::string dossier = p == std::string::npos ? std::string(".") : ACheminSocket.substr(0, p);
  struct stat s {};
  // stat follows links, so the owner and mode judged are those of the real folder. DecrireCanal
  // passes an empty path when it found no socket, and that case ends here.
  if (ACheminSocket.empty() || stat(dossier.c_str(), &s) != 0) return u"dossier du socket introuvable";
  // The owner must be the peer itself, not just an accepted account: a root peer on a folder owned
  // by 998 is refused.
  if (s.st_uid != AUidPair) return U(dossier) + u" n'appartient pas au service";
  // An account that can write in the folder could replace the socket. Mode 0755 against the mask
  // 0022 gives 0 and passes; 0775 gives 0020 and is refused.
  if ((s.st_mode & (S_IWGRP | S_IWOTH)) != 0) return U(dossier) + u" est modifiable par d'autres comptes";
  return {};
}

TPointDAttacheClientSvcMaj::TPointDAttacheClientSvcMaj(const String& ANom, int64_t AUidService,
                                                       TypeSignalementRefus ASignalerRefus)
    : TPointDAttacheClientTubeNomme(ANom, KAccesLectureEcriture, ModeLectureMessage), FNomTube(ANom),
      FUidService(AUidService), FSignalerRefus(std::move(ASignalerRefus)) {}

// Takes the peer's uid from the port, finds the socket's path and lets RefusPairServiceMaj judge
// the two together. An empty refus means accepted; otherwise the reason is reported, false is
// returned and ANomCanal is left as it was. A uid that cannot be read is a refusal too.
bool TPointDAttacheClientSvcMaj::DecrireCanal(uint64_t ACanal, String& ANomCanal) {
  uint32_t uid = 0;
  String refus;
  if (!FPort || !FPort->UidPair(ACanal, uid)) {
    refus = u"identité du service inconnue";
  } else {
    // The socket that answered: the first of the places a client looks.
    std::string chemin;
    for (const std::string& c : CheminsConnexionTubeNomme(FNomTube)) {
      struct stat s {};
      // lstat does not follow links, so a symbolic link to a socket is passed over and the search
      // goes on to the next place.
      if (lstat(c.c_str(), &s) == 0 && S_ISSOCK(s.st_mode)) {
        chemin = c;
        break;
      }
    }
    refus = RefusPairServiceMaj(uid, chemin, FUidService);
  }
  if (!refus.empty()) {
    if (FSignalerRefus) FSignalerRefus(refus);
    return false;
  }
  ANomCanal = DescriptionCanalTubeNomme(u"client", FNomTube, ACanal);
  return true;
}

TConnecteurClientSvcMaj::TConnecteurClientSvcMaj(IAttente* AAttente, const String& ANom,
                                                 IFabriqueInvocateursInterlocuteurs* AFabrique, int64_t AUidService,
                                                 TPointDAttacheClientSvcMaj::TypeSignalementRefus ASignalerRefus)
    : TConnecteurServiceCommunication(AFabrique, KVersionProtocoleSvcMaj) {
  TRef<IPointDAttacheCanauxCommunication> pointDAttache(
      Nouveau<TPointDAttacheClientSvcMaj>(ANom, AUidService, std::move(ASignalerRefus)));
  DefinirService(CreerServiceCommPointDAttache(pointDAttache.Get(), AAttente, true).Get());
}

// --- the client ------------------------------------------------------------

void TAbonneSvcMaj::SurConnexion(IInterlocuteur* AInterlocuteur) { FClient->SurConnexion(AInterlocuteur); }
void TAbonneSvcMaj::SurDeconnexion(IInterlocuteur*) { FClient->SurDeconnexion(); }

TClientBasNiveauSvcMaj::TClientBasNiveauSvcMaj(IInformationApplication* AInformationApplication, IAttente* AAttente,
                                               IPersistanceParametresApplicatif* APersistanceParametres,
                                               IConfigClientsHttp* AConfigClientsHttp,
                                               const TypeParamClientSvcMaj& AParamDefaut,
                                               TTimeoutInterlocuteur* ATimeout,
                                               IParametresServicesNT* AParametresServiceNT,
                                               IGestionArretApp* AGestionArret, THorlogeMajProgrammee AHorloge)
    : FParam(AParamDefaut), FInformationApplication(AInformationApplication), FAttente(AAttente),
      FPersistanceParametres(APersistanceParametres), FParametresServiceNT(AParametresServiceNT),
      FGestionArret(AGestionArret), FConfigClientsHttp(AConfigClientsHttp), FHorloge(AHorloge) {
  // FParam already holds the caller's defaults, so a setting that cannot be read keeps them. This
  // call can write the settings file.
  LireParametres();

  FIdProcessus = static_cast<uint32_t>(getpid());
  // Read once here; ArretPourMaj uses it to decide whether the program should be started again.
  FLanceEnModeMaj = TLigneDeCommande::ParametrePresent(u"maj");

  // When true, the executable path and command line reported are those of the original start and
  // not this process's own, so InstallerVersion also asks about the original folder.
  const bool distant = TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant();
  const String code = CodeProduit(FInformationApplication->GetProduit());
  FInfoMaj.IdProcessus = FIdProcessus;
  FInfoMaj.NomProduit = code + SuffixePlateforme(FInformationApplication->GetPlateforme());
  FInfoMaj.NomComposant = NomComposantDe(FInformationApplication->GetGenre());
  FInfoMaj.PaysDistrib = CodePays(FInformationApplication->GetPaysDistribution());
  FInfoMaj.NomCommercial =
      FInformationApplication->TexteVersionDe(FInformationApplication->GetVersion(), 4, 0);
  FInfoMaj.NomExecutable = distant ? TSingletonLancementADistance::ExeOriginalDistant() : TPath::FichierProgramme();
  FInfoMaj.LigneDeCommande =
      distant ? TSingletonLancementADistance::LigneDeCommandeOriginale() : LigneDeCommandeProcessus();
  FInfoMaj.CheminDemarrage = DossierCourant();
  if (FParametresServiceNT && TSingletonServiceNTQuorlin::EstLance())
    FInfoMaj.NomServiceNT = FParametresServiceNT->GetIdentifiant();
  FInfoMaj.Version = FInformationApplication->GetVersion().EnOctets();
  // Used by the major-version requests alone: LaVersionEstInstallee sends the list and the single
  // id, InstallerVersionMajeure the single id.
  FIdsProduit = {code, code + u"_win64", code + u"_osx64"};
  FMeilleurIdProduit = code + u"_win64";

  TRef<IFabriqueInvocateursInterlocuteurs> fabrique(
      Nouveau<TFabriqueInvocateursInterlocuteurs>(KTypeClientSvcMaj, FAttente.Get(), ATimeout));
  // The accepted uid is read once, so a changed account in the settings counts from the next
  // client object. The refusal callback holds a bare this: the link has to be closed before the
  // client disappears, which the destructor does through Arreter.
  FConnecteur = TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurClientSvcMaj>(
      FAttente.Get(), NomTubeServiceMiseAJour, fabrique.Get(), UidServiceConfigure(FPersistanceParametres.Get()),
      [this](const String& ARaison) { SignalerRefus(ARaison); }));
  FInterlocuteur = TRef<TInterlocuteurServiceCommunication>(Nouveau<TInterlocuteurServiceCommunication>(
      0, FConnecteur.Get(), nullptr, false, nullptr, TFSSerialisationGeneriqueV1::ClasseFormat()));
  FAbonneInterlocuteur = TRef<IAbonneInterlocuteur>(Nouveau<TAbonneSvcMaj>(this));
  FInterlocuteur->GetAbonnes()->Abonner(FAbonneInterlocuteur.Get(), false);
  FServicesServis[0] = TRef<IInterface>(static_cast<INotifClientSvcMaj*>(
      Nouveau<TNotifClientSvcMaj>(FInterlocuteur->GetListeProxies(), this)));
  FServicesServis[1] = TRef<IInterface>(static_cast<IServiceClientSvcMaj*>(
      Nouveau<TServiceClientSvcMaj>(FInterlocuteur->GetListeProxies(), this)));

  if (FConfigClientsHttp) {
    // The reference is stored before the subscription, so the new object has an owner when Abonner
    // receives it. Arreter uses the same reference to unsubscribe.
    auto* abonne = Nouveau<TAbonneChangementConfigHttpClientSvcMaj>(this);
    FAbonneConfigHttp = TRef<IInterface>(abonne->CommeInterface());
    FConfigClientsHttp->Abonner(abonne);
  }

  FInvocateurAbonnes = TInvocateurMultiple::Creer<IAbonneClientSvcMaj>(
      TypeGestionExceptionInvocationMultiple::geiAbandonner);
  FNotificateurMajProgrammee =
      std::make_unique<TNotificateurMajProgrammee>(FInvocateurAbonnes->Invocateur().Get(), AHorloge);
}

// Arreter tests and clears each part it takes down, so after an explicit call this one finds
// nothing left to do.
TClientBasNiveauSvcMaj::~TClientBasNiveauSvcMaj() { Arreter(); }

void TClientBasNiveauSvcMaj::SignalerRefus(const String& ARaison) {
  ++FNombreRefus;
  TypeEvenementSysteme e;
  e.Genre = TypeGenreEvenementSysteme::gesAvertissement;
  e.Message = Format(Res(ImplClientBasNiveauSvcMaj_RS_ServiceNonAutorise_S), {ARaison});
  EcrireEvenementSysteme(e);
}

// Overlays FParam with what the settings hold. No store or no root leaves the defaults and writes
// nothing; a missing element is created from them; unreadable fields are replaced in the file.
void TClientBasNiveauSvcMaj::LireParametres() {
  TNoeudXml racine = FPersistanceParametres ? FPersistanceParametres->GetNodeRoot() : TNoeudXml();
  if (!racine) return;
  TNoeudXml element;
  for (const TNoeudXml& f : racine.Fils())
    if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == NomElementParamClientSvcMaj) {
      element = f;
      break;
    }
  if (!element) {
    // With no saved element yet, a start from a remote disk whose program folder this account
    // cannot write turns off automatic update and update at start. This comes before the write, so
    // the choice is saved.
    if (TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant() &&
        access(U8(DossierDe(TSingletonLancementADistance::ExeOriginalDistant())).c_str(), W_OK) != 0) {
      FParam.OptionsMaj.Exclure(TypeOptionSvcMaj::osmMajAutomatique);
      FParam.MajDemarrage = false;
    }
    EcrireParametres();
    return;
  }
  // A field that does not read takes its default; one warning names them
  // all and the element is written again with what was kept.
  String illisibles;
  // Collects the name and text of each field that fails: two bad ones give HeureMaj="x",
  // MajDemarrage="y" in a single warning.
  auto signaler = [&](const char16_t* ANom, const String& ATexte) {
    illisibles += (illisibles.empty() ? u"" : u", ") + String(ANom) + u"=\"" + ATexte + u"\"";
  };
  for (size_t i = 0; i < 3; ++i) {
    const String texte = element.Attribut(KAttributsOptions[i]);
    try {
      const auto option = static_cast<TypeOptionSvcMaj>(i);
      if (BooleenDepuisTexte(texte)) FParam.OptionsMaj.Inclure(option);
      else FParam.OptionsMaj.Exclure(option);
    } catch (const EConvertError&) {
      signaler(KAttributsOptions[i], texte);
    }
  }
  {
    const String texte = element.Attribut(u"HeureMaj");
    int32_t heure = 0;
    if (TryStrToInt(texte, heure)) FParam.HeureMaj = heure;
    else signaler(u"HeureMaj", texte);
  }
  {
    const String texte = element.Attribut(u"MajDemarrage");
    try {
      FParam.MajDemarrage = BooleenDepuisTexte(texte);
    } catch (const EConvertError&) {
      signaler(u"MajDemarrage", texte);
    }
  }
  if (illisibles.empty()) return;
  TypeEvenementSysteme e;
  e.Genre = TypeGenreEvenementSysteme::gesAvertissement;
  e.Message = Format(Res(ImplClientBasNiveauSvcMaj_RS_ParametresIllisibles_S), {illisibles});
  EcrireEvenementSysteme(e);
  EcrireParametres();
}

// Looks up the element the same way as LireParametres, first match under the root, so both work on
// the same one. Without a store or a root it returns quietly and the parameters live in memory
// only.
void TClientBasNiveauSvcMaj::EcrireParametres() {
  if (!FPersistanceParametres) return;
  TNoeudXml racine = FPersistanceParametres->GetNodeRoot();
  if (!racine) return;
  TNoeudXml element;
  for (const TNoeudXml& f : racine.Fils())
    if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == NomElementParamClientSvcMaj) {
      element = f;
      break;
    }
  if (!element) {
    element = racine.Document().CreerElement(NomElementParamClientSvcMaj);
    racine.AjouterFils(element);
  }
  for (size_t i = 0; i < 3; ++i)
    element.AffecterAttribut(KAttributsOptions[i],
                             BooleenEnTexte(FParam.OptionsMaj.Contient(static_cast<TypeOptionSvcMaj>(i))));
  element.AffecterAttribut(u"HeureMaj", IntToStr(FParam.HeureMaj));
  element.AffecterAttribut(u"MajDemarrage", BooleenEnTexte(FParam.MajDemarrage));
  FPersistanceParametres->EcrireFichier();
}

// Works out what the service is told: without automatic update it gets no option and hour 0,
// though FParam keeps the user's choices. With automatic update off, moving the hour from 3 to 5
// is therefore no change. The comparison is with the last call, so a second call in a row returns
// false.
bool TClientBasNiveauSvcMaj::CalculerOptionsEffectives() {
  TypeOptionsSvcMaj options;
  int32_t heure = 0;
  if (FParam.OptionsMaj.Contient(TypeOptionSvcMaj::osmMajAutomatique)) {
    options = FParam.OptionsMaj;
    heure = FParam.HeureMaj;
  }
  const bool change = !(options == FInfoMaj.OptionsMaj) || heure != FInfoMaj.HeureMaj;
  FInfoMaj.OptionsMaj = options;
  FInfoMaj.HeureMaj = heure;
  return change;
}

// The new values are saved whatever they change. Only a change of the effective options or hour
// goes further: MajDemarrage alone is neither sent nor replanned. A service not yet connected can
// get the values later through GetInfoMaj.
void TClientBasNiveauSvcMaj::SetParam(const TypeParamClientSvcMaj& AParam) {
  FParam = AParam;
  EcrireParametres();
  if (!CalculerOptionsEffectives()) return;
  if (FConnecte && FServiceSvcMaj) FServiceSvcMaj->ChangerOptionsMaj(FIdProcessus, FInfoMaj.OptionsMaj, FInfoMaj.HeureMaj);
  Replanifier();
}

// A different version loses the availability known for the old one, until VersionDisponible or a
// notice from the service confirms it. Setting the same version again keeps it.
void TClientBasNiveauSvcMaj::SetMeilleureVersion(const TypeVersion& AVersion) {
  if (AVersion == FMeilleureVersion) return;
  FMeilleureVersion = AVersion;
  FMeilleureVersionDisponible = false;
}

void TClientBasNiveauSvcMaj::SetMajProgrammeeActive(bool AActive) {
  FMajProgrammeeActive = AActive;
  Replanifier();
}

// Brings the notifier in line with the present state: scheduled when the switch is on, the best
// version is available and both automatic update and fixed hour are chosen, cancelled otherwise. A
// fixed hour with automatic update off, for instance, ends in AnnulerMaj.
void TClientBasNiveauSvcMaj::Replanifier() {
  if (!FNotificateurMajProgrammee) return;
  const bool disponible = FMeilleureVersionDisponible || OptionsCommunProduits.SimulerMajDisponible;
  if (FMajProgrammeeActive && disponible && FParam.OptionsMaj.Contient(TypeOptionSvcMaj::osmMajAutomatique) &&
      FParam.OptionsMaj.Contient(TypeOptionSvcMaj::osmMajHeureFixe))
    FNotificateurMajProgrammee->SetProchaineMaj(FInformationApplication->GetProduit(),
                                                FInformationApplication->GetGenre(), FMeilleureVersion,
                                                FParam.HeureMaj);
  else
    FNotificateurMajProgrammee->AnnulerMaj();
}

// Both parts are needed: FConnecte comes from the service's PretAServir, the proxy from
// SurConnexion, which may have failed without raising anything.
void TClientBasNiveauSvcMaj::VerifierConnecte() {
  if (!FConnecte || !FServiceSvcMaj) Abandonner(ImplClientBasNiveauSvcMaj_RS_SvcMajNonConnecte);
}

// The plain check comes first so that a broken link is reported as such and not as an outdated
// service.
void TClientBasNiveauSvcMaj::VerifierConnecteMajeure() {
  VerifierConnecte();
  if (!FServiceSvcMajMajeure) Abandonner(ImplClientBasNiveauSvcMaj_RS_SvcMajSansCapaciteMiseAJourMajeure);
}

void TClientBasNiveauSvcMaj::ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) {
  VerifierConnecte();
  TypeVersionV1 v;
  FServiceSvcMaj->ChercherDerniereVersionEx(FIdProcessus, AForcerInterrogation, v);
  AVersion = TypeVersion::DepuisOctets(v);
}

bool TClientBasNiveauSvcMaj::VersionDisponible(const TypeVersion& AVersion) {
  VerifierConnecte();
  const bool r = FServiceSvcMaj->VersionDisponible(FIdProcessus, AVersion.EnOctets());
  // An answer about the best version also refreshes the flag that Replanifier reads; an answer
  // about another version is only returned.
  if (AVersion == FMeilleureVersion) FMeilleureVersionDisponible = r;
  return r;
}

void TClientBasNiveauSvcMaj::TelechargerVersion(const TypeVersion& AVersion) {
  VerifierConnecte();
  FServiceSvcMaj->TelechargerVersion(FIdProcessus, AVersion.EnOctets());
}

int32_t TClientBasNiveauSvcMaj::NombreAutresClientsDeMemeExecutable() {
  VerifierConnecte();
  return FServiceSvcMaj->NombreAutresClientsDeMemeExecutable(FIdProcessus);
}

void TClientBasNiveauSvcMaj::InstallerVersion(const TypeVersion& AVersion) {
  VerifierConnecte();
  const String dossier = DossierDe(FInfoMaj.NomExecutable);
  // The question goes to the service because the service does the writing, not this process. For
  // /opt/q/app the folder asked about is /opt/q/. A refusal ends here, before any install request
  // is sent.
  if (!FServiceSvcMaj->DroitDEcrireDans(dossier))
    throw Exception(Format(Res(ImplClientBasNiveauSvcMaj_RS_DossierInaccessible_S), {dossier}));
  FServiceSvcMaj->InstallerVersion(FIdProcessus, AVersion.EnOctets());
}

bool TClientBasNiveauSvcMaj::ServiceTelechargementAccessible() {
  VerifierConnecte();
  return FServiceSvcMaj->ServiceTelechargementAccessible();
}

bool TClientBasNiveauSvcMaj::DroitDEcrireDans(const String& AChemin) {
  VerifierConnecte();
  return FServiceSvcMaj->DroitDEcrireDans(AChemin);
}

String TClientBasNiveauSvcMaj::GetJournal(const std::vector<String>& ACategories, int32_t AIndiceJournal) {
  VerifierConnecte();
  return FServiceSvcMaj->GetJournal(ACategories, AIndiceJournal);
}

bool TClientBasNiveauSvcMaj::InstallerVersionAEchoue(const TypeVersion& AVersion, int32_t AIntervalle) {
  VerifierConnecte();
  return FServiceSvcMaj->InstallerVersionAEchoue(FIdProcessus, AVersion.EnOctets(), AIntervalle);
}

String TClientBasNiveauSvcMaj::LaVersionEstInstallee(const TypeVersion& AVersion) {
  VerifierConnecteMajeure();
  return FServiceSvcMajMajeure->LaVersionEstInstallee(FIdsProduit, FMeilleurIdProduit, FInfoMaj.NomComposant,
                                                      FInfoMaj.PaysDistrib, AVersion);
}

String TClientBasNiveauSvcMaj::InstallerVersionMajeure(const TypeVersion& AVersion) {
  VerifierConnecteMajeure();
  const String nom = FInformationApplication->TexteVersionDe(AVersion, 4, 0);
  return FServiceSvcMajMajeure->InstallerVersionMajeure(FIdProcessus, FMeilleurIdProduit, nom, AVersion);
}

// The default accepts the stop and empties the reason, so nothing from an earlier refusal stays in
// it. A derived class overrides this to refuse.
bool TClientBasNiveauSvcMaj::ArretPossible(bool, String& ARaisonRefus) {
  ARaisonRefus.clear();
  return true;
}

// Does nothing when already started, or after Arreter, which drops FConnecteur. The retry service
// is registered before the wait, so an update service that is absent now is still tried again
// later.
void TClientBasNiveauSvcMaj::Demarrer() {
  if (FServiceReconnexion || !FConnecteur) return;
  FServiceReconnexion =
      TRef<IServiceQuorlin>(Nouveau<TServiceReconnexionServeurSvcMaj>(FConnecteur.Get(), this, FHorloge.TickMs));
  TServicesApplication::Ajouter(FServiceReconnexion.Get(), TypeDeclenchementServiceQuorlin::dsiIdle,
                                TypePrioriteServiceQuorlin::psiIndifferent, true);
  AttendreConnexionServiceMaj();
}

void TClientBasNiveauSvcMaj::AttendreConnexionServiceMaj() {
  if (FConnecte || !FInterlocuteur) return;
  TRef<TConditionAttenteSvcMajPretAServir> condition(Nouveau<TConditionAttenteSvcMajPretAServir>(this));
  TRef<IInvocateurMultiple<IAbonneInterlocuteur>> abonnes = FInterlocuteur->GetAbonnes();
  // Subscribed before the link is opened, so that a failure during the opening already ends the
  // wait.
  abonnes->Abonner(condition.Get(), false);
  try {
    OuvrirLienSvcMaj(FConnecteur.Get());
    FAttente->Attendre(condition.Get(), AttenteServiceMajMs);
  } catch (...) {
    // The condition belongs to this call, so it must leave the subscriber list on the exception
    // path too.
    abonnes->Desabonner(condition.Get());
    throw;
  }
  abonnes->Desabonner(condition.Get());
}

void TClientBasNiveauSvcMaj::Arreter() {
  if (FInterlocuteur) {
    // The link is closed first, before the served objects and the proxies that its calls use are
    // released.
    FInterlocuteur->Fermer();
    FInterlocuteur->GetAbonnes()->Desabonner(FAbonneInterlocuteur.Get());
    FServicesServis[0] = nullptr;
    FServicesServis[1] = nullptr;
    FServiceSvcMaj = nullptr;
    FServiceSvcMajMajeure = nullptr;
    FConnecte = false;
    FInterlocuteur = nullptr;
    FConnecteur = nullptr;
  }
  if (FServiceReconnexion) {
    FServiceReconnexion->SetActif(false);
    TServicesApplication::Enlever(FServiceReconnexion.Get());
    FServiceReconnexion = nullptr;
  }
  if (FNotificateurMajProgrammee) {
    // Cancels the scheduled update while the notifier still exists; after the reset Replanifier
    // could not reach it.
    SetMajProgrammeeActive(false);
    FNotificateurMajProgrammee.reset();
  }
  if (FAbonneConfigHttp) {
    FConfigClientsHttp->Desabonner(Supports<IAbonneChangementConfigClientsHttp>(FAbonneConfigHttp).Get());
    FAbonneConfigHttp = nullptr;
  }
}

bool TClientBasNiveauSvcMaj::MajProgrammee(TypeProduitQuorlin& AProduit, TypeGenreApplicationQuorlin& AGenreApp,
                                           TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                                           TypeNatureDelaiAvantMaj& ANatureDelai) {
  // After Arreter the answer is no, with a blank version; the other output parameters are left
  // untouched.
  if (!FNotificateurMajProgrammee) {
    AVersion = TypeVersion();
    return false;
  }
  return FNotificateurMajProgrammee->MajProgrammee(AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj, ANatureDelai);
}

void TClientBasNiveauSvcMaj::Abonner(IAbonneClientSvcMaj* AAbonne) { FInvocateurAbonnes->Abonner(AAbonne, false); }
void TClientBasNiveauSvcMaj::Desabonner(IAbonneClientSvcMaj* AAbonne) { FInvocateurAbonnes->Desabonner(AAbonne); }

void TClientBasNiveauSvcMaj::ValiderParametresWinhttp() {
  if (FConnecte && FServiceSvcMaj) FServiceSvcMaj->ValiderParametresWinhttp();
}

void TClientBasNiveauSvcMaj::SurConnexion(IInterlocuteur* AInterlocuteur) {
  try {
    // The service's side as this process sees it.
    TRef<IInterlocuteur> service(AInterlocuteur);
    // The event may hand over this process's own side. A connected interlocutor that is an image
    // is then taken instead, the last one if there are several. With none, the one received is
    // kept, and a null one ends the method.
    if (FInterlocuteur && (!service || !service->EstImage()))
      for (const TRef<IInterlocuteur>& i : FInterlocuteur->GetInterlocuteursConnectes())
        if (i->EstImage()) service = i;
    if (!service) return;
    service->ChargerProxies(nullptr);
    FServiceSvcMaj = Supports<IServiceSvcMaj>(service->GetListeProxies()->GetServiceDeGuid(IServiceSvcMaj::IID));
    TRef<IInterface> majeure;
    // Optional: when the service lacks this interface the reference ends up null, and
    // VerifierConnecteMajeure reports it once a major version is asked for.
    service->GetListeProxies()->TryGetServiceDeGuid(IServiceSvcMajMajeure::IID, majeure);
    FServiceSvcMajMajeure = Supports<IServiceSvcMajMajeure>(majeure);
  } catch (const Exception&) {
    // The proxies keep what they had; the service is not ready anyway.
  }
}

// Clearing FConnecte lets the reconnection service try again, and dropping the proxies makes
// requests throw until the next SurConnexion and PretAServir.
void TClientBasNiveauSvcMaj::SurDeconnexion() {
  FConnecte = false;
  FServiceSvcMaj = nullptr;
  FServiceSvcMajMajeure = nullptr;
}

void TClientBasNiveauSvcMaj::NouvelleVersionDisponibleV1(const TypeVersionV1& AVersion) {
  SurNouvelleVersionDisponible(TypeVersion::DepuisOctets(AVersion));
}

void TClientBasNiveauSvcMaj::SurNouvelleVersionDisponible(const TypeVersion& AVersion) {
  // With 5.2 as best version, a notice of 5.2 marks it available, 5.3 replaces it only under
  // osmDerniereVersion, and 5.1 changes neither field.
  const int32_t c = TypeVersion::Comparer(AVersion, FMeilleureVersion);
  if (c == 0) {
    FMeilleureVersionDisponible = true;
  } else if (c > 0 && FParam.OptionsMaj.Contient(TypeOptionSvcMaj::osmDerniereVersion)) {
    FMeilleureVersion = AVersion;
    FMeilleureVersionDisponible = true;
  }
  Replanifier();
}

// The options are refreshed first, since after construction FInfoMaj still lacks those read from
// the settings.
TypeInfoMajSvcMaj TClientBasNiveauSvcMaj::GetInfoMaj() {
  CalculerOptionsEffectives();
  return FInfoMaj;
}

bool TClientBasNiveauSvcMaj::ArretPossiblePourMaj(String& ARaisonRefus) {
  const bool r = ArretPossible(true, ARaisonRefus);
  // A refused stop also withdraws the scheduled update, which could not take place without it.
  if (!r && FNotificateurMajProgrammee) FNotificateurMajProgrammee->AnnulerMaj();
  return r;
}

void TClientBasNiveauSvcMaj::ArretPourMaj(bool& ARelancer) {
  // A program started with the maj parameter is not to be started again; any other is.
  ARelancer = !FLanceEnModeMaj;
  // Both flags change before the stop is requested: with FConnecte alone cleared, the next idle
  // turn could reopen the link.
  FConnecte = false;
  FArretPourMajDemande = true;
  if (FGestionArret) FGestionArret->DemanderArret(0);
  FInvocateurAbonnes->Invocateur()->SurArretPourMaj();
}

// The temporary reference keeps the default timeout object alive until the base constructor has
// returned.
TClientBasNiveauSvcMajNonGraphique::TClientBasNiveauSvcMajNonGraphique(
    IInformationApplication* AInformationApplication, IAttente* AAttente,
    IPersistanceParametresApplicatif* APersistanceParametres, IConfigClientsHttp* AConfigClientsHttp,
    const TypeParamClientSvcMaj& AParamDefaut, IParametresServicesNT* AParametresServiceNT,
    IGestionArretApp* AGestionArret, THorlogeMajProgrammee AHorloge)
    : TClientBasNiveauSvcMaj(AInformationApplication, AAttente, APersistanceParametres, AConfigClientsHttp, AParamDefaut,
                             TRef<TTimeoutInterlocuteur>(Nouveau<TTimeoutInterlocuteur>()).Get(), AParametresServiceNT,
                             AGestionArret, AHorloge) {}

} // namespace Quorlin
