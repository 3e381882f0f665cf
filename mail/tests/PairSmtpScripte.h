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

// A plain SMTP server that accepts everything except the recipients it is
// told to refuse; it keeps the contents of the mails it accepts.
class TServeurSmtpRepondeur {
public:
  explicit TServeurSmtpRepondeur(std::vector<std::string> ARefuses = {}, int AAttenteConnexion = 5000)
      : FRefuses(std::move(ARefuses)), FAttenteConnexion(AAttenteConnexion) {
    FEcoute = QuorlinTest::Pairs::EcouterLocal(FPort);
    FThread = std::thread([this] { Servir(); });
  }
  ~TServeurSmtpRepondeur() {
    if (FThread.joinable()) FThread.join();
    if (FEcoute >= 0) ::close(FEcoute);
  }
  uint16_t Port() const { return static_cast<uint16_t>(FPort); }
  // The accepted contents, once the client has gone (or nothing came).
  std::vector<std::string> Recus() {
    if (FThread.joinable()) FThread.join();
    return FRecus;
  }
  bool Connecte() {
    if (FThread.joinable()) FThread.join();
    return FConnecte;
  }

private:
  void Servir() {
    pollfd p{FEcoute, POLLIN, 0};
    if (::poll(&p, 1, FAttenteConnexion) <= 0) return;
    const int s = ::accept(FEcoute, nullptr, nullptr);
    FConnecte = true;
    Envoyer(s, "220 mx ESMTP\r\n");
    std::string tampon, contenu;
    bool donnees = false, refus = false;
    for (;;) {
      pollfd q{s, POLLIN, 0};
      if (::poll(&q, 1, 5000) <= 0) break;
      char octets[16384];
      const ssize_t n = ::recv(s, octets, sizeof octets, 0);
      if (n <= 0) break;
      tampon.append(octets, static_cast<size_t>(n));
      size_t fin;
      while ((fin = tampon.find("\r\n")) != std::string::npos) {
        const std::string ligne = tampon.substr(0, fin);
        tampon.erase(0, fin + 2);
        if (donnees) {
          if (ligne == ".") {
            donnees = false;
            FRecus.push_back(contenu);
            Envoyer(s, "250 ok\r\n");
          } else {
            contenu += (ligne.starts_with(".") ? ligne.substr(1) : ligne) + "\r\n";
          }
        } else if (ligne.starts_with("EHLO") || ligne.starts_with("HELO")) {
          Envoyer(s, "250 mx\r\n");
        } else if (ligne.starts_with("MAIL") || ligne.starts_with("RSET")) {
          refus = false;
          Envoyer(s, "250 ok\r\n");
        } else if (ligne.starts_with("RCPT")) {
          bool refuse = false;
          for (const std::string& r : FRefuses) refuse = refuse || ligne.find("<" + r + ">") != std::string::npos;
          refus = refus || refuse;
          Envoyer(s, refuse ? "550 5.1.1 Destinataire inconnu\r\n" : "250 ok\r\n");
        } else if (ligne == "DATA") {
          if (refus) {
            Envoyer(s, "554 5.5.1 Pas de destinataire valide\r\n");
          } else {
            donnees = true;
            contenu.clear();
            Envoyer(s, "354 go\r\n");
          }
        } else if (ligne == "QUIT") {
          Envoyer(s, "221 bye\r\n");
          ::close(s);
          return;
        } else {
          Envoyer(s, "500 ?\r\n");
        }
      }
    }
    ::close(s);
  }
  static void Envoyer(int ASocket, const std::string& ATexte) {
    (void)!::send(ASocket, ATexte.data(), ATexte.size(), MSG_NOSIGNAL);
  }

  std::vector<std::string> FRefuses;
  int FAttenteConnexion;
  std::vector<std::string> FRecus;
  bool FConnecte = false;
  int FEcoute = -1;
  int FPort = 0;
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
  void TraiterTrace(const String& ATrace) override {
    if (FGarderTraces) FTraces.push_back(ATrace);
  }
  void TraiterErreur(const String& AMessage) override { FErreurs.push_back(AMessage); }
  void TraiterEchecCourrier(const String& AMessage, const TypeCourrierSmtp& ACourrier) override {
    FEchecs.push_back(ACourrier.Identifiant + u":" + AMessage);
  }
  void TraiterCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override { FEnvoyes.push_back(ACourrier.Identifiant); }

  std::vector<TypeCourriersSmtp> FLots;
  size_t FLot = 0;
  bool FGarderTraces = true;
  std::vector<String> FTraces, FErreurs, FEchecs, FEnvoyes;
};

inline TypeCourrierSmtp Courrier(const String& AIdentifiant, const String& AExpediteur,
                                 std::vector<String> ADestinataires, const String& ADonnees) {
  TypeDestinatairesEMail d;
  for (const String& a : ADestinataires) d[0].push_back({u"", a});
  return TypeCourrierSmtp::Create(AIdentifiant, {u"", AExpediteur}, d, u"Objet", false, ADonnees, u"");
}

} // namespace MailEssai
