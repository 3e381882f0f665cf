// The controller's user base: the in-memory base and its ".profils" file,
// opened at start-up, created when missing, put aside when unreadable,
// written back, replaced by an imported file or merged with another one.
// Every service of the controller reaches the user base through it.
//
// The file holds every account's credentials.  It and its rescue copies are
// for the service's account alone (0600); a file found readable by others is
// tightened at opening and the fact written to the system log.
#pragma once

#include "database/persistence/FichierNetBase.h"
#include "database/store/AccesDisqueMft.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "serialisation/InvocateurMultiple.h"

#include <ctime>
#include <functional>
#include <memory>

namespace Quorlin {

class TBaseXiUTI;
class TNetBaseUTI;
class TStream;
struct IDossierSpecial;
struct IInformationApplication;
struct IInstanciateurBase;
struct INotifieurEventImpactantSession;

QL_RESSOURCE(GestionBaseUtilisateurs, RS_LectureBaseUtilisateursImpossible_SS,
             u"Lecture de la base utilisateurs %s impossible (%s)")
QL_RESSOURCE(GestionBaseUtilisateurs, RS_FichierUtilisateursIllisible_SS,
             u"Lecture de la base utilisateurs %s impossible : %s\r\nChoisissez un fichier d'utilisateurs «\u00A0*.profils\u00A0» enregistré par le contrôleur (celui de son dossier de données ou d'une sauvegarde).")
QL_RESSOURCE(GestionBaseUtilisateurs, RS_FichierUtilisateursVide_S, u"le fichier %s est vide.")
QL_RESSOURCE(GestionBaseUtilisateurs, RS_PasUnFichierUtilisateurs_S,
             u"le fichier %s n'est pas un fichier d'utilisateurs du contrôleur.")
QL_RESSOURCE(GestionBaseUtilisateurs, RS_RelectureApresRemplacement,
             u"Erreur relecture fichier profils suite à remplacement")
QL_RESSOURCE(GestionBaseUtilisateurs, RS_ProblemeFichierProfils, u"problème fichier profils")
QL_RESSOURCE(GestionBaseUtilisateurs, RS_EnregistrementBaseUtilisateursImpossible_SS,
             u"Enregistrement de la base utilisateurs %s impossible (%s)")
QL_RESSOURCE(GestionBaseUtilisateurs, RS_CopieIllisibleImpossible_SS,
             u"Le fichier profils illisible %s n'a pas pu être mis de côté (%s) : il est laissé tel quel.")
QL_RESSOURCE(GestionBaseUtilisateurs, RS_CreationSurIllisibleRefusee_S,
             u"Le fichier profils illisible a été mis de côté sous %s ; aucune base vide n'est créée à sa place.")
QL_RESSOURCE(GestionBaseUtilisateurs, RS_DroitsFichierResserres_S,
             u"Le fichier profils %s était lisible par d'autres comptes : ses droits ont été restreints au compte du "
             u"service.")

// The name the controller gives its base; the extension becomes ".profils".
inline constexpr const char16_t* NomFichierBaseUtilisateursControleur = u"Ruvuvere.Aut";

// After a new base and its engine exist; before they are freed.
QL_EVENEMENT(TEvenementCreationBaseUtilisateurs, TBaseXiUTI*, TNetBaseUTI*)
QL_EVENEMENT(TEvenementLiberationBaseUtilisateurs, TBaseXiUTI*, TNetBaseUTI*)

// OuvrirBase's results.
enum TypeResultatOuvertureBaseUtilisateurs : int32_t {
  robuSansFichier = 0,        // no file name configured; nothing done
  robuLue = 1,                // the existing file was read
  robuIllisibleRecreee = 2,   // unreadable: put aside, a new empty file created
  robuEchec = 3,              // locked, or unreadable and nothing created
  robuCreee = 4,              // there was no file: a new empty one created
  robuCreationImpossible = 5, // there was no file and none could be created
  robuEnregistrementEchoue = 6,
};

struct IGestionBaseUtilisateurs : IInterface {
  QL_INTERFACE(IGestionBaseUtilisateurs, IInterface, "{56456DC1-F35D-45B6-9B82-E6DA9D29EDFE}")
  virtual TRef<IInformationApplication> InformationApplication() = 0;
  virtual TBaseXiUTI* BaseXiUTI() = 0;
  virtual bool BaseDeTravailCreee() = 0;
  virtual bool OptionConstruction() = 0;
};

struct IGestionNetBaseUtilisateurs : IGestionBaseUtilisateurs {
  QL_INTERFACE(IGestionNetBaseUtilisateurs, IGestionBaseUtilisateurs, "{783C5CAB-2AAC-4BDD-9289-F35B5E566B7A}")
  virtual TNetBaseUTI* NetBaseUTI() = 0;
  virtual String GetNomFichier() = 0;
  virtual void SetNomFichier(const String& ANom) = 0;
  virtual TGestionnaireInvocateursMultiples* InvocateursMultiples() = 0;
  virtual void CreerBase() = 0;
  virtual void LibererBase() = 0;
  // The caller owns both.
  virtual void CreerBaseDeTravail(TBaseXiUTI*& ABase, TNetBaseUTI*& ANetBase) = 0;
  virtual int32_t OuvrirBase(bool AEnregistrer, bool AOptionCreation, bool AOptionLecture) = 0;
  virtual void EcrireDansFlux(TStream* AFlux) = 0;
  virtual void LireDepuisFlux(TStream* AFlux) = 0;
  virtual bool RemplacerBase(const String& ANomFichier) = 0;
  // ARefus, when given, receives what the base refused, one record a line
  // with its reason (empty: nothing).
  virtual bool FusionnerBase(const String& ANomFichier, bool AAvecPolitiquesSecurite, String* ARefus = nullptr) = 0;
  virtual bool Enregistrer() = 0;
  // The open file's stream; nil when no file is open.
  virtual TStream* FluxFichier() = 0;
};

class TGestionBaseUtilisateurs : public TImplemente<TObjetInterfacable, IGestionNetBaseUtilisateurs> {
  QL_CLASSE(TGestionBaseUtilisateurs, TObjetInterfacable)
public:
  // The file path is set only when both the folder provider and the name
  // are given: the name's extension becomes ".profils", in the data folder.
  TGestionBaseUtilisateurs(IInformationApplication* AInformationApplication, IInstanciateurBase* AInstanciateur,
                           TGestionnaireInvocateursMultiples* AInvocateursMultiples,
                           INotifieurEventImpactantSession* ANotifieurEventImpactantSession,
                           IDossierSpecial* ADossierSpecial, const String& ANomFichier, bool AOptionConstruction);
  ~TGestionBaseUtilisateurs() override;

