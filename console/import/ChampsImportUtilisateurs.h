// The companions of the user import: the options saved with every import
// format, the password column checked against the user base's security
// policy, and the family column that turns "<family>sub-family" elements into
// families, sub-families and memberships of the user base.
#pragma once

#include "console/import/ChampsImportStandards.h"
#include "console/import/ImportExportGenerique.h"

#include "sessions/securing/Type_InfosSecurisationCompte.h"
#include "sessions/userbase/Type_OptionsGenerationMotDePasse.h"
#include "userbase/Types_BaseUtilisateurs.h"

#include <vector>

namespace Quorlin {

class TBaseXiUTI;

QL_RESSOURCE(ChampsImportUtilisateurs, RS_MotDePasseDoit, u"Le mot de passe doit :")
QL_RESSOURCE(ChampsImportUtilisateurs, RS_MotDePasseTropCourt, u"- contenir au moins %d caractères")
QL_RESSOURCE(ChampsImportUtilisateurs, RS_MotDePasseSansChiffre, u"- contenir au moins un caractère numérique")
QL_RESSOURCE(ChampsImportUtilisateurs, RS_MotDePasseSansLettre, u"- contenir au moins une lettre")
QL_RESSOURCE(ChampsImportUtilisateurs, RS_MotDePasseSansSpecial, u"- contenir au moins un caractère spécial")
QL_RESSOURCE(ChampsImportUtilisateurs, RS_MotDePasseCasse, u"- mélanger des minuscules et des majuscules")
QL_RESSOURCE(ChampsImportUtilisateurs, RS_MotDePasseInterdit, u"- être différent du nom et de l'identifiant")
QL_RESSOURCE(ChampsImportUtilisateurs, RS_FamilleARenommer, u"A renommer")

// The options of an import format (kept in the format's "GENERAL" tree).
class TOptionsFormatImportVN : public TOptionsFormatImportExport {
  QL_CLASSE(TOptionsFormatImportVN, TOptionsFormatImportExport)
public:
  explicit TOptionsFormatImportVN(int32_t AParametre = 0);

  // Every key read with its default; an integer out of its range reads as
  // 0.  "DUREEENDECIMAL", when present, decides the duration format.
  void LireOptions(TProprietes* AProprietes) override;
  // The ten keys, each added or overwritten.
  void EcrireOptions(TProprietes* AProprietes) override;

  uint8_t FModeCreationImport = 0;
  bool FDetruireAffectationEtudiant = false;
  bool FPremiereLigneSpeciale = false;
  bool FAccepteDoublon = true;
  bool FGarderOptionSiPromoInchangee = true;
};

// A password column: the value is checked against the policy of one kind of
// individual; a password that breaks a rule is not imported (the value falls
// back to the empty default) and VerifierContraintes says which rules.
class TChampImportMotDePasseVN : public TChampImportString {
  QL_CLASSE(TChampImportMotDePasseVN, TChampImportString)
public:
  TChampImportMotDePasseVN(TypeGenreIndividuAuthentifiable AGenre, const String& ANom, bool AObligatoire);

  // The policy of GenreIndividu in ABase: lengths, rules; the forbidden
  // texts emptied.
  void Initialiser(TBaseXiUTI* ABase);
  using TChampImportString::Initialiser;
  void AjouterChaineInterdite(const String& ATexte);
  // Empty when the value meets the policy; otherwise CR LF, "Le mot de passe
  // doit :", CR LF, then one line per broken rule, each ending with CR LF
  // (the value then becomes the default).
  String VerifierContraintes();
  // Never raises: the rules broken are reported row by row by the import.
  void ImporterValeur(String& AValeur, TOptionsFormatImportExport* AOptions, bool ATolerant) override;

  TypeGenreIndividuAuthentifiable GenreIndividu;
  TypeOptionsGenerationMotDePasse OptionsGeneration;
  std::vector<String> ChainesInterdites;
  // The cell's text as received, before a broken rule emptied the value.
  String TexteRecu;
};

// A family column over the user base: each element names a sub-family (and
// its family), made when missing; the element's owner joins it when
// AffecterUtilisateurs holds.  The base's refusals skip the element.
class TChampImportFamillesUTI : public TChampImportFamille {
  QL_CLASSE(TChampImportFamillesUTI, TChampImportFamille)
public:
  static constexpr int32_t LongueurMaxNom = 30;

  TChampImportFamillesUTI(const String& ANom, bool AObligatoire, TypeGenreFamilleBU AGenre);

  void InitialiserBase(TBaseXiUTI* ABase, bool AAffecterUtilisateurs);
  void TraiterElement(const String& AElement, int32_t ANumero) override;
  // 0 when the family could not be found nor made.
  uint32_t TrouverOuCreerFamille(const String& ANom, TypeGenreFamilleBU AGenre, bool& ACree);
  // 0 for an empty name, a family of another kind or without name.
  uint32_t TrouverOuCreerRubrique(const String& ANom, uint32_t ANumeroFamille, TypeGenreFamilleBU AGenre,
                                  bool& ACree);
  // ACree only when the membership did not exist before.
  uint32_t AffecterElement(uint32_t ANumeroFamille, uint32_t ANumeroRubrique, uint32_t ANumeroElement,
                           TypeGenreFamilleBU AGenre, bool& ACree);

  TypeGenreFamilleBU GenreFamille;
  TBaseXiUTI* Base = nullptr;
  bool AffecterUtilisateurs = false;
  // Families, sub-families or memberships the base refused to make.
  int32_t NbRefus = 0;
};

} // namespace Quorlin
