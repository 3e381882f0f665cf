/*
 * Turns the sender account and the SMTP configuration into XML elements and back, and keeps them
 * in two sections of a settings store. An older section common to both is read when the specific
 * one is absent. The two XCFG strategies share the opening of the store, the section lookup and
 * the error reporting, and hand their element writer to EcrireSection as a callback. Reading falls
 * back on default values, while a failed save raises. Writer and reader must agree on the element
 * names, which also take part in the sealing of secrets.
 */
#include "mail/settings/StrategiesParametresMessagerie.h"

#include "foundation/Temps.h"
#include "foundation/XMLUtils.h"
#include "mail/settings/SecretsMessagerie.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace Quorlin {

namespace detail_strategies_messagerie {

// These names are in the files already stored: changing one would make existing settings look
// absent.
constexpr const char16_t* KSectionInfoExpediteur = u"InfoExpediteur";
constexpr const char16_t* KSectionConfigSmtp = u"ConfigSMTP";
constexpr const char16_t* KSectionCommune = u"ParametresSMTP";
// Recorded with each section written here. AtteindreSection receives the stored version but does
// not look at it.
constexpr int32_t KVersionSections = 1;

String Texte(const TNoeudXml& ANoeud, StringView ANom) { return TXMLUtils::ValeurTexte(ANoeud, ANom, u""); }
// A missing element reads as false, even for fields whose record default is true, such as Pkce or
// TousEnCopieCachee. Those defaults hold just when no section was read at all.
bool Booleen(const TNoeudXml& ANoeud, StringView ANom) { return TXMLUtils::ValeurBool(ANoeud, ANom, false); }

// Logins keep their protected hexadecimal form.
TypeLoginOffusque LireLogin(const TNoeudXml& ANoeud, StringView ANom) {
  const String t = Texte(ANoeud, ANom);
  return t.empty() ? TypeLoginOffusque::Create(u"") : TypeLoginOffusque::CreateHexa(t);
}

// An absent or empty element gives the protected empty text and is not sent to decryption. ANom
// must be the name used by EcrireSecret, because the sealed text is bound to it.
TypeMotDePasseOffusque LireSecret(const TNoeudXml& ANoeud, StringView ANom) {
  const String t = Texte(ANoeud, ANom);
  return t.empty() ? TypeMotDePasseOffusque::Create(u"") : DechiffrerSecretMessagerie(ANom, t);
}

// Returns the new node so that the caller can attach an attribute to it, as is done for the expiry
// of JetonAcces.
TNoeudXml EcrireSecret(const TNoeudXml& ANoeud, StringView ANom, const TypeMotDePasseOffusque& AValeur) {
  // A value never set has no protected form to seal, so the protected empty text takes its place.
  const TypeMotDePasseOffusque valeur =
      AValeur.ValeurOffusquee.empty() ? TypeMotDePasseOffusque::Create(u"") : AValeur;
  return TXMLUtils::AjouterNoeudTexte(ANoeud, ANom, ChiffrerSecretMessagerie(ANom, valeur));
}

// A login never set is written as the hexadecimal of the protected empty text, which LireLogin
// accepts like any other value.
String HexaLogin(const TypeLoginOffusque& AValeur) {
  return (AValeur.ValeurOffusquee.empty() ? TypeLoginOffusque::Create(u"") : AValeur).GetHexa();
}

} // namespace detail_strategies_messagerie

using namespace detail_strategies_messagerie;

// Any value other than soaDeviceGrant is written as CodeGrant. The texts must match those
// LireScenarioOAuth compares.
String TexteScenarioOAuth(TypeScenarioOAuth AScenario) {
  return AScenario == TypeScenarioOAuth::soaDeviceGrant ? u"DeviceGrant" : u"CodeGrant";
}

// The comparison is exact, case included: "devicegrant" returns false. AScenario is then left
// untouched, so the caller's default remains.
bool LireScenarioOAuth(StringView ATexte, TypeScenarioOAuth& AScenario) {
  if (ATexte == u"CodeGrant") AScenario = TypeScenarioOAuth::soaCodeGrant;
  else if (ATexte == u"DeviceGrant") AScenario = TypeScenarioOAuth::soaDeviceGrant;
  else return false;
  return true;
}

String TexteGenreAuthentificationSmtp(TypeGenreAuthentificationSmtp AGenre) {
  return AGenre == TypeGenreAuthentificationSmtp::gasOAuth ? u"OAuth" : u"IdentifiantMotDePasse";
}

