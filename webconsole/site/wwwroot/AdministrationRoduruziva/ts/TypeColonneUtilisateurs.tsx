// The columns of the user list, as the server numbers them.
/*»»»»»»»»»» PARTIE PROTÉGÉE A NE PAS MODIFIER ! ««««««««««*/
/** @enum */
enum TypeColonneUtilisateurs {
  ColUtilisateurDesactive = 0,
  ColUtilisateurIdentifiantConnexion = 1,
  ColUtilisateurNom = 2,
  ColUtilisateurPrenom = 3,
  ColUtilisateurCivilite = 4,
  ColUtilisateurStatut = 5,
  ColUtilisateurMotDePasse = 6,
  ColUtilisateurEmail = 7,
  ColUtilisateurIndicatifTelFixe = 8,
  ColUtilisateurTelFixe = 9,
  ColUtilisateurIndicatifTelPortable = 10,
  ColUtilisateurTelPortable = 11,
  ColUtilisateurIdentLDAP = 12,
  ColUtilisateurIdentCAS = 13,
  ColUtilisateurIdentWsFed = 14,
  ColUtilisateurIdentSaml = 15,
  ColUtilisateurFamille = 16,
  ColUtilisateurAdresse1 = 17,
  ColUtilisateurAdresse2 = 18,
  ColUtilisateurAdresse3 = 19,
  ColUtilisateurAdresse4 = 20,
  ColUtilisateurCodePostal = 21,
  ColUtilisateurVille = 22,
  ColUtilisateurRegion = 23,
  ColUtilisateurPays = 24
}
export {TypeColonneUtilisateurs};

/** @enum */
enum TypeColonneUtilisateursStr {
  ColUtilisateurDesactive = 'ColUtilisateurDesactive',
  ColUtilisateurIdentifiantConnexion = 'ColUtilisateurIdentifiantConnexion',
  ColUtilisateurNom = 'ColUtilisateurNom',
  ColUtilisateurPrenom = 'ColUtilisateurPrenom',
  ColUtilisateurCivilite = 'ColUtilisateurCivilite',
  ColUtilisateurStatut = 'ColUtilisateurStatut',
  ColUtilisateurMotDePasse = 'ColUtilisateurMotDePasse',
  ColUtilisateurEmail = 'ColUtilisateurEmail',
  ColUtilisateurIndicatifTelFixe = 'ColUtilisateurIndicatifTelFixe',
  ColUtilisateurTelFixe = 'ColUtilisateurTelFixe',
  ColUtilisateurIndicatifTelPortable = 'ColUtilisateurIndicatifTelPortable',
  ColUtilisateurTelPortable = 'ColUtilisateurTelPortable',
  ColUtilisateurIdentLDAP = 'ColUtilisateurIdentLDAP',
  ColUtilisateurIdentCAS = 'ColUtilisateurIdentCAS',
  ColUtilisateurIdentWsFed = 'ColUtilisateurIdentWsFed',
  ColUtilisateurIdentSaml = 'ColUtilisateurIdentSaml',
  ColUtilisateurFamille = 'ColUtilisateurFamille',
  ColUtilisateurAdresse1 = 'ColUtilisateurAdresse1',
  ColUtilisateurAdresse2 = 'ColUtilisateurAdresse2',
  ColUtilisateurAdresse3 = 'ColUtilisateurAdresse3',
  ColUtilisateurAdresse4 = 'ColUtilisateurAdresse4',
  ColUtilisateurCodePostal = 'ColUtilisateurCodePostal',
  ColUtilisateurVille = 'ColUtilisateurVille',
  ColUtilisateurRegion = 'ColUtilisateurRegion',
  ColUtilisateurPays = 'ColUtilisateurPays'
}
export {TypeColonneUtilisateursStr};
/*»»»»»»»»»» FIN PARTIE PROTÉGÉE | CRC=4005169666 ««««««««««*/
