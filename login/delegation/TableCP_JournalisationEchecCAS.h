// One entry of the journal of failed delegated logins: what the identity
// provider answered, the failure, and what was done to resolve it.
#pragma once

#include "login/delegation/ParametresDelegationCas.h"

namespace Quorlin {

QL_ENUMERATION(TypeEtatErreurCAS, EEC_EnErreur, EEC_EnAttentePremiereConnexion,
               EEC_EnAttentePremiereConnexionAvecSignalement, EEC_ANouveauEnErreur, EEC_Corrigee, EEC_CorrigeeALoguer)
QL_ENUMERATION(TypeGenreSignalementResolutionCAS, GSRC_SMS, GSRC_Mail)
using TypeGenresSignalementResolutionCAS = TEnsemble<TypeGenreSignalementResolutionCAS>;

struct TypeJournalisationEchecCASCP {
  uint32_t Ident = 0;
  TypeDelegationAuthentification ProtocoleDelegation = TypeDelegationAuthentification::daAucune;
  TypeGenreErreurCAS GenreErreur = TypeGenreErreurCAS::GEC_Connexion;
  TypeLoginOffusque IdentifiantCAS;
  TypeProfilUtilisateurCas ProfilUtilisateurCas = TypeProfilUtilisateurCas::pucInconnu;
  String MethodeValidationTicketCAS;
  String ReponseValidationServeurCAS;
  String AttributsSAML;
  int32_t NombreEchecs = 0;
  TDateTime DatePremierEchec = 0;
  TDateTime DateDernierEchec = 0;
  TDateTime DateResolution = 0;
  TypeErreurAuthentification CodeErreur = TypeErreurAuthentification::eCAS_IdentifiantSujet;
  String MessageErreur;
  String CommentaireErreur;
  String NomCorrige;
  String PrenomCorrige;
  TDateTime DateNaissanceCorrigee = 0;
  String CodePostalCorrige;
  String Email;
  String Telephone;
  String InformationsSupplementaires;
  TypeEtatErreurCAS EtatErreurCAS = TypeEtatErreurCAS::EEC_EnErreur;
  TypeGenresSignalementResolutionCAS GenresSignalementResolutionCAS;
};

// The kind of failure an error code belongs to.
TypeGenreErreurCAS GenreErreurCASDeCode(TypeErreurAuthentification ACode);

} // namespace Quorlin
