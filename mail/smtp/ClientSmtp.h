// One complete SMTP dialogue with one server, on the calling thread: greeting,
// EHLO, TLS (implicit or STARTTLS), authentication, every mail the callback
// hands out, QUIT.  The dialogue is a list of tasks fixed at construction from
// the configuration; each says what to send and reads the replies meant for it.
// Protocol failures never raise: they reach the callback.
#pragma once

#include "mail/settings/ParametresMail.h"
#include "platform/reseau/Reseau.h"
#include "platform/rtl/Interface.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Quorlin {

struct IContexteSecuriteTLS;

QL_RESSOURCE(ClientSmtp, RS_EchecEchangeSmtp,
             u"Échec de l'échange avec le serveur de messagerie. Message du serveur :")
QL_RESSOURCE(ClientSmtp, RS_DelaiSmtpDepasse, u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu.")
QL_RESSOURCE(ClientSmtp, RS_EnvoiInterrompu_S, u"L'envoi de courriers électroniques a été interrompu (%s)")
QL_RESSOURCE(ClientSmtp, RS_MethodeAuthNonSupportee,
             u"Le serveur SMTP ne supporte pas la méthode d'authentification choisie.")
QL_RESSOURCE(ClientSmtp, RS_AdresseEMailIncorrecte_S, u"Adresse e-mail incorrecte \"%s\"")
QL_RESSOURCE(ClientSmtp, RS_AdresseNonAsciiSansSmtpUtf8_S,
             u"L'adresse e-mail « %s » contient, avant « @ », des caractères accentués ou spéciaux que le serveur de "
             u"messagerie n'accepte pas (il ne propose pas l'extension SMTPUTF8) : donnez à ce destinataire une "
             u"adresse sans accent, ou passez par un serveur de messagerie qui les accepte.")
QL_RESSOURCE(ClientSmtp, RS_EssaiAuthentificationExigee_S,
             u"Le serveur de messagerie n'accepte d'e-mail de « %s » qu'après une authentification : cochez « Mon "
             u"serveur requiert une authentification » et donnez l'identifiant et le mot de passe du compte d'envoi.")
QL_RESSOURCE(ClientSmtp, RS_EssaiExpediteurRefuse_S,
             u"Le serveur de messagerie refuse d'envoyer un e-mail de « %s » avec ces paramètres.")
QL_RESSOURCE(ClientSmtp, RS_StartTlsNonPropose,
             u"Le serveur SMTP ne propose pas STARTTLS : envoi refusé sans chiffrement.")
QL_RESSOURCE(ClientSmtp, RS_DonneesEnClairApresStartTls,
             u"Le serveur SMTP a envoyé des données non chiffrées après STARTTLS.")
QL_RESSOURCE(ClientSmtp, RS_ReponseSmtpTropLongue, u"La réponse du serveur SMTP est trop longue.")
QL_RESSOURCE(ClientSmtp, RS_MessageApresTaches, u"[Info] Message reçu alors que les tâches sont terminées")
QL_RESSOURCE(ClientSmtp, RS_MessageTacheAnnulee, u"[Info] Message ignoré car la tâche est annulée")
QL_RESSOURCE(ClientSmtp, RS_ExceptionIgnoree, u"Exception ignorée : ")
QL_RESSOURCE(ClientSmtp, RS_OctetsEmis_D, u"-> %d octets émis")
QL_RESSOURCE(ClientSmtp, RS_OctetsRecus_D, u"<- %d octets reçus")

struct ICallBackClientSmtp : IInterface {
  QL_INTERFACE(ICallBackClientSmtp, IInterface, "{5B0D6A51-3C1F-4E0B-9C7A-2E5D4B8F1A63}")
  // The next batch; empty when there is none.
  virtual void RecupererCourriers(TypeCourriersSmtp& ACourriers) = 0;
  virtual void TraiterTrace(const String& ATrace) = 0;
  virtual void TraiterErreur(const String& AMessage) = 0;
  // AMessage may be empty (the mail was dropped after an error of the dialogue).
  virtual void TraiterEchecCourrier(const String& AMessage, const TypeCourrierSmtp& ACourrier) = 0;
  virtual void TraiterCourrierEnvoye(const TypeCourrierSmtp& ACourrier) = 0;
};

enum class TypeMethodeAuthSmtp : uint8_t { masPlain, masLogin, masOauthBearer, masXOAuth2 };
using TypeMethodesAuthSmtp = uint8_t;  // bit per method
inline constexpr TypeMethodesAuthSmtp BitMethodeAuth(TypeMethodeAuthSmtp AMethode) {
  return static_cast<TypeMethodesAuthSmtp>(1u << static_cast<unsigned>(AMethode));
}

// Limits on what a server may send, so that a hostile one cannot exhaust memory.
inline constexpr size_t TailleMaxLigneSmtp = 2048;
inline constexpr size_t TailleMaxReponseSmtp = 65536;

class TClientSmtp;
class TListeTachesClientSmtp;

// What a task gives to send: the bytes' text and the form shown in traces
// (passwords, tokens and contents never appear in a trace).
struct TypeTexteAEnvoyer {
  String Texte;
  String Trace;
  bool EstVide() const { return Texte.empty(); }
  void Ajouter(const TypeTexteAEnvoyer& AAutre) {
    Texte += AAutre.Texte;
    Trace += AAutre.Trace;
  }
};

class TTacheClientSmtp {
public:
  explicit TTacheClientSmtp(TClientSmtp* AClientSmtp) : FClientSmtp(AClientSmtp) {}
  virtual ~TTacheClientSmtp() = default;
  virtual bool GetTerminee() = 0;
  virtual void TraiterMessage(const String& AMessage) = 0;
  virtual TypeTexteAEnvoyer GetMessageAEnvoyer() = 0;
  virtual void Annuler(bool ADeconnexion) = 0;

protected:
  TClientSmtp* FClientSmtp;
};

class TListeTachesClientSmtp {
public:
  TListeTachesClientSmtp(TClientSmtp* AClientSmtp, bool AAvecPipeLining)
      : FClientSmtp(AClientSmtp), FAvecPipeLining(AAvecPipeLining) {}
  void Ajouter(std::unique_ptr<TTacheClientSmtp> ATache) { FTaches.push_back(std::move(ATache)); }
  void EnleverTerminees();
  bool GetTerminee();
  void TraiterMessage(const String& AMessage);
  TypeTexteAEnvoyer GetMessageAEnvoyer();
  void Annuler(bool ADeconnexion);
  TTacheClientSmtp* Tete() { return FTaches.empty() ? nullptr : FTaches.front().get(); }

private:
  TClientSmtp* FClientSmtp;
  bool FAvecPipeLining;
  std::vector<std::unique_ptr<TTacheClientSmtp>> FTaches;
};

class TClientSmtp {
public:
  // Raises when the configuration is incomplete (outside discovery) or the
  // server name does not resolve.
  TClientSmtp(const TypeConfigSmtp& AConfigSmtp, ICallBackClientSmtp* ACallBack, bool AModeDecouverte);
  ~TClientSmtp();
  TClientSmtp(const TClientSmtp&) = delete;
  TClientSmtp& operator=(const TClientSmtp&) = delete;

  void EnvoyerTout();
  // Any thread; takes effect at the server's next reply.
  void DemanderInterruption(const String& ARaison);

  // Discovery mode writes its findings here.
  TypeConfigSmtp FConfigSmtp;
  // Set before EnvoyerTout, a test of the settings: this sender offered to
  // the server after the login, then forgotten; a refusal is the test's
  // error.
  String FExpediteurEssai;

  // What the tasks use.
  TRef<ICallBackClientSmtp> FCallBack;
  TRef<IContexteSecuriteTLS> FContexteSecurite;
  TypeCourriersSmtp FCourriers;
  uint32_t FIndiceProchainCourrier = 0;
  bool FESmtp = false;
  bool FSupportePipeLining = false;
  bool FSupporteStartTLS = false;
  bool FSupporteSmtpUtf8 = false;
  bool FApresQuit = false;
  bool FModeDecouverte;
  bool FStartTlsAccepte = false;
  TypeMethodesAuthSmtp FMethodesAuthAcceptees = 0;
  TypeMethodesAuthSmtp FMethodesAuthSupportees = 0;

  void AnalyserCapacite(const String& ACapacite);
  void DebuterTLS(bool AApresStartTls);
  bool GetNegociationTLSTerminee();
  void TerminerTLS();
  void AppliquerDecouverteAuth();
  TypeMethodeAuthSmtp ChoisirMethodeAuth();
  bool CourrierSuivant(TypeCourrierSmtp& ACourrier);
  // "<address>" for the envelope; AAvecSmtpUtf8 tells that the address needs
  // the SMTPUTF8 extension.  Raises "Adresse e-mail incorrecte" for an
  // address that cannot travel.
  String FormaterAdresse(const String& AAdresse, bool& AAvecSmtpUtf8);
  void Tracer(const String& ATrace);
  // The exchange failure: the fixed text, CR LF, then the server's lines.
  [[noreturn]] static void LeverEchecEchange(const String& ATexteServeur);
  static bool EstLigneIntermediaire(const String& ALigne);
  static String FormeVisible(const String& ATexte);
  // Bytes from the server, as read from the socket (also what the fuzz
  // target feeds; with no socket nothing is written).
  void TraiterReceptionDonnees(const uint8_t* AOctets, size_t ALongueur);

private:
  friend class TTacheAnnonceServeur;
  void SignalerErreur(const String& AMessage, bool AFatale);
  void EnvoyerEnAttente();
  void EnvoyerTexte(const TypeTexteAEnvoyer& ATexte);
  void ViderTamponEnvoi();
  void RecevoirOctets(const uint8_t* AOctets, size_t ALongueur);
  void TraiterFermetureCanal();
  bool ExtraireLigne(String& ALigne);
  void VerifierDelaiReponse();
  TBytes Encoder(const String& ATexte) const;
  String Decoder(const TBytes& AOctets) const;

  std::unique_ptr<TListeTachesClientSmtp> FListeTaches;
  TypeAdresseSocket FAdresse;
  int FSocket = -1;
  int64_t FDebutAttenteReponse = 0;
  int64_t FDebutSalutationProxy = 0;
  bool FEncodageUtf8 = false;
  bool FFermetureCanalDemandee = false;
  bool FCanalFerme = false;
  bool FInterruptionTraitee = false;
  size_t FTailleReponseEnCours = 0;
  std::atomic<bool> FInterruptionDemandee{false};
  std::mutex FVerrouInterruption;
  String FMessageInterruption;
  TBytes FDonneesRecues;
  TBytes FDonneesAEnvoyer;
};

} // namespace Quorlin
