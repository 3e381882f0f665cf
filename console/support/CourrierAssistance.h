// A support request written in the console: who writes, about which
// account, the object, the description, a ticket number and the
// attachments; the personal fields remembered per user between two
// requests, the fields checked, the request composed as an HTML document
// with identification meta tags and sent to the support-contact service.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "common/foundation/Registre.h"
#include "common/foundation/Type_Telephone.h"
#include "console/support/MailAssistance.h"
#include "console/support/PiecesJointesAssistance.h"
#include "foundation/Version.h"

#include <memory>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(CourrierAssistance, CourrierAssistance_RS_Client, u"Client")
QL_RESSOURCE(CourrierAssistance, RS_SAV, u"SAV")
QL_RESSOURCE(CourrierAssistance, RS_EnvoiCBCDirect, u"Envoi CBC direct")
QL_RESSOURCE(CourrierAssistance, RS_NumeroTicket, u"Numéro de ticket :")
QL_RESSOURCE(CourrierAssistance, RS_NumeroCompte, u"N° de compte :")
QL_RESSOURCE(CourrierAssistance, RS_Heberge, u"Hébergé")
QL_RESSOURCE(CourrierAssistance, RS_RNE, u"RNE :")
QL_RESSOURCE(CourrierAssistance, RS_Etablissement, u"Établissement :")
QL_RESSOURCE(CourrierAssistance, RS_Expediteur, u"Expéditeur :")
QL_RESSOURCE(CourrierAssistance, RS_Ligne, u"Ligne")
QL_RESSOURCE(CourrierAssistance, RS_Directe, u"directe")
QL_RESSOURCE(CourrierAssistance, RS_Standard, u"standard")
QL_RESSOURCE(CourrierAssistance, RS_Portable, u"Portable :")
QL_RESSOURCE(CourrierAssistance, RS_IdTechnicien, u"Id technicien")
QL_RESSOURCE(CourrierAssistance, RS_ConnecteAUnServeur, u"connecté à un serveur")
QL_RESSOURCE(CourrierAssistance, RS_VersionBase, u"Version de la base :")
QL_RESSOURCE(CourrierAssistance, RS_VersionLogiciel, u"Version du logiciel :")
QL_RESSOURCE(CourrierAssistance, RS_Fonction, u"Fonction :")
QL_RESSOURCE(CourrierAssistance, RS_DescriptionProbleme, u"Description du problème :")
QL_RESSOURCE(CourrierAssistance, RS_CodeLangueIetf, u"fr-FR")
QL_RESSOURCE(CourrierAssistance, RS_EnvoiEmailEnCours, u"Envoi de l'e-mail en cours")
QL_RESSOURCE(CourrierAssistance, RS_FormatNumeroTicket_S,
             u"Le format du numéro de ticket est incorrect (exemple : %s-A564 ou #12356 ou 12356).")

QL_ENUMERATION(TypeStrategieMethodeEnvoiCA, SME_Applicative, SME_ForcerEnvoiHttp, SME_PermettreChoix)
QL_ENUMERATION(TypeMethodeEnvoiCA, me_Http, me_Smtp)
QL_ENUMERATION(TypeErreurConformiteInfos, TECIAucun, TECIBase, TECIDescription, TECINomExpediteur, TECITelephone,
               TECIEmail, TECIEmailExp, TECIAutorisationsPersonnes, TECIFonctionDemande)

struct TypeFonctionDemandeWDI {
  int32_t CodeWDI = 0;
  String Libelle;
  static TypeFonctionDemandeWDI Create(int32_t ACodeWDI, const String& ALibelle) { return {ACodeWDI, ALibelle}; }
};
using TypeFonctionsDemandesWDI = std::vector<TypeFonctionDemandeWDI>;

// The send strategy the process applies to requests created with SME_Applicative.
struct ICalculateurStrategieApplicativeMethodeEnvoiCA : IInterface {
  QL_INTERFACE(ICalculateurStrategieApplicativeMethodeEnvoiCA, IInterface, "{D580BADC-5068-40FB-B6A3-93C65EAA1637}")
  virtual TypeStrategieMethodeEnvoiCA GetStrategie() = 0;
};

