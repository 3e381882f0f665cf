#include "mail/smtp/ClientSmtp.h"

#include "communication/SequenceurCommunication.h"
#include "communication/UtilitairesWinsock.h"
#include "foundation/Temps.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "security/ContexteSecuriteTLS.h"

#include <idn2.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Quorlin {

namespace detail_client_smtp {

constexpr int64_t DelaiApresQuit = 1000;
constexpr int64_t DelaiParDefaut = 10000;
// A greeting that names a proxy is taken as the server's when nothing else
// comes within this time.
constexpr int64_t DelaiSalutationProxy = 2000;

// An address that cannot travel in an envelope: that mail fails alone.
class EAdresseEMailIncorrecte : public Exception {
  QL_CLASSE(EAdresseEMailIncorrecte, Exception)
public:
  EAdresseEMailIncorrecte() = default;
  explicit EAdresseEMailIncorrecte(const String& AAdresse, const String& AMessage = Res(RS_AdresseEMailIncorrecte_S))
      : Exception(AMessage, {AAdresse}) {}
  Exception* Cloner() const override { return new EAdresseEMailIncorrecte(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
};

bool CommencePar(const String& ATexte, StringView ADebut) {
  return ATexte.size() >= ADebut.size() && StringView(ATexte).substr(0, ADebut.size()) == ADebut;
}

String Base64Utf8(const std::string& AUtf8) {
  const std::string b64 = EncoderBase64(reinterpret_cast<const uint8_t*>(AUtf8.data()), AUtf8.size());
  return String(b64.begin(), b64.end());
}

// Bare CR or LF become CR LF, then the dot-stuffing and the final dot line.
String ContenuDonnees(const String& ADonnees) {
  String normal;
  normal.reserve(ADonnees.size() + 8);
  for (size_t i = 0; i < ADonnees.size(); ++i) {
    const char16_t c = ADonnees[i];
    if (c == u'\r') {
      normal += u"\r\n";
      if (i + 1 < ADonnees.size() && ADonnees[i + 1] == u'\n') ++i;
    } else if (c == u'\n') {
      normal += u"\r\n";
    } else {
      normal += c;
    }
  }
  // Without a final line break the dot line would not stand alone.
  if (normal.size() < 2 || normal.compare(normal.size() - 2, 2, u"\r\n") != 0) normal += u"\r\n";
  String resultat;
  resultat.reserve(normal.size() + 16);
  if (!normal.empty() && normal[0] == u'.') resultat += u'.';
  for (size_t i = 0; i < normal.size(); ++i) {
    resultat += normal[i];
    if (normal[i] == u'\n' && i + 1 < normal.size() && normal[i + 1] == u'.') resultat += u'.';
  }
  resultat += u".\r\n";
  return resultat;
}

// One command, one expected reply code (with its trailing space).
class TTacheSimpleClientSmtp : public TTacheClientSmtp {
public:
  TTacheSimpleClientSmtp(TClientSmtp* AClient, String ACommande, String ACodeAttendu, String ATraceMasquee = {})
      : TTacheClientSmtp(AClient), FCommande(std::move(ACommande)), FCodeAttendu(std::move(ACodeAttendu)),
        FTraceMasquee(std::move(ATraceMasquee)) {}
  bool GetTerminee() override { return FTerminee; }
  TypeTexteAEnvoyer GetMessageAEnvoyer() override {
    if (FCommande.empty()) return {};
    TypeTexteAEnvoyer t{std::move(FCommande), FTraceMasquee.empty() ? String() : FTraceMasquee};
    if (t.Trace.empty()) t.Trace = t.Texte;
    FCommande.clear();
    FPrise = true;
    return t;
  }
  void TraiterMessage(const String& AMessage) override {
    if (FAnnulee) FClientSmtp->Tracer(Res(RS_MessageTacheAnnulee));
    if (CommencePar(AMessage, FCodeAttendu)) {
      FTerminee = true;
      FSucces = !FAnnulee;
    } else if (!TClientSmtp::EstLigneIntermediaire(AMessage)) {
      FTerminee = true;
      if (!FAnnulee) TClientSmtp::LeverEchecEchange(FDebutMessage + AMessage);
    } else if (!FAnnulee) {
      FDebutMessage += AMessage;
    }
  }
  void Annuler(bool) override {
    if (!FPrise) FTerminee = true;
    else FAnnulee = true;
  }

protected:
  String FCommande;
  String FCodeAttendu;
  String FTraceMasquee;
  String FDebutMessage;
  bool FAnnulee = false;
  bool FTerminee = false;
  bool FPrise = false;
  bool FSucces = false;
};

class TTacheStartTls : public TTacheSimpleClientSmtp {
public:
  explicit TTacheStartTls(TClientSmtp* AClient) : TTacheSimpleClientSmtp(AClient, u"STARTTLS\r\n", u"220 ") {}
  bool GetTerminee() override { return FTerminee || !FClientSmtp->FSupporteStartTLS; }
  void TraiterMessage(const String& AMessage) override {
    TTacheSimpleClientSmtp::TraiterMessage(AMessage);
    if (FSucces) FClientSmtp->FStartTlsAccepte = true;
  }
};

class TTacheQuit : public TTacheSimpleClientSmtp {
public:
  explicit TTacheQuit(TClientSmtp* AClient) : TTacheSimpleClientSmtp(AClient, u"QUIT\r\n", u"221 ") {}
  TypeTexteAEnvoyer GetMessageAEnvoyer() override {
    TypeTexteAEnvoyer t = TTacheSimpleClientSmtp::GetMessageAEnvoyer();
    if (!t.EstVide()) FClientSmtp->FApresQuit = true;
    return t;
  }
  // QUIT still leaves after a refused reply or an interruption.
  void Annuler(bool ADeconnexion) override {
    if (ADeconnexion) FTerminee = true;
  }
};

class TTacheDebutTLS : public TTacheClientSmtp {
public:
  TTacheDebutTLS(TClientSmtp* AClient, bool AApresStartTls) : TTacheClientSmtp(AClient), FApresStartTls(AApresStartTls) {}
  bool GetTerminee() override {
    if (!FTerminee && (FApresStartTls && !FClientSmtp->FSupporteStartTLS)) FTerminee = true;
    if (!FTerminee && FDemarre && FClientSmtp->GetNegociationTLSTerminee()) FTerminee = true;
    return FTerminee;
  }
  void TraiterMessage(const String&) override {}
  TypeTexteAEnvoyer GetMessageAEnvoyer() override {
    if (!FDemarre) {
      FDemarre = true;
      FClientSmtp->DebuterTLS(FApresStartTls);
    }
    return {};
  }
  void Annuler(bool) override { FTerminee = true; }

private:
  bool FApresStartTls;
  bool FDemarre = false;
  bool FTerminee = false;
};

class TTacheEhlo : public TTacheClientSmtp {
public:
  TTacheEhlo(TClientSmtp* AClient, bool AApresStartTls) : TTacheClientSmtp(AClient), FApresStartTls(AApresStartTls) {}
  bool GetTerminee() override { return FTerminee || (FApresStartTls && !FClientSmtp->FSupporteStartTLS); }
  TypeTexteAEnvoyer GetMessageAEnvoyer() override {
    if (FMessageEnvoye) return {};
    FMessageEnvoye = true;
    String t = (FClientSmtp->FESmtp ? u"EHLO " : u"HELO ") + FClientSmtp->FConfigSmtp.NomClient + u"\r\n";
    return {t, t};
  }
  void TraiterMessage(const String& AMessage) override {
    if (CommencePar(AMessage, u"250 ")) {
      FTerminee = true;
      FClientSmtp->AnalyserCapacite(AMessage.substr(4));
      const TypeConfigSmtp& c = FClientSmtp->FConfigSmtp;
      // Never fall back to clear text when encryption was expected.
      if (!FApresStartTls && !c.TLSImplicite && !c.SansChiffrement && !FClientSmtp->FSupporteStartTLS &&
          !FClientSmtp->FModeDecouverte)
        throw Exception(Res(RS_StartTlsNonPropose));
    } else if (TClientSmtp::EstLigneIntermediaire(AMessage)) {
      FClientSmtp->AnalyserCapacite(AMessage.substr(AMessage.find(u'-') + 1));
    } else {
      FTerminee = true;
      TClientSmtp::LeverEchecEchange(AMessage);
    }
  }
  void Annuler(bool) override { FTerminee = true; }

private:
  bool FApresStartTls;
  bool FMessageEnvoye = false;
  bool FTerminee = false;
};

class TTacheAuth : public TTacheClientSmtp {
public:
  using TTacheClientSmtp::TTacheClientSmtp;
  bool GetTerminee() override {
    if (FClientSmtp->FModeDecouverte) {
      if (!FDecouverteFaite) {
        FDecouverteFaite = true;
        FClientSmtp->AppliquerDecouverteAuth();
      }
      return true;
    }
    if (FSousTaches) return FSousTaches->GetTerminee();
    if (FAnnulee) return true;
    FSousTaches = std::make_unique<TListeTachesClientSmtp>(FClientSmtp, true);
    const TypeConfigSmtp& c = FClientSmtp->FConfigSmtp;
    const std::string id = ChaineVersUtf8(EnClair(c.Identifiant));
    auto ajouter = [&](const String& ACommande, const char16_t* ACode, const String& ATrace) {
      FSousTaches->Ajouter(std::make_unique<TTacheSimpleClientSmtp>(FClientSmtp, ACommande, ACode, ATrace));
    };
    switch (FClientSmtp->ChoisirMethodeAuth()) {
      case TypeMethodeAuthSmtp::masPlain:
        ajouter(u"AUTH PLAIN " +
                    Base64Utf8(std::string(1, '\0') + id + std::string(1, '\0') +
                               ChaineVersUtf8(EnClair(c.MotDePasse))) +
                    u"\r\n",
                u"235 ", u"AUTH PLAIN <masqué>\r\n");
        break;
      case TypeMethodeAuthSmtp::masLogin:
        ajouter(u"AUTH LOGIN\r\n", u"334 ", {});
        ajouter(Base64Utf8(id) + u"\r\n", u"334 ", u"<masqué>\r\n");
        ajouter(Base64Utf8(ChaineVersUtf8(EnClair(c.MotDePasse))) + u"\r\n", u"235 ", u"<masqué>\r\n");
        break;
      case TypeMethodeAuthSmtp::masOauthBearer: {
        const std::string r = "n,a=" + id + ",\x01host=" + ChaineVersUtf8(c.NomServeur) +
                              "\x01port=" + std::to_string(c.PortTcpServeur) + "\x01" + "auth=Bearer " +
                              ChaineVersUtf8(EnClair(c.ConfigOAuth.JetonAcces)) + "\x01\x01";
        ajouter(u"AUTH OAUTHBEARER " + Base64Utf8(r) + u"\r\n", u"235 ", u"AUTH OAUTHBEARER <masqué>\r\n");
        break;
      }
      case TypeMethodeAuthSmtp::masXOAuth2: {
        const std::string r = "user=" + id + "\x01" + "auth=Bearer " +
                              ChaineVersUtf8(EnClair(c.ConfigOAuth.JetonAcces)) + "\x01\x01";
        ajouter(u"AUTH XOAUTH2 " + Base64Utf8(r) + u"\r\n", u"235 ", u"AUTH XOAUTH2 <masqué>\r\n");
        break;
      }
    }
    return FSousTaches->GetTerminee();
  }
  void TraiterMessage(const String& AMessage) override {
    if (FSousTaches) FSousTaches->TraiterMessage(AMessage);
  }
  TypeTexteAEnvoyer GetMessageAEnvoyer() override {
    if (!FSousTaches) return {};
    return FSousTaches->GetMessageAEnvoyer();
  }
  void Annuler(bool ADeconnexion) override {
    FAnnulee = true;
    if (FSousTaches) FSousTaches->Annuler(ADeconnexion);
  }

private:
  std::unique_ptr<TListeTachesClientSmtp> FSousTaches;
  bool FAnnulee = false;
  bool FDecouverteFaite = false;
};

// MAIL FROM and every RCPT TO of one mail; any refusal fails the mail.
class TTacheMailFromRcptTo : public TTacheClientSmtp {
public:
  TTacheMailFromRcptTo(TClientSmtp* AClient, const String& AMailFrom, const std::vector<String>& ARcptTo)
      : TTacheClientSmtp(AClient), FSousTaches(AClient, true) {
    FSousTaches.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(AClient, AMailFrom, u"250 "));
    for (const String& r : ARcptTo) FSousTaches.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(AClient, r, u"250 "));
  }
  bool GetTerminee() override { return FSousTaches.GetTerminee(); }
  void TraiterMessage(const String& AMessage) override { FSousTaches.TraiterMessage(AMessage); }
  TypeTexteAEnvoyer GetMessageAEnvoyer() override { return FSousTaches.GetMessageAEnvoyer(); }
  void Annuler(bool ADeconnexion) override { FSousTaches.Annuler(ADeconnexion); }

private:
  TListeTachesClientSmtp FSousTaches;
};

// A test of the settings goes as far as a mail would before its
// recipients: the sender is offered to the server, which refuses it when it
// wants a login the settings do not make, then forgotten (RSET).
class TTacheEssaiExpediteur : public TTacheClientSmtp {
public:
  TTacheEssaiExpediteur(TClientSmtp* AClient) : TTacheClientSmtp(AClient), FSousTaches(AClient, false) {}
  bool GetTerminee() override {
    if (FClientSmtp->FExpediteurEssai.empty()) return true;
    if (!FPrepare) {
      FPrepare = true;
      bool smtpUtf8 = false;
      String adresse;
      try {
        adresse = FClientSmtp->FormaterAdresse(FClientSmtp->FExpediteurEssai, smtpUtf8);
      } catch (const Exception& e) {
        FClientSmtp->FCallBack->TraiterErreur(e.Message());
        return true;
      }
      FSousTaches.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(
          FClientSmtp, u"MAIL FROM: " + adresse + (smtpUtf8 ? u" SMTPUTF8" : u"") + u"\r\n", u"250 "));
      FSousTaches.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(FClientSmtp, u"RSET\r\n", u"250 "));
    }
    return FSousTaches.GetTerminee();
  }
  void TraiterMessage(const String& AMessage) override {
    try {
      FSousTaches.TraiterMessage(AMessage);
    } catch (const Exception& e) {
      // What the administrator can change, then what the server said.
      const String cause = Res(CommencePar(AMessage, u"530") ? RS_EssaiAuthentificationExigee_S : RS_EssaiExpediteurRefuse_S);
      throw Exception(Format(cause, {FClientSmtp->FExpediteurEssai}) + u"\r\n" + e.Message());
    }
  }
  TypeTexteAEnvoyer GetMessageAEnvoyer() override { return FSousTaches.GetMessageAEnvoyer(); }
  void Annuler(bool ADeconnexion) override {
    FPrepare = true;
    FSousTaches.Annuler(ADeconnexion);
  }

