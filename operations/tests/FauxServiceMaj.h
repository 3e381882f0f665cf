// A stand-in for the local update service, run as a separate process (the
// test program started again on FauxServiceMaj.DISABLED_Servir): it serves
// the service's interfaces on the service's socket, answers as its script
// says and writes every call it receives, one line each, to its log.
// Nothing is downloaded or installed.
#pragma once

#include "communication/ConnecteurServiceCommunication.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "communication/InvocateurInterlocuteur.h"
#include "communication/TimeoutInterlocuteur.h"
#include "communication/tests/OutilsCommunication.h"
#include "communication/tests/ProcessusCanauxEssai.h"
#include "operations/update/ClientBasNiveauSvcMaj.h"
#include "operations/update/ErreursSvcMaj.h"
#include "serialisation/FormatSerialisation.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/ProxyServiceInvocable.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace QuorlinTest {

using namespace Quorlin;

inline constexpr const char* VariableScriptFauxServiceMaj = "QUORLIN_FAUX_SVCMAJ_SCRIPT";
inline constexpr const char* VariableJournalFauxServiceMaj = "QUORLIN_FAUX_SVCMAJ_JOURNAL";

// key=value lines: derniere (version answered), disponible (0/1), majeure
// (0/1: offers the major-version interface), annonce (version announced
// after PretAServir), arret (1: after InstallerVersion, orders the stop),
// droit (0/1: answer of DroitDEcrireDans), erreur (name of an operation
// that fails with the disk-space error), journal (the journal text),
// pret (0: never says it is ready), uid (the account it runs as, when
// started by root).
using TypeScriptFauxServiceMaj = std::map<std::string, std::string>;

inline TypeScriptFauxServiceMaj LireScriptFauxServiceMaj(const std::string& AChemin) {
  TypeScriptFauxServiceMaj r;
  std::ifstream f(AChemin);
  std::string ligne;
  while (std::getline(f, ligne)) {
    const size_t p = ligne.find('=');
    if (p != std::string::npos) r[ligne.substr(0, p)] = ligne.substr(p + 1);
  }
  return r;
}

inline TypeVersion VersionDeTexte(const std::string& ATexte) {
  TypeVersion v;
  TypeVersion::TryDepuisChaine(U(ATexte), v);
  return v;
}

inline std::string TexteDeVersion(const TypeVersion& AVersion) {
  std::string r;
  for (uint32_t n : AVersion.Numeros) r += (r.empty() ? "" : ".") + std::to_string(n);
  return r;
}

class TFauxServiceMaj {
public:
  TFauxServiceMaj(IAttente* AAttente, TypeScriptFauxServiceMaj AScript, std::string AJournal)
      : FAttente(AAttente), FScript(std::move(AScript)), FJournal(std::move(AJournal)),
        FTimeout(Nouveau<TTimeoutInterlocuteur>()) {
    TRef<IFabriqueInvocateursInterlocuteurs> fabrique(
        Nouveau<TFabriqueInvocateursInterlocuteurs>(64, AAttente, FTimeout.Get()));
    FConnecteur = TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurServeurTubesNommes>(
        AAttente, NomTubeServiceMiseAJour, fabrique.Get(), 3, 0x40080003u, ModeDonneesTypeMessage));
    FInterlocuteur = TRef<TInterlocuteurServiceCommunication>(Nouveau<TInterlocuteurServiceCommunication>(
        0, FConnecteur.Get(), nullptr, false, nullptr, TFSSerialisationGeneriqueV1::ClasseFormat()));
    FService = TRef<IInterface>(
        static_cast<IServiceSvcMaj*>(Nouveau<TServiceFaux>(FInterlocuteur->GetListeProxies(), this)));
    if (FScript["majeure"] != "0")
      FServiceMajeure = TRef<IInterface>(
          static_cast<IServiceSvcMajMajeure*>(Nouveau<TServiceMajeureFaux>(FInterlocuteur->GetListeProxies(), this)));
    FConnecteur->Activer(true);
  }
  ~TFauxServiceMaj() { FInterlocuteur->Fermer(); }

  void Noter(const std::string& ALigne) {
    std::ofstream(FJournal, std::ios::app) << ALigne << "\n";
  }

  // One turn of the serving loop: greets a new client, then does what a
  // served call asked for later.
  void Tour() {
    TRef<IInterlocuteur> client;
    for (const TRef<IInterlocuteur>& i : FInterlocuteur->GetInterlocuteursConnectes())
      if (i->EstImage()) client = i;
    if (!client) {
      FClient = nullptr;
      return;
    }
    if (client.Get() != FClient.Get()) {
      FClient = client;
      client->ChargerProxies(nullptr);
      FNotif = Supports<INotifClientSvcMaj>(client->GetListeProxies()->GetServiceDeGuid(INotifClientSvcMaj::IID));
      FQuestions =
          Supports<IServiceClientSvcMaj>(client->GetListeProxies()->GetServiceDeGuid(IServiceClientSvcMaj::IID));
      const TypeInfoMajSvcMaj info = FQuestions->GetInfoMaj();
      Noter("GetInfoMaj " + U8(info.NomProduit) + " " + U8(info.NomComposant) + " " + U8(info.PaysDistrib) +
            " options=" + std::to_string(info.OptionsMaj.Contient(TypeOptionSvcMaj::osmMajAutomatique)) +
            std::to_string(info.OptionsMaj.Contient(TypeOptionSvcMaj::osmMajHeureFixe)) +
            std::to_string(info.OptionsMaj.Contient(TypeOptionSvcMaj::osmDerniereVersion)) +
            " heure=" + std::to_string(info.HeureMaj) + " pid=" + std::to_string(info.IdProcessus));
      if (FScript["pret"] != "0") FNotif->PretAServir();
      if (!FScript["annonce"].empty()) FNotif->NouvelleVersionDisponible(VersionDeTexte(FScript["annonce"]).EnOctets());
    }
    if (FArretDemande && FQuestions) {
      FArretDemande = false;
      String raison;
      const bool possible = FQuestions->ArretPossiblePourMaj(raison);
      bool relancer = false;
      if (possible) FQuestions->ArretPourMaj(relancer);
      Noter("ArretPourMaj possible=" + std::to_string(possible) + " relancer=" + std::to_string(relancer));
    }
  }

  void Echouer(const char* AOperation) {
    if (FScript["erreur"] != AOperation) return;
    TRef<TSvcMajErreurPlaceDisqueInsuffisante> e(Nouveau<TSvcMajErreurPlaceDisqueInsuffisante>());
    e->FPlaceRestanteMo = 12;
    e->FLecteur = u"/var";
    throw Exception(e->GetMessage());
  }

