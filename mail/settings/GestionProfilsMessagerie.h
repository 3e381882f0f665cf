// The server's mail profiles: named SMTP configurations kept in the
// controller's settings ("PROFILSMESSAGERIE"), for the consoles to pick from.
// They keep their secrets (sealed in the file): a profile is meant to be
// copied to other servers.
#pragma once

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "mail/settings/ParametresMail.h"

#include <unordered_map>

namespace Quorlin {

QL_RESSOURCE(GestionProfilsMessagerie, RS_DoublonProfilMessagerie,
             u"Un profil d'envoi d'e-mails existe déjà avec ce nom (%s)")

struct IGestionProfilsMessagerie : IInterface {
  QL_INTERFACE(IGestionProfilsMessagerie, IInterface, "{D09363FC-8294-4D66-A265-3EEFB0E4EA25}")
  virtual void ChargerProfils() = 0;
  virtual TArrayProfilMessagerie RecupererListe() = 0;
  virtual void AjouterProfil(const TypeProfilMessagerie& AProfil) = 0;
  virtual void ModifierProfil(const String& AIdentifiant, const TypeProfilMessagerie& AProfil) = 0;
  virtual void SupprimerProfil(const String& AIdentifiant) = 0;
};

class TGestionProfilsMessagerie : public TImplemente<TObjetInterfacable, IGestionProfilsMessagerie> {
  QL_CLASSE(TGestionProfilsMessagerie, TObjetInterfacable)
public:
  // Loads the profiles; a malformed section raises.
  explicit TGestionProfilsMessagerie(IPersistanceParametresApplicatif* APersistance);

  void ChargerProfils() override;
  TArrayProfilMessagerie RecupererListe() override;
  // A copy under a new identifier.
  void AjouterProfil(const TypeProfilMessagerie& AProfil) override;
  void ModifierProfil(const String& AIdentifiant, const TypeProfilMessagerie& AProfil) override;
  void SupprimerProfil(const String& AIdentifiant) override;

private:
  // Raises the duplicate's message when another profile bears the name.
  void VerifierNom(const String& ANom, const String& AIdentifiantExclu) const;
  // Writes the section and saves; on failure the profiles and the section
  // go back to APrecedents and the write error is raised.
  void Sauver(std::unordered_map<String, TypeProfilMessagerie>&& APrecedents);
  void EcrireSection();

  TRef<IPersistanceParametresApplicatif> FPersistance;
  std::unordered_map<String, TypeProfilMessagerie> FProfils;
};

} // namespace Quorlin
