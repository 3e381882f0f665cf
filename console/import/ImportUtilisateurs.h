// The import of users into a controller's user base: the importable user
// columns, which existing user a row designates (or whether one is made),
// the changed values applied through the base's user service, families and
// their memberships, and the report of what was done.  Under FSimulation it
// changes nothing and tells the handler, row by row, what the real import
// would meet.
//
// The base is reached only through the IGestionBaseUtilisateurs of the
// import's interface table; without one the import has no base and imports
// nothing.
#pragma once

#include "console/import/ChampsImportUtilisateurs.h"
#include "console/import/ImportAvecRapport.h"
#include "console/import/ImportExportView.h"

#include <map>

namespace Quorlin {

class TBaseXiUTI;
struct TypeUtilisateur;

QL_RESSOURCE(ImportUtilisateurs, RS_UtilisateurAjoute, u"Un utilisateur a été ajouté")
QL_RESSOURCE(ImportUtilisateurs, RS_UtilisateursAjoutes, u"%d utilisateurs ont été ajoutés")
QL_RESSOURCE(ImportUtilisateurs, RS_UtilisateurModifie, u"Un utilisateur a été modifié")
QL_RESSOURCE(ImportUtilisateurs, RS_UtilisateursModifies, u"%d utilisateurs ont été modifiés")
QL_RESSOURCE(ImportUtilisateurs, RS_ErreurCreationIdCAS, u"Une erreur pendant la création : Id CAS existe déjà")
QL_RESSOURCE(ImportUtilisateurs, RS_ErreursCreationIdCAS, u"%d erreurs pendant la création : Id CAS existe déjà")
QL_RESSOURCE(ImportUtilisateurs, RS_ErreurModificationIdCAS, u"Une erreur en modification : Id CAS existe déjà")
QL_RESSOURCE(ImportUtilisateurs, RS_ErreursModificationIdCAS, u"%d erreurs en modification : Id CAS existe déjà")
QL_RESSOURCE(ImportUtilisateurs, RS_FamilleAjoutee, u"Une famille a été ajouté")
QL_RESSOURCE(ImportUtilisateurs, RS_FamillesAjoutees, u"%d familles ont été ajouté")
QL_RESSOURCE(ImportUtilisateurs, RS_RubriqueAjoutee, u"Une rubrique a été ajouté")
QL_RESSOURCE(ImportUtilisateurs, RS_RubriquesAjoutees, u"%d rubriques ont été ajouté")
QL_RESSOURCE(ImportUtilisateurs, RS_ValeurNonModifiable,
             u"La valeur actuelle n'est pas modifiable pour cet utilisateur (identifié en tant que %s)")

QL_RESSOURCE(ImportUtilisateurs, RS_LienPerduAvantLigne_D,
             u"La liaison avec le contrôleur a été perdue avant la ligne %d : l'import s'est arrêté là. Une fois la "
             u"liaison rétablie, importez de nouveau ce fichier : les utilisateurs déjà importés sont retrouvés sans "
             u"doublon, l'import reprend donc à la ligne %d.")
QL_RESSOURCE(ImportUtilisateurs, RS_LienPerduPendantLigne_D,
             u"La liaison avec le contrôleur a été perdue pendant la ligne %d : l'import s'est arrêté là, le "
             u"contrôleur n'a pas confirmé cette ligne. Vérifiez sur le contrôleur si l'utilisateur de cette ligne a "
             u"été créé ou modifié ; une fois la liaison rétablie, importez de nouveau ce fichier : les utilisateurs "
             u"déjà importés sont retrouvés sans doublon, l'import reprend donc à la ligne %d.")

// The link that carries an import's calls to the controller, as the import
// sees it: a link lost stops the import on the row it reached.
struct ILienImport : IInterface {
  QL_INTERFACE(ILienImport, IInterface, "{3B8E5D27-9C41-4F6A-A2D3-71E0C5B94F18}")
  // At the start of each import: the link it starts on.
  virtual void Debut() = 0;
  // The link the import started on is no longer up (lost, or replaced by
  // another one).
  virtual bool LienPerdu() = 0;
};

// The handler's codes of the user import.
inline constexpr TypeCodeValidationImportExport CVIE_IdentificationIncomplete = 5;
inline constexpr TypeCodeValidationImportExport CVIE_ReglesMotDePasse = 33;

// AppliquerChamps' error bits: the step whose service call was refused.
inline constexpr uint32_t EIU_Nom = 0x1;
inline constexpr uint32_t EIU_Prenom = 0x2;
inline constexpr uint32_t EIU_Login = 0x4;
inline constexpr uint32_t EIU_IdCAS = 0x8;
inline constexpr uint32_t EIU_MotDePasse = 0x10;
inline constexpr uint32_t EIU_Civilite = 0x20;
inline constexpr uint32_t EIU_TelephoneFixe = 0x40;
inline constexpr uint32_t EIU_TelephonePortable = 0x80;
inline constexpr uint32_t EIU_Mail = 0x100;
inline constexpr uint32_t EIU_IdLDAP = 0x200;
inline constexpr uint32_t EIU_IdADFS = 0x400;
inline constexpr uint32_t EIU_IdSAML = 0x800;
inline constexpr uint32_t EIU_Familles = 0x1000;

class TImportUtilisateurs : public TImportAvecRapport {
  QL_CLASSE(TImportUtilisateurs, TImportAvecRapport)
public:
  // The base is the IGestionBaseUtilisateurs of AInterfaces (ABase is not
  // used); IGestionDroitsFonctionnelsAdmin there offers the password column
  // to those with the right.
  TImportUtilisateurs(TBaseXiAvecSession* ABase, const TypeContexteImportExport& AContexte,
                      const TypeMapInterfaces& AInterfaces = {});
  ~TImportUtilisateurs() override;

