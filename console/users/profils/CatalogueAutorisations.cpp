/*
 * Describes the lines of the rights screens as constant tables and applies ticks on those lines to
 * a set of numbered rights. A section, chosen by kind and position, leads to an enumeration; an
 * enumeration and a value's position lead to a row with its name, text, right number and side
 * effects. Twin enumerations keep their own names but borrow the rest from a longer one through an
 * index table. Reading tests one right, while writing may also touch linked rights or refuse when
 * a required right is missing. Nothing is stored between calls: the caller owns the set of rights
 * and passes it in.
 */
#include "console/users/profils/CatalogueAutorisations.h"

#include <array>

namespace Quorlin {

namespace {

// One value of a rights enumeration.  A twin enumeration's values carry
// their name alone.
struct TypeValeurUA {
  // Taken from the enumeration asked for, even for a twin. The name is more than a label:
  // Structure works out from its underscores whether the line is a heading, a right or a
  // sub-right.
  const char16_t* Nom;
  // Null on the rows of the twin enumerations, whose text is found through the index table; Texte
  // tests for it before building a string.
  const char16_t* Texte = nullptr;
  // Position of the right in the caller's set. Heading rows and twin rows leave the default, and
  // the tests for a number of zero or more rely on AucunDroitUA being negative.
  int16_t Droit = AucunDroitUA;
  int16_t Lie = AucunDroitUA;          // set and cleared with it
  int16_t AussiSiCoche = AucunDroitUA; // set with it, left when it is cleared
  // Cleared with this right but not set again with it. The array has room for three because the
  // consultation of teachers clears 51, 66 and 76; unused places hold AucunDroitUA, which Poser
  // ignores.
  std::array<int16_t, 3> AussiSiDecoche{AucunDroitUA, AucunDroitUA, AucunDroitUA};
  // Blocks clearing as well as setting: while the required right is absent, Ecrire leaves the
  // whole set as it was.
  int16_t Exige = AucunDroitUA;        // written only while this right is held
};

// Both section lists use this enumeration for their first section, so access to the work groups is
// the same eight lines over the same rights whatever the kind of section.
constexpr TypeValeurUA ValeursGTr[] = {
    {u"TUAGT_Acces_Ruvuvere", u"Accéder aux ruvuveres", 62},
    {u"TUAGT_Acces_EtatsRecap", u"Accéder aux états récapitulatifs", 63},
    {u"TUAGT_Acces_Enseignements", u"Accéder aux enseignements", 80},
    {u"TUAGT_Acces_Notation", u"Accéder à la notation", 69},
    {u"TUAGT_Acces_Competences", u"Accéder aux compétences", 85},
    {u"TUAGT_Acces_Absences", u"Accéder à l'assiduité", 61},
    {u"TUAGT_Acces_Stages", u"Accéder aux stages et alternances (En entreprise)", 65},
    {u"TUAGT_Acces_CourrierSMS", u"Accéder à la communication", 64},
};

// The longer enumeration of the administration section. Positions matter here: the index table
// after the twin points into this array, so a row inserted or moved shifts what the twin's lines
// mean.
constexpr TypeValeurUA ValeursAdminAdm[] = {
    {u"TUAAAdm_UE", u"Activer le mode Usage Exclusif", 1},
    {u"TUAAAdm_UE_§_PA", u"Lancer le placement automatique", 27},
    {u"TUAAAdm_UE_§_RC", u"Répartir les cours dans les salles", 33},
    {u"TUAAAdm_SW", u"Utiliser le Service web", 28},
    {u"TUAAAdm_Cloture", u"Gérer la clôture de période", 162},
    {u"TUAAAdm_Mdp", u"Modifier les mots de passe des utilisateurs", 220},
    {u"TUAAAdm_ConsultAutreBase", u"Autoriser la consultation d'une base enregistrée sur le poste", 179},
};
// Twin of the array above without the line for changing users' passwords (right 220). Only names
// are given; text and right come from the matching administration row.
constexpr TypeValeurUA ValeursModifAdm[] = {
    {u"TUAMAdm_UE"}, {u"TUAMAdm_UE_§_PA"}, {u"TUAMAdm_UE_§_RC"}, {u"TUAMAdm_SW"}, {u"TUAMAdm_Cloture"},
    {u"TUAMAdm_ConsultAutreBase"},
};
// Indexed by the position in the shorter array, giving the position in the longer one. Position 5
// here, TUAMAdm_ConsultAutreBase, maps to 6 and so to right 179; position 5 of the longer array,
// the passwords line, is left out.
constexpr uint8_t ModifAdmVersAdminAdm[] = {0, 1, 2, 3, 4, 6};

// Rights 73 and 58 also appear in the consultation import section. Both sections work on the same
// bits, so a tick made through one reads as set through the other.
constexpr TypeValeurUA ValeursModifImp[] = {
    {u"TUAMImp_Copie", u"Faire une copie de la base", 42},
    {u"TUAMImp_Import", u"Importer des données", 152},
    {u"TUAMImp_Export", u"Exporter des données", 73},
    {u"TUAMImp_ICAL", u"Exporter les emplois du temps au format iCal", 58},
};

constexpr TypeValeurUA ValeursModifMat[] = {
    {u"TUAMMat_Mat_Creer", u"Créer des matières", 6},
    {u"TUAMMat_Mat_Modif", u"Modifier des matières", 8},
    {u"TUAMMat_Mat_Suppr", u"Supprimer des matières", 7},
};

// For teachers the longer enumeration is the modification one, the reverse of the general
// administration section. Rows with a double underscore in the name are headings and carry no
// right.
constexpr TypeValeurUA ValeursModifEns[] = {
    {u"TUAMEns__Ens_Enseignant", u"Enseignants"},
    {u"TUAMEns_Ens_Creer", u"Créer des enseignants", 9},
    {u"TUAMEns_Ens_Modif", u"Modifier des enseignants", 11},
    {u"TUAMEns_Ens_Suppr", u"Supprimer des enseignants", 10},
    {u"TUAMEns_Ens_Raz_mdp", u"Réinitialiser les mots de passe des enseignants", 192},
    {u"TUAMEns_Ens_ApportDepassable", u"Autoriser le dépassement de l'apport d'un professeur", 182},
    {u"TUAMEns__Ens_Personnel", u"Personnels"},
    {u"TUAMEns_Ens_VoirGererPersonnel", u"Afficher l'onglet Personnels", 181},
};
// Has no row for resetting teachers' passwords (right 192), which is why its positions and those
// of the longer array differ from the fifth row on.
constexpr TypeValeurUA ValeursAdminEns[] = {
    {u"TUAAEns__Ens_Enseignant"}, {u"TUAAEns_Ens_Creer"}, {u"TUAAEns_Ens_Modif"}, {u"TUAAEns_Ens_Suppr"},
    {u"TUAAEns_Ens_ApportDepassable"}, {u"TUAAEns__Ens_Personnel"}, {u"TUAAEns_Ens_VoirGererPersonnel"},
};
// One entry for each row of the shorter array. Position 4, TUAAEns_Ens_ApportDepassable, gives 5
// and so right 182; without the table it would land on the password reset row, right 192.
constexpr uint8_t AdminEnsVersModifEns[] = {0, 1, 2, 3, 5, 6, 7};

// The two sub-rights for assignments share the same text but are separate rights, 169 for
// promotions and 170 for TD and options. Text alone therefore can't identify a line.
constexpr TypeValeurUA ValeursModifPrm[] = {
    {u"TUAMPrm__Prm", u"Promotions"},
    {u"TUAMPrm_Prm_Creer", u"Créer des promotions", 12},
    {u"TUAMPrm_Prm_Modif", u"Modifier des promotions", 14},
    {u"TUAMPrm_Prm_Modif_§_Affect", u"Modifier les affectations", 169},
    {u"TUAMPrm_Prm_Suppr", u"Supprimer des promotions", 13},
    {u"TUAMPrm__TDs", u"TD / options"},
    {u"TUAMPrm_TDs_Creer", u"Créer des TD et options", 15},
    {u"TUAMPrm_TDs_Modif", u"Modifier des TD et options", 17},
    {u"TUAMPrm_TDs_Modif_§_Affect", u"Modifier les affectations", 170},
    {u"TUAMPrm_TDs_Suppr", u"Supprimer des TD et options", 16},
    {u"TUAMPrm__Rgp", u"Regroupements"},
    {u"TUAMPrm_Rgp_Creer", u"Créer des regroupements", 159},
    {u"TUAMPrm_Rgp_Modif", u"Modifier des regroupements", 161},
    {u"TUAMPrm_Rgp_Suppr", u"Supprimer des regroupements", 160},
};

// The row for editing funding names its fields because it skips Lie. Ticking it sets 167 and also
// 81, since editing brings consultation with it; unticking it clears 167 and leaves 81 set.
constexpr TypeValeurUA ValeursModifEtu[] = {
    {u"TUAMEtu__Etu", u"Étudiants"},
    {u"TUAMEtu_Etu_Creer", u"Créer des étudiants", 18},
    {u"TUAMEtu_Etu_Modif", u"Modifier des étudiants", 20},
    {u"TUAMEtu_Etu_Suppr", u"Supprimer des étudiants", 19},
    {u"TUAMEtu_Etu_Raz_mdp", u"Réinitialiser les mots de passe des étudiants", 190},
    {u"TUAMEtu__Org", u"Organismes et financements"},
    {u"TUAMEtu_Fin_Consulter", u"Consulter les organismes et les financements", 81},
    {.Nom = u"TUAMEtu_Fin_Editer", .Texte = u"Saisir les organismes et financements", .Droit = 167,
     .AussiSiCoche = 81},
    {u"TUAMEtu__Par", u"Parents"},
    {u"TUAMEtu_Par_Creer", u"Créer des parents", 38},
    {u"TUAMEtu_Par_Modif", u"Modifier des parents", 40},
    {u"TUAMEtu_Par_Suppr", u"Supprimer des parents", 39},
    {u"TUAMEtu_Par_Raz_mdp", u"Réinitialiser les mots de passe des parents", 191},
};
// Leaves out both password resets, for students (190) and for parents (191). The first gap is in
// the middle of the longer array and shifts the positions after it; the second is at its end and
// shifts nothing.
constexpr TypeValeurUA ValeursAdminEtu[] = {
    {u"TUAAEtu__Etu"},      {u"TUAAEtu_Etu_Creer"},     {u"TUAAEtu_Etu_Modif"},  {u"TUAAEtu_Etu_Suppr"},
    {u"TUAAEtu__Org"},      {u"TUAAEtu_Fin_Consulter"}, {u"TUAAEtu_Fin_Editer"}, {u"TUAAEtu__Par"},
    {u"TUAAEtu_Par_Creer"}, {u"TUAAEtu_Par_Modif"},     {u"TUAAEtu_Par_Suppr"},
};
// Skips 4 and stops before 12, the two reset rows. Position 6, TUAAEtu_Fin_Editer, gives 7, so it
// carries right 167 and its rule of also setting 81 when ticked.
constexpr uint8_t AdminEtuVersModifEtu[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11};

// The five lines on rooms within courses carry rights 5, 4, 3, 36 and 37, the same as in the
// courses section below. They are one set of rights shown in two places, so their numbers must
// stay equal in both arrays.
constexpr TypeValeurUA ValeursModifSal[] = {
    {u"TUAMSal__Sal", u"Salles"},
    {u"TUAMSal_Sal_Creer", u"Créer des salles", 21},
    {u"TUAMSal_Sal_Modif", u"Modifier des salles", 23},
    {u"TUAMSal_Sal_Suppr", u"Supprimer des salles", 22},
    {u"TUAMSal__Salle", u"Gérer les salles dans les cours"},
    {u"TUAMSal_Sal_Gerer", u"Gérer les salles pour les cours dont l'accès est limité", 5},
    {u"TUAMSal_Sal_Reche", u"Rechercher des salles pour les cours existants", 4},
    {u"TUAMSal_Sal_Reser", u"Réserver des salles en créant des cours", 3},
    {u"TUAMSal_Sal_Deman", u"Faire des demandes de réservation pour les salles auxquelles ils n'ont pas accès", 36},
    {u"TUAMSal_Sal_Deman_§_Occup", u"Même si les salles sont occupées", 37},
};

constexpr TypeValeurUA ValeursModifCrs[] = {
    {u"TUAMCou__Cours", u"Gérer les cours"},
    {u"TUAMCou_Cours_Creer", u"Créer des cours", 24},
    {u"TUAMCou_Cours_Modif", u"Modifier des cours (sauf les salles)", 26},
    {u"TUAMCou_Cours_Modif_§_Verro", u"Modifier la place et la période des cours verrouillés", 155},
    {u"TUAMCou_Cours_Annul", u"Annuler des cours", 156},
    {u"TUAMCou_Cours_Suppr", u"Supprimer des cours", 25},
    {u"TUAMCou__Salle", u"Gérer les salles dans les cours"},
    {u"TUAMCou_Salle_Gerer", u"Gérer les salles pour les cours dont l'accès est limité", 5},
    {u"TUAMCou_Salle_Reche", u"Rechercher des salles pour les cours existants", 4},
    {u"TUAMCou_Salle_Reser", u"Réserver des salles en créant des cours", 3},
    {u"TUAMCou_Salle_Deman", u"Faire des demandes de réservation pour les salles auxquelles ils n'ont pas accès", 36},
    {u"TUAMCou_Salle_Deman_§_Occup", u"Même si les salles sont occupées", 37},
    {u"TUAMCou__ServicesEns", u"Gerer les services d'enseignement"},
    {u"TUAMCou_ServicesEns_Gerer", u"Personnaliser les services d'enseignement", 175},
};

constexpr TypeValeurUA ValeursModifDon[] = {
    {u"TUAMDon__Cursus", u"Cursus et modules"},
    {u"TUAMDon_Cursus_Creer", u"Créer des cursus et modules", 30},
    {u"TUAMDon_Cursus_Modif", u"Modifier des cursus et modules", 32},
    {u"TUAMDon_Cursus_Suppr", u"Supprimer des cursus et modules", 31},
    {u"TUAMDon__Calend", u"Calendriers"},
    {u"TUAMDon_Calend_Creer", u"Créer des calendriers", 67},
    {u"TUAMDon_Calend_Modif", u"Modifier des calendriers", 60},
    {u"TUAMDon_Calend_Suppr", u"Supprimer des calendriers", 68},
    {u"TUAMDon__Famille", u"Familles"},
    {u"TUAMDon_Famille_Gerer", u"Gérer les familles (créer, modifier et supprimer)", 165},
    {u"TUAMDon_Famille_Affecter", u"Affecter les données dans les rubriques", 166},
    {u"TUAMDon__ModeleCours", u"Modèles de cours"},
    {u"TUAMDon_ModeleCours_Gerer", u"Gérer les modèles de cours (créer, modifier et supprimer)", 168},
    {u"TUAMDon__TypologieCours", u"Types de cours"},
    {u"TUAMDon_EditerTypologieCours", u"Gérer les types de cours (créer, modifier et supprimer)", 164},
    {u"TUAMDon__EvaluationsParLesEtudiants", u"Évaluations par les étudiants"},
    {u"TUAMDon_EvalEtu_Creation", u"Créer les évaluations", 177},
    {u"TUAMDon_EvalEtu_Affectation", u"Affecter des évaluations aux intervenants", 178},
    {u"TUAMDon_EvalEtu_ConsulterResultats", u"Consulter les résultats des évaluations", 84},
};

// The two hourly cost rows tie a modification right to its consultation right: writing 41 also
// writes 66, and writing 154 also writes 74, both when setting and when clearing. The consultation
// section offers 66 and 74 by themselves.
constexpr TypeValeurUA ValeursModifHor[] = {
    {u"TUAMHor__DH", u"Décomptes et volumes horaires"},
    {u"TUAMHor_DH_Mat", u"Consulter les décomptes horaires des matières", 50},
    {u"TUAMHor_DH_Ens", u"Consulter les décomptes et volumes horaires des enseignants", 51},
    {u"TUAMHor_DH_Pro", u"Consulter les décomptes et volumes horaires des promotions et regroupements", 52},
    {u"TUAMHor_DH_Sal", u"Consulter les décomptes horaires des salles", 53},
    {u"TUAMHor__CH", u"Coûts horaires"},
    {u"TUAMHor_CH_Gerer", u"Modifier le montant des coûts horaires", 173},
    {.Nom = u"TUAMHor_CH_Ens", .Texte = u"Consulter et affecter les coûts horaires des enseignants", .Droit = 41,
     .Lie = 66},
    {.Nom = u"TUAMHor_CH_Sal", .Texte = u"Consulter et affecter les coûts horaires des salles", .Droit = 154,
     .Lie = 74},
    {u"TUAMHor__RC", u"Services et récapitulatifs des cours"},
    {u"TUAMHor_RC_Mat", u"Consulter le récapitulatif des cours des matières", 75},
    {u"TUAMHor_RC_Ens", u"Consulter les services des enseignants", 76},
    {u"TUAMHor_RC_Pro", u"Consulter le récapitulatif des cours des promotions et regroupements", 77},
    {u"TUAMHor_RC_Sal", u"Consulter le récapitulatif de l'occupation des salles", 78},
    {u"TUAMHor_RC_Etu", u"Consulter le récapitulatif des cours des étudiants", 79},
    {u"TUAMHor__Pond", u"Pondérations"},
    {u"TUAMHor_Pond_Cours", u"Consulter les pondérations des cours", 82},
};

// Right 43, for the evaluation calendars and periods, is also the first line of the skills
// section, so changing it in one section changes it in the other.
constexpr TypeValeurUA ValeursModifNot[] = {
    {u"TUAMNot_CalendNot_Gerer", u"Gérer les calendriers et périodes d'évaluation", 43},
    {u"TUAMNot_ModuleNot_Gerer", u"Gérer les modules et services de notation", 44},
    {u"TUAMNot_SousServ_Gerer", u"Gérer les sous-services", 45},
    {u"TUAMNot_ParamMoy_Modif", u"Modifier les paramètres de calcul des moyennes", 47},
    {u"TUAMNot_Devoir_Gerer", u"Gérer les devoirs", 46},
    {u"TUAMNot_Note_Gerer", u"Gérer les notes", 153},
    {u"TUAMNot_RBulletin_Consulter", u"Consulter les relevés et bulletins de notes", 70},
    {u"TUAMNot_Maquettes_Gerer", u"Gérer les maquettes de relevés et de bulletin de notes", 48},
    {u"TUAMNot_SaisirAppreciation",
     u"Remplir les bulletins (appréciations des enseignants, observations, décisions)", 49},
    {u"TUAMNot_VoirResultat", u"Consulter les résultats", 71},
};

// The two sub-rights that follow right 187 are independent bits, 188 and 189. Only their names
// mark them as dependent on the line above; no rule in these rows links the three.
constexpr TypeValeurUA ValeursModifCpt[] = {
    {u"TUAMCpt_GereCalendPerioEval", u"Gérer les calendriers et périodes d'évaluation", 43},
    {u"TUAMCpt_GereReferentiels", u"Gérer les référentiels (saisir les référentiels et leur mise en oeuvre)", 184},
    {u"TUAMCpt_ConsultRelCompetences", u"Consulter les relevés de compétences", 185},
    {u"TUAMCpt_RemplirRelCompetences", u"Remplir les relevés de compétences (décisions, appr. générales)", 187},
    {u"TUAMCpt_RemplirRelCompetences_§_YComprisPourEnseignants", u"y compris pour les enseignants", 188},
    {u"TUAMCpt_RemplirRelCompetences_§_YComprisMaitresTuteurs", u"y compris pour les maitres/tuteurs", 189},
    {u"TUAMCpt_GereMaqRelCompetences", u"Gérer les maquettes des relevés de compétences", 186},
};

constexpr TypeValeurUA ValeursModifAbs[] = {
    {u"TUAMAbs_Absen_Modif", u"Saisir les absences", 157},
    {u"TUAMAbs_Retard_Modif", u"Saisir les retards", 171},
    {u"TUAMAbs_Motif_Modif", u"Éditer les motifs des absences et des retards", 158},
    {u"TUAMAbs_Dispense_Modif", u"Saisir les dispenses", 172},
    {u"TUAMAbs_Emargement_Modif", u"Gérer l'émargement numérique", 193},
};

// Mixes headings, rights and one sub-right, so a position in this array is not a count of rights:
// position 1 is the first line that can be ticked, right 59.
constexpr TypeValeurUA ValeursModifCom[] = {
    {u"TUAMCom__SMSCourrierMail", u"SMS, courriers, e-mails"},
    {u"TUAMCom_EditLettreSMS", u"Editer les modèles de documents et de SMS", 59},
    {u"TUAMCom_EnvoiSMS", u"Envoyer des SMS", 34},
    {u"TUAMCom_EnvoiMDP", u"Envoyer des informations de connexion par courrier et SMS", 72},
    {u"TUAMCom_EnvoiEMail", u"Envoyer des e-mails", 55},
    {u"TUAMCom_EnvoiMaileva", u"Envoyer via Maileva", 163},
    {u"TUAMCom__ImpressionPDF", u"Impressions, PDF, HTML"},
    {u"TUAMCom_GenerHTML", u"Générer des pages HTML", 35},
    {u"TUAMCom_Impression", u"Imprimer", 56},
    {u"TUAMCom_GenerPDF", u"Générer des fichiers PDF", 57},
    {u"TUAMCom__PanLum", u"Panneaux lumineux"},
    {u"TUAMCom_PanLum_Gerer", u"Gérer les affichages pour panneaux lumineux", 151},
    {u"TUAMCom__Identite", u"Gestion des identités"},
    {u"TUAMCom_Identite_GererRappIdentite", u"Gérer les rapprochements d'identité", 174},
    {u"TUAMCom__Messagerie", u"Messagerie"},
    {u"TUAMCom_InfosSondages", u"Voir les informations et les sondages", 83},
    {u"TUAMCom_InfosSondages_§_Modif", u"Diffuser des informations et effectuer des sondages", 176},
    {u"TUAMCom__CasierNumerique", u"Casiers numériques"},
    {u"TUAMCom_CasierNumerique_Collecte", u"Gérer la collecte en ligne de documents administratifs", 86},
    {u"TUAMCom_CasierNumerique_Diffusion", u"Gérer la diffusion de documents administratifs", 87},
    {u"TUAMCom__SignElec", u"Signature électronique"},
    {u"TUAMCom_SignElec_Gerer", u"Paramétrer et envoyer les documents à la signature électronique", 194},
    {u"TUAMCom_SignElec_ReprEtablissement", u"Signer électroniquement des documents au nom de l'établissement",
     195},
};

// These are the numbers used by the modification import section, 73 and 58, without the copy and
// import lines.
constexpr TypeValeurUA ValeursConsultImp[] = {
    {u"TUACImp_Export", u"Exporter des données", 73},
    {u"TUACImp_ICAL", u"Exporter les emplois du temps au format iCal", 58},
};
// Clearing the consultation of teachers clears the teacher lines of the
// consultation hours section.
constexpr TypeValeurUA ValeursConsultEns[] = {
    {.Nom = u"TUACRes_Ens_Consult", .Texte = u"Consulter les enseignants (liste, emplois du temps...)", .Droit = 100,
     .AussiSiDecoche = {51, 66, 76}},
    {u"TUACRes_Ens_Consult_§_Occup", u"Accéder à leur occupation", 102},
};
// One line only, on the same right 81 that the modification section sets along with the editing of
// funding.
constexpr TypeValeurUA ValeursConsultEtu[] = {
    {u"TUACEtu_Fin_Consulter", u"Consulter les organismes et les financements", 81},
};
constexpr TypeValeurUA ValeursConsultSal[] = {
    {u"TUACRes_Sal_Simul", u"Simuler une recherche de salles", 103},
};
constexpr TypeValeurUA ValeursConsultCrs[] = {
    {u"TUACCrs_Consulter_Crs", u"Consulter les cours", 101},
};
// Three rows, for teachers' hours (51), costs (66) and services (76), require right 100. They
// match the three rights cleared along with 100, so the two lists must be changed together:
// otherwise a teacher line could stay set after the consultation of teachers is withdrawn, and
// could no longer be cleared here.
constexpr TypeValeurUA ValeursConsultHor[] = {
    {u"TUACHor__DH", u"Décomptes et volumes horaires"},
    {u"TUACHor_DH_Mat", u"Consulter les décomptes horaires des matières", 50},
    {.Nom = u"TUACHor_DH_Ens", .Texte = u"Consulter les décomptes et volumes horaires des enseignants", .Droit = 51,
     .Exige = 100},
    {u"TUACHor_DH_Pro", u"Consulter les décomptes et volumes horaires des promotions et regroupements", 52},
    {u"TUACHor_DH_Sal", u"Consulter les décomptes horaires des salles", 53},
    {u"TUACHor__CH", u"Coûts horaires"},
    {.Nom = u"TUACHor_CH_Ens", .Texte = u"Consulter les coûts horaires des enseignants", .Droit = 66, .Exige = 100},
    {u"TUACHor_CH_Sal", u"Consulter les coûts horaires des salles", 74},
    {u"TUACHor__RC", u"Services et récapitulatifs des cours"},
    {u"TUACHor_RC_Mat", u"Consulter le récapitulatif des cours des matières", 75},
    {.Nom = u"TUACHor_RC_Ens", .Texte = u"Consulter les services des enseignants", .Droit = 76, .Exige = 100},
    {u"TUACHor_RC_Pro", u"Consulter le récapitulatif des cours des promotions et regroupements", 77},
    {u"TUACHor_RC_Sal", u"Consulter le récapitulatif de l'occupation des salles", 78},
    {u"TUACHor_RC_Etu", u"Consulter le récapitulatif des cours des étudiants", 79},
    {u"TUACHor__Pond", u"Pondérations"},
    {u"TUACHor_Pond_Cours", u"Consulter les pondérations des cours", 82},
};
constexpr TypeValeurUA ValeursConsultNot[] = {
    {u"TUACNot_RBulletin_Consulter", u"Consulter les relevés et bulletins de notes", 70},
    {u"TUACNot_VoirResultat", u"Consulter les résultats", 71},
};
constexpr TypeValeurUA ValeursConsultCpt[] = {
    {u"TUACCpt_ConsultRelCompetences", u"Consulter les relevés de compétences", 185},
};
// Apart from the consultation-only web service (104), these lines reuse rights of the modification
// communication section.
constexpr TypeValeurUA ValeursConsultCom[] = {
    {u"TUACCom_EnvoiMDP", u"Envoyer des informations de connexion par courrier et SMS", 72},
    {u"TUACCom_SWConsult", u"Utiliser le Service web en consultation seulement", 104},
    {u"TUACCom_EnvoiEMail", u"Envoyer des e-mails", 55},
    {u"TUACCom_Impression", u"Imprimer", 56},
    {u"TUACCom_GenerPDF", u"Générer des fichiers PDF", 57},
    {u"TUACCom_InfosSondages", u"Voir les informations et les sondages", 83},
};

// An enumeration's rows, with the way to its longer counterpart when it is a twin. An empty
// VersJumelle marks an ordinary enumeration.
struct TypeEnumUA {
  // A view on one of the constant arrays above, which last for the whole program.
  std::span<const TypeValeurUA> Valeurs;
  // A twin enumeration's values turned into the longer one's.
  std::span<const uint8_t> VersJumelle{};
  // Has a meaning only when VersJumelle is filled; the default is just a placeholder for the other
  // enumerations.
  TypeEnumerationUA Jumelle = TypeEnumerationUA::TypeUA_GTr;
};

// In the order of TypeEnumerationUA.
const TypeEnumUA Enumerations[] = {
    {ValeursGTr},
    {ValeursAdminAdm},
    {ValeursModifAdm, ModifAdmVersAdminAdm, TypeEnumerationUA::TypeUA_Admin_Adm},
    {ValeursModifImp},
    {ValeursModifMat},
    {ValeursAdminEns, AdminEnsVersModifEns, TypeEnumerationUA::TypeUA_Modif_Ens},
    {ValeursModifEns},
    {ValeursModifPrm},
    {ValeursAdminEtu, AdminEtuVersModifEtu, TypeEnumerationUA::TypeUA_Modif_Etu},
    {ValeursModifEtu},
    {ValeursModifSal},
    {ValeursModifCrs},
    {ValeursModifDon},
    {ValeursModifHor},
    {ValeursModifNot},
    {ValeursModifCpt},
    {ValeursModifAbs},
    {ValeursModifCom},
    {ValeursConsultImp},
    {ValeursConsultEns},
    {ValeursConsultEtu},
    {ValeursConsultSal},
    {ValeursConsultCrs},
    {ValeursConsultHor},
    {ValeursConsultNot},
    {ValeursConsultCpt},
    {ValeursConsultCom},
};
// Catches a row missing from the table when an enumeration is added. It can't catch two rows
// swapped, which would silently give one enumeration the lines of another.
static_assert(std::size(Enumerations) == QlNombreValeurs(TypeEnumerationUA{}));

// Makes no range check on the enumeration; it counts on receiving a declared value and on the
// table being in the declared order.
const TypeEnumUA& EnumUA(TypeEnumerationUA AEnum) { return Enumerations[static_cast<size_t>(AEnum)]; }

// Checks against the enumeration's own row count, not its twin's: position 6 is valid in the
// administration array, with seven rows, but not in its twin, with six.
bool DansEnum(TypeEnumerationUA AEnum, int32_t AValeur) {
  return AValeur >= 0 && static_cast<size_t>(AValeur) < EnumUA(AEnum).Valeurs.size();
}

// The value that carries the text, right and rules: its twin's for a twin
// enumeration.  Null out of range.
const TypeValeurUA* ValeurPortante(TypeEnumerationUA AEnum, int32_t AValeur) {
  // Comes before every array access, so a negative or too large position gives null here instead
  // of reading outside the table.
  if (!DansEnum(AEnum, AValeur)) return nullptr;
  const TypeEnumUA& e = EnumUA(AEnum);
  if (e.VersJumelle.empty()) return &e.Valeurs[static_cast<size_t>(AValeur)];
  // Follows a single step, so a twin must point at an ordinary enumeration, as the three present
  // do. The index table also needs one entry per row of the twin, because only the twin's row
  // count has been checked.
  return &EnumUA(e.Jumelle).Valeurs[e.VersJumelle[static_cast<size_t>(AValeur)]];
}

using C = TypeCategorie;
using E = TypeEnumerationUA;

// A section gives the short label of its category, a fuller title, and the enumeration to use for
// each kind. The last two fields are equal except where administrators and other users see
// different lines.
struct TypeSectionUA {
  TypeCategorie Categorie;
  const char16_t* Texte;
  const char16_t* Titre;
  TypeEnumerationUA EnumAdministration;
  TypeEnumerationUA EnumModification;
};

// Serves both administration and modification. The order is part of the contract: a section number
// is a position in this array. Only the Admin, Enseignants and Etudiants rows have two different
// enumerations, each time a twin and its longer counterpart.
constexpr TypeSectionUA SectionsModification[] = {
    {C::GroupeTravail, u"Groupes de travail", u"Accès aux groupes de travail", E::TypeUA_GTr, E::TypeUA_GTr},
    {C::Admin, u"Administration", u"Administration", E::TypeUA_Admin_Adm, E::TypeUA_Modif_Adm},
    {C::Import, u"Import / Export", u"Import / Export", E::TypeUA_Modif_Imp, E::TypeUA_Modif_Imp},
    {C::Matieres, u"Matières", u"Matières", E::TypeUA_Modif_Mat, E::TypeUA_Modif_Mat},
    {C::Enseignants, u"Enseignants / Personnels", u"Enseignants / Personnels", E::TypeUA_Admin_Ens,
     E::TypeUA_Modif_Ens},
    {C::Promotions, u"Promotions / TD / Options", u"Promotions / TD / Options", E::TypeUA_Modif_Prm,
     E::TypeUA_Modif_Prm},
    {C::Etudiants, u"Étudiants / Parents", u"Étudiants / Parents", E::TypeUA_Admin_Etu, E::TypeUA_Modif_Etu},
    {C::Salles, u"Salles", u"Salles", E::TypeUA_Modif_Sal, E::TypeUA_Modif_Sal},
    {C::Cours, u"Cours et services", u"Cours et gestion des salles", E::TypeUA_Modif_Crs, E::TypeUA_Modif_Crs},
    {C::AutresDonnees, u"Autres données", u"Autres données", E::TypeUA_Modif_Don, E::TypeUA_Modif_Don},
    {C::Horaire, u"Gestion horaire", u"Décomptes et coûts horaires", E::TypeUA_Modif_Hor, E::TypeUA_Modif_Hor},
    {C::Notation, u"Notation", u"Notation", E::TypeUA_Modif_Not, E::TypeUA_Modif_Not},
    {C::Competence, u"Compétences", u"Compétences", E::TypeUA_Modif_Cpt, E::TypeUA_Modif_Cpt},
    {C::Absence, u"Assiduité", u"Assiduité", E::TypeUA_Modif_Abs, E::TypeUA_Modif_Abs},
    {C::Communication, u"Communication", u"Communication", E::TypeUA_Modif_Com, E::TypeUA_Modif_Com},
};

// Numbered separately from the other list, since some categories are absent: Cours is section 5
// here and section 8 there. A section number therefore means nothing without its kind.
constexpr TypeSectionUA SectionsConsultation[] = {
    {C::GroupeTravail, u"Groupes de travail", u"Accès aux groupes de travail", E::TypeUA_GTr, E::TypeUA_GTr},
    {C::Import, u"Import / Export", u"Import / Export", E::TypeUA_Consult_Imp, E::TypeUA_Consult_Imp},
    {C::Enseignants, u"Enseignants", u"Enseignants", E::TypeUA_Consult_Ens, E::TypeUA_Consult_Ens},
    {C::Etudiants, u"Étudiants", u"Étudiants / Parents", E::TypeUA_Consult_Etu, E::TypeUA_Consult_Etu},
    {C::Salles, u"Salles", u"Salles", E::TypeUA_Consult_Sal, E::TypeUA_Consult_Sal},
    {C::Cours, u"Cours", u"Cours et gestion des salles", E::TypeUA_Consult_Crs, E::TypeUA_Consult_Crs},
    {C::Horaire, u"Gestion horaire", u"Décomptes et coûts horaires", E::TypeUA_Consult_Hor, E::TypeUA_Consult_Hor},
    {C::Notation, u"Notation", u"Notation", E::TypeUA_Consult_Not, E::TypeUA_Consult_Not},
    {C::Competence, u"Compétences", u"Compétences", E::TypeUA_Consult_Cpt, E::TypeUA_Consult_Cpt},
    {C::Communication, u"Communication", u"Communication", E::TypeUA_Consult_Com, E::TypeUA_Consult_Com},
};

// Anything other than consultation gets the shared list; the choice between the administration and
// modification enumerations comes later, in EnumerationDeSection.
std::span<const TypeSectionUA> Sections(TypeGenreSection AGenre) {
  if (AGenre == TypeGenreSection::Consultation) return SectionsConsultation;
  return SectionsModification;
}

// Null for a negative or too large number, which lets callers pass on the -1 of SectionDeCategorie
// and handle it as no section.
const TypeSectionUA* Section(TypeGenreSection AGenre, int32_t ASection) {
  auto s = Sections(AGenre);
  if (ASection < 0 || static_cast<size_t>(ASection) >= s.size()) return nullptr;
  return &s[static_cast<size_t>(ASection)];
}

// Taking the array by reference keeps its length in the type, so the result has exactly one
// category per section, in the same order.
template <size_t N> std::array<TypeCategorie, N> CategoriesDe(const TypeSectionUA (&ASections)[N]) {
  std::array<TypeCategorie, N> r{};
  for (size_t i = 0; i < N; ++i) r[i] = ASections[i].Categorie;
  return r;
}

// Ignores a number outside the set, so Ecrire can pass Lie and the unused places of AussiSiDecoche
// without testing them first.
void Poser(EnsembleDroitsFonctionnels& ADroits, int32_t ADroit, bool AValeur) {
  if (ADroit >= 0 && ADroit < static_cast<int32_t>(ADroits.size())) ADroits.set(static_cast<size_t>(ADroit), AValeur);
}

} // namespace

// Any kind other than administration or modification falls back to consultation.
TypeGenreSection GenreSectionDeGenreAutorisation(TypeGenreAutorisation AGenre) {
  switch (AGenre) {
    case TypeGenreAutorisation::GA_Admin: return TypeGenreSection::Administration;
    case TypeGenreAutorisation::GA_Modif: return TypeGenreSection::Modification;
    default: return TypeGenreSection::Consultation;
  }
}

// The arrays are static because the returned span only refers to them: built on the first call,
// they outlive it, whereas local arrays would leave the caller with a dangling view.
std::span<const TypeCategorie> TCatalogueAutorisations::Categories(TypeGenreSection AGenre) {
  static const auto modification = CategoriesDe(SectionsModification);
  static const auto consultation = CategoriesDe(SectionsConsultation);
  if (AGenre == TypeGenreSection::Consultation) return consultation;
  return modification;
}

// Turns a category into its position in the list for that kind, or -1 when the list lacks it.
// Matieres, for example, gives 3 for modification and -1 for consultation.
int32_t TCatalogueAutorisations::SectionDeCategorie(TypeGenreSection AGenre, TypeCategorie ACategorie) {
  auto c = Categories(AGenre);
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i] == ACategorie) return static_cast<int32_t>(i);
  return -1;
}

