#include "mail/settings/ParametresMail.h"

#include "foundation/Temps.h"
#include "platform/rtl/Exception.h"

#include <algorithm>

namespace Quorlin {

bool TypeConfigOAuthSmtp::ParametresIncomplets(bool AJetonsRequis) const {
  if (PointTermJeton.empty() || Etendue.empty() || IdClient.GetEnClair().empty()) return true;
  if (AJetonsRequis && (!AvecJetons || JetonAcces.GetEnClair().empty())) return true;
  if (Scenario == TypeScenarioOAuth::soCodeGrant) return PointTermAutorisation.empty();
  return PointTermPeripherique.empty();
}

bool TypeConfigOAuthSmtp::JetonsOAuthAMettreAJour() const { return ExpirationJetonAcces < TickCountMs(); }

bool TypeConfigSmtp::ParametresIncomplets() const {
  if (!Confirmes || NomServeur.empty() || PortTcpServeur == 0) return true;
  if (!AvecAuthentification) return false;
  if (Identifiant.GetEnClair().empty()) return true;
  if (GenreAuthentification == TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse)
    return MotDePasse.GetEnClair().empty();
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
  for (const TypeNomsEtAdressesEMail& liste : Destinataires)
    for (const TypeNomEtAdresseEMail& n : liste) adresses.push_back(n.Adresse);
  std::sort(adresses.begin(), adresses.end());
  adresses.erase(std::unique(adresses.begin(), adresses.end()), adresses.end());
  if (adresses.empty()) throw Exception(Res(RS_CourrierSansDestinataire));
  return adresses;
}

} // namespace Quorlin
