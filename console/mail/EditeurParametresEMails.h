// What edits the console user's mail sending parameters, as the Internet
// settings storage keeps it, and the request that runs it.
#pragma once

#include "mail/settings/ParametresMail.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

class TCustomTraceur;
struct IGestionnaireMethodeEnvoiEMail;
struct IStockageParametresInternet;

// Options of an edit (bits).
inline constexpr uint8_t oepMasquerChoixIdentite = 1 << 0;
inline constexpr uint8_t oepMasquerCopieSauvegarde = 1 << 1;

struct IEditeurParametresEMails : IInterface {
  QL_INTERFACE(IEditeurParametresEMails, IInterface, "{8C4E2A71-5D3B-4F96-A0E8-3B7D1C6F9E25}")
  // True when the user validated: AParametres then holds the result.
  // AComplement: what the storage keeps beside its editor (not every editor
  // reads it).
  virtual bool Editer(TypeParametresSmtp& AParametres, IGestionnaireMethodeEnvoiEMail* AGestionnaire, uint8_t AOptions,
                      TCustomTraceur* ATraceur, IInterface* AComplement) = 0;
  virtual bool EstDisponible() = 0;
};

class TDemandeParametresInternet {
public:
  // The storage's parameters edited by its editor and written back when
  // the editor validates; false without an editor or when cancelled.
  static bool EditerParametres(IStockageParametresInternet* AStockageParametresInternet,
                               bool AMasquerCopieSauvegardeMail, TCustomTraceur* ATraceur);
};

} // namespace Quorlin
