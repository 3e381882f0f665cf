// The fake of the maker's support services (support contact, forum
// sign-in) over https with a test authority, its journal of requests, and
// the HTTP sessions that trust that authority.
#pragma once

#include "communication/tests/OutilsCommunication.h"
#include "platform/rtl/Chaine.h"
#include "security/Certificat.h"
#include "security/SessionsClientsHttp.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace QuorlinTest::Assistance {

using namespace QuorlinTest::Pairs;

class TServicesAssistanceEssai {
public:
  explicit TServicesAssistanceEssai(const std::string& ANom) : FDossier(ANom) {
    FAutorite = std::make_unique<TAutoriteEssai>(FDossier.Chemin());
    // The name signed must be the host that Url puts in its addresses.
    FAutorite->Signer("serveur", "127.0.0.1");
    fs::create_directories(FDossier.Chemin() / "machine" / "ROOT");
    // copy_file creates no folders, so ROOT has to be made first.
    fs::copy_file(FAutorite->Certificat(), FDossier.Chemin() / "machine" / "ROOT" / "ca.pem");
    Quorlin::DefinirRacineMagasinsCertificats(true, Quorlin::U((FDossier.Chemin() / "machine").string()));
    fs::create_directories(FDossier.Chemin() / "http");
    FSessions = Quorlin::TRef<Quorlin::ISessionsClientsHttp>(
        Quorlin::Nouveau<Quorlin::TSessionsClientsHttp>(Quorlin::U((FDossier.Chemin() / "http").string()), u"Essai"));
    FAttente = Quorlin::TRef<Quorlin::IAttente>(Quorlin::Nouveau<TAttenteServices>());
  }
  ~TServicesAssistanceEssai() {
    // The process stops first, then the sessions go, and only then does the store's root return to
    // its default. The temporary folder outlives all three.
    FFaux.reset();
    FSessions = nullptr;
    Quorlin::DefinirRacineMagasinsCertificats(true, u"");
  }

  // AConfig: the fake's scenario (see faux_services_assistance.py), without
  // its port, files and journal.
  void Demarrer(nlohmann::json AConfig) {
    // AConfig is a copy, so the caller's scenario stays as it was; the four keys set below replace
    // any of the same name. Until this has run, FPort is 0 and Url gives no usable address.
    FPort = PortLibre();
    const fs::path d = FDossier.Chemin();
    AConfig["port"] = FPort;
    AConfig["certificat"] = (d / "serveur.pem").string();
    AConfig["cle"] = (d / "serveur.key").string();
    AConfig["journal"] = Journal().string();
    Ecrire(d / "faux.json", AConfig.dump());
    FFaux = std::make_unique<TProcessus>(
        std::vector<std::string>{"/usr/bin/python3",
                                 (fs::path(QUORLIN_SOURCES) / "console" / "support" / "tests" /
                                  "faux_services_assistance.py").string(),
                                 (d / "faux.json").string()},
        d / "faux.log");
    // ASSERT_TRUE leaves only this method, which must therefore return void. The calling test goes
    // on unless it checks for a fatal failure itself.
    ASSERT_TRUE(AttendrePort(FPort)) << Lire(d / "faux.log");
  }
  Quorlin::String Url(const std::string& AChemin) const {
    return Quorlin::U("https://127.0.0.1:" + std::to_string(FPort) + AChemin);
  }
  fs::path Journal() const { return FDossier.Chemin() / "requetes.jsonl"; }
  // Reads the whole journal again at each call. A journal not yet created gives an empty list and
  // blank lines are skipped, but a line that is not complete JSON makes parse throw.
  std::vector<nlohmann::json> Requetes() const {
    std::vector<nlohmann::json> r;
    std::istringstream lignes(fs::exists(Journal()) ? Lire(Journal()) : std::string());
    for (std::string l; std::getline(lignes, l);)
      if (!l.empty()) r.push_back(nlohmann::json::parse(l));
    return r;
  }
  const fs::path& Dossier() const { return FDossier.Chemin(); }
  // The pointer is borrowed: this object keeps its own reference until it is destroyed.
  Quorlin::ISessionsClientsHttp* Sessions() const { return FSessions.Get(); }
  Quorlin::IAttente* Attente() const { return FAttente.Get(); }

private:
  // Declared first so that it is destroyed last, after the members that use files in it.
  TDossier FDossier;
  std::unique_ptr<TAutoriteEssai> FAutorite;
  std::unique_ptr<TProcessus> FFaux;
  int FPort = 0;
  Quorlin::TRef<Quorlin::ISessionsClientsHttp> FSessions;
  Quorlin::TRef<Quorlin::IAttente> FAttente;
};

} // namespace QuorlinTest::Assistance
