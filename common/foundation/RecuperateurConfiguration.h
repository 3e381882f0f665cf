// One XML model of the controller's settings per program version, in the
// "Modeles" folder, so that a newer version can start from the configuration
// an older one saved.
#pragma once

#include "common/foundation/DossierSpecial.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/xml/DomXml.h"

namespace Quorlin {

struct IRecuperateurConfiguration : IInterface {
  QL_INTERFACE(IRecuperateurConfiguration, IInterface, "{4DCE8772-2590-4388-B0B2-A5654DC7D69C}")
  // Saves the document as the running version's model.
  virtual void SauverModele(const TDocumentXml& ADocument) = 0;
  // The most recent model of an earlier version; nil when there is none or
  // it cannot be read.
  virtual TDocumentXml ChargerModeleAnterieur() = 0;
};

class TRecuperateurConfiguration : public TImplemente<TObjetInterfacable, IRecuperateurConfiguration> {
  QL_CLASSE(TRecuperateurConfiguration, TObjetInterfacable)
public:
  // AInformationApplication may be nil.  Moves the models left in the
  // application's folder by older versions into the models folder.
  TRecuperateurConfiguration(IInformationApplication* AInformationApplication, IDossierSpecial* ADossierSpecial);

  // Empty when the folder cannot be computed: no model is then saved or found.
  virtual String GetRepertoireModeles();
  // "<major>_<minor>.mxcfg" of the commercial version; the folder alone
  // without application information.
  virtual String GetFichierModeleCourant();
  virtual bool ChercherModeleAnterieur(String& AFichier);
  void SauverModele(const TDocumentXml& ADocument) override;
  TDocumentXml ChargerModeleAnterieur() override;

private:
  void DeplacerAnciensModeles();

  TRef<IInformationApplication> FInformationApplication;
  TRef<IDossierSpecial> FDossierSpecial;
};

} // namespace Quorlin