class TCalculateurStrategieApplicativeMethodeEnvoiCAStatique
    : public TImplemente<TObjetInterfacable, ICalculateurStrategieApplicativeMethodeEnvoiCA> {
  QL_CLASSE(TCalculateurStrategieApplicativeMethodeEnvoiCAStatique, TObjetInterfacable)
public:
  explicit TCalculateurStrategieApplicativeMethodeEnvoiCAStatique(TypeStrategieMethodeEnvoiCA AStrategie)
      : FStrategie(AStrategie) {}
  TypeStrategieMethodeEnvoiCA GetStrategie() override { return FStrategie; }

private:
  TypeStrategieMethodeEnvoiCA FStrategie;
};

// Nil forgets it.
void DefinirCalculateurStrategieMethodeEnvoiCA(ICalculateurStrategieApplicativeMethodeEnvoiCA* ACalculateur);
bool EstDefiniCalculateurStrategieMethodeEnvoiCA();

// A ticket number the support service knows: "<account>-<A|C|G><number>",
// "#<number>" or "<number>".  AMessage: what to tell the user otherwise.
bool VerifierFormatNumeroTicket(const String& ANumTicket, const String& ANumeroClient, bool AVerifierSiVide,
                                String& AMessage);

// The customer account number the support mail remembers for the
// application's product, country and version (the user's settings, as
// TCourrierAssistance::Init reads it); '' when none was given yet.
String NumeroClientAssistance(IInformationApplication* AInformationApplication);

// Lines longer than ALongueurMax broken after their last blank, hyphen or
// tab within it (or at ALongueurMax when there is none), with CR LF.
String CouperLignesAuxBlancs(StringView ATexte, int32_t ALongueurMax);

class TCourrierAssistance {
public:
  struct TypeInformationClient {
    String NumeroClient;
    String TypeDeVersion;
    bool VersionHebergee = false;
  };

  TCourrierAssistance(IInformationApplication* AInformationApplication, ISessionsClientsHttp* ASessionsHttp,
                      IAttente* AAttente, TypeStrategieMethodeEnvoiCA AStrategieMethodeEnvoi);
  virtual ~TCourrierAssistance();
  TCourrierAssistance(const TCourrierAssistance&) = delete;
  TCourrierAssistance& operator=(const TCourrierAssistance&) = delete;

  virtual void Init();
  TypeErreurConformiteInfos VerificationConformiteInfos();
  // False, the user told, when the request cannot leave (no service configured).
  bool VerifierConnectionInternet();
  // Composes and sends; true when the service took the request.  The
  // result is shown to the user.
  bool EnvoyerMailAssistance(bool AModeRapide, const String& AIdentifiantSaviste);
  TypeMethodeEnvoiCA GetMethodeEnvoi();
  static TypeFonctionsDemandesWDI CalculerFonctionsDemandesWDI(IInformationApplication* AInformation);

  // The request's parts, as EnvoyerMailAssistance sends them.
  String Sujet(bool AModeRapide);
  String DocumentHtml(bool AModeRapide, const String& AIdentifiantSaviste);

  // Remembered fields (written to the user's settings at each change).
  void SetNumeroClient(const String& A);
  void SetTypeDeVersion(const String& A);
  void SetVersionHebergee(bool A);
  void SetNomEtablissement(const String& A);
  void SetRneEtablissement(const String& A);
  void SetNomExpediteur(const String& A);
  void SetTelephone(const TypeTelephone& A);
  void SetPortable(const TypeTelephone& A);
  void SetTelephoneInd(const TypeTelephone& A);
  void SetPortableInd(const TypeTelephone& A);
  void SetTelephoneDirect(bool A);
  void SetMethodeEnvoi(TypeMethodeEnvoiCA A);
  // Not remembered.
  void SetNumTicket(const String& A) { FNumTicket = Trim(A); }
  void SetObjetDemande(const String& A) { FObjetDemande = Trim(A); }
  void SetEmailContact(const String& A) { FEMailContact = Trim(A); }
  void SetAdresseExpediteur(const String& A) { FAdresseExpediteur = A; }
  void SetCodeFonctionDemande(int32_t ACode);