private:
  TListeTachesClientSmtp FSousTaches;
  bool FPrepare = false;
};

class TTacheEnvoiCourriers : public TTacheClientSmtp {
public:
  using TTacheClientSmtp::TTacheClientSmtp;
  bool GetTerminee() override {
    bool fait;
    if (FSousTaches) {
      fait = FSousTaches->GetTerminee();
      if (fait && FCourrierEnCours) {
        FCourrierEnCours = false;
        if (!FEchec && !FAnnulee) FClientSmtp->FCallBack->TraiterCourrierEnvoye(FCourrier);
      }
    } else {
      fait = true;
      if (!FAnnulee) FSousTaches = std::make_unique<TListeTachesClientSmtp>(FClientSmtp, false);
    }
    if (!fait) return false;
    if (FAnnulee) return true;
    while (FClientSmtp->CourrierSuivant(FCourrier)) {
      String mailFrom;
      std::vector<String> rcptTo;
      try {
        bool smtpUtf8 = false;
        const String expediteur = FClientSmtp->FormaterAdresse(FCourrier.Expediteur.Adresse, smtpUtf8);
        for (const String& a : FCourrier.AdressesDestinataires())
          rcptTo.push_back(u"RCPT TO: " + FClientSmtp->FormaterAdresse(a, smtpUtf8) + u"\r\n");
        // Headers may carry an address as it is written (RFC 6532).
        if (FClientSmtp->FSupporteSmtpUtf8 && !EstAscii(FCourrier.Donnees)) smtpUtf8 = true;
        mailFrom = u"MAIL FROM: " + expediteur + (smtpUtf8 ? u" SMTPUTF8" : u"") + u"\r\n";
      } catch (const EAdresseEMailIncorrecte& e) {
        FClientSmtp->FCallBack->TraiterEchecCourrier(e.Message(), FCourrier);
        continue;
      }
      if (FEchec) {
        FSousTaches->Ajouter(std::make_unique<TTacheSimpleClientSmtp>(FClientSmtp, u"RSET\r\n", u"250 "));
        FEchec = false;
      }
      FSousTaches->Ajouter(std::make_unique<TTacheMailFromRcptTo>(FClientSmtp, mailFrom, rcptTo));
      FSousTaches->Ajouter(std::make_unique<TTacheSimpleClientSmtp>(FClientSmtp, u"DATA\r\n", u"354 "));
      String contenu = ContenuDonnees(FCourrier.Donnees);
      const size_t taille = FClientSmtp->FSupporteSmtpUtf8 ? ChaineVersUtf8(contenu).size() : contenu.size();
      FSousTaches->Ajouter(std::make_unique<TTacheSimpleClientSmtp>(
          FClientSmtp, std::move(contenu), u"250 ", Format(u"<contenu : %d octets>\r\n", {int64_t(taille)})));
      FCourrierEnCours = true;
      return false;
    }
    return true;
  }
  void TraiterMessage(const String& AMessage) override {
    if (!FSousTaches) return;
    try {
      FSousTaches->TraiterMessage(AMessage);
    } catch (const std::exception& e) {
      FEchec = true;
      FCourrierEnCours = false;
      FClientSmtp->FCallBack->TraiterEchecCourrier(MessageException(e), FCourrier);
      FSousTaches->Annuler(false);
    }
  }
  TypeTexteAEnvoyer GetMessageAEnvoyer() override {
    if (!FSousTaches) return {};
    return FSousTaches->GetMessageAEnvoyer();
  }
  void Annuler(bool ADeconnexion) override {
    if (FAnnulee) return;
    FAnnulee = true;
    if (FSousTaches) {
      FSousTaches->Annuler(ADeconnexion);
      if (FCourrierEnCours) FClientSmtp->FCallBack->TraiterEchecCourrier({}, FCourrier);
      FCourrierEnCours = false;
    }
    while (FClientSmtp->CourrierSuivant(FCourrier)) FClientSmtp->FCallBack->TraiterEchecCourrier({}, FCourrier);
  }

private:
  std::unique_ptr<TListeTachesClientSmtp> FSousTaches;
  TypeCourrierSmtp FCourrier;
  bool FCourrierEnCours = false;
  bool FAnnulee = false;
  bool FEchec = false;
};

