// Named directories of the controller, kept in the "REPERTOIRES" element of
// its settings file, and the conversion of paths in texts between their real
// form and the placeholder form "|CODE|/x.bin".
#pragma once

#include "common/foundation/I_GestionnaireRepertoire.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"

#include <map>
#include <set>
#include <vector>

namespace Quorlin {

class TCustomFormateur;

QL_RESSOURCE(GestionnaireRepertoire, RS_OperationInterdite, u"Opération interdite")
QL_RESSOURCE(GestionnaireRepertoire, RS_CodeRepertoireInconnu,
             u"GererRepertoiresAlternatif ne fonctionne que sur un code connu")
QL_RESSOURCE(GestionnaireRepertoire, GestionnaireRepertoire_RS_DoublonsNonAutorises, u"Doublons non autorisés")

struct TypeInfosRepertoire {
  String Code;
  String Categorie;
  String PathAbsolu;  // without a trailing delimiter
  std::vector<String> PathAbsoluAlternatif;
  String Drive;

  // Ordinal order of PathAbsolu.
  static int32_t Compare(const TypeInfosRepertoire& AGauche, const TypeInfosRepertoire& ADroite);
};

// The drive part of a path: "X:" for a drive-letter path, the server and
// share of a UNC path, "/" for an absolute POSIX path, empty otherwise.
String DriveDuChemin(StringView APath);

class TGestionnaireRepertoire : public TImplemente<TObjetInterfacable, IGestionnaireRepertoire> {
  QL_CLASSE(TGestionnaireRepertoire, TObjetInterfacable)
public:
  // APersistance may be nil: nothing is then read or written.  Reads the
  // stored directories.
  explicit TGestionnaireRepertoire(IPersistanceParametresApplicatif* APersistance);

  void DefinirRepertoire(const String& ACode, const String& ACategorie, const String& APath,
                         bool ASansSauvegarde) override;
  void DefinirCheminsAlternatifs(const String& ACode, const std::vector<String>& APaths,
                                 bool ASansSauvegarde) override;
  void SupprimerRepertoire(const String& ACode) override;
  String GetChemin(const String& ACode) override;
  std::vector<String> GetCheminsAlternatifs(const String& ACode) override;
  String GetCodeCategorie(const String& ACategorie) override;
  String ExtraireCode(const String& ATexte) override;
  String ResoudreChemin(const String& ATexte) override;
  String EncoderChemin(const String& ATexte, bool ARegleRacine) override;
  void OperationInterdite() override;
  String ExporterCategoriesXml(const std::vector<String>& ACategories, int32_t ADerniereCategorie) override;
  int32_t GetValeurNonAffectee() override { return FValeurNonAffectee; }
  void Recharger() override;

protected:
  // Writes one directory of an exported category; refused in this class.
  virtual void EcrireRepertoireXml(TCustomFormateur* AFormateur, const String& APath);

private:
  void Sauvegarder();
  // Entries in ascending PathAbsolu order.
  std::vector<const TypeInfosRepertoire*> ParChemin() const;

  std::map<String, TypeInfosRepertoire> FRepertoires;  // by code, ordinal
  std::map<String, String> FCodesParChemin;            // PathAbsolu -> code, ordinal
  TRef<IPersistanceParametresApplicatif> FPersistance;
  std::set<String> FDrives;
  int32_t FValeurNonAffectee = 0;
};

} // namespace Quorlin
