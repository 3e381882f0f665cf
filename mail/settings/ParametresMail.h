// The mail settings records and the mail as the SMTP client takes it.
#pragma once

#include "application/DeclarationsServicesControleur.h"  // TypeScenarioOAuth
#include "mail/settings/NomsEtAdressesEMail.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Interface.h"
#include "platform/rtl/Offuscation.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(ParametresMail, RS_CourrierSansDestinataire,
             u"Impossible d'envoyer un courrier électronique sans destinataire.")
QL_RESSOURCE(ParametresMail, RS_ParametresEnvoiIncomplets, u"Les paramètres d'envoi des e-mails sont incomplets.")

// The clear text of a protected value; empty for a value never set.
template <class T> String EnClair(const T& AValeur) {
  return AValeur.ValeurOffusquee.empty() ? String() : AValeur.GetEnClair();
}

QL_ENUMERATION(TypeGenreAuthentificationSmtp, gasIdentifiantMotDePasse, gasOAuth)

struct TypeConfigOAuthSmtp {
  TypeScenarioOAuth Scenario = TypeScenarioOAuth::soaCodeGrant;
  TypeLoginOffusque IdClient;
  TypeMotDePasseOffusque SecretClient;
  String PointTermAutorisation;
  String PointTermJeton;
  String PointTermPeripherique;
  String Etendue;
  bool Pkce = true;
  bool AvecJetons = false;
  TypeMotDePasseOffusque JetonAcces;
  TypeMotDePasseOffusque JetonActualisation;
  int64_t ExpirationJetonAcces = 0;  // monotonic milliseconds

  bool ParametresIncomplets(bool AJetonsRequis) const;
  bool JetonsOAuthAMettreAJour() const;
  // Protected values never set become the protected empty text.
  void CompleterValeursParDefaut();
  // Tokens are compared only when the configuration holds some.
  bool MemeValeurQue(const TypeConfigOAuthSmtp& AConfig) const;
};

// The body of a refresh-token request, form-encoded, in UTF-8.
TBytes CorpsRequeteActualisationJetonsOAuth(const TypeConfigOAuthSmtp& AConfig);
// Reads a token endpoint's reply into AConfig: true only for status "200", a
// JSON content type and an object holding "access_token" and "expires_in".
// Never raises.
bool LireReponseJetonsOAuth(const TBytes& AReponse, const String& AStatut, const String& ATypeContenu,
                            TypeConfigOAuthSmtp& AConfig);

struct TypeConfigSmtp {
  String NomServeur;
  uint16_t PortTcpServeur = 587;
  String NomClient;
  bool AvecAuthentification = false;
  TypeLoginOffusque Identifiant;
  TypeGenreAuthentificationSmtp GenreAuthentification = TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse;
  TypeMotDePasseOffusque MotDePasse;
  TypeConfigOAuthSmtp ConfigOAuth;
  bool TLSImplicite = false;
  bool SansChiffrement = false;
  bool AccepterAnciennesVersionsTLS = false;
  int64_t TimeOut = 10000;  // milliseconds
  bool Confirmes = false;

  bool ParametresIncomplets() const;
  // Raises "Les paramètres d'envoi des e-mails sont incomplets.".
  void VerifierParametresComplets() const;
  bool JetonsOAuthAMettreAJour() const;
  // An empty client name becomes the local computer's full name in lower case.
  void CompleterValeursParDefaut();
  // Every field but Confirmes; protected values by value.
  bool Equals(const TypeConfigSmtp& AConfig) const;
  String Adresse() const;
};

struct TypeInfoExpediteurSmtp {
  TypeNomEtAdresseEMail NomEtAdresse;
  String AdresseReponse;
  bool ConserverUneCopie = false;
  String AdresseDesCopies;
  bool TousEnCopieCachee = true;
  bool EnvoyerSurLeServeur = true;
  bool UtiliserIdentiteConnecte = true;
  bool EstPartage = false;
  TypeMotDePasseOffusque CleRecuperation;
  bool Confirmes = false;

  bool ParametresIncomplets() const;
};

struct TypeComptesExpediteur {
  std::vector<TypeInfoExpediteurSmtp> InfoExpediteurs;
  String CompteUtilise;
  bool EnvoyerSurLeServeur = true;

  bool ParametresIncomplets() const;
  // The account in use, or an empty one carrying CompteUtilise as address.
  TypeInfoExpediteurSmtp GetInfoExpediteur() const;
  // Replaces the account of the same address, or appends it; it becomes the
  // account in use.
  void AjouterInfoExpediteur(const TypeInfoExpediteurSmtp& AInfoExpediteur);
};

struct TypeParametresSmtp {
  TypeComptesExpediteur ComptesExpediteur;
  TypeConfigSmtp ConfigSmtp;

  bool ParametresIncomplets() const;
  bool JetonsOAuthAMettreAJour() const;
  void CompleterValeursParDefaut() { ConfigSmtp.CompleterValeursParDefaut(); }
  TypeInfoExpediteurSmtp GetInfoExpediteur() const { return ComptesExpediteur.GetInfoExpediteur(); }
  TypeInfoExpediteurSmtp GetInfoExpediteurUtilise() const { return ComptesExpediteur.GetInfoExpediteur(); }
};

struct TypeProfilMessagerie {
  String Identifiant;
  String Nom;
  TypeConfigSmtp ConfigSmtp;
};
using TArrayProfilMessagerie = std::vector<TypeProfilMessagerie>;

// One mail ready for the SMTP dialogue.
struct TypeCourrierSmtp {
  String Identifiant;
  TypeNomEtAdresseEMail Expediteur;
  TypeDestinatairesEMail Destinataires;
  String Objet;
  bool AvecAttachement = false;
  String Donnees;  // headers, blank line and body, ending with CR LF
  String ComplErreur;

  static TypeCourrierSmtp Create(const String& AIdentifiant, const TypeNomEtAdresseEMail& AExpediteur,
                                 const TypeDestinatairesEMail& ADestinataires, const String& AObjet,
                                 bool AAvecAttachement, const String& ADonnees, const String& AComplErreur);
  // Every address of the three kinds, sorted, duplicates and empty ones
  // removed; raises when the mail has no recipient at all.
  std::vector<String> AdressesDestinataires() const;
};

QL_CHAMPS(TypeCourrierSmtp, Identifiant, Expediteur, Destinataires, Objet, AvecAttachement, Donnees, ComplErreur)

using TypeCourriersSmtp = std::vector<TypeCourrierSmtp>;

} // namespace Quorlin