// The short label, empty for an unknown section. It may differ from the title: in the modification
// list, Cours is labelled "Cours et services" but titled "Cours et gestion des salles".
String TCatalogueAutorisations::TexteCategorie(TypeGenreSection AGenre, int32_t ASection) {
  const TypeSectionUA* s = Section(AGenre, ASection);
  return s ? String(s->Texte) : String();
}

String TCatalogueAutorisations::TitreSection(TypeGenreSection AGenre, int32_t ASection) {
  const TypeSectionUA* s = Section(AGenre, ASection);
  return s ? String(s->Titre) : String();
}

// An unknown section gives TypeUA_GTr, which is also the answer for section 0, so the result alone
// can't tell a caller that the number was out of range.
TypeEnumerationUA TCatalogueAutorisations::EnumerationDeSection(TypeGenreSection AGenre, int32_t ASection) {
  const TypeSectionUA* s = Section(AGenre, ASection);
  if (!s) return TypeEnumerationUA::TypeUA_GTr;
  return AGenre == TypeGenreSection::Administration ? s->EnumAdministration : s->EnumModification;
}

// Counts headings as well as rights, so it is the bound for walking the positions: teachers'
// modification gives 8, two of them headings.
int32_t TCatalogueAutorisations::NombreValeurs(TypeEnumerationUA AEnum) {
  return static_cast<int32_t>(EnumUA(AEnum).Valeurs.size());
}

