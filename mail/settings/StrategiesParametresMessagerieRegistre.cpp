#include "mail/settings/StrategiesParametresMessagerieRegistre.h"

#include "foundation/EntitesSgml.h"
#include "foundation/Path.h"
#include "foundation/XMLUtils.h"
#include "mail/settings/SecretsMessagerie.h"
#include "platform/registre/RucheJson.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include <dirent.h>

#include <algorithm>
#include <optional>

namespace Quorlin {

QL_RESSOURCE(StrategiesParametresMessagerieRegistre, RS_ValeurRegistreManquante_S,
             u"Valeur de registre manquante ou incorrecte : %s")

namespace detail_strategies_registre {

constexpr const char16_t* KCleGestionnaireComptes = u"\\Software\\Microsoft\\Internet Account Manager";
constexpr const char16_t* KCleWindowsMail = u"\\Software\\Microsoft\\Windows Mail";

// Values of one key; a value of the wrong type raises like a missing
// required one.
class TLecteurCle {
public:
  TLecteurCle(TRucheJson& ARuche, const String& ACle) : FRuche(ARuche), FCle(ACle) {}

  bool Existe() { return !FRuche.NomsValeurs(FCle).empty(); }
  std::optional<String> Texte(const String& ANom) {
    auto v = FRuche.Lire(FCle, ANom);
    if (!v) return std::nullopt;
    if (!std::holds_alternative<String>(*v)) Manque(ANom);
    return std::get<String>(*v);
  }
  std::optional<int64_t> Entier(const String& ANom) {
    auto v = FRuche.Lire(FCle, ANom);
    if (!v) return std::nullopt;
    if (!std::holds_alternative<int64_t>(*v)) Manque(ANom);
    return std::get<int64_t>(*v);
  }
  String TexteOuVide(const String& ANom) { return Texte(ANom).value_or(String()); }
  int64_t EntierRequis(const String& ANom) {
    auto v = Entier(ANom);
    if (!v) Manque(ANom);
    return *v;
  }
  String TexteRequis(const String& ANom) {
    auto v = Texte(ANom);
    if (!v) Manque(ANom);
    return *v;
  }
  void Booleen(const String& ANom, bool& AValeur) {
    if (auto v = Entier(ANom)) AValeur = *v != 0;
  }
  [[noreturn]] void Manque(const String& ANom) {
    throw EConvertError(Format(Res(RS_ValeurRegistreManquante_S), {ANom}));
  }

private:
  TRucheJson& FRuche;
  String FCle;
};

// Logins keep their scrambled bytes only: no comparison option.
String TexteLogin(TypeLoginOffusque ALogin) {
  if (ALogin.ValeurOffusquee.empty()) ALogin = TypeLoginOffusque::Create(u"");
  ALogin.ModeComparaison = {};
  return ALogin.GetHexa();
}

TypeLoginOffusque LoginDeTexte(const String& ATexte) {
  TypeLoginOffusque l = TypeLoginOffusque::CreateHexa(ATexte);
  l.ModeComparaison = {};
  return l;
}

TypeLoginOffusque LoginImporte(const String& AClair) {
  TypeLoginOffusque l = TypeLoginOffusque::Create(AClair);
  l.ModeComparaison = {};
  return l;
}

String TexteSecret(const String& ANom, const TypeMotDePasseOffusque& AValeur) {
  return ChiffrerSecretMessagerie(ANom, AValeur.ValeurOffusquee.empty() ? TypeMotDePasseOffusque::Create(u"") : AValeur);
}

// The first "*.oeaccount" file of the mail client's local folders.
TDocumentXml CompteWindowsMail(TRucheJson& ARuche) {
  TLecteurCle cle(ARuche, KCleWindowsMail);
  const std::optional<String> racine = cle.Texte(u"Store Root");
  if (!racine) return TDocumentXml();
  String dossier = TPath::SubstituerVariablesDEnvironnement(*racine);
  if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
  dossier += u"Local Folders/";
  std::vector<std::string> fichiers;
  if (DIR* d = ::opendir(ChaineVersUtf8(dossier).c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string nom = e->d_name;
      if (nom.size() > 10 && nom.ends_with(".oeaccount")) fichiers.push_back(nom);
    }
    ::closedir(d);
  }
  if (fichiers.empty()) return TDocumentXml();
  std::sort(fichiers.begin(), fichiers.end());
  try {
    return TXMLUtils::ChargerDocument(dossier + Utf8VersChaine(fichiers.front()));
  } catch (const Exception&) {
    return TDocumentXml();
  }
}

String TexteXPath(const TDocumentXml& ADocument, StringView AXPath, bool& APresent) {
  const TNoeudXml n = TXMLUtils::NoeudXPath(ADocument, AXPath);
  APresent = bool(n);
  return n ? n.Valeur() : String();
}

String TexteXPath(const TDocumentXml& ADocument, StringView AXPath) {
  bool present;
  return TexteXPath(ADocument, AXPath, present);
}

// A number written in hexadecimal, as the mail client's files hold them.
std::optional<int64_t> EntierHexa(const String& ATexte) {
  if (ATexte.empty() || ATexte.size() > 8) return std::nullopt;
  int64_t v = 0;
  for (char16_t c : ATexte) {
    int chiffre;
    if (c >= u'0' && c <= u'9') chiffre = c - u'0';
    else if (c >= u'a' && c <= u'f') chiffre = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') chiffre = c - u'A' + 10;
    else return std::nullopt;
    v = v * 16 + chiffre;
  }
  return v;
}

// The key of the mail client's default account, empty when there is none.
String CleCompteGestionnaire(TRucheJson& ARuche) {
  TLecteurCle gestionnaire(ARuche, KCleGestionnaireComptes);
  const std::optional<String> compte = gestionnaire.Texte(u"Default Mail Account");
  if (!compte) return String();
  const String cle = String(KCleGestionnaireComptes) + u"\\Accounts\\" + *compte;
  return TLecteurCle(ARuche, cle).Existe() ? cle : String();
}

void AuthentificationImportee(int64_t ASicily, const String& ALoginPop3, const String& ALoginSmtp,
                              TypeConfigSmtp& AConfig) {
  AConfig.AvecAuthentification = ASicily == 2 || ASicily == 3;
  AConfig.GenreAuthentification = TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse;
  AConfig.Identifiant = LoginImporte(ASicily == 2 ? ALoginPop3 : ASicily == 3 ? ALoginSmtp : String());
}

// One source of a reader, from the default value: false when it has nothing
// or fails (a missing required value, a value of the wrong type).
template <class T> bool EssayerSource(T& AValeur, const T& ADefaut, const std::function<bool(T&)>& ASource) {
  AValeur = ADefaut;
  try {
    return ASource(AValeur);
  } catch (const std::exception&) {
    return false;
  }
}

} // namespace detail_strategies_registre

using namespace detail_strategies_registre;

TStrategieParametresMessagerieRegistre::TStrategieParametresMessagerieRegistre(const String& AFichierRuche)
    : FFichierRuche(AFichierRuche) {}

String TStrategieParametresMessagerieRegistre::FichierRuche() const {
  return FFichierRuche.empty() ? TRucheJson::CheminRucheUtilisateur() : FFichierRuche;
}

// -- Accounts ------------------------------------------------------------------

void TStrategieComptesExpediteurRegistre::LireComptesExpediteur(TypeComptesExpediteur& AComptes) {
  TRucheJson ruche(FichierRuche(), 0600);
  TypeInfoExpediteurSmtp info;
  const auto essayer = [&](const std::function<bool(TypeInfoExpediteurSmtp&)>& ASource) {
    return EssayerSource(info, InfoExpediteurParDefaut(), ASource);
  };
  const bool lu =
      essayer([&](TypeInfoExpediteurSmtp& AInfo) {
        TLecteurCle cle(ruche, KCleParametresSmtpRegistre);
        if (!cle.Existe()) return false;
        AInfo.Confirmes = true;
        AInfo.NomEtAdresse =
            TypeNomEtAdresseEMail::Create(cle.TexteOuVide(u"NomExpediteur"), cle.TexteOuVide(u"AdresseExpediteur"));
        AInfo.AdresseReponse = cle.TexteOuVide(u"AdresseReponse");
        cle.Booleen(u"ConserverUneCopie", AInfo.ConserverUneCopie);
        if (auto v = cle.Texte(u"AdresseDesCopies")) AInfo.AdresseDesCopies = *v;
        cle.Booleen(u"TousEnCopieCachee", AInfo.TousEnCopieCachee);
        cle.Booleen(u"UtiliserIdentiteConnectee", AInfo.UtiliserIdentiteConnecte);
        return true;
      }) ||
      essayer([&](TypeInfoExpediteurSmtp& AInfo) {
        const String nomCle = CleCompteGestionnaire(ruche);
        if (nomCle.empty()) return false;
        TLecteurCle cle(ruche, nomCle);
        AInfo.NomEtAdresse = TypeNomEtAdresseEMail::Create(cle.TexteOuVide(u"SMTP Display Name"),
                                                           cle.TexteOuVide(u"SMTP Email Address"));
        AInfo.AdresseReponse = cle.TexteOuVide(u"AdresseReponse");
        return true;
      }) ||
      essayer([&](TypeInfoExpediteurSmtp& AInfo) {
        const TDocumentXml compte = CompteWindowsMail(ruche);
        if (!compte) return false;
        AInfo.NomEtAdresse =
            TypeNomEtAdresseEMail::Create(TexteXPath(compte, u"/MessageAccount/SMTP_Display_Name/text()"),
                                          TexteXPath(compte, u"/MessageAccount/SMTP_Email_Address/text()"));
        bool present = false;
        const String reponse = TexteXPath(compte, u"/MessageAccount/SMTP_Reply_To_Email_Address/text()", present);
        if (present) AInfo.AdresseReponse = reponse;
        return true;
      });
  if (!lu) info = InfoExpediteurParDefaut();
  AComptes = ComptesDUnExpediteur(info);
}

void TStrategieComptesExpediteurRegistre::EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) {
  const TypeInfoExpediteurSmtp info = PremierExpediteur(AComptes);
  TRucheJson ruche(FichierRuche(), 0600);
  const String cle = KCleParametresSmtpRegistre;
  ruche.Ecrire(cle, u"NomExpediteur", info.NomEtAdresse.Nom);
  ruche.Ecrire(cle, u"AdresseExpediteur", info.NomEtAdresse.Adresse);
  ruche.Ecrire(cle, u"AdresseReponse", info.AdresseReponse);
  ruche.Ecrire(cle, u"ConserverUneCopie", int64_t(info.ConserverUneCopie));
  ruche.Ecrire(cle, u"AdresseDesCopies", info.AdresseDesCopies);
  ruche.Ecrire(cle, u"TousEnCopieCachee", int64_t(info.TousEnCopieCachee));
  ruche.Ecrire(cle, u"UtiliserIdentiteConnectee", int64_t(info.UtiliserIdentiteConnecte));
}

