// The kinds of people a mail can be addressed to (the message screens store
// one with each recipient), and how an administered server sends its own
// mails, as the console asks it.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

namespace Quorlin {

// Stored by rank: new kinds go at the end.
QL_ENUMERATION(TypeEmailDestinataire, ED_Eleve, ED_Responsable, ED_Professeur, ED_Autre, ED_Personnel, ED_RespSalle,
               ED_MaitreDeStage, ED_EleveMajeur, ED_Etablissement, ED_Aucun, ED_Inspecteur, ED_ContactEntreprise,
               ED_Utilisateur, ED_Promotion, ED_AutreEnseignant, ED_Referent, ED_Tuteur, ED_Coordinateur,
               ED_Demandeur, ED_AutreAppariteur, ED_AutrePersonnel, ED_Entreprise, ED_EtabOrigine, ED_GestMateriel,
               ED_AutreGestMateriel, ED_RespEntreprise, ED_ResponsableElevePostulant, ED_ProfesseurPrincipal,
               ED_TuteurPedagogique, ED_AccompagnantEleve, ED_OrganismeFinancement, ED_ResponsableAlternance,
               ED_ChargeContrat)

struct TypeInfosEnvoiMailServeur {
  bool EnvoiMailParApiPossible = false;
  bool EnvoiMailParApi = false;
  String NomExpediteurServeur;
  String AdresseExpediteurServeurApi;
  String AdresseExpediteurServeurSmtp;
  String DomaineServeurSmtp;
  String ListeDomainesAutorises;
  bool DesactivationProtectionDomaineNonAutorise = false;
};

QL_CHAMPS(TypeInfosEnvoiMailServeur, EnvoiMailParApiPossible, EnvoiMailParApi, NomExpediteurServeur,
          AdresseExpediteurServeurApi, AdresseExpediteurServeurSmtp, DomaineServeurSmtp, ListeDomainesAutorises,
          DesactivationProtectionDomaineNonAutorise)

} // namespace Quorlin