String TCatalogueAutorisations::NomValeur(TypeEnumerationUA AEnum, int32_t AValeur) {
  if (!DansEnum(AEnum, AValeur)) return {};
  return EnumUA(AEnum).Valeurs[static_cast<size_t>(AValeur)].Nom;
}

// Reads the kind of line from its name: a double underscore marks a heading, and "_§_" a
// sub-right, as in TUAAAdm_UE_§_PA. A renamed value can thus change how its line is treated. An
// unknown position has an empty name and comes out as an ordinary right. Ecrire doesn't use this
// result, so clearing a right leaves the sub-rights below it unchanged.
TypeStructureValeurUA TCatalogueAutorisations::Structure(TypeEnumerationUA AEnum, int32_t AValeur) {
  const String nom = NomValeur(AEnum, AValeur);
  if (nom.find(u"__") != String::npos) return TypeStructureValeurUA::Entete;
  if (nom.find(u"_§_") != String::npos) return TypeStructureValeurUA::SousDroit;
  return TypeStructureValeurUA::Droit;
}

// Goes through the carrying row, so a twin shows the text of the longer enumeration. Headings have
// a text too; only an unknown position gives an empty string.
String TCatalogueAutorisations::Texte(TypeEnumerationUA AEnum, int32_t AValeur) {
  const TypeValeurUA* v = ValeurPortante(AEnum, AValeur);
  return v && v->Texte ? String(v->Texte) : String();
}

