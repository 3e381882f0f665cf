// An application settings file in XML, as the services that keep a section
// of it see it, and the list of the program's settings files by folder
// level.  The file-backed implementations belong to the settings store; this
// declaration is what the sections' owners rely on.
#pragma once

#include "application/DossierSpecial.h"
#include "console/foundation/Version.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Interface.h"
#include "platform/xml/DomXml.h"

#include <cstdint>
#include <map>

namespace Quorlin {

struct IPersistanceParametresApplicatif : IInterface {
  QL_INTERFACE(IPersistanceParametresApplicatif, IInterface, "{82CD5F7D-0452-4735-A581-B3FB0563599B}")
  virtual TDocumentXml GetDocument() = 0;
  // The root's "VERSION" attribute.
  virtual TypeVersion GetVersionFichier() = 0;
  // True when a ".corrompu" copy of the file exists.
  virtual bool GetCorrompu() = 0;
  // Sets "VERSION" and writes the file; true when it was written.
  virtual bool Enregistrer() = 0;
  virtual void Charger() = 0;
  // The document element of the loaded document; nil when there is none.
  virtual TNoeudXml GetRacine() = 0;
  // True when the root has a child ANom in the application's own document
  // or, failing that, in the shared one (APartage true).  AVersion is its
  // "VERSION" attribute, 1 when absent or not a number.
  virtual bool ChercherNoeud(const String& ANom, TNoeudXml& ANoeud, bool& APartage, int32_t& AVersion) = 0;
  // The root's child ANom for writing: removed first when ARecreer, added
  // when missing; its "VERSION" attribute set to AVersion when not 0.
  virtual void NoeudParametres(TNoeudXml& ANoeud, const String& ANom, int32_t AVersion, bool ARecreer) = 0;
  // A copy of the file named with the date ("yyyy_mm_dd_hh_nn").
  virtual void SauvegarderCopieDatee() = 0;
  virtual void EffacerMarqueCorruption() = 0;
  // The folder level of the file.
  virtual TypeNiveauDossierSpecial GetNiveau() = 0;
};

struct IPersistanceParametresApplicatifPartages;

// Told when another program changed a shared settings file.
struct ITraitementModifExternePersistanceApplicatif : IInterface {
  QL_INTERFACE(ITraitementModifExternePersistanceApplicatif, IInterface,
               "{B2B39174-D995-49C5-A17D-9C3D134F5C90}")
  virtual void TraiterModificationExterne(IPersistanceParametresApplicatifPartages* APersistance) = 0;
};

// A settings file that several programs share, watched for the changes the
// others make.
struct IPersistanceParametresApplicatifPartages : IPersistanceParametresApplicatif {
  QL_INTERFACE(IPersistanceParametresApplicatifPartages, IPersistanceParametresApplicatif,
               "{76CCBBE6-85EA-4B28-BD3C-FD9754753B9A}")
  virtual TRef<ITraitementModifExternePersistanceApplicatif> GetTraitementModifExterne() = 0;
  virtual void SetTraitementModifExterne(ITraitementModifExternePersistanceApplicatif* ATraitement) = 0;
  virtual bool SurveillanceActive() = 0;
  // Watches the file for changes of its last-write time.
  virtual void SetSurveillance(bool AActive) = 0;
  virtual void VerifierModificationExterne() = 0;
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

} // namespace Quorlin
