#include "console/support/CourrierAssistance.h"

#include "application/MessageSimple.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "console/support/InfosQuorlin.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/FabriqueProgression.h"
#include "mail/settings/CourrierHtml.h"
#include "mail/settings/StockageParametresInternet.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Format.h"
#include "platform/xml/EchappementXml.h"
#include "security/SessionsClientsHttp.h"
#include "foundation/EntitesSgml.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <regex>
#include <unistd.h>

namespace Quorlin {

namespace {

// Lines of a mail stay within the limit of RFC 5322.
constexpr int32_t LongueurMaxLigne = 998;

std::mutex VerrouCalculateur;
TRef<ICalculateurStrategieApplicativeMethodeEnvoiCA>& Calculateur() {
  static TRef<ICalculateurStrategieApplicativeMethodeEnvoiCA> c;
  return c;
}

// A folder of its own for one request, readable by its user only, under the
// user's runtime folder (the temporary folder without one).
String CreerDossierTemporaire() {
  const char* execution = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::path base = execution && *execution ? std::filesystem::path(execution)
                                                       : std::filesystem::temp_directory_path();
  std::string modele = (base / "quorlin-assistance-XXXXXX").string();
  if (!::mkdtemp(modele.data())) return String();
  return U(modele);
}

String EchapperHtml(const String& ATexte) { return EchapperXml(ATexte); }

String Meta(const String& ANom, const String& AContenu) {
  return Format(u"<meta name=\"%0:s\" content=\"%1:s\"/>", {ANom, EchapperXml(AContenu, oexGuillemets)}) + FinLigneAssistance;
}

String Ligne(const String& ALibelle, const String& AValeur) {
  return u"   <tr>" + FinLigneAssistance + u"      <td>" + EchapperHtml(ALibelle) + u"</td>" + FinLigneAssistance + u"      <td><b>" +
         EchapperHtml(AValeur) + u"</b></td>" + FinLigneAssistance + u"   </tr>" + FinLigneAssistance;
}

String Booleen(bool A) { return A ? u"True" : u"False"; }

} // namespace

void DefinirCalculateurStrategieMethodeEnvoiCA(ICalculateurStrategieApplicativeMethodeEnvoiCA* ACalculateur) {
  std::lock_guard<std::mutex> verrou(VerrouCalculateur);
  Calculateur() = ACalculateur;
}

bool EstDefiniCalculateurStrategieMethodeEnvoiCA() {
  std::lock_guard<std::mutex> verrou(VerrouCalculateur);
  return bool(Calculateur());
}

bool VerifierFormatNumeroTicket(const String& ANumTicket, const String& ANumeroClient, bool AVerifierSiVide,
                                String& AMessage) {
  AMessage.clear();
  const String numero = Trim(ANumTicket);
  if (!AVerifierSiVide && numero.empty()) return true;
  static const std::regex formats[] = {std::regex("^[1-9][0-9]{0,18}[\\-][ACG][1-9][0-9]{0,18}$"),
                                       std::regex("^#[0-9]+$"), std::regex("^[0-9]+$")};
  const std::string texte = U8(numero);
  for (const std::regex& f : formats)
    if (std::regex_match(texte, f)) return true;
  String exemple = Trim(ANumeroClient);
  if (std::regex_match(U8(exemple), std::regex("^[0-9]{1,19}$"))) {
    const size_t premier = exemple.find_first_not_of(u'0');
    exemple = premier == String::npos ? String(u"0") : exemple.substr(premier);
  } else {
    exemple = u"16335";
  }
  AMessage = Format(Res(RS_FormatNumeroTicket_S), {exemple});
  return false;
}

String CouperLignesAuxBlancs(StringView ATexte, int32_t ALongueurMax) {
  const size_t max = static_cast<size_t>(std::max(ALongueurMax, 1));
  String r;
  size_t debut = 0;
  while (debut <= ATexte.size()) {
    size_t fin = ATexte.find(u"\r\n", debut);
    const bool derniere = fin == StringView::npos;
    if (derniere) fin = ATexte.size();
    StringView ligne = ATexte.substr(debut, fin - debut);
    while (ligne.size() > max) {
      size_t coupe = ligne.substr(0, max).find_last_of(u" -\t");
      coupe = coupe == StringView::npos ? max : coupe + 1;
      r += ligne.substr(0, coupe);
      r += FinLigneAssistance;
      ligne = ligne.substr(coupe);
    }
    r += ligne;
    if (derniere) break;
    r += FinLigneAssistance;
    debut = fin + 2;
  }
  return r;
}

// --- Creation and remembered fields -----------------------------------------------------------

namespace {

// The user's settings of the support mail, per product, country and
// version; none without the application's information.
String ClefRegistreCourrier(IInformationApplication* AInformation) {
  if (!AInformation) return String();
  return Format(u"%s\\%s\\%s\\%s", {u"Software\\Quorlin\\InfoCourrierAssistance", AInformation->GetNomProduit(),
                                    CodePays(AInformation->GetPaysDistribution()),
                                    AInformation->TexteVersion(4, otvSansNom)});
}

} // namespace

String NumeroClientAssistance(IInformationApplication* AInformationApplication) {
  const String clef = ClefRegistreCourrier(AInformationApplication);
  if (clef.empty()) return String();
  TRegistre registre;
  const String lu = registre.LireUserClef(clef, u"NumeroClient");
  return registre.fWasError ? String() : lu;
}

TCourrierAssistance::TCourrierAssistance(IInformationApplication* AInformationApplication,
                                         ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente,
                                         TypeStrategieMethodeEnvoiCA AStrategieMethodeEnvoi)
    : FInformationApplication(AInformationApplication), FRegistre(std::make_unique<TRegistre>()),
      FSessionsHttp(ASessionsHttp), FAttente(AAttente) {
  FRepertoireTemp = CreerDossierTemporaire();
  FClefRegistre = ClefRegistreCourrier(FInformationApplication.Get());
  TypeInfosQuorlin infos;
  RemplirInfosQuorlin(infos, FInformationApplication.Get());
  FGestionContactAssistance =
      std::make_unique<TGestionContactAssistance>(FSessionsHttp.Get(), FAttente.Get(), infos.UrlAssistance);
  if (AStrategieMethodeEnvoi == TypeStrategieMethodeEnvoiCA::SME_Applicative) {
    std::lock_guard<std::mutex> verrou(VerrouCalculateur);
    FStrategieMethodeEnvoi =
        Calculateur() ? Calculateur()->GetStrategie() : TypeStrategieMethodeEnvoiCA::SME_ForcerEnvoiHttp;
  } else {
    FStrategieMethodeEnvoi = AStrategieMethodeEnvoi;
  }
}

TCourrierAssistance::~TCourrierAssistance() {
  FGestionContactAssistance.reset();
  FProgression = nullptr;
  if (!FRepertoireTemp.empty()) {
    std::error_code erreur;
    std::filesystem::remove_all(U8(FRepertoireTemp), erreur);
  }
}

void TCourrierAssistance::Ecrire(const String& AValeur, const String& AContenu) {
  FRegistre->EcrireUserClef(FClefRegistre, AValeur, AContenu);
}

String TCourrierAssistance::Lire(const String& AValeur) {
  const String lu = FRegistre->LireUserClef(FClefRegistre, AValeur);
  return FRegistre->fWasError ? String() : lu;
}

void TCourrierAssistance::SetNumeroClient(const String& A) {
  FInformationClient.NumeroClient = Trim(A);
  Ecrire(u"NumeroClient", FInformationClient.NumeroClient);
}
void TCourrierAssistance::SetTypeDeVersion(const String& A) {
  FInformationClient.TypeDeVersion = Trim(A);
  Ecrire(u"TypeDeVersion", FInformationClient.TypeDeVersion);
}
void TCourrierAssistance::SetVersionHebergee(bool A) {
  if (A == FInformationClient.VersionHebergee) return;
  FInformationClient.VersionHebergee = A;
  Ecrire(u"VersionHebergee", A ? u"1" : u"0");
}
void TCourrierAssistance::SetNomEtablissement(const String& A) {
  FNomEtablissement = Trim(A);
  Ecrire(u"NomEtablissement", FNomEtablissement);
}
void TCourrierAssistance::SetRneEtablissement(const String& A) {
  FRneEtablissement = Trim(A);
  Ecrire(u"RneEtablissement", FRneEtablissement);
}
void TCourrierAssistance::SetNomExpediteur(const String& A) {
  FNomExpediteur = Trim(A);
  Ecrire(u"NomExpediteur", FNomExpediteur);
}
void TCourrierAssistance::SetTelephone(const TypeTelephone& A) {
  FTelephone.SetNumero(Trim(A.GetNumero()));
  Ecrire(u"Telephone", FTelephone.GetNumero());
}
void TCourrierAssistance::SetPortable(const TypeTelephone& A) {
  FPortable.SetNumero(Trim(A.GetNumero()));
  Ecrire(u"Portable", FPortable.GetNumero());
}
void TCourrierAssistance::SetTelephoneInd(const TypeTelephone& A) {
  FTelephone.SetIndicatif(Trim(A.GetIndicatif()));
  Ecrire(u"TelephoneIndicatif", FTelephone.GetIndicatif());
}
void TCourrierAssistance::SetPortableInd(const TypeTelephone& A) {
  FPortable.SetIndicatif(Trim(A.GetIndicatif()));
  Ecrire(u"PortableIndicatif", FPortable.GetIndicatif());
}
void TCourrierAssistance::SetTelephoneDirect(bool A) {
  if (A == FTelephoneDirect) return;
  FTelephoneDirect = A;
  Ecrire(u"TelephoneDirect", A ? u"1" : u"0");
}
void TCourrierAssistance::SetMethodeEnvoi(TypeMethodeEnvoiCA A) {
  FMethodeEnvoi = A;
  Ecrire(u"MethodeEnvoiCourrier", NomValeur(A));
}
void TCourrierAssistance::SetCodeFonctionDemande(int32_t ACode) {
  for (const TypeFonctionDemandeWDI& f : FFonctionsDemandesWDI)
    if (f.CodeWDI == ACode) {
      FCodeFonction = f.CodeWDI;
      FFonctionDemande = f.Libelle;
      return;
    }
}
void TCourrierAssistance::SetProgression(IProgression* A) { FProgression = A; }

void TCourrierAssistance::Init() {
  const String methode = FRegistre->LireUserClef(FClefRegistre, u"MethodeEnvoiCourrier");
  if (FRegistre->fWasError) {
    SetMethodeEnvoi(TypeMethodeEnvoiCA::me_Http);
  } else {
    FMethodeEnvoi = methode == NomValeur(TypeMethodeEnvoiCA::me_Smtp) ? TypeMethodeEnvoiCA::me_Smtp
                                                                     : TypeMethodeEnvoiCA::me_Http;
  }
  FInformationClient.NumeroClient = Lire(u"NumeroClient");
  FInformationClient.TypeDeVersion = Lire(u"TypeDeVersion");
  FInformationClient.VersionHebergee = Lire(u"VersionHebergee") == u"1";
  FVersionLogiciel = {};
  FAvecVersionBase = false;
  FVersionBase = {};
  FAvecBase = true;
  FNomBase.clear();
  FNomFichierZip.clear();
  FNomEtablissement = Lire(u"NomEtablissement");
  FRneEtablissement = Lire(u"RneEtablissement");
  FNomExpediteur = Lire(u"NomExpediteur");
  FTelephone.SetNumero(Lire(u"Telephone"));
  FPortable.SetNumero(Lire(u"Portable"));
  FTelephone.SetIndicatif(Lire(u"TelephoneIndicatif"));
  FPortable.SetIndicatif(Lire(u"PortableIndicatif"));
  FTelephoneDirect = Lire(u"TelephoneDirect") != u"0";
  FNumTicket.clear();
  FObjetDemande.clear();
  TypeInfosQuorlin infos;
  RemplirInfosQuorlin(infos, FInformationApplication.Get());
  if (FInformationApplication)
    FEMailContact = infos.AdresseMailSAV[static_cast<size_t>(FInformationApplication->GetProduit())];
  FNomSocieteQL = infos.Nom;
  if (OptionsCommunProduits.debug) FEMailContact = OptionsCommunProduits.CourrierAssistance.emaildestinataire;
  TRef<IStockageParametresInternet> stockage;
  if (TSingletonDictionnaireExtensions::TryGetExtension(stockage) && stockage) {
    TypeParametresSmtp parametres;
    stockage->GetParametresSmtp(parametres);
    FAdresseExpediteur = parametres.GetInfoExpediteurUtilise().NomEtAdresse.Adresse;
  }
  FDescription.clear();
  FEMailParDefaut = FEMailContact;
  FFonctionsDemandesWDI = CalculerFonctionsDemandesWDI(FInformationApplication.Get());
}

// --- Checks -----------------------------------------------------------------------------------

TypeMethodeEnvoiCA TCourrierAssistance::GetMethodeEnvoi() {
  if (FStrategieMethodeEnvoi != TypeStrategieMethodeEnvoiCA::SME_PermettreChoix) return TypeMethodeEnvoiCA::me_Http;
  if (FMethodeEnvoi == TypeMethodeEnvoiCA::me_Http && FGestionContactAssistance->Url().empty())
    return TypeMethodeEnvoiCA::me_Smtp;
  return FMethodeEnvoi;
}

TypeErreurConformiteInfos TCourrierAssistance::VerificationConformiteInfos() {
  if (!FEnvoiBaseMemoire && FAvecBase && !FNomBase.empty() && !std::filesystem::exists(U8(FNomBase)))
    return TypeErreurConformiteInfos::TECIBase;
  String description;
  for (const String& l : FDescription) description += l;
  if (Trim(description).empty()) return TypeErreurConformiteInfos::TECIDescription;
  if (FNomExpediteur.empty()) return TypeErreurConformiteInfos::TECINomExpediteur;
  if (ExtraireChiffres(FTelephone.GetNumero()).empty() && ExtraireChiffres(FPortable.GetNumero()).empty())
    return TypeErreurConformiteInfos::TECITelephone;
  if (FEMailContact.empty() || FAdresseExpediteur.empty() || !TOutilsAdresseMail::SontCorrectementFormees(FEMailContact) ||
      !TOutilsAdresseMail::SontCorrectementFormees(FAdresseExpediteur))
    return TypeErreurConformiteInfos::TECIEmail;
  if (!FFonctionsDemandesWDI.empty() && FCodeFonction <= 0) return TypeErreurConformiteInfos::TECIFonctionDemande;
  return TypeErreurConformiteInfos::TECIAucun;
}

bool TCourrierAssistance::VerifierConnectionInternet() {
  if (!FGestionContactAssistance->Url().empty() && !ParametresServicesAssistance().CleApiAssistance.empty())
    return true;
  AfficherMessageErreur(Res(RS_ServiceAssistanceNonConfigure));
  return false;
}

TypeFonctionsDemandesWDI TCourrierAssistance::CalculerFonctionsDemandesWDI(IInformationApplication*) {
  // The support service offers no request function for the controller's
  // console, the only product this program is.
  return {};
}

// --- Composition ------------------------------------------------------------------------------

String TCourrierAssistance::GetTexteVersionLogiciel() {
  return FInformationApplication
             ? Trim(FInformationApplication->TexteVersionDe(FVersionLogiciel, 4, otvSansNom | otvPlateforme))
             : String();
}
String TCourrierAssistance::GetTexteVersionBase() {
  return FInformationApplication ? Trim(FInformationApplication->TexteVersionDe(FVersionBase, 4, otvSansNom))
                                 : String();
}
String TCourrierAssistance::GetTitreProduit() {
  return FInformationApplication ? FInformationApplication->GetTitreApplication() : String();
}

String TCourrierAssistance::TexteTelephone(const TypeTelephone& ATelephone) const {
  if (!Trim(ATelephone.GetIndicatif()).empty() && !Trim(ATelephone.GetNumero()).empty())
    return ATelephone.IndicatifFormate() + u" " + ATelephone.NumeroFormate();
  return ATelephone.NumeroFormate();
}

String TCourrierAssistance::Sujet(bool AModeRapide) {
  String sujet = FInformationApplication ? FInformationApplication->GetNomProduit() : String();
  sujet += u" - ";
  sujet += !FInformationClient.TypeDeVersion.empty() ? FInformationClient.TypeDeVersion
                                                    : Res(CourrierAssistance_RS_Client) + u" : " + FInformationClient.NumeroClient;
  sujet += u" - " + Res(RS_SAV);
  if (!Trim(FObjetDemande).empty()) sujet += u" - " + FObjetDemande;
  if (AModeRapide) sujet += u" - " + Res(RS_EnvoiCBCDirect);
  return sujet;
}

String TCourrierAssistance::DocumentHtml(bool AModeRapide, const String& AIdentifiantSaviste) {
  IInformationApplication* info = FInformationApplication.Get();
  String h = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">" + FinLigneAssistance + u"<html>" + FinLigneAssistance +
             u"  <head>" + FinLigneAssistance + u"    <meta http-equiv=\"Content-Type\"" + FinLigneAssistance +
             u"          content=\"text/html; charset=us-ascii\">" + FinLigneAssistance;
  h += Meta(u"ref_client", FInformationClient.NumeroClient);
  h += Meta(u"cbcdirect", Booleen(AModeRapide));
  if (!AIdentifiantSaviste.empty()) h += Meta(u"identifiant_saviste", AIdentifiantSaviste);
  if (!Trim(FRneEtablissement).empty()) h += Meta(u"rne", FRneEtablissement);
  if (!Trim(FNomEtablissement).empty()) h += Meta(u"etablissement", FNomEtablissement);
  h += Meta(u"heberge", Booleen(FInformationClient.VersionHebergee));
  if (info) {
    h += Meta(u"logiciel_version", Trim(info->TexteVersionDe(FVersionLogiciel, 4, otvSansNom)));
    h += Meta(u"plateforme", info->GetPlateforme() == TypePlateforme::win32 ? u"32bit" : u"64bit");
    h += Meta(u"gamme", CodeProduit(info->GetProduit()));
    h += Meta(u"pays_distribution", CodePays(info->GetPaysDistribution()));
  }
  h += Meta(u"langue_logiciel", Res(RS_CodeLangueIetf));
  if (FCodeFonction > 0) h += Meta(u"fonction", Format(u"%d|%s", {FCodeFonction, FFonctionDemande}));
  if (!Trim(FNumTicket).empty()) h += Meta(u"ref_ticket", Trim(FNumTicket));
  h += u"    <title>" + EchapperHtml(Sujet(AModeRapide)) + u"</title>" + FinLigneAssistance + u"  </head>" + FinLigneAssistance + u"  <body>" + FinLigneAssistance;
  if (!FNumTicket.empty())
    h += u"<table>" + FinLigneAssistance + Ligne(Res(RS_NumeroTicket), FNumTicket) + u"</table>" + FinLigneAssistance + u"<br>" + FinLigneAssistance;
  String compte = !FInformationClient.TypeDeVersion.empty() ? FInformationClient.TypeDeVersion
                                                           : FInformationClient.NumeroClient;
  if (FInformationClient.VersionHebergee) compte += u" (" + Res(RS_Heberge) + u")";
  h += u"<table>" + FinLigneAssistance + Ligne(Res(RS_NumeroCompte), compte);
  if (!Trim(FRneEtablissement).empty()) h += Ligne(Res(RS_RNE), FRneEtablissement);
  if (!Trim(FNomEtablissement).empty()) h += Ligne(Res(RS_Etablissement), FNomEtablissement);
  h += Ligne(Res(RS_Expediteur), FNomExpediteur);
  h += Ligne(Res(RS_Ligne) + u" " + (FTelephoneDirect ? Res(RS_Directe) : Res(RS_Standard)) + u" :",
             TexteTelephone(FTelephone));
  h += Ligne(Res(RS_Portable), TexteTelephone(FPortable));
  if (!AIdentifiantSaviste.empty()) h += Ligne(Res(RS_IdTechnicien), AIdentifiantSaviste);
  h += u"</table>" + FinLigneAssistance + u"<br><br>" + FinLigneAssistance;
  String titre = GetTitreProduit();
  const String serveur = GetNomServeurConnecte();
  if (!Trim(serveur).empty()) titre += u" ( " + Res(RS_ConnecteAUnServeur) + u" " + serveur + u" )";
  h += u"<p><b>" + EchapperHtml(titre) + u"</b></p>" + FinLigneAssistance;
  h += u"<table>" + FinLigneAssistance;
  if (FAvecVersionBase && !FNomFichierZip.empty()) h += Ligne(Res(RS_VersionBase), GetTexteVersionBase());
  h += Ligne(Res(RS_VersionLogiciel), GetTexteVersionLogiciel());
  if (FCodeFonction > 0) h += Ligne(Res(RS_Fonction), FFonctionDemande);
  h += u"</table>" + FinLigneAssistance + u"<br><br>" + FinLigneAssistance;
  if (AModeRapide) {
    h += u"<p><b>" + Res(RS_EnvoiCBCDirect) + u"</b></p>" + FinLigneAssistance;
  } else {
    h += u"<p>" + Res(RS_DescriptionProbleme) + u"</p>" + FinLigneAssistance;
    String description;
    for (size_t i = 0; i < FDescription.size(); ++i) description += (i ? FinLigneAssistance : String()) + FDescription[i];
    description = EncoderEntitesHorsEncodage(EchapperHtml(description), TEncoding::ASCII(), EntitesHtml());
    description = SautsDeLigneEnHtml(description);
    h += CouperLignesAuxBlancs(u"<p><b>" + description + u"</b></p>", LongueurMaxLigne) + FinLigneAssistance;
  }
  h += TCourrierHtml::FinHTML();
  // Every value entering the document is ASCII with entities, so are its lines.
  return CouperLignesAuxBlancs(EncoderEntitesHorsEncodage(h, TEncoding::ASCII(), EntitesHtml()), LongueurMaxLigne);
}

// --- Sending ----------------------------------------------------------------------------------

bool TCourrierAssistance::EnvoyerMailAssistance(bool AModeRapide, const String& AIdentifiantSaviste) {
  TMailAssistance mail;
  mail.ClientId = FInformationClient.NumeroClient;
  mail.Produit = FInformationApplication ? CodeProduit(FInformationApplication->GetProduit()) : String();
  mail.Destinataire = FEMailContact;
  mail.Expediteur = FAdresseExpediteur;
  mail.Sujet = Sujet(AModeRapide);
  mail.Description = DocumentHtml(AModeRapide, AIdentifiantSaviste);
  if (FProgression) FProgression->Demarrer();
  for (const TRef<IPieceJointeCourrierAssistance>& pj : FPiecesJointes) {
    if (!pj || !pj->EstDisponible() || !pj->GetJointe()) continue;
    TMemoryStream flux;
    if (pj->EcrireDansFlux(flux)) mail.AjouterFlux(pj->GetNomFichier(), flux);
  }
  FGestionContactAssistance->SetProgression(FProgression.Get());
  TRef<IResultat> resultat = FGestionContactAssistance->EnvoyerAttente(mail);
  if (FProgression) FProgression->Arreter();
  if (!resultat) return false;
  const bool envoye = !resultat->EstErreur();
  if (envoye)
    AfficherMessageInformation(resultat->GetMessage());
  else
    AfficherMessageErreur(resultat->GetMessage());
  return envoye;
}

// --- The window's request ------------------------------------------------------------------

TCourrierAssistanceUtile::TCourrierAssistanceUtile(IInformationApplication* AInformationApplication,
                                                   ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente,
                                                   const TypePiecesJointesCourrierAssistance& APiecesJointes)
    : TCourrierAssistance(AInformationApplication, ASessionsHttp, AAttente,
                          TypeStrategieMethodeEnvoiCA::SME_Applicative) {
  FPiecesJointes = APiecesJointes;
}

void TCourrierAssistanceUtile::Init() {
  TCourrierAssistance::Init();
  if (FInformationApplication) FVersionLogiciel = FInformationApplication->GetVersion();
  FNomBase.clear();
  ActualiserVersionBase();
}

String TCourrierAssistanceUtile::GetTitreProduit() {
  return FInformationApplication ? Trim(FInformationApplication->TexteVersionDe(FVersionLogiciel, 4, otvTitre))
                                 : String();
}

} // namespace Quorlin