// On false AGenre keeps its value, and LireElementsConfigSmtp skips the whole OAuth part.
bool LireGenreAuthentificationSmtp(StringView ATexte, TypeGenreAuthentificationSmtp& AGenre) {
  if (ATexte == u"IdentifiantMotDePasse") AGenre = TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse;
  else if (ATexte == u"OAuth") AGenre = TypeGenreAuthentificationSmtp::gasOAuth;
  else return false;
  return true;
}

namespace detail_strategies_messagerie {

// The difference between the UTC clock and the tick clock, taken once: an
// expiry read back must equal the one written, or every read would look
// like a changed configuration.
int64_t DecalageUtcTick() {
  // A function-local static is initialised once even when several threads arrive together, so they
  // share one difference.
  static const int64_t decalage = MaintenantUtcMs() - TickCountMs();
  return decalage;
}

} // namespace detail_strategies_messagerie

// Tick values mean nothing to another process, so the expiry is stored as UTC. With UTC at
// 1,000,000 and the tick at 4,000 the difference is 996,000, and an expiry of 9,000 is written as
// 1,005,000. The same process reads back 9,000; one whose difference is 1,004,500 reads 500, the
// same instant on its own clock.
String ExpirationJetonEnTexte(int64_t AExpiration) { return UtcMsVersIso8601(AExpiration + DecalageUtcTick()); }

int64_t ExpirationJetonDepuisTexte(StringView ATexte) {
  // 24 characters is the length of the form YYYY-MM-DDThh:mm:ss.mmmZ. Other lengths are refused
  // before the text is parsed.
  if (ATexte.size() != 24) throw EConvertError(Format(Res(RS_DateHeureIncorrecte_S), {String(ATexte)}));
  return Iso8601VersUtcMs(ATexte) - DecalageUtcTick();
}

TypeInfoExpediteurSmtp InfoExpediteurParDefaut() { return TypeInfoExpediteurSmtp(); }

TypeConfigSmtp ConfigSmtpParDefaut() { return TypeConfigSmtp(); }

// Wraps the single stored account as a list. Its address becomes CompteUtilise, so that it is also
// the account in use, and its server flag is carried up to the list.
TypeComptesExpediteur ComptesDUnExpediteur(const TypeInfoExpediteurSmtp& AInfo) {
  TypeComptesExpediteur comptes;
  comptes.InfoExpediteurs = {AInfo};
  comptes.CompteUtilise = AInfo.NomEtAdresse.Adresse;
  comptes.EnvoyerSurLeServeur = AInfo.EnvoyerSurLeServeur;
  return comptes;
}

// The section has room for one account, the first of the list; an empty list gives the default
// record.
TypeInfoExpediteurSmtp PremierExpediteur(const TypeComptesExpediteur& AComptes) {
  return AComptes.InfoExpediteurs.empty() ? InfoExpediteurParDefaut() : AComptes.InfoExpediteurs.front();
}

// EnvoyerSurLeServeur, EstPartage and CleRecuperation have no element here, so they come back with
// their defaults after a read.
void EcrireElementsInfoExpediteur(const TNoeudXml& ANoeud, const TypeInfoExpediteurSmtp& AInfo) {
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"NomExpediteur", AInfo.NomEtAdresse.Nom);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"AdresseExpediteur", AInfo.NomEtAdresse.Adresse);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"AdresseReponse", AInfo.AdresseReponse);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"ConserverUneCopie", AInfo.ConserverUneCopie);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"AdresseDesCopies", AInfo.AdresseDesCopies);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"TousEnCopieCachee", AInfo.TousEnCopieCachee);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"UtiliserIdentiteConnectee", AInfo.UtiliserIdentiteConnecte);
}

// Fields are filled one after the other in the caller's record, so an exception leaves those
// already read in place. LireComptesExpediteur relies on this.
void LireElementsInfoExpediteur(const TNoeudXml& ANoeud, TypeInfoExpediteurSmtp& AInfo) {
  AInfo.NomEtAdresse = TypeNomEtAdresseEMail::Create(Texte(ANoeud, u"NomExpediteur"), Texte(ANoeud, u"AdresseExpediteur"));
  AInfo.AdresseReponse = Texte(ANoeud, u"AdresseReponse");
  AInfo.ConserverUneCopie = Booleen(ANoeud, u"ConserverUneCopie");
  AInfo.AdresseDesCopies = Texte(ANoeud, u"AdresseDesCopies");
  AInfo.TousEnCopieCachee = Booleen(ANoeud, u"TousEnCopieCachee");
  AInfo.UtiliserIdentiteConnecte = Booleen(ANoeud, u"UtiliserIdentiteConnectee");
}