class TTacheFinTLS : public TTacheClientSmtp {
public:
  using TTacheClientSmtp::TTacheClientSmtp;
  bool GetTerminee() override { return FTerminee || !FClientSmtp->FContexteSecurite; }
  void TraiterMessage(const String&) override {}
  TypeTexteAEnvoyer GetMessageAEnvoyer() override {
    if (!FTerminee && FClientSmtp->FContexteSecurite) {
      FTerminee = true;
      FClientSmtp->TerminerTLS();
    }
    return {};
  }
  void Annuler(bool ADeconnexion) override {
    if (ADeconnexion) FTerminee = true;
  }

private:
  bool FTerminee = false;
};

} // namespace detail_client_smtp

using namespace detail_client_smtp;

// Greeting: a line naming a proxy (not a "splitproxy") is an intermediate
// proxy's; the real server's greeting follows.
class TTacheAnnonceServeur : public TTacheClientSmtp {
public:
  using TTacheClientSmtp::TTacheClientSmtp;
  bool GetTerminee() override { return FTerminee; }
  TypeTexteAEnvoyer GetMessageAEnvoyer() override { return {}; }
  void TraiterMessage(const String& AMessage) override {
    if (CommencePar(AMessage, u"220 ")) {
      String minuscules = AMessage;
      for (char16_t& c : minuscules)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
      if (minuscules.find(u"proxy") == String::npos || minuscules.find(u"splitproxy") != String::npos) {
        Prendre(AMessage);
      } else {
        FLigneProxy = AMessage;
        FClientSmtp->FDebutSalutationProxy = TickCountMs();
      }
    } else if (TClientSmtp::EstLigneIntermediaire(AMessage)) {
      FClientSmtp->FESmtp = true;
    } else {
      FTerminee = true;
      TClientSmtp::LeverEchecEchange(AMessage);
    }
  }
  void PrendreSalutationProxy() {
    if (!FTerminee && !FLigneProxy.empty()) Prendre(FLigneProxy);
  }
  void Annuler(bool) override { FTerminee = true; }

private:
  void Prendre(const String& ALigne) {
    FTerminee = true;
    FClientSmtp->FDebutSalutationProxy = 0;
    if (ALigne.find(u"ESMTP") != String::npos) FClientSmtp->FESmtp = true;
  }
  String FLigneProxy;
  bool FTerminee = false;
};