private:
  class TServiceFaux : public TImplemente<TServiceInvocable, IServiceSvcMaj> {
    QL_CLASSE(TServiceFaux, TServiceInvocable)
  public:
    TServiceFaux(TListeProxiesServicesInvocables* AListe, TFauxServiceMaj* AFaux) : TImplemente(AListe), F(AFaux) {}
    void ChangerOptionsMaj(uint32_t, const TypeOptionsSvcMaj& AOptions, int32_t AHeure) override {
      F->Noter("ChangerOptionsMaj " + std::to_string(AOptions.Contient(TypeOptionSvcMaj::osmMajAutomatique)) +
               std::to_string(AOptions.Contient(TypeOptionSvcMaj::osmMajHeureFixe)) +
               std::to_string(AOptions.Contient(TypeOptionSvcMaj::osmDerniereVersion)) + " " + std::to_string(AHeure));
    }
    int32_t ChercherDerniereVersion(uint32_t, bool, TypeVersionV1& AVersion) override {
      F->Noter("ChercherDerniereVersion");
      AVersion = VersionDeTexte(F->FScript["derniere"]).EnOctets();
      return 0;
    }
    bool VersionDisponible(uint32_t, const TypeVersionV1& AVersion) override {
      F->Noter("VersionDisponible " + TexteDeVersion(TypeVersion::DepuisOctets(AVersion)));
      return F->FScript["disponible"] == "1";
    }
    void TelechargerVersion(uint32_t, const TypeVersionV1& AVersion) override {
      F->Noter("TelechargerVersion " + TexteDeVersion(TypeVersion::DepuisOctets(AVersion)));
      F->Echouer("TelechargerVersion");
    }
    int32_t NombreAutresClientsDeMemeExecutable(uint32_t) override { return 2; }
    void InstallerVersion(uint32_t, const TypeVersionV1& AVersion) override {
      F->Noter("InstallerVersion " + TexteDeVersion(TypeVersion::DepuisOctets(AVersion)));
      F->Echouer("InstallerVersion");
      if (F->FScript["arret"] == "1") F->FArretDemande = true;
    }
    void ValiderParametresWinhttp() override { F->Noter("ValiderParametresWinhttp"); }
    bool ServiceTelechargementAccessible() override { return true; }
    bool DroitDEcrireDans(const String& AChemin) override {
      F->Noter("DroitDEcrireDans " + U8(AChemin));
      return F->FScript["droit"] != "0";
    }
    String GetJournal(const std::vector<String>& ACategories, int32_t AIndice) override {
      F->Noter("GetJournal " + std::to_string(ACategories.size()) + " " + std::to_string(AIndice));
      return U(F->FScript["journal"]);
    }
    bool InstallerVersionAEchoue(uint32_t, const TypeVersionV1& AVersion, int32_t AIntervalle) override {
      F->Noter("InstallerVersionAEchoue " + TexteDeVersion(TypeVersion::DepuisOctets(AVersion)) + " " +
               std::to_string(AIntervalle));
      return F->FScript["echoue"] == "1";
    }
    void ChercherDerniereVersionEx(uint32_t, bool AForcer, TypeVersionV1& AVersion) override {
      F->Noter("ChercherDerniereVersionEx forcer=" + std::to_string(AForcer));
      AVersion = VersionDeTexte(F->FScript["derniere"]).EnOctets();
    }

  protected:
    void DeclarerProxies() override {
      AjouterProxy(ProxyGenerique(TRef<TInfoServiceInvocableAuto>(
                                      NouvelleInfoServiceInvocable<IServiceSvcMaj>(AutorisationChiffrementFixe))
                                      .Get(),
                                  TousLesTypesDeClient, false, TFSSerialisationGeneriqueV1::ClasseFormat())
                       .Get());
    }

  private:
    TFauxServiceMaj* F;
  };

  class TServiceMajeureFaux : public TImplemente<TServiceInvocable, IServiceSvcMajMajeure> {
    QL_CLASSE(TServiceMajeureFaux, TServiceInvocable)
  public:
    TServiceMajeureFaux(TListeProxiesServicesInvocables* AListe, TFauxServiceMaj* AFaux)
        : TImplemente(AListe), F(AFaux) {}
    String LaVersionEstInstallee(const std::vector<String>& AIds, const String& AMeilleur, const String& AComposante,
                                 const String& APays, const TypeVersion& AVersion) override {
      F->Noter("LaVersionEstInstallee " + std::to_string(AIds.size()) + " " + U8(AMeilleur) + " " + U8(AComposante) +
               " " + U8(APays) + " " + TexteDeVersion(AVersion));
      return u"installee";
    }
    String InstallerVersionMajeure(uint32_t, const String& AMeilleur, const String& ANom,
                                   const TypeVersion& AVersion) override {
      F->Noter("InstallerVersionMajeure " + U8(AMeilleur) + " " + U8(ANom) + " " + TexteDeVersion(AVersion));
      return u"demandee";
    }

  protected:
    void DeclarerProxies() override {
      AjouterProxy(ProxyGenerique(TRef<TInfoServiceInvocableAuto>(
                                      NouvelleInfoServiceInvocable<IServiceSvcMajMajeure>(AutorisationChiffrementFixe))
                                      .Get(),
                                  TousLesTypesDeClient, false, TFSSerialisationGeneriqueV1::ClasseFormat())
                       .Get());
    }

  private:
    TFauxServiceMaj* F;
  };

  [[maybe_unused]] IAttente* FAttente;
  TypeScriptFauxServiceMaj FScript;
  std::string FJournal;
  TRef<TTimeoutInterlocuteur> FTimeout;
  TRef<IConnecteurServiceCommunication> FConnecteur;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteur;
  TRef<IInterface> FService;
  TRef<IInterface> FServiceMajeure;
  TRef<IInterlocuteur> FClient;
  TRef<INotifClientSvcMaj> FNotif;
  TRef<IServiceClientSvcMaj> FQuestions;
  bool FArretDemande = false;
};