  const TypeInformationClient& InformationClient() const { return FInformationClient; }
  const String& NomEtablissement() const { return FNomEtablissement; }
  const String& RneEtablissement() const { return FRneEtablissement; }
  const String& NomExpediteur() const { return FNomExpediteur; }
  const TypeTelephone& Telephone() const { return FTelephone; }
  const TypeTelephone& Portable() const { return FPortable; }
  bool TelephoneDirect() const { return FTelephoneDirect; }
  const String& NumTicket() const { return FNumTicket; }
  const String& ObjetDemande() const { return FObjetDemande; }
  const String& EmailContact() const { return FEMailContact; }
  const String& EmailParDefaut() const { return FEMailParDefaut; }
  const String& AdresseExpediteur() const { return FAdresseExpediteur; }
  int32_t CodeFonctionDemande() const { return FCodeFonction; }
  const TypeFonctionsDemandesWDI& FonctionsDemandes() const { return FFonctionsDemandesWDI; }
  const String& NomSocieteQL() const { return FNomSocieteQL; }
  TypeStrategieMethodeEnvoiCA StrategieMethodeEnvoi() const { return FStrategieMethodeEnvoi; }
  // One line per item.
  std::vector<String>& Description() { return FDescription; }
  const String& RepertoireTempAssistance() const { return FRepertoireTemp; }
  TypePiecesJointesCourrierAssistance& PiecesJointes() { return FPiecesJointes; }
  IProgression* Progression() const { return FProgression.Get(); }
  void SetProgression(IProgression* A);
  TGestionContactAssistance& GestionContactAssistance() { return *FGestionContactAssistance; }

protected:
  virtual String GetTexteVersionLogiciel();
  virtual String GetTexteVersionBase();
  virtual String GetTitreProduit();
  virtual String GetNomServeurConnecte() { return String(); }
  virtual void ActualiserVersionBase() {}

  TRef<IInformationApplication> FInformationApplication;
  TypeVersion FVersionLogiciel;
  TypeVersion FVersionBase;
  bool FAvecVersionBase = false;
  bool FAvecBase = true;
  String FNomBase;
  String FNomFichierZip;
  bool FEnvoiBaseMemoire = false;
  TypePiecesJointesCourrierAssistance FPiecesJointes;
  TRef<IProgression> FProgression;

private:
  void Ecrire(const String& AValeur, const String& AContenu);
  String Lire(const String& AValeur);
  String TexteTelephone(const TypeTelephone& ATelephone) const;

  std::unique_ptr<TRegistre> FRegistre;
  TRef<ISessionsClientsHttp> FSessionsHttp;
  TRef<IAttente> FAttente;
  TypeInformationClient FInformationClient;
  String FClefRegistre;
  String FNomEtablissement;
  String FRneEtablissement;
  String FNomExpediteur;
  TypeTelephone FTelephone;
  TypeTelephone FPortable;
  bool FTelephoneDirect = true;
  int32_t FCodeFonction = 0;
  String FFonctionDemande;
  String FNumTicket;
  String FObjetDemande;
  String FAdresseExpediteur;
  String FEMailContact;
  String FEMailParDefaut;
  String FNomSocieteQL;
  std::unique_ptr<TGestionContactAssistance> FGestionContactAssistance;
  TypeFonctionsDemandesWDI FFonctionsDemandesWDI;
  TypeStrategieMethodeEnvoiCA FStrategieMethodeEnvoi;
  TypeMethodeEnvoiCA FMethodeEnvoi = TypeMethodeEnvoiCA::me_Http;
  std::vector<String> FDescription;
  String FRepertoireTemp;
};

// The request the support mail window edits: the running version's texts.
class TCourrierAssistanceUtile : public TCourrierAssistance {
public:
  TCourrierAssistanceUtile(IInformationApplication* AInformationApplication, ISessionsClientsHttp* ASessionsHttp,
                           IAttente* AAttente, const TypePiecesJointesCourrierAssistance& APiecesJointes);
  void Init() override;

protected:
  String GetTitreProduit() override;
};

} // namespace Quorlin