// Gives AucunDroitUA for both a heading and an unknown position. For a twin, TypeUA_Admin_Ens at
// position 4 resolves to row 5 of the teachers' modification array and returns 182.
int32_t TCatalogueAutorisations::Droit(TypeEnumerationUA AEnum, int32_t AValeur) {
  const TypeValeurUA* v = ValeurPortante(AEnum, AValeur);
  return v ? v->Droit : AucunDroitUA;
}

// Looks at the line's main right only, not at Lie or Exige. Headings read as false. There is no
// upper bound check, so the set must be wide enough for the highest right in the tables, 220.
bool TCatalogueAutorisations::Lire(TypeEnumerationUA AEnum, int32_t AValeur,
                                   const EnsembleDroitsFonctionnels& ADroits) {
  const int32_t d = Droit(AEnum, AValeur);
  return d >= 0 && ADroits.test(static_cast<size_t>(d));
}

// Applies a tick or an untick with its side effects. With 100 and 51 held, clearing the
// consultation of teachers clears 100, 51, 66 and 76; a later attempt to set 51 from the
// consultation hours section changes nothing until 100 is back. Setting 100 again doesn't restore
// the other three.
void TCatalogueAutorisations::Ecrire(TypeEnumerationUA AEnum, int32_t AValeur, bool AValeurDroit,
                                     EnsembleDroitsFonctionnels& ADroits) {
  const TypeValeurUA* v = ValeurPortante(AEnum, AValeur);
  // Headings and unknown positions stop here, so a caller may run over a whole section without
  // filtering out its headings.
  if (!v || v->Droit < 0) return;
  // Tested before the first change, so a refusal leaves no partial write. The caller gets no
  // signal and has to read the line again to see its real state. When several lines are written in
  // a row, the required right must come first.
  if (v->Exige >= 0 && !ADroits.test(static_cast<size_t>(v->Exige))) return;
  Poser(ADroits, v->Droit, AValeurDroit);
  // Follows the main right in both directions, unlike the one-way rules below.
  Poser(ADroits, v->Lie, AValeurDroit);
  // One-way rules: AussiSiCoche acts only when setting and AussiSiDecoche only when clearing, so
  // undoing a tick doesn't always bring back the earlier set.
  if (AValeurDroit)
    Poser(ADroits, v->AussiSiCoche, true);
  else
    for (int16_t d : v->AussiSiDecoche) Poser(ADroits, d, false);
}

} // namespace Quorlin
