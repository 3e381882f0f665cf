#include "mail/settings/ParametresMail.h"

#include "communication/UtilitairesIpHlpApi.h"
#include "foundation/EncodageUrl.h"
#include "foundation/Temps.h"
#include "platform/rtl/Exception.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace Quorlin {

bool TypeConfigOAuthSmtp::ParametresIncomplets(bool AJetonsRequis) const {
  if (PointTermJeton.empty() || Etendue.empty() || EnClair(IdClient).empty()) return true;
  if (AJetonsRequis && !AvecJetons) return true;
  if (Scenario == TypeScenarioOAuth::soaCodeGrant) return PointTermAutorisation.empty();
  return PointTermPeripherique.empty();
}

bool TypeConfigOAuthSmtp::JetonsOAuthAMettreAJour() const { return ExpirationJetonAcces < TickCountMs(); }

namespace detail_parametres_mail {

template <class T> void CompleterValeur(T& AValeur) {
  if (AValeur.ValeurOffusquee.empty()) AValeur = T::Create(u"");
}

} // namespace detail_parametres_mail

void TypeConfigOAuthSmtp::CompleterValeursParDefaut() {
  detail_parametres_mail::CompleterValeur(IdClient);
  detail_parametres_mail::CompleterValeur(SecretClient);
  detail_parametres_mail::CompleterValeur(JetonAcces);
  detail_parametres_mail::CompleterValeur(JetonActualisation);
}

bool TypeConfigOAuthSmtp::MemeValeurQue(const TypeConfigOAuthSmtp& AConfig) const {
  if (Scenario != AConfig.Scenario || PointTermAutorisation != AConfig.PointTermAutorisation ||
      PointTermJeton != AConfig.PointTermJeton || PointTermPeripherique != AConfig.PointTermPeripherique ||
      Etendue != AConfig.Etendue || Pkce != AConfig.Pkce || AvecJetons != AConfig.AvecJetons ||
      ExpirationJetonAcces != AConfig.ExpirationJetonAcces || !IdClient.MemeValeurQue(AConfig.IdClient) ||
      !SecretClient.MemeValeurQue(AConfig.SecretClient))
    return false;
  return !AvecJetons ||
         (JetonAcces.MemeValeurQue(AConfig.JetonAcces) && JetonActualisation.MemeValeurQue(AConfig.JetonActualisation));
}

TBytes CorpsRequeteActualisationJetonsOAuth(const TypeConfigOAuthSmtp& AConfig) {
  const std::string corps = ChaineVersUtf8(
      u"grant_type=refresh_token&client_id=" + EncoderUrlFormulaire(EnClair(AConfig.IdClient)) +
      u"&client_secret=" + EncoderUrlFormulaire(EnClair(AConfig.SecretClient)) + u"&refresh_token=" +
      EncoderUrlFormulaire(EnClair(AConfig.JetonActualisation)));
  return TBytes(corps.begin(), corps.end());
}

