// Choice of the user-interface language and loading of the resource library
// that holds the translated texts.  A settings file next to the program (its
// name with the extension ".lng", an INI file in UTF-8) names the library,
// the languages it offers and the default one, and may name an update server
// from which the library is brought up to date before it is loaded.
//
// The chosen language is recorded per program in a small settings file of
// our own (there is no registry): "Quorlin/Locales" in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config) or in /etc for the
// whole machine, one line "<program path>=<language identifier>" each.
#pragma once

#include "foundation/ModulesRessources.h"
#include "platform/journal/JournalSysteme.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Classe.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TCustomTraceur;

QL_RESSOURCE(ChangementDeLangue, RS_ModuleRessourceIntrouvable, u"Module de ressource introuvable")
QL_RESSOURCE(ChangementDeLangue, RS_EcritureLocale_SS, u"Impossible d'enregistrer la langue de %s : %s")

// Kinds of language description (the system's own numbers).
inline constexpr uint32_t LOCALE_SLANGUAGE = 0x00000002;
inline constexpr uint32_t LOCALE_SNATIVELANGNAME = 0x00000004;
inline constexpr uint32_t LOCALE_SLOCALIZEDLANGUAGENAME = 0x0000006f;
inline constexpr uint32_t LOCALE_SNATIVEDISPLAYNAME = 0x00000073;
inline constexpr uint32_t LOCALE_SENGLISHLANGUAGENAME = 0x00001001;

struct TypeDefinitionLangue {
  uint16_t IdLangue = 0;
  uint16_t IdLangueNeutre = 0;  // the primary language, sub-language bits cleared
  bool SeuleLangueDeCetteLangueNeutre = false;
  String Description;           // the language's name in that language
  bool Actif = false;           // chosen at start

  static TypeDefinitionLangue Create(uint32_t AIdLangue, uint32_t AIdLangueDemarrage);
};
using TypeDefinitionsLangues = std::vector<TypeDefinitionLangue>;

QL_RESSOURCE(ChangementDeLangue, RS_MiseAJourSansHttps_S,
             u"Mise à jour des ressources refusée : l'adresse %s n'est pas en https")
QL_RESSOURCE(ChangementDeLangue, RS_MiseAJourTropLongue, u"Délai de mise à jour des ressources dépassé")
QL_RESSOURCE(ChangementDeLangue, RS_LangueInvalide_S, u"Identifiant de langue invalide : %s (de 0 à 65535)")
QL_RESSOURCE(ChangementDeLangue, RS_BibliothequeIllisible, u"bibliothèque de ressources absente ou illisible")
QL_RESSOURCE(ChangementDeLangue, RS_EchecMiseAJour_S, u"Échec de la mise à jour de la dll de ressources : %s")
QL_RESSOURCE(ChangementDeLangue, RS_ReponseServeur_S, u"le serveur a répondu %s")
QL_RESSOURCE(ChangementDeLangue, RS_EmpreinteDifferente, u"le fichier téléchargé n'a pas l'empreinte MD5 du serveur")

// One resource library file.
class TModuleDeRessources : public TObjet {
  QL_CLASSE(TModuleDeRessources, TObjet)
public:
  // ATraceur is optional and not owned.
  TModuleDeRessources(const String& ANomFichier, TCustomTraceur* ATraceur);
  ~TModuleDeRessources() override;
  TModuleDeRessources(const TModuleDeRessources&) = delete;
  TModuleDeRessources& operator=(const TModuleDeRessources&) = delete;

  // Loads the library when not loaded yet (0 on failure; the next call tries
  // again).  With AAppelantProprietaire the caller owns the handle returned.
  THandleModule Handle(bool AAppelantProprietaire);
  // Each module of the process gets a handle of its own on the library; the
  // previous library of a module is freed.
  void AttacherATousLesModules();
  // Brings the file up to date from the update server, over https only,
  // within the delay and size of the settings: the server's "<file>.md5" is
  // compared with the digest of the local file and, when they differ or
  // there is none, the file is downloaded again (InstallerTelechargement).
  // True when the file is up to date afterwards; false with the cause in
  // CauseEchecMiseAJour.  HTTP and file errors raise; an http address is
  // refused.
  bool MettreAJourDepuis(const String& ACheminMiseAJour);
  const String& CauseEchecMiseAJour() const { return FCauseEchecMiseAJour; }