void TListeTachesClientSmtp::EnleverTerminees() {
  while (!FTaches.empty() && FTaches.front()->GetTerminee()) FTaches.erase(FTaches.begin());
}

bool TListeTachesClientSmtp::GetTerminee() {
  EnleverTerminees();
  return FTaches.empty();
}

void TListeTachesClientSmtp::TraiterMessage(const String& AMessage) {
  EnleverTerminees();
  if (!FTaches.empty()) FTaches.front()->TraiterMessage(AMessage);
}

TypeTexteAEnvoyer TListeTachesClientSmtp::GetMessageAEnvoyer() {
  EnleverTerminees();
  if (FTaches.empty()) return {};
  TypeTexteAEnvoyer t = FTaches.front()->GetMessageAEnvoyer();
  if (FAvecPipeLining && FClientSmtp->FSupportePipeLining)
    for (size_t i = 1; i < FTaches.size(); ++i) t.Ajouter(FTaches[i]->GetMessageAEnvoyer());
  return t;
}

// Finished tasks are not removed first: asking the authentication task
// whether it is finished would choose a method while cancelling.
void TListeTachesClientSmtp::Annuler(bool ADeconnexion) {
  for (auto& t : FTaches) t->Annuler(ADeconnexion);
}

TClientSmtp::TClientSmtp(const TypeConfigSmtp& AConfigSmtp, ICallBackClientSmtp* ACallBack, bool AModeDecouverte)
    : FConfigSmtp(AConfigSmtp), FCallBack(ACallBack), FModeDecouverte(AModeDecouverte) {
  if (FModeDecouverte) {
    if (FConfigSmtp.PortTcpServeur == 465) {
      FConfigSmtp.TLSImplicite = true;
      FConfigSmtp.SansChiffrement = false;
    } else if (FConfigSmtp.PortTcpServeur == 587) {
      FConfigSmtp.TLSImplicite = false;
      FConfigSmtp.SansChiffrement = false;
    }
    FMethodesAuthAcceptees = 0xF;
  } else {
    FConfigSmtp.VerifierParametresComplets();
    if (FConfigSmtp.AvecAuthentification)
      FMethodesAuthAcceptees =
          FConfigSmtp.GenreAuthentification == TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse
              ? BitMethodeAuth(TypeMethodeAuthSmtp::masPlain) | BitMethodeAuth(TypeMethodeAuthSmtp::masLogin)
              : BitMethodeAuth(TypeMethodeAuthSmtp::masOauthBearer) | BitMethodeAuth(TypeMethodeAuthSmtp::masXOAuth2);
  }
  const bool tlsImplicite = FConfigSmtp.TLSImplicite && !FConfigSmtp.SansChiffrement;
  const bool startTls = !FConfigSmtp.TLSImplicite && !FConfigSmtp.SansChiffrement;
  FListeTaches = std::make_unique<TListeTachesClientSmtp>(this, false);
  if (tlsImplicite) FListeTaches->Ajouter(std::make_unique<TTacheDebutTLS>(this, false));
  FListeTaches->Ajouter(std::make_unique<TTacheAnnonceServeur>(this));
  FListeTaches->Ajouter(std::make_unique<TTacheEhlo>(this, false));
  if (startTls) {
    FListeTaches->Ajouter(std::make_unique<TTacheStartTls>(this));
    FListeTaches->Ajouter(std::make_unique<TTacheDebutTLS>(this, true));
    FListeTaches->Ajouter(std::make_unique<TTacheEhlo>(this, true));
  }
  if (FMethodesAuthAcceptees != 0) {
    FListeTaches->Ajouter(std::make_unique<TTacheAuth>(this));
    FESmtp = true;
  }
  if (!FModeDecouverte) {
    FListeTaches->Ajouter(std::make_unique<TTacheEssaiExpediteur>(this));
    FListeTaches->Ajouter(std::make_unique<TTacheEnvoiCourriers>(this));
  }
  FListeTaches->Ajouter(std::make_unique<TTacheQuit>(this));
  FListeTaches->Ajouter(std::make_unique<TTacheFinTLS>(this));

  const String port = Format(u"%d", {int32_t(FConfigSmtp.PortTcpServeur)});
  FAdresse = PremiereAdresseIPv4(
      ResoudreNomDns(FConfigSmtp.NomServeur, port, 0, FamilleNonSpecifiee, SocketFlux, ProtocoleTcp));
}

