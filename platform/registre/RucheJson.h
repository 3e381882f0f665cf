// A hive of the settings store kept as one JSON file: an object whose members
// are the keys ("SOFTWARE\Quorlin\…"), each an object of named values; a value
// is a JSON string or a whole number.  Keys and value names are compared
// without regard to case and keep the spelling of their first writing.
// Every operation sees the file as it is on disk (another process may have
// changed it) and every write replaces it whole, under the file's lock.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/systeme/VerrouFichier.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Quorlin {

QL_EXCEPTION(ERucheIllisible, EInOutError)

class TRucheJson {
public:
  using TValeur = std::variant<String, int64_t>;

  struct TValeurNommee {
    String Nom;
    TValeur Valeur;
  };
  struct TCle {
    String Nom;
    // By name in capitals.
    std::map<String, TValeurNommee> Valeurs;
  };
  // By key in capitals, without leading or doubled separators.
  using TContenu = std::map<String, TCle>;

  // ADroitsFichier: mode of the file when created (the machine's hive is
  // readable by everyone, the user's by the user alone).
  explicit TRucheJson(const String& AFichier, uint32_t ADroitsFichier = 0644);

  const String& Fichier() const { return FFichier; }

  // Empty when the key or the value is missing.  Raises ERucheIllisible when
  // the file is not a hive, EInOutError when it cannot be read.
  std::optional<TValeur> Lire(const String& ACle, const String& ANom);
  // Names as first written; empty for a missing key.
  std::vector<String> NomsValeurs(const String& ACle);
  // Creates the key and the file's folder when missing.  A file that is not
  // a hive is never overwritten: it raises ERucheIllisible.
  void Ecrire(const String& ACle, const String& ANom, const TValeur& AValeur);
  // True when the value existed.
  bool Supprimer(const String& ACle, const String& ANom);

  // The reader and writer of the file's text.  Decoder raises
  // ERucheIllisible on anything that is not a hive.
  static TContenu Decoder(const std::string& ATexte);
  static std::string Encoder(const TContenu& AContenu);
  static String CleNormalisee(StringView ACle);

  // The hives of this machine: "/etc/quorlin/registre.json" and
  // "$XDG_CONFIG_HOME/quorlin/registre.json" (XDG_CONFIG_HOME defaults to
  // ~/.config, the home folder to the account's); empty when the user has
  // no home folder.
  static String CheminRucheMachine();
  static String CheminRucheUtilisateur();

private:
  // Under FVerrou: the file's content, read again when it changed.
  const TContenu& Contenu();
  // Under both locks: saves the content and keeps it.
  void EcrireContenu(TContenu&& AContenu);

  String FFichier;
  uint32_t FDroitsFichier;
  TVerrouFichier FVerrouFichier;
  std::mutex FVerrou;
  TContenu FContenu;
  // What identifies the content read: device, inode, size, mtime in ns.
  struct TEmpreinte {
    uint64_t Dev = 0, Ino = 0, Taille = 0;
    int64_t MtimeNs = -1;
    bool operator==(const TEmpreinte&) const = default;
  };
  std::optional<TEmpreinte> FEmpreinte;
};

} // namespace Quorlin