  const String& NomFichier() const { return FNomFichier; }

private:
  // A downloaded library replaces the file only once it is complete,
  // flushed, of the server's digest when one is given (nullptr: none), each
  // of its entries reads through to its end within the limits, and it
  // passes every check of the loading, version included; true then,
  // otherwise false with the cause.
  bool InstallerTelechargement(const TBytes& ACorps, const String* AEmpreinte);

  String FNomFichier;
  String FCauseEchecMiseAJour;
  TCustomTraceur* FTraceur;
  THandleModule FDernierHandle = 0;
};

class TChangementDeLangue : public TObjet {
  QL_CLASSE(TChangementDeLangue, TObjet)
public:
  // Reads the program's settings file.
  TChangementDeLangue();
  // Reads that settings file; "Fichier" paths are taken from its folder.
  explicit TChangementDeLangue(const String& AFichierReglages);

  // Update (when an update server is named) or version check, then load and
  // attach to every module.  True when the library was loaded.
  bool ChargerModuleDeRessources(TCustomTraceur* ATraceur);

  const TypeDefinitionsLangues& DefinitionsLangues() const { return FDefinitionsLangues; }
  const String& NomFichierDll() const { return FNomFichierDll; }
  const String& CheminMiseAJour() const { return FCheminMiseAJour; }

  // A library of version 1 goes with any program; otherwise the first three
  // numbers must be the program's.
  static bool VersionAcceptee(const TypeVersion& AVersionDll, const TypeVersion& AVersionProgramme);
  // Why the last ChargerModuleDeRessources gave false; empty after a success.
  const String& CauseEchec() const { return FCauseEchec; }

private:
  String FCauseEchec;
  String FNomFichierDll;
  String FCheminMiseAJour;
  TypeDefinitionsLangues FDefinitionsLangues;
};

// The process-wide instance, created on first call; when its creation raises
// none remains and the next call tries again.
TChangementDeLangue* GetChangementDeLangue();
bool ChargerModuleDeRessourcesProcessus(TCustomTraceur* ATraceur = nullptr);
// The resource module of the module of that file (0: none); loads and
// attaches the library each time.  Never raises.
THandleModule ModuleDeRessourcesPour(StringView ANomFichierModule);
// When the last ModuleDeRessourcesPour found no library: the file at fault
// (settings or library) and the cause; empty after a success.
String CauseEchecModuleDeRessources();
// An incident of the start-up, for the administrator: to the system's
// journal and to standard error.
void SignalerIncidentDemarrage(TypeGenreEvenementSysteme AGenre, const String& AMessage);
void LibererChangementDeLangue();
TypeDefinitionsLangues DefinitionsLanguesCourantes();

// AMachine: the machine's record, else the user's.  A folder that cannot be
// created leaves nothing written; a failed write raises EInOutError.
void EnregistrerLocale(bool AMachine, const String& ANomFichierModule, uint16_t AIdLangue);
// False on any error (no file, no value, not a number).
bool LireLocaleEnregistree(bool AMachine, const String& ANomFichierModule, uint16_t& AIdLangue);
// Folders holding the "Locales" record ('' gives back the default); for
// programs that keep their settings elsewhere, and for tests.
void DefinirDossiersLocalesEnregistrees(const String& AUtilisateur, const String& AMachine);

// The language's name of that kind, first letter in capitals; '' when the
// name is empty.  An unknown language raises the system-error exception with
// the context "GetLocaleInfo".
String DescriptionDeLangue(uint32_t AIdLangue, uint32_t ATypeInfo);

} // namespace Quorlin
