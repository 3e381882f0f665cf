// The user imports of an administered controller, as the users page hands
// them to the user list: a text file or the clipboard through the text
// import window, a directory through the directory import window.  The
// three references given at creation reach the user-base import view
// unchanged.
#pragma once

#include "common/foundation/DossierSpecial.h"
#include "console/import/ImportExportTxt.h"
#include "console/users/affichage/EcrListeUtilisateurs.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/DialoguesFichiers.h"

namespace Quorlin {

struct IActualisable;
struct IGestionBaseUtilisateurs;
struct IGestionDroitsFonctionnelsAdmin;
struct IGUIChoixFichier;
struct ILienImport;
class TCustomForm;
class TGestionServeurAdministreRoduruzivaVN;

struct IGestionImportUtilisateurs : IInterface {
  QL_INTERFACE(IGestionImportUtilisateurs, IInterface, "{AFB13A78-5448-42D5-9FDC-0C0C2BC12D52}")
  virtual void ImporterLDAP(IActualisable* AAppelant) = 0;
  virtual void ImporterTexte(IActualisable* AAppelant, bool APressePapiers) = 0;
};

// The options of the local chooser of format and source files.
inline constexpr uint32_t KOptionsChoixFichierImport = 0x80004;

// The user list's import hooks over a manager; none without one (the list
// then hides its import buttons).
TypeImportsListeUtilisateurs ImportsListeUtilisateurs(IGestionImportUtilisateurs* AGestion);

class TGestionImportUtilisateurs : public TImplemente<TObjetInterfacable, IGestionImportUtilisateurs> {
  QL_CLASSE(TGestionImportUtilisateurs, TObjetInterfacable)
public:
  TGestionImportUtilisateurs(IGestionBaseUtilisateurs* AGestionBase, IGestionDroitsFonctionnelsAdmin* ADroits,
                             IInterface* AInfosPublication);
  ~TGestionImportUtilisateurs() override;

  void ImporterLDAP(IActualisable* AAppelant) override;
  // A file import first asks for the source file: the window is not shown
  // when that is cancelled.
  void ImporterTexte(IActualisable* AAppelant, bool APressePapiers) override;

  // Where the format files are chosen, read and written.
  virtual TRef<IGUIChoixFichier> CreerChoixFichier();
  // The source file is always chosen on this machine.
  virtual TRef<IGUIChoixFichier> CreerChoixFichierSource();
  // Shows an import window modally (a test answers in its place).
  virtual void ExecuterFiche(TCustomForm* AFiche);
  // The special folders that name where the default format is proposed;
  // nil: the application's own.
  virtual TRef<IDossierSpecial> CreerDossierSpecialFormats() { return TRef<IDossierSpecial>(); }
  // The link of the imports' calls, whose loss stops an import; nil: none
  // is watched.
  virtual TRef<ILienImport> CreerLien();

  // The 0x80004 options as the local dialogs read them.
  static TOpenOptions OptionsChoixFichierLocal();

  TRef<IGestionBaseUtilisateurs> FGestionBase;
  TRef<IGestionDroitsFonctionnelsAdmin> FDroits;
  TRef<IInterface> FInfosPublication;
  // The clipboard's text for a clipboard import; the system's clipboard
  // unless replaced.
  TLecteurPressePapiers FLecteurPressePapiers;
};

// The administered controller's variant: format files are chosen where the
// controller runs (through its remote explorer when it runs elsewhere).
class TGestionImportUtilisateursAdminRoduruziva : public TGestionImportUtilisateurs {
  QL_CLASSE(TGestionImportUtilisateursAdminRoduruziva, TGestionImportUtilisateurs)
public:
  TGestionImportUtilisateursAdminRoduruziva(TGestionServeurAdministreRoduruzivaVN* AServeur,
                                            IGestionBaseUtilisateurs* AGestionBase,
                                            IGestionDroitsFonctionnelsAdmin* ADroits, IInterface* AInfosPublication);

  TRef<IGUIChoixFichier> CreerChoixFichier() override;
  // On another machine, the console's folder named on the controller's
  // machine, where its chooser reads and writes the formats, and made there.
  TRef<IDossierSpecial> CreerDossierSpecialFormats() override;
  // The controller's administration link, as it stands when an import
  // starts.
  TRef<ILienImport> CreerLien() override;

  TGestionServeurAdministreRoduruzivaVN* FServeur;
};

} // namespace Quorlin