TClientSmtp::~TClientSmtp() {
  if (FSocket >= 0) close(FSocket);
}

void TClientSmtp::DemanderInterruption(const String& ARaison) {
  {
    std::lock_guard<std::mutex> verrou(FVerrouInterruption);
    FMessageInterruption = Format(Res(RS_EnvoiInterrompu_S), {ARaison});
  }
  FInterruptionDemandee.store(true, std::memory_order_release);
}

void TClientSmtp::Tracer(const String& ATrace) { FCallBack->TraiterTrace(ATrace); }

void TClientSmtp::LeverEchecEchange(const String& ATexteServeur) {
  throw Exception(Res(RS_EchecEchangeSmtp) + u"\r\n" + ATexteServeur);
}

bool TClientSmtp::EstLigneIntermediaire(const String& ALigne) {
  const size_t tiret = ALigne.find(u'-');
  if (tiret == String::npos || tiret == 0) return false;
  for (size_t i = 0; i < tiret; ++i)
    if (ALigne[i] < u'0' || ALigne[i] > u'9') return false;
  return true;
}

String TClientSmtp::FormeVisible(const String& ATexte) {
  String r;
  for (char16_t c : ATexte) {
    if (c == u'\r') r += u"<cr>";
    else if (c == u'\n') r += u"<lf>\r\n";
    else r += c;
  }
  if (r.size() >= 2 && r.compare(r.size() - 2, 2, u"\r\n") == 0) r.resize(r.size() - 2);
  return r;
}

