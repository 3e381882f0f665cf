// The process's spell checker as the console's editors see it: one checker,
// installed at start-up in TSpellQuorlin and fetched anew at every use, the
// errors it reports, and the languages it knows with their custom word lists
// (one "default.dic" per language folder).  Callers never hold the checker:
// without one installed they do nothing spelling-related.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Interface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorlin {

struct IPersistanceEtatActivationCorrecteur;

QL_RESSOURCE(I_SpellQuorlin, I_SpellQuorlin_RS_DefaultDetected, u"(par défaut)")
QL_RESSOURCE(I_SpellQuorlin, I_SpellQuorlin_RS_SpellCheckerNotSupported_l1,
             u"Le chargement du correcteur pour la langue « %s » a échoué.")
QL_RESSOURCE(I_SpellQuorlin, I_SpellQuorlin_RS_SpellCheckerNotSupported_l2,
             u"Soit la langue a été installée sans son module de correcteur orthographique soit des mises à jour "
             u"sont en attente.")
QL_RESSOURCE(I_SpellQuorlin, I_SpellQuorlin_RS_SpellCheckerNotSupported_l3,
             u"Rendez-vous dans les <a href=\"%s\">Paramètres des langues</a> du système pour régler le problème.")

// What the checker advises for an error (the values spelling services use).
enum TypeCorrectiveAction : uint8_t {
  caAucune = 0,       // nothing to offer
  caSuggestions = 1,  // ask for suggestions (a misspelt word)
  caRemplacer = 2,    // replace by the one suggestion
  caSupprimer = 3     // delete (a repeated word)
};

struct TSpellingErrorRec {
  uint32_t Start = 0;  // 0-based, in the checked text where a CR LF counts one
  uint32_t Length = 0;
  TypeCorrectiveAction CorrectiveAction = caAucune;
  String Word;         // the erroneous text, in lower case
};
using TSpellingErrors = std::vector<TSpellingErrorRec>;

// One language the checker knows, and its custom word list.
class TFileDicObj : public TObjet {
  QL_CLASSE(TFileDicObj, TObjet)
public:
  // The first line of the file when it holds "#LID", kept apart from the words.
  String DicFileHeaderLangID;
  String DictLangName;  // language tag ("fr-FR"), the name of its folder
  String UIName;        // the language's name shown to users
  String FilePath;      // the word-list file; empty when the language has none
  // The words in file order.  Compared without regard to case (IndexOf).
  std::vector<String> FileLines;
  bool Modified = false;  // set by the editor when the words changed
  bool Default = false;   // the user's first preferred interface language
  bool RepertoireDicoIdentifie = true;  // the folder was found at the last scan

  bool DicIsPresent() const;
  bool IsALang() const { return !UIName.empty(); }
  // When the file exists: its lines replace the words, a first "#LID" line
  // going to DicFileHeaderLangID.  A missing file changes nothing.
  void LoadDic();
  // Writes the words to FilePath as they stand, in UTF-8 (the caller puts
  // the header line back first when there is one), replacing the whole file
  // at once.
  // Raises EFCreateError when it cannot be written.
  void SaveDic();
  // Index of the word, without regard to case; -1 when absent.
  int32_t IndexOf(StringView AMot) const;
};
using TListeFileDicObj = std::vector<std::unique_ptr<TFileDicObj>>;

// Reads the bytes of a word-list file as LoadDic does (encoding from a
// byte-order mark, UTF-8 without one; lines split at CR, LF or CR LF):
// AEntete gets a first line holding "#LID" (else empty), ALignes the others.
void LireLignesDico(const void* AOctets, size_t ATaille, String& AEntete, std::vector<String>& ALignes);

// How the checker cuts words: letters, digits and their marks, an
// apostrophe or a hyphen between two of them staying inside
// ("aujourd'hui", "peut-être").  The edits that show its errors find the
// word under the mouse by the same rule, so that it is the reported range.
bool EstCaractereMotOrthographe(char32_t C);
// The end of the word that starts at ADebut (a word character) in ATexte.
int32_t FinMotOrthographe(StringView ATexte, int32_t ADebut);

struct IQuorlinSpellChecker : IInterface {
  QL_INTERFACE(IQuorlinSpellChecker, IInterface, "{2CD1C397-CB5B-4A25-9CCE-0CBAB7FCD836}")
  // Stored, and saved through the persistence when one is set.
  virtual void SetActive(bool AValue) = 0;
  virtual bool GetActive() = 0;
  // UIName of the current language; empty when none.
  virtual String GetLangUIName() = 0;
  // Makes current the first listed language of that tag (exact comparison)
  // when it can be loaded; otherwise the current language stays.
  virtual void SetLang(const String& ALang) = 0;
  // DictLangName of the current language; empty when none.
  virtual String GetLang() = 0;
  // A checker is loaded for the current language.
  virtual bool IsLoaded() = 0;
  // The checker's own list (not a copy); False when it has none.
  virtual bool TryGetDics(TListeFileDicObj*& AList) = 0;
  // Accepted from now on, and kept in the current language's word list.
  virtual void AddWord(const String& AWord) = 0;
  // ASuggestions is emptied then filled in the checker's order; True when
  // at least one came.
  virtual bool Suggest(const String& AWord, std::vector<String>& ASuggestions) = 0;
  // Empties AErrors, then fills it with the text's errors in text order.
  // Every CR LF counts one character in the offsets.  False without a
  // loaded checker.
  virtual bool Check(const String& AText, TSpellingErrors& AErrors) = 0;
  // Words accepted for the life of the checker (or until Refresh(2)).
  virtual void IgnoreWords(const std::vector<String>& AWords) = 0;
  // 0: the language folders scanned again; 1: the same, every word list read
  // again; 2: the ignored words forgotten and the current language reloaded.
  virtual void Refresh(int32_t AKind) = 0;
  // The active flag is read from it when one is given.
  virtual void SetPersistance(IPersistanceEtatActivationCorrecteur* APersistance) = 0;
};

// The process's one checker.
class TSpellQuorlin : public TClasseNonInstanciable {
public:
  // Keeps a reference, replacing any previous one.
  static void Init(IQuorlinSpellChecker* AChecker);
  static void SetNil();
  // The installed checker and True, or nil and False.
  static bool TryGet(TRef<IQuorlinSpellChecker>& AChecker);
};

struct TGenHTML {
  // The message shown when a language would not load: its name, and a link
  // to the system's language settings (no link when AParametreWnd is empty).
  static String SpellCheckerNotSupported(const String& ALangue, const String& AParametreWnd);
};

} // namespace Quorlin
