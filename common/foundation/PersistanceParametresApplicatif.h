// An application's settings in an XML file (".xcfg"): a root "ROOT" with one
// section element per feature, each with its "VERSION".  The file is read and
// saved under a lock shared by every process of the machine; a file that does
// not parse is set aside with a report instead of being lost; a save never
// overwrites changes another process made meanwhile when the owner asked to
// be told of them; and the file can be watched for such changes.
#pragma once

#include "common/foundation/DossierSpecial.h"
#include "common/foundation/RecuperateurConfiguration.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/Version.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Interface.h"
#include "platform/systeme/VerrouFichier.h"
#include "platform/xml/DomXml.h"

#include <cstdint>
#include <map>
#include <optional>

namespace Quorlin {

struct IPersistanceParametresApplicatif : IInterface {
  QL_INTERFACE(IPersistanceParametresApplicatif, IInterface, "{82CD5F7D-0452-4735-A581-B3FB0563599B}")
  virtual TDocumentXml GetDocument() = 0;
  // The root's "VERSION" attribute; EConvertError when a part is not a number.
  virtual TypeVersion GetVersion() = 0;
  // True while a set-aside copy of a corrupted file exists.
  virtual bool GetCorrompu() = 0;
  // Sets the root's "VERSION" and saves.  False when the file changed outside
  // and the owner's handler was told instead.  Raises on I/O errors.
  virtual bool EcrireFichier() = 0;
  virtual void LireFichier() = 0;
  // The root element; nil without document.
  virtual TNoeudXml GetNodeRoot() = 0;
  // The first node the name (an XPath expression) selects under the root,
  // or, failing that, under the shared document's root (AModele True).
  // AVersion is its "VERSION" attribute, 1 when absent or not a number.
  virtual bool AtteindreNoeud(const String& ANom, TNoeudXml& ANoeud, bool& AModele, int32_t& AVersion) = 0;
  // The node the name selects, removed first when ARecreer, added at the end
  // of the root when missing; "VERSION" set when AVersion is not 0.
  virtual TNoeudXml AjouterNoeud(const String& ANom, int32_t AVersion, bool ARecreer) = 0;
  // Keeps a dated copy of the file first when asked (never overwriting one),
  // then starts again from an empty document and saves it.
  virtual void ReInitialiserDocument(bool AConserverAncienFichier) = 0;
  // Deletes the set-aside copies of corrupted files and their reports.
  virtual void EffacerCorruption() = 0;
  virtual TypeNiveauDossierSpecial GetNiveauDossierSpecial() = 0;
};

// Implemented by the owner of a persistence: the file changed outside since
// it was last loaded or saved.  AEcritureEnCours: a save was just refused for
// that reason (False: the watch noticed it).
struct ITraitementModifExternePersistanceApplicatif : IInterface {
  QL_INTERFACE(ITraitementModifExternePersistanceApplicatif, IInterface,
               "{B2B39174-D995-49C5-A17D-9C3D134F5C90}")
  virtual void SurModificationExterne(IPersistanceParametresApplicatif* APersistance, bool AEcritureEnCours) = 0;
};

// A settings file that several programs share.
struct IPersistanceParametresApplicatifPartages : IPersistanceParametresApplicatif {
  QL_INTERFACE(IPersistanceParametresApplicatifPartages, IPersistanceParametresApplicatif,
               "{76CCBBE6-85EA-4B28-BD3C-FD9754753B9A}")
  virtual TRef<ITraitementModifExternePersistanceApplicatif> GetTraitementModifExterne() = 0;
  virtual void SetTraitementModifExterne(ITraitementModifExternePersistanceApplicatif* ATraitement) = 0;
  virtual bool GetAvecServiceQuorlinSurveillance() = 0;
  // Watches the file at idle time on the main thread.
  virtual void SetAvecServiceQuorlinSurveillance(bool AAvecServiceQuorlin) = 0;
  // Tells the handler when the file changed since it was last seen.
  virtual void VerifierModifExterne() = 0;
};

struct IListePersistanceParametresApplicatif : IInterface {
  QL_INTERFACE(IListePersistanceParametresApplicatif, IInterface, "{B2EA519B-0992-4FCB-A983-1B7EDE147D27}")
  // Nil when no file of that level was added.
  virtual TRef<IPersistanceParametresApplicatif> Persistance(TypeNiveauDossierSpecial ANiveau) = 0;
  // Files the persistence under its own level; raises EListError when that
  // level is already filled.
  virtual void Ajouter(IPersistanceParametresApplicatif* APersistance) = 0;
};

class TListePersistanceParametresApplicatif
    : public TImplemente<TObjetInterfacable, IListePersistanceParametresApplicatif> {
  QL_CLASSE(TListePersistanceParametresApplicatif, TObjetInterfacable)
public:
  TRef<IPersistanceParametresApplicatif> Persistance(TypeNiveauDossierSpecial ANiveau) override;
  void Ajouter(IPersistanceParametresApplicatif* APersistance) override;

private:
  std::map<TypeNiveauDossierSpecial, TRef<IPersistanceParametresApplicatif>> FPersistances;
};

struct IServiceQuorlinSurveillantModificationFichier;

class TPersistanceParametresApplicatif
    : public TImplemente<TObjetInterfacable, IPersistanceParametresApplicatifPartages> {
  QL_CLASSE(TPersistanceParametresApplicatif, TObjetInterfacable)
public:
  // AChemin names the file; a folder (ending with a separator) takes the
  // executable's name with ".xcfg"; empty, the executable's path with
  // ".xcfg".  Loads the file at once.
  TPersistanceParametresApplicatif(const String& AChemin, IRecuperateurConfiguration* AFournisseur,
                                   const String& ATexteVersion,
                                   TypeNiveauDossierSpecial ANiveau = TypeNiveauDossierSpecial::NDS_Application);
  ~TPersistanceParametresApplicatif() override;

  // The version is the application's.
  static TPersistanceParametresApplicatif* Create(IInformationApplication* AInformation, const String& AChemin,
                                                  IRecuperateurConfiguration* AFournisseur);
  // "config.xcfg" in the level's folder of the common data, under the
  // distribution country's folder (created when missing).
  static TPersistanceParametresApplicatif* CreateDansDossier(IInformationApplication* AInformation,
                                                             IDossierSpecial* ADossierSpecial,
                                                             TypeNiveauDossierSpecial ANiveau,
                                                             const String& ASousDossier,
                                                             IRecuperateurConfiguration* AFournisseur);
  // The executable's name (with "_" + the "ForcerSuffixeXFCGApp" parameter
  // when given) and ".xcfg" in the application's data folder.
  static TPersistanceParametresApplicatif* CreatePourApplication(IInformationApplication* AInformation,
                                                                 IDossierSpecial* ADossierSpecial,
                                                                 IRecuperateurConfiguration* AFournisseur);

  TDocumentXml GetDocument() override { return FDocument; }
  TypeVersion GetVersion() override;
  bool GetCorrompu() override { return FCorrompu; }
  bool EcrireFichier() override;
  void LireFichier() override;
  TNoeudXml GetNodeRoot() override;
  bool AtteindreNoeud(const String& ANom, TNoeudXml& ANoeud, bool& AModele, int32_t& AVersion) override;
  TNoeudXml AjouterNoeud(const String& ANom, int32_t AVersion, bool ARecreer) override;
  void ReInitialiserDocument(bool AConserverAncienFichier) override;
  void EffacerCorruption() override;
  TypeNiveauDossierSpecial GetNiveauDossierSpecial() override { return FNiveau; }

  TRef<ITraitementModifExternePersistanceApplicatif> GetTraitementModifExterne() override {
    return FTraitementModifExterne;
  }
  void SetTraitementModifExterne(ITraitementModifExternePersistanceApplicatif* ATraitement) override {
    FTraitementModifExterne = ATraitement;
  }
  bool GetAvecServiceQuorlinSurveillance() override { return bool(FSurveillant); }
  void SetAvecServiceQuorlinSurveillance(bool AAvecServiceQuorlin) override;
  void VerifierModifExterne() override;

  const String& Chemin() const { return FChemin; }
  // How long loading and saving wait for another process's lock before they
  // raise (10 s unless changed).
  void SetDelaiVerrou(uint32_t ADelaiMs) { FDelaiVerrouMs = ADelaiMs; }
  // The set-aside copies of corrupted files, oldest first.
  std::vector<String> CopiesCorrompues() const;
  // "config_yyyy_mm_dd_hh_nn.xcfg" for the present minute.
  String NomCopieDatee() const;

  // "yyyy_mm_dd_hh_nn" (and "_ss" with ASecondes) of the local clock.
  static String HorodatageCopie(bool ASecondes);
  static String NomFichierCorrompu(const String& AChemin, StringView AHorodatage);

private:
  // The file's identity: inode, size, last-write time in ns.
  struct TEmpreinteFichier {
    uint64_t Dev = 0, Ino = 0, Taille = 0;
    int64_t MtimeNs = 0;
    bool operator==(const TEmpreinteFichier&) const = default;
  };
  std::optional<TEmpreinteFichier> EmpreinteActuelle() const;
  bool FichierModifie();
  void InitialiserDocument();
  void CreerDossierFichier();
  void EffacerTemporairesAbandonnes();
  TNoeudXml GetRacinePartagee();
  void MettreDeCote(const String& ACause);

  TRef<IRecuperateurConfiguration> FFournisseurPartage;
  TypeNiveauDossierSpecial FNiveau;
  TDocumentXml FDocument;
  TDocumentXml FDocumentPartage;
  bool FDocumentPartageDemande = false;
  String FChemin;
  String FTexteVersion;
  TVerrouFichier FVerrou;
  TRef<ITraitementModifExternePersistanceApplicatif> FTraitementModifExterne;
  TRef<IServiceQuorlinSurveillantModificationFichier> FSurveillant;
  std::optional<TEmpreinteFichier> FDateFichier;  // none: the file did not exist
  bool FCorrompu = false;
  uint32_t FDelaiVerrouMs = TVerrouFichier::KDelaiDefautMs;
};

} // namespace Quorlin