TBytes TClientSmtp::Encoder(const String& ATexte) const {
  if (FEncodageUtf8) {
    const std::string u = ChaineVersUtf8(ATexte);
    return TBytes(u.begin(), u.end());
  }
  TBytes r(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i) r[i] = ATexte[i] < 128 ? static_cast<uint8_t>(ATexte[i]) : '?';
  return r;
}

String TClientSmtp::Decoder(const TBytes& AOctets) const {
  if (FEncodageUtf8) return Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(AOctets.data()), AOctets.size()));
  String r(AOctets.size(), u'?');
  for (size_t i = 0; i < AOctets.size(); ++i)
    if (AOctets[i] < 128) r[i] = AOctets[i];
  return r;
}

void TClientSmtp::AnalyserCapacite(const String& ACapacite) {
  if (ACapacite == u"PIPELINING\r\n") {
    FSupportePipeLining = true;
  } else if (ACapacite == u"STARTTLS\r\n") {
    FSupporteStartTLS = true;
  } else if (ACapacite == u"SMTPUTF8\r\n") {
    FSupporteSmtpUtf8 = true;
    FEncodageUtf8 = true;
  } else if (CommencePar(ACapacite, u"AUTH") && FMethodesAuthAcceptees != 0) {
    String texte = ACapacite.substr(4);
    const size_t crlf = texte.find(u"\r\n");
    if (crlf != String::npos) texte.replace(crlf, 2, u" ");
    if (!texte.empty() && texte[0] == u'=') texte[0] = u' ';
    static const char16_t* const Mots[] = {u" PLAIN ", u" LOGIN ", u" OAUTHBEARER ", u" XOAUTH2 "};
    for (unsigned m = 0; m < 4; ++m)
      if (texte.find(Mots[m]) != String::npos) FMethodesAuthSupportees |= static_cast<uint8_t>(1u << m);
  }
}

void TClientSmtp::DebuterTLS(bool AApresStartTls) {
  if (FContexteSecurite) return;
  if (AApresStartTls) {
    // What the server said in clear may have been forged on the way.
    FSupportePipeLining = false;
    FSupporteSmtpUtf8 = false;
    FEncodageUtf8 = false;
    FMethodesAuthSupportees = 0;
  }
  Tracer(u"(Négociation TLS)");
  FContexteSecurite = CreerContexteSecuriteTLS(
      CreerInfoIdentificationTLSClient(FConfigSmtp.NomServeur,
                                       FModeDecouverte || FConfigSmtp.AccepterAnciennesVersionsTLS, nullptr)
          .Get());
  FContexteSecurite->Demarrer();
}

bool TClientSmtp::GetNegociationTLSTerminee() {
  if (!FContexteSecurite || FContexteSecurite->Etat() < EtatTLSEtabli) return false;
  bool obsolete = false;
  Tracer(u"Info TLS : " + FContexteSecurite->DescriptionConnexion(obsolete));
  if (FModeDecouverte) FConfigSmtp.AccepterAnciennesVersionsTLS = obsolete;
  return true;
}

void TClientSmtp::TerminerTLS() {
  Tracer(u"(Fin TLS)");
  if (FContexteSecurite->Etat() == EtatTLSEtabli) FContexteSecurite->Fermer();
}

void TClientSmtp::AppliquerDecouverteAuth() {
  FConfigSmtp.AvecAuthentification = FMethodesAuthSupportees != 0;
  if (FMethodesAuthSupportees == 0) return;
  const uint8_t motDePasse = BitMethodeAuth(TypeMethodeAuthSmtp::masPlain) | BitMethodeAuth(TypeMethodeAuthSmtp::masLogin);
  const uint8_t oauth = static_cast<uint8_t>(~motDePasse & 0xF);
  const uint8_t permises =
      FConfigSmtp.GenreAuthentification == TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse ? motDePasse : oauth;
  if ((FMethodesAuthSupportees & permises) == 0)
    FConfigSmtp.GenreAuthentification = (FMethodesAuthSupportees & motDePasse)
                                            ? TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse
                                            : TypeGenreAuthentificationSmtp::gasOAuth;
}

TypeMethodeAuthSmtp TClientSmtp::ChoisirMethodeAuth() {
  const bool chiffre = FContexteSecurite && FContexteSecurite->Etat() == EtatTLSEtabli;
  // Credentials travel in clear only when the settings say so.
  if (!chiffre && !FConfigSmtp.SansChiffrement) throw Exception(Res(RS_StartTlsNonPropose));
  for (unsigned m = 0; m < 4; ++m)
    if (FMethodesAuthSupportees & FMethodesAuthAcceptees & (1u << m)) return static_cast<TypeMethodeAuthSmtp>(m);
  // A server that names no method gets PLAIN, but only inside TLS.
  if (FMethodesAuthSupportees == 0 && (FMethodesAuthAcceptees & BitMethodeAuth(TypeMethodeAuthSmtp::masPlain)) &&
      chiffre)
    return TypeMethodeAuthSmtp::masPlain;
  throw Exception(Res(RS_MethodeAuthNonSupportee));
}

