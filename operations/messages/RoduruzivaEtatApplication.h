// The controller's mailbox of messages to users: messages added for one user
// or for every super-administrator wait, across restarts, in the
// application's settings until the user's client takes them.
#pragma once

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/ObjetInterfacable.h"
#include "operations/messages/ListeMessagesAEnvoyer.h"

#include <functional>
#include <span>
#include <vector>

namespace Quorlin {

// User kinds of a recipient.
inline constexpr uint8_t GU_BaseUti = 0;
inline constexpr uint8_t GU_ServeurDonnees = 1;

struct IRoduruzivaEtatApplication : IInterface {
  QL_INTERFACE(IRoduruzivaEtatApplication, IInterface, "{6E2B9A41-0C7D-4F38-B5A2-91D3E8F06C27}")
  // Takes the recipient's messages of the contexts out; nil when none.
  virtual TRef<TListeMessagesParDestinataire> GetMessages(std::span<const String> AContextes,
                                                          uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) = 0;
  virtual void AjouterMessageSuperAdministrateurs(const String& AContexte, IResultat* AMessage) = 0;
  // Never fails: a message that cannot be added is lost.
  virtual void AjouterMessage(const String& AContexte, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                              IResultat* AMessage) = 0;
};

// One user of the user base as the mailbox judges super-administrators.
struct TypeCandidatSuperAdministrateur {
  uint32_t Ident = 0;
  bool SuperAdministrateur = false;
  bool ConnexionInterdite = false;
  bool AvecMotDePasse = false;
};
// The users of the user base in its table's order (those whose record could
// be read).
using TypeLecteurUtilisateurs = std::function<std::vector<TypeCandidatSuperAdministrateur>()>;

// "kk_iiiiiiii": the kind and the identifier in lower-case hexadecimal.
String IdentDestinataire(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur);

class TRoduruzivaEtatApplication : public TImplemente<TObjetInterfacable, IRoduruzivaEtatApplication> {
  QL_CLASSE(TRoduruzivaEtatApplication, TObjetInterfacable)
public:
  // Loads the stored messages from the settings' root.  When they cannot be
  // read, a dated copy of the settings file is kept and saving goes on with
  // what was read, so later messages survive a restart.
  TRoduruzivaEtatApplication(IPersistanceParametresApplicatif* APersistance, TypeLecteurUtilisateurs AUtilisateurs);

  TRef<TListeMessagesParDestinataire> GetMessages(std::span<const String> AContextes, uint8_t AGenreUtilisateur,
                                                  uint32_t AIdentUtilisateur) override;
  void AjouterMessageSuperAdministrateurs(const String& AContexte, IResultat* AMessage) override;
  void AjouterMessage(const String& AContexte, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                      IResultat* AMessage) override;

  // The dated copy made after a failed load; empty when none was needed.
  const String& CopieApresEchec() const { return FCopieApresEchec; }

private:
  void Sauver();
  bool ConserverCopieDatee();

  TListeMessagesAEnvoyer FListe;
  TRef<IPersistanceParametresApplicatif> FPersistance;
  TypeLecteurUtilisateurs FUtilisateurs;
  String FCopieApresEchec;
};

} // namespace Quorlin
