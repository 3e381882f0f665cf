// Saved import formats: every setting of one import (the source's options,
// the mapping, the duplicated categories, the last file imported, a
// directory's connection and queries) kept as a property tree in an XML file
// of its own, named after the format, in a format folder.
#pragma once

#include "console/import/ImportExportSimulation.h"
#include "console/import/ImportExportView.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/Graphiques.h"
#include "platform/rtl/Offuscation.h"

#include <functional>

namespace Quorlin {

struct IGUIChoixFichier;

QL_RESSOURCE(FormatsImport, RS_FiltreFormatsImport, u"Fichiers de format d'import")
QL_RESSOURCE(FormatsImport, RS_OuvrirFormat, u"Ouvrir le format")
QL_RESSOURCE(FormatsImport, RS_EnregistrerFormatSous, u"Enregistrer le format sous")
QL_RESSOURCE(FormatsImport, RS_FichierDoitEtreAccessibleEnEcriture, u"Le fichier doit être accessible en écriture")
QL_RESSOURCE(FormatsImport, RS_FormatParDefaut, u"Format par défaut")

// A format's name as a window shows it: the default format's file name
// (ANomParDefaut) in words.
String NomFormatAffiche(const String& ANom, const String& ANomParDefaut);
// The name "Enregistrer" proposes for a format: its own, or a plain French
// one for the default format (whose file name is never shown).
QL_RESSOURCE(FormatsImport, RS_NomFormatPropose, u"Format d'import")
String NomFormatPropose(const String& ANom, const String& ANomParDefaut);
QL_RESSOURCE(FormatsImport, RS_SauvegardeImpossible, u"Sauvegarde impossible")
QL_RESSOURCE(FormatsImport, RS_FormatIllisible_SS, u"Le format \"%s\" ne peut pas être lu : %s")

inline constexpr char16_t KRacineFormatImport[] = u"IMPORT";
inline constexpr char16_t KExtensionFormatImport[] = u"XML";
inline constexpr char16_t KNoeudGeneralFormatImport[] = u"GENERAL";

// The tree of a format file, read into AProprietes (emptied first); false,
// the tree untouched, for text that is not well-formed XML or whose root is
// not exactly "IMPORT".  An unknown property tag raises from the reader.
bool LireOctetsFormatImport(const TBytes& AOctets, TProprietes* AProprietes);
// The bytes of a format file: the XML declaration, then "IMPORT" holding the tree.
TBytes OctetsFormatImport(TProprietes* AProprietes);

struct ILectureFormatImportExport : IInterface {
  QL_INTERFACE(ILectureFormatImportExport, IInterface, "{6B1F0C2E-5A47-4E0B-9C61-3D2A8F7E4B15}")
  virtual bool LireFormat(const String& ANom, TProprietes* AProprietes) = 0;
};

struct IGestionFormatImportExport : ILectureFormatImportExport {
  QL_INTERFACE(IGestionFormatImportExport, ILectureFormatImportExport, "{A83D5E71-2C09-4F6A-B4E2-71C5D09A3F68}")
  virtual bool ChargerFormat(const String& ANom, TProprietes* AProprietes) = 0;
  virtual bool EnregistrerFormat(const String& ANom, TProprietes* AProprietes) = 0;
  virtual bool EnregistrerFormatParDefaut(const String& ANom, uint8_t ATypeFormat, void* AReserve,
                                          TProprietes* AProprietes, bool AImplicite) = 0;
  // AOption and ARect (the asking button's place on screen) are for a
  // placement this console does not make.
  virtual bool ChoisirEtChargerFormat(int32_t AOption, const TRect& ARect, String& ANom, TProprietes* AProprietes) = 0;
  virtual bool ChoisirNomFormat(int32_t AOption, const TRect& ARect, String& ANom) = 0;
};

// How the manager shows an error: the message and the box's title (empty
// for the default one).  The screen wires it to its message service.
using TAfficheurErreurFormatImport = std::function<void(const String& AMessage, const String& ATitre)>;

class TGestionFormatImportExportDesUtilisateurs
    : public TImplemente<TObjetInterfacable, IGestionFormatImportExport> {
  QL_CLASSE(TGestionFormatImportExportDesUtilisateurs, TObjetInterfacable)
public:
  // FDossierFormats: ACheminFormat up to and including its last "/".
  TGestionFormatImportExportDesUtilisateurs(IGUIChoixFichier* AChoixFichier, const String& ACheminFormat,
                                            TAfficheurErreurFormatImport AAfficherErreur);

  String CheminFormat(const String& ANom) const;

  bool LireFormat(const String& ANom, TProprietes* AProprietes) override;
  bool ChargerFormat(const String& ANom, TProprietes* AProprietes) override { return LireFormat(ANom, AProprietes); }
  bool EnregistrerFormat(const String& ANom, TProprietes* AProprietes) override;
  // Writes nothing.
  bool EnregistrerFormatParDefaut(const String&, uint8_t, void*, TProprietes*, bool) override { return true; }
  bool ChoisirEtChargerFormat(int32_t AOption, const TRect& ARect, String& ANom, TProprietes* AProprietes) override;
  bool ChoisirNomFormat(int32_t AOption, const TRect& ARect, String& ANom) override;

  TRef<IGUIChoixFichier> FChoixFichier;
  String FDossierFormats;
  TAfficheurErreurFormatImport FAfficherErreur;

private:
  // False when the file cannot be read; what the chooser raised is shown
  // when ASignalerErreur (a format the administrator chose), else kept
  // quiet (the last format, looked for by itself).
  bool LireFichierFormat(const String& AChemin, TProprietes* AProprietes, bool ASignalerErreur);
};

// Puts a format into the import's views and collects the views' settings
// into a format.
class TImportExportSauvegardeFormat : public TObjet {
  QL_CLASSE(TImportExportSauvegardeFormat, TObjet)
public:
  TImportExportSauvegardeFormat();
  ~TImportExportSauvegardeFormat() override;