// -- Configuration -------------------------------------------------------------

void TStrategieConfigSmtpRegistre::LireConfigSmtp(TypeConfigSmtp& AConfig) {
  TRucheJson ruche(FichierRuche(), 0600);
  TypeConfigSmtp config;
  const auto essayer = [&](const std::function<bool(TypeConfigSmtp&)>& ASource) {
    return EssayerSource(config, ConfigSmtpParDefaut(), ASource);
  };
  const bool lu =
      essayer([&](TypeConfigSmtp& AConfig) {
        TLecteurCle cle(ruche, KCleParametresSmtpRegistre);
        if (!cle.Existe()) return false;
        AConfig.Confirmes = true;
        AConfig.NomServeur = cle.TexteOuVide(u"NomServeur");
        AConfig.PortTcpServeur = static_cast<uint16_t>(cle.EntierRequis(u"PortIpServeur"));
        AConfig.NomClient = cle.TexteOuVide(u"NomClient");
        AConfig.AvecAuthentification = cle.EntierRequis(u"AvecAuthentification") != 0;
        if (auto v = cle.Texte(u"IdentifiantChiffre")) {
          AConfig.Identifiant = LoginDeTexte(*v);
        } else {
          AConfig.Identifiant = LoginImporte(u"");
          AConfig.Confirmes = false;
        }
        if (auto genre = cle.Texte(u"GenreAuthentification")) {
          if (LireGenreAuthentificationSmtp(*genre, AConfig.GenreAuthentification)) {
            TypeConfigOAuthSmtp& o = AConfig.ConfigOAuth;
            if (auto v = cle.Texte(u"Scenario")) LireScenarioOAuth(*v, o.Scenario);
            o.IdClient = LoginDeTexte(cle.TexteRequis(u"IdClient"));
            o.SecretClient = DechiffrerSecretMessagerie(u"SecretClient", cle.TexteRequis(u"SecretClient"));
            o.PointTermAutorisation = cle.TexteOuVide(u"PointTermAutorisation");
            o.PointTermJeton = cle.TexteOuVide(u"PointTermJeton");
            o.PointTermPeripherique = cle.TexteOuVide(u"PointTermPeripherique");
            o.Etendue = cle.TexteOuVide(u"Etendue");
            o.Pkce = cle.EntierRequis(u"Pkce") != 0;
            if (auto expiration = cle.Texte(u"ExpirationJetonAcces")) {
              o.AvecJetons = true;
              o.ExpirationJetonAcces = ExpirationJetonDepuisTexte(*expiration);
              o.JetonAcces = DechiffrerSecretMessagerie(u"JetonAcces", cle.TexteRequis(u"JetonAcces"));
              o.JetonActualisation =
                  DechiffrerSecretMessagerie(u"JetonActualisation", cle.TexteRequis(u"JetonActualisation"));
            }
          } else {
            AConfig.Confirmes = false;
          }
        }
        if (auto v = cle.Texte(u"MotDePasseChiffre")) {
          AConfig.MotDePasse = DechiffrerSecretMessagerie(u"MotDePasseChiffre", *v);
        } else {
          AConfig.MotDePasse = TypeMotDePasseOffusque::Create(u"");
          AConfig.Confirmes = false;
        }
        cle.Booleen(u"TLSImplicite", AConfig.TLSImplicite);
        cle.Booleen(u"IgnorerStartTls", AConfig.SansChiffrement);
        cle.Booleen(u"AccepterAnciennesVersionsTLS", AConfig.AccepterAnciennesVersionsTLS);
        if (auto v = cle.Entier(u"TimeOut")) AConfig.TimeOut = *v > 0 ? *v : ConfigSmtpParDefaut().TimeOut;
        AConfig.CompleterValeursParDefaut();
        return true;
      }) ||
      essayer([&](TypeConfigSmtp& AConfig) {
        const String nomCle = CleCompteGestionnaire(ruche);
        if (nomCle.empty()) return false;
        TLecteurCle cle(ruche, nomCle);
        AConfig.NomServeur = cle.TexteOuVide(u"SMTP Server");
        if (auto v = cle.Entier(u"SMTP Port")) AConfig.PortTcpServeur = static_cast<uint16_t>(*v);
        AuthentificationImportee(cle.Entier(u"SMTP Use Sicily").value_or(0), cle.TexteOuVide(u"POP3 User Name"),
                                 cle.TexteOuVide(u"SMTP User Name"), AConfig);
        AConfig.MotDePasse = TypeMotDePasseOffusque::Create(u"");
        AConfig.CompleterValeursParDefaut();
        return true;
      }) ||
      essayer([&](TypeConfigSmtp& AConfig) {
        const TDocumentXml compte = CompteWindowsMail(ruche);
        if (!compte) return false;
        AConfig.NomServeur = TexteXPath(compte, u"/MessageAccount/SMTP_Server/text()");
        if (auto port = EntierHexa(TexteXPath(compte, u"/MessageAccount/SMTP_Port/text()")))
          AConfig.PortTcpServeur = static_cast<uint16_t>(*port);
        const auto sicily = EntierHexa(TexteXPath(compte, u"/MessageAccount/SMTP_Use_Sicily/text()"));
        AuthentificationImportee(sicily.value_or(0), TexteXPath(compte, u"/MessageAccount/POP3_User_Name/text()"),
                                 TexteXPath(compte, u"/MessageAccount/SMTP_User_Name/text()"), AConfig);
        AConfig.CompleterValeursParDefaut();
        return true;
      });
  if (!lu) {
    config = ConfigSmtpParDefaut();
    config.CompleterValeursParDefaut();
  }
  AConfig = config;
}

