// A scripted SMTP server on 127.0.0.1 for exact dialogues, in clear or with
// TLS (from the first byte, or from a step of the script on), and a client
// callback that records what the SMTP client reports.
#pragma once

#include "mail/smtp/ClientSmtp.h"
#include "security/ContexteSecuriteTLS.h"
#include "tests/support/PairsReseauEssai.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace MailEssai {

using namespace Quorlin;

struct TypeEtapeScript {
  std::string Attendu;   // bytes to wait for before answering (their count matters)
  std::string Reponse;   // sent in one write
  bool DebutTLS = false; // TLS starts after the answer
};

class TPairSmtpScripte {
public:
  TPairSmtpScripte(std::vector<TypeEtapeScript> AScript, IInfoIdentificationTLS* AIdentificationTLS = nullptr,
                   bool ATLSImplicite = false)
      : FScript(std::move(AScript)), FIdentificationTLS(AIdentificationTLS) {
    FEcoute = QuorlinTest::Pairs::EcouterLocal(FPort);
    FThread = std::thread([this, ATLSImplicite] { Servir(ATLSImplicite); });
  }
  ~TPairSmtpScripte() {
    if (FThread.joinable()) FThread.join();
    if (FEcoute >= 0) ::close(FEcoute);
  }
  uint16_t Port() const { return static_cast<uint16_t>(FPort); }
  // What the client sent (decrypted), once it closed.
  std::string Recu() {
    if (FThread.joinable()) FThread.join();
    return FRecu;
  }

private:
  void Servir(bool ATLSImplicite) {
    pollfd p{FEcoute, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) return;
    FSocket = ::accept(FEcoute, nullptr, nullptr);
    if (ATLSImplicite) DebuterTLS();
    size_t consomme = 0;
    for (const TypeEtapeScript& e : FScript) {
      while (FRecu.size() < consomme + e.Attendu.size() && Lire()) {
      }
      consomme += e.Attendu.size();
      while (FContexte && FContexte->Etat() < EtatTLSEtabli && Lire()) {
      }
      Envoyer(e.Reponse);
      if (e.DebutTLS) DebuterTLS();
    }
    // A server closes after its goodbye; otherwise wait for the client to.
    const bool auRevoir = !FScript.empty() && FScript.back().Reponse.starts_with("221 ");
    while (!auRevoir && Lire()) {
    }
    ::close(FSocket);
  }
  void DebuterTLS() {
    FContexte = CreerContexteSecuriteTLS(FIdentificationTLS.Get());
    FContexte->Demarrer();
  }
  // False at the end of the connection or after 5 s of silence.
  bool Lire() {
    pollfd p{FSocket, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return false;
    uint8_t tampon[16384];
    const ssize_t n = ::recv(FSocket, tampon, sizeof tampon, 0);
    if (n <= 0) return false;
    if (!FContexte) {
      FRecu.append(reinterpret_cast<char*>(tampon), static_cast<size_t>(n));
      return true;
    }
    try {
      FContexte->RecevoirDonnees(TBytes(tampon, tampon + n));
    } catch (const std::exception&) {
      Transmettre(FContexte->LireDonneesAEnvoyer());
      return false;
    }
    Transmettre(FContexte->LireDonneesAEnvoyer());
    const TBytes clair = FContexte->LireDonneesRecues();
    FRecu.append(clair.begin(), clair.end());
    return true;
  }
  void Envoyer(const std::string& ATexte) {
    if (ATexte.empty()) return;
    if (!FContexte) return Transmettre(TBytes(ATexte.begin(), ATexte.end()));
    if (FContexte->Etat() != EtatTLSEtabli) return;
    FContexte->EnvoyerDonnees(TBytes(ATexte.begin(), ATexte.end()));
    Transmettre(FContexte->LireDonneesAEnvoyer());
  }
  void Transmettre(const TBytes& AOctets) {
    if (!AOctets.empty()) (void)!::send(FSocket, AOctets.data(), AOctets.size(), MSG_NOSIGNAL);
  }

  std::vector<TypeEtapeScript> FScript;
  TRef<IInfoIdentificationTLS> FIdentificationTLS;
  TRef<IContexteSecuriteTLS> FContexte;
  int FEcoute = -1;
  int FSocket = -1;
  int FPort = 0;
  std::string FRecu;
  std::thread FThread;
};

class TCallBackEssai : public TImplemente<TObjetInterfacable, ICallBackClientSmtp> {
  QL_CLASSE(TCallBackEssai, TObjetInterfacable)
public:
  explicit TCallBackEssai(TypeCourriersSmtp ACourriers = {}) { FLots.push_back(std::move(ACourriers)); }
  void AjouterLot(TypeCourriersSmtp ACourriers) { FLots.push_back(std::move(ACourriers)); }

  void RecupererCourriers(TypeCourriersSmtp& ACourriers) override {
    ACourriers.clear();
    if (FLot < FLots.size()) ACourriers = FLots[FLot++];
  }
  void TraiterTrace(const String& ATrace) override { FTraces.push_back(ATrace); }
  void TraiterErreur(const String& AMessage) override { FErreurs.push_back(AMessage); }
  void TraiterEchecCourrier(const String& AMessage, const TypeCourrierSmtp& ACourrier) override {
    FEchecs.push_back(ACourrier.Identifiant + u":" + AMessage);
  }
  void TraiterCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override { FEnvoyes.push_back(ACourrier.Identifiant); }

  std::vector<TypeCourriersSmtp> FLots;
  size_t FLot = 0;
  std::vector<String> FTraces, FErreurs, FEchecs, FEnvoyes;
};

inline TypeCourrierSmtp Courrier(const String& AIdentifiant, const String& AExpediteur,
                                 std::vector<String> ADestinataires, const String& ADonnees) {
  TypeDestinatairesEMail d;
  for (const String& a : ADestinataires) d[0].push_back({u"", a});
  return TypeCourrierSmtp::Create(AIdentifiant, {u"", AExpediteur}, d, u"Objet", false, ADonnees, u"");
}

} // namespace MailEssai
