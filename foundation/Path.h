// One vocabulary for paths, files and folders.  Paths are Linux paths: "/"
// separates the parts, a path is absolute when it starts with "/", and a
// folder path may or may not end with "/".  "Exists" follows symbolic links.
#pragma once

#include "foundation/Temps.h"

#include "foundation/ObjetInterfacable.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(Path, RS_CaracteresInterdits_S, u"%0:s contient des caractères interdits.")
QL_RESSOURCE(Path, RS_CreationFichierTemporaireImpossible, u"Création fichier temporaire impossible")

// The run time's date-time: days since 1899-12-30, the fraction being the time of day.

struct TypeNomEtPlateformeDossierBin {
  String Nom;            // the application folder, ending with "/"
  String Plateforme;     // "win64" in a development layout, else empty
  String Configuration;  // the build configuration of a development layout, else empty
};

// The run time's string list, kept to what the system uses.
class TQLStringList : public TObjet {
  QL_CLASSE(TQLStringList, TObjet)
public:
  int32_t Add(StringView AChaine);
  int32_t Count() const { return static_cast<int32_t>(FChaines.size()); }
  const String& operator[](int32_t AIndex) const { return FChaines.at(static_cast<size_t>(AIndex)); }
  const std::vector<String>& Chaines() const { return FChaines; }
  int32_t IndexOf(StringView AChaine) const;
  void Clear() { FChaines.clear(); }
  // Every line followed by CR LF, as the files of the earlier programs.
  String Text() const;
  // Always UTF-8 with its byte-order mark.
  void SaveToFile(const String& AFichier) const;

private:
  std::vector<String> FChaines;
};

class TPath : public TClasseNonInstanciable {
public:
  // AFileName alone when ADirectory is empty or AFileName is absolute, else
  // the two joined by one "/".  AExpand makes the result absolute (from the
  // current folder, "." and ".." resolved by the text).
  static String Make(StringView ADirectory, StringView AFileName, bool AExpand = false);
  // Joins the non-empty elements; an absolute element starts over.  An
  // element holding '"', '<', '>' or '|' raises EArgumentException.
  static String Combine(std::initializer_list<StringView> AChemins);
  static String Combine(const std::vector<String>& AChemins);
  static bool Exists(StringView APath);
  // %NAME% replaced by the environment variable's value; unknown names are
  // left as they are.
  static String SubstituerVariablesDEnvironnement(StringView APath);
  // $TMPDIR or /tmp, ending with "/".
  static String DossierTemporaire();
  // Full path of the running program file.
  static String FichierProgramme();
  static String RepertoireApplication(bool AModule = false);
  static const TypeNomEtPlateformeDossierBin& InfosDossierApplication(bool AModule = false);
  static String RepertoireApplicationSousDossier(StringView ASousDossier, bool AModule = false);
  // The application-folder record for a program file: .../bin/X/win64/prog
  // is the development layout of configuration X.
  static TypeNomEtPlateformeDossierBin AnalyserDossierApplication(StringView ANomFichier);
};

class TFile : public TClasseNonInstanciable {
public:
  // 0 when the file is not found (or is not a regular file).
  static int64_t GetSize(StringView APath);
  // Local time of the last write; 0 when not found.
  static TDateTime LastWriteTime(StringView APath);
  // Equal sizes and contents.  EFOpenError when a file cannot be opened.
  static bool SameFile(StringView APath1, StringView APath2);
  // A bare file name taken in the current folder; a path with a folder part unchanged.
  static String ExpandName(StringView APath);
  // Tries to create (then removes) a file in the folder.
  static bool DroitReelDEcrireDansRepertoire(StringView APathRep);
  // Tries to open the existing file for writing; on failure the reason.
  static bool PossibiliteReelleDEcrireLeFichier(StringView ACheminComplet, String& ATexteErreur);
  // Prefix "_" GUID extension, in APathRep or the temporary folder.
  static String GetNomFichierTemporaire(StringView APathRep, StringView APrefixe, StringView AExtension);
  // Creates the file empty (never over an existing one); returns its path.
  static String CreerFichierTemporaire(StringView APathRep, StringView APrefixe, StringView AExtension);
};

class TDirectory : public TClasseNonInstanciable {
public:
  // Creates the whole chain; true when the path then exists.
  static bool CreateDirectory(StringView APath);
  static bool Exists(StringView APath);
  // Names of the sub-folders not beginning with ".", in the system's order.
  static std::unique_ptr<TQLStringList> GetDirectories(StringView APath);
  // Names of the entries matching AMasque ("*" and "?"; "*.*" is everything):
  // the non-folders, and the folders too unless AUniquementLesFichiers.
  static std::unique_ptr<TQLStringList> GetFiles(StringView APath, StringView AMasque,
                                                 bool AUniquementLesFichiers);
  // Deletes the first-level entries matching AFiltre, folders with all their
  // content.  A symbolic link is removed itself, never what it points to.
  // False when anything could not be deleted (the rest still is).
  static bool DeleteContent(StringView APath, StringView AFiltre);
  static bool Delete(StringView APath, bool ARecursive);
};

} // namespace Quorlin