bool TClientSmtp::CourrierSuivant(TypeCourrierSmtp& ACourrier) {
  if (FIndiceProchainCourrier >= FCourriers.size()) {
    FCourriers.clear();
    FCallBack->RecupererCourriers(FCourriers);
    FIndiceProchainCourrier = 0;
  }
  if (FIndiceProchainCourrier >= FCourriers.size()) return false;
  ACourrier = FCourriers[FIndiceProchainCourrier++];
  return true;
}

String TClientSmtp::FormaterAdresse(const String& AAdresse, bool& AAvecSmtpUtf8) {
  for (char16_t c : AAdresse)
    if (c < 32 || c == 127 || c == u'<' || c == u'>') throw EAdresseEMailIncorrecte(AAdresse);
  if (EstAscii(AAdresse)) return u"<" + AAdresse + u">";
  if (FSupporteSmtpUtf8) {
    AAvecSmtpUtf8 = true;
    return u"<" + AAdresse + u">";
  }
  String ascii;
  if (AdresseEMailEnAscii(AAdresse, ascii)) return u"<" + ascii + u">";
  const size_t arobase = AAdresse.rfind(u'@');
  // Only the domain has an ASCII form; a local part needs SMTPUTF8.
  if (arobase != String::npos && !EstAscii(StringView(AAdresse).substr(0, arobase)))
    throw EAdresseEMailIncorrecte(AAdresse, Res(RS_AdresseNonAsciiSansSmtpUtf8_S));
  throw EAdresseEMailIncorrecte(AAdresse);
}

void TClientSmtp::SignalerErreur(const String& AMessage, bool AFatale) {
  if (FApresQuit) Tracer(Res(RS_ExceptionIgnoree) + AMessage);
  else FCallBack->TraiterErreur(AMessage);
  if (AFatale) FFermetureCanalDemandee = true;
}

void TClientSmtp::EnvoyerEnAttente() {
  try {
    if (FInterruptionDemandee.load(std::memory_order_acquire) && !FInterruptionTraitee) {
      FInterruptionTraitee = true;
      String message;
      {
        std::lock_guard<std::mutex> verrou(FVerrouInterruption);
        message = FMessageInterruption;
      }
      SignalerErreur(message, false);
      FListeTaches->Annuler(false);
    }
    const TypeTexteAEnvoyer t = FListeTaches->GetMessageAEnvoyer();
    if (!t.EstVide()) EnvoyerTexte(t);
    ViderTamponEnvoi();
  } catch (const std::exception& e) {
    SignalerErreur(MessageException(e), true);
    FListeTaches->Annuler(true);
  }
}

void TClientSmtp::EnvoyerTexte(const TypeTexteAEnvoyer& ATexte) {
  Tracer(u">> " + FormeVisible(ATexte.Trace));
  TBytes octets = Encoder(ATexte.Texte);
  if (FContexteSecurite) FContexteSecurite->EnvoyerDonnees(octets);
  else FDonneesAEnvoyer.insert(FDonneesAEnvoyer.end(), octets.begin(), octets.end());
}

void TClientSmtp::ViderTamponEnvoi() {
  if (FContexteSecurite) {
    const TBytes b = FContexteSecurite->LireDonneesAEnvoyer();
    FDonneesAEnvoyer.insert(FDonneesAEnvoyer.end(), b.begin(), b.end());
  }
  if (FDonneesAEnvoyer.empty() || FSocket < 0) return;
  Tracer(Format(Res(RS_OctetsEmis_D), {int64_t(FDonneesAEnvoyer.size())}));
  size_t envoye = 0;
  while (envoye < FDonneesAEnvoyer.size()) {
    const ssize_t n = send(FSocket, FDonneesAEnvoyer.data() + envoye, FDonneesAEnvoyer.size() - envoye, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int erreur = errno;
      FDonneesAEnvoyer.clear();
      throw Exception(Res(RS_ErreurEcriture_DS), {uint32_t(erreur), TexteErreurSysteme(erreur)});
    }
    envoye += static_cast<size_t>(n);
  }
  FDonneesAEnvoyer.clear();
  FDebutAttenteReponse = TickCountMs();
}

void TClientSmtp::RecevoirOctets(const uint8_t* AOctets, size_t ALongueur) {
  Tracer(Format(Res(RS_OctetsRecus_D), {int64_t(ALongueur)}));
  if (FContexteSecurite) {
    FContexteSecurite->RecevoirDonnees(TBytes(AOctets, AOctets + ALongueur));
    const TBytes clair = FContexteSecurite->LireDonneesRecues();
    FDonneesRecues.insert(FDonneesRecues.end(), clair.begin(), clair.end());
  } else {
    FDonneesRecues.insert(FDonneesRecues.end(), AOctets, AOctets + ALongueur);
  }
}

bool TClientSmtp::ExtraireLigne(String& ALigne) {
  size_t fin = SIZE_MAX;
  for (size_t i = 0; i + 1 < FDonneesRecues.size(); ++i)
    if (FDonneesRecues[i] == '\r' && FDonneesRecues[i + 1] == '\n') {
      fin = i + 2;
      break;
    }
  if (fin == SIZE_MAX) {
    if (FDonneesRecues.size() > TailleMaxLigneSmtp) throw Exception(Res(RS_ReponseSmtpTropLongue));
    return false;
  }
  if (fin > TailleMaxLigneSmtp) throw Exception(Res(RS_ReponseSmtpTropLongue));
  ALigne = Decoder(TBytes(FDonneesRecues.begin(), FDonneesRecues.begin() + fin));
  FDonneesRecues.erase(FDonneesRecues.begin(), FDonneesRecues.begin() + fin);
  Tracer(u"<< " + FormeVisible(ALigne));
  FTailleReponseEnCours += fin;
  if (FTailleReponseEnCours > TailleMaxReponseSmtp) throw Exception(Res(RS_ReponseSmtpTropLongue));
  if (!EstLigneIntermediaire(ALigne)) FTailleReponseEnCours = 0;
  return true;
}

