// Choosers of files and folders, local or on the administered machine, and
// the file types their dialogs offer.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Interface.h"

#include <vector>

namespace Quorlin {

QL_RESSOURCE(I_GUISystemeFichiers, I_GUISystemeFichiers_RS_FiltreTous, u"Tous les fichiers")

// One file type of a dialog.
struct TypeDefinitionFiltre {
  String Titre;
  String Extension;  // with its dot: ".xml"
  // The title of the group of types it belongs to; empty for none.
  String TitreRegroupement;

  static TypeDefinitionFiltre Create(const String& ATitre, const String& AExtension, const String& ATitreRegroupement);
  void Init(const String& ATitre, const String& AExtension, const String& ATitreRegroupement);
};

// The file types of one dialog, in display order.
struct TypeDefinitionsFiltre {
  std::vector<TypeDefinitionFiltre> FDefinitions;
  // An entry for all types, which shows every listed type.
  bool FAvecFiltreTous = false;

  static TypeDefinitionsFiltre Create(std::vector<TypeDefinitionFiltre> ADefinitions, bool AAvecFiltreTous);
  int32_t NombreFiltres() const { return int32_t(FDefinitions.size()); }
  TypeDefinitionFiltre Get(int32_t AIndice) const { return FDefinitions.at(size_t(AIndice)); }
  // The entry for all types, when asked for and there are two types or more.
  bool TryContruireFiltreTous(TypeDefinitionFiltre& ADefinition) const;
  // The dialog's filter: pairs of a text and a pattern separated by "|".
  String ConstruireChaineFiltre() const;
  // Moves the first type of that extension (case ignored) to the front.
  void MettreEnPremierLExtension(const String& AExtension);
};

struct IGUIChoixFichier : IInterface {
  QL_INTERFACE(IGUIChoixFichier, IInterface, "{C58937EB-4F8B-400F-88D7-1285A3A1241B}")
  virtual bool ChoisirFichierAOuvrir(String& AChemin, int32_t AOption, const String& ATitre, const String& ALibelleBouton,
                                     const String& ADossierInitial, const String& AExtension,
                                     const TypeDefinitionsFiltre& AFiltres) = 0;
  virtual bool FichierUtilisable(const String& AChemin, bool AEnEcriture) = 0;
  virtual bool LireFichier(const String& AChemin, TBytes& AOctets) = 0;
  virtual bool ChoisirFichierAEnregistrer(String& AChemin, int32_t AOption, const String& ATitre,
                                          const String& ALibelleBouton, const String& ADossierInitial,
                                          const String& AExtension, const TypeDefinitionsFiltre& AFiltres) = 0;
  virtual bool EcrireFichier(const String& AChemin, const TBytes& AOctets) = 0;
};

struct IGUIChoixRepertoire : IInterface {
  QL_INTERFACE(IGUIChoixRepertoire, IInterface, "{2FFB6BE1-86E4-446E-A651-282CC3381B07}")
  virtual bool ChoisirRepertoire(String& AChemin, int32_t AOption, const String& ATitre, const String& ALibelleBouton) = 0;
  virtual bool RepertoireUtilisable(const String& AChemin, bool AEnEcriture) = 0;
  virtual void OuvrirRepertoire(const String& AChemin) = 0;
};

// The remote choosers keep this text and hand it to their dialog.
struct IGUISystemeFichiersADistance : IInterface {
  QL_INTERFACE(IGUISystemeFichiersADistance, IInterface, "{9A5A8F59-2A24-4A18-94CA-6F50F1058065}")
  virtual void SetContexteDistant(const String& AContexte) = 0;
};

} // namespace Quorlin