void TStrategieConfigSmtpRegistre::EcrireConfigSmtp(const TypeConfigSmtp& AConfig) {
  TRucheJson ruche(FichierRuche(), 0600);
  const String cle = KCleParametresSmtpRegistre;
  const TypeConfigOAuthSmtp& o = AConfig.ConfigOAuth;
  ruche.Ecrire(cle, u"NomServeur", AConfig.NomServeur);
  ruche.Ecrire(cle, u"PortIpServeur", int64_t(AConfig.PortTcpServeur));
  ruche.Ecrire(cle, u"NomClient", AConfig.NomClient);
  ruche.Ecrire(cle, u"AvecAuthentification", int64_t(AConfig.AvecAuthentification));
  ruche.Ecrire(cle, u"IdentifiantChiffre", TexteLogin(AConfig.Identifiant));
  ruche.Ecrire(cle, u"GenreAuthentification", TexteGenreAuthentificationSmtp(AConfig.GenreAuthentification));
  ruche.Ecrire(cle, u"MotDePasseChiffre", TexteSecret(u"MotDePasseChiffre", AConfig.MotDePasse));
  ruche.Ecrire(cle, u"Scenario", TexteScenarioOAuth(o.Scenario));
  ruche.Ecrire(cle, u"IdClient", TexteLogin(o.IdClient));
  ruche.Ecrire(cle, u"SecretClient", TexteSecret(u"SecretClient", o.SecretClient));
  ruche.Ecrire(cle, u"PointTermAutorisation", o.PointTermAutorisation);
  ruche.Ecrire(cle, u"PointTermJeton", o.PointTermJeton);
  ruche.Ecrire(cle, u"PointTermPeripherique", o.PointTermPeripherique);
  ruche.Ecrire(cle, u"Etendue", o.Etendue);
  ruche.Ecrire(cle, u"Pkce", int64_t(o.Pkce));
  if (o.AvecJetons) {
    ruche.Ecrire(cle, u"ExpirationJetonAcces", ExpirationJetonEnTexte(o.ExpirationJetonAcces));
    ruche.Ecrire(cle, u"JetonAcces", TexteSecret(u"JetonAcces", o.JetonAcces));
    ruche.Ecrire(cle, u"JetonActualisation", TexteSecret(u"JetonActualisation", o.JetonActualisation));
  } else {
    for (const char16_t* nom : {u"ExpirationJetonAcces", u"JetonAcces", u"JetonActualisation"})
      ruche.Supprimer(cle, nom);
  }
  ruche.Ecrire(cle, u"TLSImplicite", int64_t(AConfig.TLSImplicite && !AConfig.SansChiffrement));
  ruche.Ecrire(cle, u"IgnorerStartTls", int64_t(AConfig.SansChiffrement));
  ruche.Ecrire(cle, u"AccepterAnciennesVersionsTLS", int64_t(AConfig.AccepterAnciennesVersionsTLS));
  ruche.Ecrire(cle, u"TimeOut", int64_t(AConfig.TimeOut));
}

} // namespace Quorlin