void EcrireElementsConfigSmtp(const TNoeudXml& ANoeud, const TypeConfigSmtp& AConfig) {
  const TypeConfigOAuthSmtp& o = AConfig.ConfigOAuth;
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"NomServeur", AConfig.NomServeur);
  TXMLUtils::AjouterNoeudInt(ANoeud, u"PortIpServeur", AConfig.PortTcpServeur);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"NomClient", AConfig.NomClient);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"AvecAuthentification", AConfig.AvecAuthentification);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"IdentifiantChiffre", HexaLogin(AConfig.Identifiant));
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"GenreAuthentification",
                               TexteGenreAuthentificationSmtp(AConfig.GenreAuthentification));
  EcrireSecret(ANoeud, u"MotDePasseChiffre", AConfig.MotDePasse);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"Scenario", TexteScenarioOAuth(o.Scenario));
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"IdClient", HexaLogin(o.IdClient));
  EcrireSecret(ANoeud, u"SecretClient", o.SecretClient);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"PointTermAutorisation", o.PointTermAutorisation);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"PointTermJeton", o.PointTermJeton);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"PointTermPeripherique", o.PointTermPeripherique);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"Etendue", o.Etendue);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"Pkce", o.Pkce);
  // Tokens are written just when the configuration holds some. The reader recognises them by the
  // Expiration attribute, so the attribute must go with JetonAcces.
  if (o.AvecJetons) {
    TNoeudXml jeton = EcrireSecret(ANoeud, u"JetonAcces", o.JetonAcces);
    TXMLUtils::AffecterAttribut(jeton, u"Expiration", ExpirationJetonEnTexte(o.ExpirationJetonAcces));
    EcrireSecret(ANoeud, u"JetonActualisation", o.JetonActualisation);
  }
  // The two modes exclude each other in the file, and no encryption wins: with both flags true,
  // TLSImplicite is written false and IgnorerStartTls true.
  TXMLUtils::AjouterNoeudBool(ANoeud, u"TLSImplicite", AConfig.TLSImplicite && !AConfig.SansChiffrement);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"IgnorerStartTls", AConfig.SansChiffrement);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"AccepterAnciennesVersionsTLS", AConfig.AccepterAnciennesVersionsTLS);
  TXMLUtils::AjouterNoeudInt64(ANoeud, u"TimeOut", AConfig.TimeOut);
}