// The serving process's body: returns only when killed.
inline void ServirFauxServiceMaj() {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  const char* script = std::getenv(VariableScriptFauxServiceMaj);
  const char* journal = std::getenv(VariableJournalFauxServiceMaj);
  TypeScriptFauxServiceMaj lu = LireScriptFauxServiceMaj(script ? script : "");
  if (!lu["uid"].empty()) {
    const uid_t uid = static_cast<uid_t>(std::stoul(lu["uid"]));
    if (setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0) return;
  }
  TFauxServiceMaj faux(attente.Get(), lu, journal ? journal : "");
  std::printf("\npret\n");
  std::fflush(stdout);
  for (;;) {
    AttendreQue(attente.Get(), [] { return false; }, 50);
    try {
      faux.Tour();
    } catch (const Exception& e) {
      faux.Noter("exception " + U8(e.Message()));
    }
  }
}

// The fake as a child process of the test: started with its script, killed
// at the end; its log read back as lines.
class TProcessusFauxServiceMaj {
public:
  TProcessusFauxServiceMaj(const std::string& ADossier, const TypeScriptFauxServiceMaj& AScript)
      : FScript(ADossier + "/script.txt"), FJournal(ADossier + "/appels.txt") {
    std::ofstream f(FScript);
    for (const auto& [cle, valeur] : AScript) f << cle << "=" << valeur << "\n";
  }
  ~TProcessusFauxServiceMaj() { Tuer(); }

  // AProgramme: the test program; false when it did not get ready.
  bool Demarrer(const std::string& AProgramme, const std::string& AFiltre = "FauxServiceMaj.DISABLED_Servir") {
    setenv(VariableScriptFauxServiceMaj, FScript.c_str(), 1);
    setenv(VariableJournalFauxServiceMaj, FJournal.c_str(), 1);
    return FProcessus.DemarrerTest(AProgramme, AFiltre);
  }
  void Tuer() { FProcessus.Tuer(); }
  std::vector<std::string> Appels() const {
    std::vector<std::string> r;
    std::ifstream f(FJournal);
    std::string ligne;
    while (std::getline(f, ligne)) r.push_back(ligne);
    return r;
  }
  bool AAppele(const std::string& APrefixe) const {
    for (const std::string& a : Appels())
      if (a.rfind(APrefixe, 0) == 0) return true;
    return false;
  }

private:
  std::string FScript;
  std::string FJournal;
  TProcessusServeurEssai FProcessus;
};

} // namespace QuorlinTest
