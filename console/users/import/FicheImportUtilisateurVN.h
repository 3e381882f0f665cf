// The directory import window for users: the directory dialog over the
// user base's import view, its formats saved among the users' formats.
#pragma once

#include "console/import/ldap/FicheImportLDAP.h"

namespace Quorlin {

struct IActualisable;
struct IGestionBaseUtilisateurs;
struct IGestionDroitsFonctionnelsAdmin;
struct IGUIChoixFichier;
struct ILienImport;

// An instance holds its own references to what it was given, so the view and format manager can be
// created from the members after the constructor's arguments are gone.
class TFicheImportUtilisateurVN : public TFicheImportLDAP {
  QL_CLASSE(TFicheImportUtilisateurVN, TFicheImportLDAP)
public:
  // AAppelant may be null, in which case nothing is refreshed after an import. ALien defaults to
  // null, and is then passed to the import view as null.
  TFicheImportUtilisateurVN(TComponent* AOwner, IActualisable* AAppelant, IGestionBaseUtilisateurs* AGestionBase,
                            IGestionDroitsFonctionnelsAdmin* ADroits, IInterface* AInfosPublication,
                            IGUIChoixFichier* AChoixFichier, ILienImport* ALien = nullptr);

  void CreerVueBase() override;
  void LibererVueBase() override;
  TRef<IGestionFormatImportExport> CreerGestionFormats(const String& ACheminFormat) override;
  bool ConfirmerEnregistrementFormat() override;
  void ApresImport() override;
  String GetNomFormatParDefaut() override { return u"Defaut_ImportUser"; }
  String GetCleFormat() override { return u"Format Import Utilisateur"; }

  TRef<IActualisable> FAppelant;
  // Cleared by LibererVueBase, unlike the other references, which stay until the window is
  // destroyed.
  TRef<IGestionBaseUtilisateurs> FGestionBase;
  TRef<IGestionDroitsFonctionnelsAdmin> FDroits;
  TRef<IInterface> FInfosPublication;
  // Serves the format files only; the import view does not receive it.
  TRef<IGUIChoixFichier> FChoixFichier;
  TRef<ILienImport> FLien;
};

} // namespace Quorlin