void LireElementsConfigSmtp(const TNoeudXml& ANoeud, TypeConfigSmtp& AConfig) {
  AConfig.NomServeur = Texte(ANoeud, u"NomServeur");
  // A missing port reads as 0, not as the 587 of a new record.
  AConfig.PortTcpServeur = static_cast<uint16_t>(TXMLUtils::ValeurInt(ANoeud, u"PortIpServeur", 0));
  AConfig.NomClient = Texte(ANoeud, u"NomClient");
  AConfig.AvecAuthentification = Booleen(ANoeud, u"AvecAuthentification");
  AConfig.Identifiant = LireLogin(ANoeud, u"IdentifiantChiffre");
  AConfig.MotDePasse = LireSecret(ANoeud, u"MotDePasseChiffre");
  // A missing or unknown kind leaves the default one and the OAuth record as it came, tokens
  // included. The encryption flags and the time-out below are read in either case.
  if (LireGenreAuthentificationSmtp(Texte(ANoeud, u"GenreAuthentification"), AConfig.GenreAuthentification)) {
    TypeConfigOAuthSmtp& o = AConfig.ConfigOAuth;
    // The result is not needed: an unknown text leaves the scenario already in the record.
    LireScenarioOAuth(Texte(ANoeud, u"Scenario"), o.Scenario);
    o.IdClient = LireLogin(ANoeud, u"IdClient");
    o.SecretClient = LireSecret(ANoeud, u"SecretClient");
    o.PointTermAutorisation = Texte(ANoeud, u"PointTermAutorisation");
    o.PointTermJeton = Texte(ANoeud, u"PointTermJeton");
    o.PointTermPeripherique = Texte(ANoeud, u"PointTermPeripherique");
    o.Etendue = Texte(ANoeud, u"Etendue");
    o.Pkce = Booleen(ANoeud, u"Pkce");
    const TNoeudXml jeton = TXMLUtils::NoeudXPath(ANoeud, u"JetonAcces");
    const String expiration = TXMLUtils::ValeurAttribut(jeton, u"Expiration");
    // The expiry decides whether tokens exist. Without it AvecJetons stays as it was and neither
    // token is decrypted.
    if (!expiration.empty()) {
      o.AvecJetons = true;
      o.ExpirationJetonAcces = ExpirationJetonDepuisTexte(expiration);
      o.JetonAcces = LireSecret(ANoeud, u"JetonAcces");
      o.JetonActualisation = LireSecret(ANoeud, u"JetonActualisation");
    }
  }
  AConfig.TLSImplicite = Booleen(ANoeud, u"TLSImplicite");
  AConfig.SansChiffrement = Booleen(ANoeud, u"IgnorerStartTls");
  AConfig.AccepterAnciennesVersionsTLS = Booleen(ANoeud, u"AccepterAnciennesVersionsTLS");
  // The 0 given for a missing element falls under the test below, so that an absent value, a
  // stored 0 and a stored -5 all become 10000 ms.
  AConfig.TimeOut = TXMLUtils::ValeurInt64(ANoeud, u"TimeOut", 0);
  // A missing or broken time-out would make every wait fail at once.
  if (AConfig.TimeOut <= 0) AConfig.TimeOut = ConfigSmtpParDefaut().TimeOut;
}

// -- TStrategieParametresMessagerieXCFG --------------------------------------

TStrategieParametresMessagerieXCFG::TStrategieParametresMessagerieXCFG(
    IInfosPorteeStockageParametresMessagerie* APortee, IInformationApplication* AInformation,
    IDossierSpecial* ADossierSpecial, IListePersistanceParametresApplicatif* AListePersistances)
    : FPortee(APortee), FInformation(AInformation), FDossierSpecial(ADossierSpecial),
      FListePersistances(AListePersistances) {}

String TStrategieParametresMessagerieXCFG::CheminFichier() {
  // The file name is appended as it is, so CheminDossier has to return a path that ends with its
  // separator.
  return FDossierSpecial->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Societe, ocdCreer, u"Commun") +
         u"Config.xcfg";
}

// With dedicated storage the store comes from the list at application level, and is null when
// there is no list. Otherwise a new one is made on the common file at each call. Callers have to
// test for null.
TRef<IPersistanceParametresApplicatif> TStrategieParametresMessagerieXCFG::OuvrirPersistance() {
  if (FPortee && FPortee->GetStockageDedieApplicatif())
    return FListePersistances ? FListePersistances->Persistance(TypeNiveauDossierSpecial::NDS_Application) : nullptr;
  return TRef<IPersistanceParametresApplicatif>(
      TPersistanceParametresApplicatif::Create(FInformation.Get(), CheminFichier(), nullptr));
}

bool TStrategieParametresMessagerieXCFG::AtteindreSection(IPersistanceParametresApplicatif* APersistance,
                                                          const String& ASection, TNoeudXml& ANoeud) {
  bool modele = false;
  int32_t version = 0;
  // The specific section comes first and the common one is tried when it is not found, so settings
  // stored in the older layout are still read until the next write creates the new section.
  return APersistance->AtteindreNoeud(ASection, ANoeud, modele, version) ||
         APersistance->AtteindreNoeud(KSectionCommune, ANoeud, modele, version);
}

// Opens the store, lets ARemplir fill a section, then saves the file. Nothing reaches the file
// before EcrireFichier, and ARemplir runs outside the try blocks, so what it raises goes to the
// caller as it is and the save is not attempted.
void TStrategieParametresMessagerieXCFG::EcrireSection(const String& ASection,
                                                       const std::function<void(const TNoeudXml&)>& ARemplir) {
  // A store that cannot be opened is reported as a failed write too.
  TRef<IPersistanceParametresApplicatif> persistance;
  bool sauve = false;
  try {
    persistance = OuvrirPersistance();
  } catch (const Exception&) {
    persistance = nullptr;
    sauve = false;
  }
  if (persistance) {
    ARemplir(persistance->AjouterNoeud(ASection, KVersionSections, true));
    try {
      // A false result and an exception end in the same error below, so callers have a single
      // failure to handle.
      sauve = persistance->EcrireFichier();
    } catch (const Exception&) {
      sauve = false;
    }
  } else if (!FPortee || !FPortee->GetStockageDedieApplicatif()) {
    sauve = false;
  } else {
    return;  // no dedicated store: nothing is written
  }
  // The message names the folder, not the file.
  if (!sauve)
    throw Exception(Format(Res(RS_ErreurEcritureFichier),
                           {FDossierSpecial->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Societe,
                                                           0, u"")}));
}