  // Whether an unreadable file, once put aside, is replaced by a new empty
  // base.  Off unless the administrator asks for it: an empty base shuts
  // every user out and lets a first-connection administrator in.
  void DefinirCreationSurFichierIllisible(bool AAutorisee) { FCreationSurFichierIllisible = AAutorisee; }
  // The disk the rescue copies go through (a test's, to make it fail).
  void DefinirAccesDisque(std::shared_ptr<TAccesDisqueMft> AAcces);
  // The local time that names rescue copies (a test's clock).
  void DefinirHorloge(std::function<std::time_t()> AHorloge) { FHorloge = std::move(AHorloge); }
  // The messages OuvrirBase shows as errors (the start-up reads them).
  const String& DernierMessage() const { return FDernierMessage; }

  // IGestionBaseUtilisateurs
  TRef<IInformationApplication> InformationApplication() override;
  TBaseXiUTI* BaseXiUTI() override { return FBaseXiUTI; }
  bool BaseDeTravailCreee() override { return FBaseDeTravailCreee; }
  bool OptionConstruction() override { return FOptionConstruction; }

  // IGestionNetBaseUtilisateurs
  TNetBaseUTI* NetBaseUTI() override { return FNetBaseUTI; }
  String GetNomFichier() override { return FNomFichier; }
  void SetNomFichier(const String& ANom) override { FNomFichier = ANom; }
  TGestionnaireInvocateursMultiples* InvocateursMultiples() override { return FInvocateursMultiples; }
  void CreerBase() override;
  void LibererBase() override;
  void CreerBaseDeTravail(TBaseXiUTI*& ABase, TNetBaseUTI*& ANetBase) override;
  int32_t OuvrirBase(bool AEnregistrer, bool AOptionCreation, bool AOptionLecture) override;
  void EcrireDansFlux(TStream* AFlux) override;
  void LireDepuisFlux(TStream* AFlux) override;
  bool RemplacerBase(const String& ANomFichier) override;
  bool FusionnerBase(const String& ANomFichier, bool AAvecPolitiquesSecurite, String* ARefus = nullptr) override;
  bool Enregistrer() override;
  // The same; ACause: why the write failed.
  bool Enregistrer(String& ACause);
  TStream* FluxFichier() override;

private:
  // 0 read, 1 locked, 2 unreadable.
  int32_t LireFichier(const String& ANomFichier, bool AOptionLecture,
                      const std::vector<TypeModeOuvertureFichier>& AModes, String& AMessage);
  bool CreerFichier(bool AOptionCreation, String& AMessage);
  // The rescue copy's name, or empty when it could not be made whole.
  String CopierFichierIllisible(String& AMessage);
  void RestreindreDroitsFichier();
  void InstancierBase(uint32_t AIdent, TBaseXiUTI*& ABase, TNetBaseUTI*& ANetBase);

  TRef<IInformationApplication> FInformationApplication;
  TRef<IInstanciateurBase> FInstanciateur;
  String FNomFichier;
  bool FBaseDeTravailCreee = false;
  bool FOptionConstruction = false;
  TBaseXiUTI* FBaseXiUTI = nullptr;
  TNetBaseUTI* FNetBaseUTI = nullptr;
  TGestionnaireInvocateursMultiples* FInvocateursMultiples = nullptr;
  TRef<INotifieurEventImpactantSession> FNotifieurEventImpactantSession;
  bool FCreationSurFichierIllisible = false;
  std::shared_ptr<TAccesDisqueMft> FAcces;
  std::function<std::time_t()> FHorloge;
  String FDernierMessage;
};

} // namespace Quorlin