void TClientSmtp::TraiterReceptionDonnees(const uint8_t* AOctets, size_t ALongueur) {
  if (!FApresQuit) FDebutAttenteReponse = 0;
  try {
    RecevoirOctets(AOctets, ALongueur);
  } catch (const std::exception& e) {
    SignalerErreur(MessageException(e), true);
    FListeTaches->Annuler(true);
    return;
  }
  for (;;) {
    String ligne;
    try {
      if (!ExtraireLigne(ligne)) break;
    } catch (const std::exception& e) {
      SignalerErreur(MessageException(e), true);
      FListeTaches->Annuler(true);
      return;
    }
    try {
      if (FListeTaches->GetTerminee()) Tracer(Res(RS_MessageApresTaches));
      else FListeTaches->TraiterMessage(ligne);
    } catch (const std::exception& e) {
      SignalerErreur(MessageException(e), false);
      FListeTaches->Annuler(false);
      break;
    }
    // Bytes read in clear after the server agreed to STARTTLS were not
    // protected by the negotiation that follows.
    if (FStartTlsAccepte && !FContexteSecurite && !FDonneesRecues.empty()) {
      SignalerErreur(Res(RS_DonneesEnClairApresStartTls), true);
      FListeTaches->Annuler(true);
      return;
    }
  }
  EnvoyerEnAttente();
  // A partial reply keeps the clock running: a server that stops half-way
  // still times out.
  if (FDebutAttenteReponse == 0) FDebutAttenteReponse = TickCountMs();
}

void TClientSmtp::TraiterFermetureCanal() {
  FDebutAttenteReponse = 0;
  FListeTaches->Annuler(true);
}

void TClientSmtp::VerifierDelaiReponse() {
  if (FFermetureCanalDemandee) return;
  const int64_t maintenant = TickCountMs();
  if (FDebutSalutationProxy != 0 && maintenant - FDebutSalutationProxy >= DelaiSalutationProxy) {
    FDebutSalutationProxy = 0;
    if (auto* annonce = dynamic_cast<TTacheAnnonceServeur*>(FListeTaches->Tete())) {
      annonce->PrendreSalutationProxy();
      EnvoyerEnAttente();
    }
  }
  if (FDebutAttenteReponse == 0) return;
  const int64_t delai =
      FApresQuit ? DelaiApresQuit : (FConfigSmtp.TimeOut <= 0 ? DelaiParDefaut : FConfigSmtp.TimeOut);
  if (maintenant > FDebutAttenteReponse + delai) {
    FFermetureCanalDemandee = true;
    const String message = Res(RS_DelaiSmtpDepasse);
    if (FApresQuit) Tracer(message);
    else FCallBack->TraiterErreur(message);
  }
}

void TClientSmtp::EnvoyerTout() {
  const int64_t delaiConnexion = FConfigSmtp.TimeOut <= 0 ? DelaiParDefaut : FConfigSmtp.TimeOut;
  int erreur = 0;
  FSocket = socket(FAdresse.Famille, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (FSocket < 0) {
    erreur = errno;
  } else {
    const int drapeaux = fcntl(FSocket, F_GETFL);
    fcntl(FSocket, F_SETFL, drapeaux | O_NONBLOCK);
    if (connect(FSocket, reinterpret_cast<const sockaddr*>(&FAdresse), LongueurAdresseSocket(FAdresse.Famille)) != 0) {
      if (errno != EINPROGRESS) {
        erreur = errno;
      } else {
        pollfd p{FSocket, POLLOUT, 0};
        const int n = poll(&p, 1, static_cast<int>(delaiConnexion));
        if (n == 0) {
          erreur = ETIMEDOUT;
        } else {
          socklen_t l = sizeof(erreur);
          getsockopt(FSocket, SOL_SOCKET, SO_ERROR, &erreur, &l);
        }
      }
    }
    fcntl(FSocket, F_SETFL, drapeaux & ~O_NONBLOCK);
  }
  if (erreur != 0) {
    SignalerErreur(Format(Res(RS_ErreurConnexion_DS), {uint32_t(erreur), TexteErreurSysteme(erreur)}),
                   true);
    TraiterFermetureCanal();
    return;
  }
  FDebutAttenteReponse = TickCountMs();
  EnvoyerEnAttente();
  uint8_t tampon[TailleTamponCanal];
  while (!FFermetureCanalDemandee) {
    pollfd p{FSocket, POLLIN, 0};
    const int n = poll(&p, 1, 250);
    if (n < 0 && errno != EINTR) break;
    if (n > 0) {
      const ssize_t lus = recv(FSocket, tampon, sizeof(tampon), 0);
      if (lus < 0 && errno == EINTR) continue;
      if (lus <= 0) break;
      TraiterReceptionDonnees(tampon, static_cast<size_t>(lus));
    }
    VerifierDelaiReponse();
  }
  close(FSocket);
  FSocket = -1;
  TraiterFermetureCanal();
}

} // namespace Quorlin