bool LireReponseJetonsOAuth(const TBytes& AReponse, const String& AStatut, const String& ATypeContenu,
                            TypeConfigOAuthSmtp& AConfig) {
  // Media types are compared without regard to case.
  static constexpr StringView KJson = u"application/json";
  if (AStatut != u"200" || ATypeContenu.size() < KJson.size() || !SameText(StringView(ATypeContenu).substr(0, KJson.size()), KJson))
    return false;
  try {
    const nlohmann::json objet = nlohmann::json::parse(AReponse.begin(), AReponse.end());
    if (!objet.is_object() || !objet.contains("access_token")) return false;
    AConfig.JetonAcces = TypeMotDePasseOffusque::Create(Utf8VersChaine(objet["access_token"].get<std::string>()));
    if (!objet.contains("expires_in")) return false;
    const nlohmann::json& duree = objet["expires_in"];
    int64_t secondes;
    if (duree.is_number_integer()) {
      secondes = duree.get<int64_t>();
    } else {
      const std::string texte = duree.get<std::string>();
      size_t fin = 0;
      secondes = std::stoll(texte, &fin);
      if (fin != texte.size()) return false;
    }
    // Beyond ten years the duration is not a token's (and would overflow).
    if (secondes < 0 || secondes > 315360000) return false;
    AConfig.ExpirationJetonAcces = TickCountMs() + secondes * 1000;
    if (objet.contains("refresh_token"))
      AConfig.JetonActualisation =
          TypeMotDePasseOffusque::Create(Utf8VersChaine(objet["refresh_token"].get<std::string>()));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TypeConfigSmtp::CompleterValeursParDefaut() {
  if (NomClient.empty()) {
    NomClient = NomCompletPosteLocal();
    for (char16_t& c : NomClient)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  detail_parametres_mail::CompleterValeur(Identifiant);
  detail_parametres_mail::CompleterValeur(MotDePasse);
  ConfigOAuth.CompleterValeursParDefaut();
}

bool TypeConfigSmtp::Equals(const TypeConfigSmtp& AConfig) const {
  return AvecAuthentification == AConfig.AvecAuthentification &&
         GenreAuthentification == AConfig.GenreAuthentification && TLSImplicite == AConfig.TLSImplicite &&
         SansChiffrement == AConfig.SansChiffrement &&
         AccepterAnciennesVersionsTLS == AConfig.AccepterAnciennesVersionsTLS &&
         PortTcpServeur == AConfig.PortTcpServeur && TimeOut == AConfig.TimeOut && NomServeur == AConfig.NomServeur &&
         NomClient == AConfig.NomClient && Identifiant.MemeValeurQue(AConfig.Identifiant) &&
         MotDePasse.MemeValeurQue(AConfig.MotDePasse) && ConfigOAuth.MemeValeurQue(AConfig.ConfigOAuth);
}

String TypeConfigSmtp::Adresse() const { return NomServeur + u":" + Utf8VersChaine(std::to_string(PortTcpServeur)); }

bool TypeConfigSmtp::ParametresIncomplets() const {
  if (!Confirmes || NomServeur.empty() || PortTcpServeur == 0) return true;
  if (!AvecAuthentification) return false;
  if (EnClair(Identifiant).empty()) return true;
  if (GenreAuthentification == TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse)
    return EnClair(MotDePasse).empty();
  return ConfigOAuth.ParametresIncomplets(true);
}

void TypeConfigSmtp::VerifierParametresComplets() const {
  if (ParametresIncomplets()) throw Exception(Res(RS_ParametresEnvoiIncomplets));
}

bool TypeConfigSmtp::JetonsOAuthAMettreAJour() const {
  return AvecAuthentification && GenreAuthentification == TypeGenreAuthentificationSmtp::gasOAuth &&
         ConfigOAuth.JetonsOAuthAMettreAJour();
}

bool TypeInfoExpediteurSmtp::ParametresIncomplets() const {
  return !Confirmes || NomEtAdresse.Nom.empty() || NomEtAdresse.Adresse.empty() ||
         (ConserverUneCopie && AdresseDesCopies.empty());
}

bool TypeComptesExpediteur::ParametresIncomplets() const {
  for (const TypeInfoExpediteurSmtp& info : InfoExpediteurs)
    if (info.NomEtAdresse.Adresse == CompteUtilise) return info.ParametresIncomplets();
  return true;
}

void TypeComptesExpediteur::AjouterInfoExpediteur(const TypeInfoExpediteurSmtp& AInfoExpediteur) {
  CompteUtilise = AInfoExpediteur.NomEtAdresse.Adresse;
  for (TypeInfoExpediteurSmtp& info : InfoExpediteurs)
    if (info.NomEtAdresse.Adresse == CompteUtilise) {
      info = AInfoExpediteur;
      return;
    }
  InfoExpediteurs.push_back(AInfoExpediteur);
}

TypeInfoExpediteurSmtp TypeComptesExpediteur::GetInfoExpediteur() const {
  for (const TypeInfoExpediteurSmtp& info : InfoExpediteurs)
    if (info.NomEtAdresse.Adresse == CompteUtilise) return info;
  TypeInfoExpediteurSmtp vide;
  vide.NomEtAdresse.Adresse = CompteUtilise;
  return vide;
}

bool TypeParametresSmtp::ParametresIncomplets() const {
  return ComptesExpediteur.ParametresIncomplets() ||
         (!ComptesExpediteur.EnvoyerSurLeServeur && ConfigSmtp.ParametresIncomplets());
}

bool TypeParametresSmtp::JetonsOAuthAMettreAJour() const {
  return !ComptesExpediteur.EnvoyerSurLeServeur && ConfigSmtp.JetonsOAuthAMettreAJour();
}

TypeCourrierSmtp TypeCourrierSmtp::Create(const String& AIdentifiant, const TypeNomEtAdresseEMail& AExpediteur,
                                          const TypeDestinatairesEMail& ADestinataires, const String& AObjet,
                                          bool AAvecAttachement, const String& ADonnees, const String& AComplErreur) {
  return {AIdentifiant, AExpediteur, ADestinataires, AObjet, AAvecAttachement, ADonnees, AComplErreur};
}

std::vector<String> TypeCourrierSmtp::AdressesDestinataires() const {
  std::vector<String> adresses;
  bool avecDestinataire = false;
  for (const TypeNomsEtAdressesEMail& liste : Destinataires)
    for (const TypeNomEtAdresseEMail& n : liste) {
      avecDestinataire = true;
      if (!n.Adresse.empty()) adresses.push_back(n.Adresse);
    }
  if (!avecDestinataire) throw Exception(Res(RS_CourrierSansDestinataire));
  std::sort(adresses.begin(), adresses.end());
  adresses.erase(std::unique(adresses.begin(), adresses.end()), adresses.end());
  return adresses;
}

} // namespace Quorlin
