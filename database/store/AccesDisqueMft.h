// The disk operations the single-file store makes, behind one interface so
// that a test can make them fail or stop at a chosen moment.  Every call
// either does its whole work or raises.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"

#include <cstdint>
#include <memory>

namespace Quorlin {

QL_RESSOURCE(AccesDisqueMft, RS_LectureIncomplete, u"Erreur de lecture du flux")
QL_RESSOURCE(AccesDisqueMft, RS_DisquePlein,
             u"Le disque des données du contrôleur est plein : rien n'a été enregistré. Libérez de la place sur ce "
             u"disque, puis recommencez.")
// A write the disk refused for want of room (or of the account's quota).
QL_EXCEPTION(EDisquePlein, Exception)

QL_RESSOURCE(AccesDisqueMft, RS_FichierVerrouille_S,
             u"Le fichier %s est déjà utilisé par un autre processus.")

class TFichierDisqueMft {
public:
  virtual ~TFichierDisqueMft() = default;
  // Reads exactly ATaille bytes at the position; a short read raises.
  virtual void LireA(int64_t APosition, void* ATampon, int64_t ATaille) = 0;
  virtual void EcrireA(int64_t APosition, const void* ATampon, int64_t ATaille) = 0;
  // Writes ATaille zero bytes at the position: room that later small writes
  // overwrite in place.  One change to the disk, as one EcrireA is.  The
  // system's file keeps the room in its cache page by page, so that each of
  // those small writes handles one page, not a large piece of the room.
  virtual void ReserverA(int64_t APosition, int64_t ATaille);
  virtual int64_t Taille() = 0;
  virtual void Redimensionner(int64_t ATaille) = 0;
  // Data and size on stable storage.
  virtual void Vider() = 0;
  // The file is read and written in small pieces at known places: the
  // system reads nothing ahead of them, and what it caches stays page-sized.
  virtual void LireSansAnticiper() {}
};

enum class TypeOuvertureDisqueMft : uint8_t {
  odLecture,            // read only, must exist
  odEcriture,           // read-write, created when missing
  odEcritureExclusive,  // read-write, created when missing, one owner at a time
  odCreation,           // read-write, created or truncated
};

class TAccesDisqueMft {
public:
  virtual ~TAccesDisqueMft() = default;
  virtual std::unique_ptr<TFichierDisqueMft> Ouvrir(const String& ANom, TypeOuvertureDisqueMft AMode) = 0;
  virtual bool Existe(const String& ANom) = 0;
  // Replaces the target when it exists.
  virtual void Renommer(const String& AAncien, const String& ANouveau) = 0;
  // A second name for the same file (replacing the target when it exists).
  virtual void Lier(const String& AExistant, const String& ANouveau) = 0;
  // False when there was nothing to delete.
  virtual bool Supprimer(const String& ANom) = 0;
  // Makes the names created, renamed or removed in the folder durable.
  virtual void ViderDossier(const String& ADossier) = 0;
};

// The process's own disk, through POSIX calls.
std::shared_ptr<TAccesDisqueMft> AccesDisqueMftSysteme();

} // namespace Quorlin