  void InitialiserLesParametresDImport(TProprietes* AContenu, TViewImportBase* AViewBase,
                                       TViewImportSimulation* AViewSource, TCorrespondanceImport* ACorresp);
  void InitialiserLaCorrespondance(TProprietes* AContenu, TViewImportBase* AViewBase,
                                   TViewImportSimulation* AViewSource, TCorrespondanceImport* ACorresp);
  void CollecterLesParametresDImport(TViewImportBase* AViewBase, TViewImportSimulation* AViewSource,
                                     TCorrespondanceImport* ACorresp, TProprietes* AContenu);

  std::unique_ptr<TProprietes> FProprietes;
};

// The connection settings of a directory source as its format keeps them in
// "GENERAL".  Written at version 4: the address, the root and the login
// enciphered, the password only when it is to be remembered.  Read from
// every version: 1 (login in clear, password ignored), 2 (plain strings, the
// login and password in their scrambled hexadecimal form), 3 and later
// (enciphered).  An entry that cannot be read stays empty.
struct TParametresConnexionFormatImport {
  static constexpr int32_t KVersion = 4;

  void Lire(TViewImportSimulation& AVue, TProprietes* AGeneral);
  void Ecrire(TViewImportSimulation& AVue, TProprietes* AGeneral) const;

  int32_t FVersionProprietes = KVersion;
  String FURLServeur;
  String FRacine;
  TypeLoginOffusque FLogin;
  TypeMotDePasseOffusque FPwd;
  bool FAnonyme = true;
  bool FMemoPwd = false;
};

// The directory queries of one table as its format keeps them in
// "REQUETES": "OBJET_<table>_<n>" for the n-th object class (n from 0, no
// gap), "FILTRE_<table>" for the filter.  Written enciphered; read as plain
// strings from formats older than version 3 (classes) or 4 (filter).
// Other tables' entries are kept.
struct TRequetesFormatImport {
  static constexpr char16_t KNoeud[] = u"REQUETES";

  void Lire(TViewImportSimulation& AVue, TProprietes* AContenu, const String& ANomTable, int32_t AVersion);
  void Ecrire(TViewImportSimulation& AVue, TProprietes* AContenu, const String& ANomTable) const;

  std::vector<String> FObjet;
  String FFiltre;
};

} // namespace Quorlin