  void DeclarerChamps() override;
  void InitialiserServices() override;
  void FinImport(const TypeHandlerImportExport& AHandler, TCorrespondanceImport* ACorrespondance) override;
  void DebutImport(TCorrespondanceImport* ACorrespondance) override;
  bool TraiterTuple(int32_t ANumero, TCorrespondanceImport* ACorrespondance,
                    const TypeHandlerImportExport& AHandler) override;
  // A row with no identifier at all is refused in the users' words.
  String MotifChampObligatoireVide(TChampImportExport* AChamp) override;
  // One line per kind of refused step (other than the CAS identifier's,
  // counted as the "IdCAS" entity), for created and for modified users.
  String TexteFinRapport() override;
  // Whether the session's user may import passwords ("Pwd" is declared only
  // then).
  virtual bool MotDePasseImportable();

  // The columns offered by the views and mapping dialogs, "Famille" only
  // when asked for.
  static TListeViewImportExportChamps DescriptionsChamps(bool AAvecFamilles);

  // IndicatifPortableParDefaut, else the code of the distribution country.
  String GetIndicatifPortableParDefaut() const;
  // The user a row designates (by CAS, ADFS, SAML identifier, then by login
  // with the exact name); made when none and not simulating.  0 when none.
  uint32_t TrouverOuCreerUtilisateur(const String& ANom, const String& ALogin, bool& ACree);
  // False when the user does not exist.  AErreurs receives the EIU_ bits of
  // the steps the base refused; AModifie tells whether a change was made.
  bool AppliquerChamps(uint32_t ANumero, bool& AModifie, uint32_t& AErreurs);
  // The simulation's checks of a row's identification columns.
  void VerifierIdentification(int32_t ANumero, TCorrespondanceImport* ACorrespondance,
                              const TypeHandlerImportExport& AHandler);
  // Raises EImportInterrompu when the link of the import's calls is lost;
  // AEnCours: a call of the row went unanswered.
  void InterrompreSiLienPerdu(bool AEnCours);

  TBaseXiUTI* Base = nullptr;
  String IndicatifPortableParDefaut;
  bool AvertissementIdentificationDonne = false;
  bool AffecterFamilles = false;

  TChampImportString* ChampIdLDAP = nullptr;
  TChampImportString* ChampLogin = nullptr;
  TChampImportString* ChampCivilite = nullptr;
  TChampImportString* ChampNom = nullptr;
  TChampImportString* ChampPrenom = nullptr;
  TChampImportMotDePasseVN* ChampMotDePasse = nullptr;  // nil without the right
  TChampImportString* ChampMail = nullptr;
  TChampImportTelephone* ChampFixe = nullptr;
  TChampImportTelephonePortable* ChampPortable = nullptr;
  TChampImportExport* ChampIdentification = nullptr;  // a CAS, WS-Federation or SAML identifier, or login and name
  TChampImportString* ChampCAS = nullptr;
  TChampImportString* ChampNewCAS = nullptr;
  TChampImportString* ChampADFS = nullptr;
  TChampImportString* ChampNewADFS = nullptr;
  TChampImportString* ChampSAML = nullptr;
  TChampImportString* ChampNewSAML = nullptr;
  TChampImportFamillesUTI* ChampFamilles = nullptr;

private:
  void CompterErreurs(uint32_t AErreurs, bool ACree);
  // The simulation's checks of the user a row designates.
  void SimulerUtilisateur(int32_t ANumero, const String& ANom, const String& ALogin,
                          TCorrespondanceImport* ACorrespondance, const TypeHandlerImportExport& AHandler);
  bool EstRempli(TChampImportExport* AChamp, TCorrespondanceImport* ACorrespondance) const;
  // The identity columns (name, login, civility, first name, in that order)
  // whose value would change the user's: the import writes them, the
  // simulation names them for a super administrator.
  std::vector<TChampImportString*> IdentiteModifiee(const TypeUtilisateur& AUtilisateur) const;
  TRef<IInterface> Interface(const TGUID& AGuid) const;

  // Per error bit: the refusals for created users, for modified ones.
  std::map<uint32_t, std::pair<int32_t, int32_t>> FErreursEtapes;
  String FMotifEchecCreation;
};

} // namespace Quorlin