// -- TStrategieComptesExpediteurXCFG -----------------------------------------

void TStrategieComptesExpediteurXCFG::LireComptesExpediteur(TypeComptesExpediteur& AComptes) {
  TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
  try {
    TRef<IPersistanceParametresApplicatif> persistance = OuvrirPersistance();
    TNoeudXml noeud;
    if (persistance && AtteindreSection(persistance.Get(), KSectionInfoExpediteur, noeud)) {
      // Set before the elements are read, so an account read halfway before an exception still
      // counts as confirmed.
      info.Confirmes = true;
      LireElementsInfoExpediteur(noeud, info);
    }
  } catch (const std::exception&) {
    // What was read so far stands.
  }
  // The result has exactly one account in all cases: the one read, a partly read one or the
  // default.
  AComptes = ComptesDUnExpediteur(info);
}

void TStrategieComptesExpediteurXCFG::EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) {
  const TypeInfoExpediteurSmtp info = PremierExpediteur(AComptes);
  // The callback captures info by reference, which holds because EcrireSection runs it before
  // returning.
  EcrireSection(KSectionInfoExpediteur, [&](const TNoeudXml& ANoeud) { EcrireElementsInfoExpediteur(ANoeud, info); });
}

// -- TStrategieConfigSMTPXCFG ------------------------------------------------

void TStrategieConfigSMTPXCFG::LireConfigSmtp(TypeConfigSmtp& AConfig) {
  TypeConfigSmtp config = ConfigSmtpParDefaut();
  try {
    TRef<IPersistanceParametresApplicatif> persistance = OuvrirPersistance();
    TNoeudXml noeud;
    if (persistance && AtteindreSection(persistance.Get(), KSectionConfigSmtp, noeud)) {
      // The section is read into a separate record, so an exception halfway drops it entirely. A
      // server name without its matching secrets would be worse than the defaults; the account
      // reader keeps its partial result instead.
      TypeConfigSmtp lue = ConfigSmtpParDefaut();
      LireElementsConfigSmtp(noeud, lue);
      lue.CompleterValeursParDefaut();
      lue.Confirmes = true;
      config = lue;
    }
  } catch (const std::exception&) {
    config = ConfigSmtpParDefaut();
  }
  // Reached unconfirmed when no section was found or reading it raised. The default record holds
  // values never set, so the login and password are given the protected empty text.
  if (!config.Confirmes) {
    config.Identifiant = TypeLoginOffusque::Create(u"");
    config.MotDePasse = TypeMotDePasseOffusque::Create(u"");
  }
  // Needed for the default record, which did not go through the completion above; a configuration
  // that was read is already complete.
  config.CompleterValeursParDefaut();
  AConfig = config;
}

void TStrategieConfigSMTPXCFG::EcrireConfigSmtp(const TypeConfigSmtp& AConfig) {
  EcrireSection(KSectionConfigSmtp, [&](const TNoeudXml& ANoeud) {
    // The new values are put in place first, and the removal below changes the same document
    // before EcrireFichier, so both reach the file in one save. The rest of the common section
    // stays, since the account may still be read from it.
    EcrireElementsConfigSmtp(ANoeud, AConfig);
    // The older section shared with the account no longer serves the
    // configuration: its secrets, in their scrambled form only, go.
    if (const TNoeudXml ancienne = TXMLUtils::NoeudXPath(ANoeud.Parent(), KSectionCommune))
      for (const char16_t* secret : {u"MotDePasseChiffre", u"SecretClient", u"JetonAcces", u"JetonActualisation"})
        while (const TNoeudXml n = TXMLUtils::NoeudXPath(ancienne, secret)) TXMLUtils::SupprimerNoeud(n);
  });
}

} // namespace Quorlin
