// The controller's small notifier pieces: each peer image that attaches gets
// the initial state of the registered notifiers; and the texts monitoring and
// reports give of a result.
#pragma once

#include "communication/AbonneInterlocuteurBase.h"
#include "console/foundation/I_Interlocuteur.h"
#include "foundation/I_Resultat.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(NotifieursServeur, RS_Detail, u"Détail :")

// Option bit 0: the details on the same line, "text (Détail : A - A1 - B)";
// otherwise one per line below the text.
inline constexpr uint32_t KTexteResultatEnLigne = 1;

// The result's message followed by every sub-result's, depth first; the
// message alone when there is none.  Empty for nil.
String TexteResultatAvecDetail(IResultat* AResultat, uint32_t AOptions);

struct INotifieurInitialisation : IInterface {
  QL_INTERFACE(INotifieurInitialisation, IInterface, "{03B43B74-E0C4-4394-9C56-E085D4E829AB}")
  // The interlocutor already targets the new peer image.
  virtual void NotifierInitialisation(IInterlocuteur* AInterlocuteur) = 0;
};

struct IAbonneurInterlocuteurPourNotifieurInitialisation : IInterface {
  QL_INTERFACE(IAbonneurInterlocuteurPourNotifieurInitialisation, IInterface, "{4E27236D-14BF-451A-B226-A40310088108}")
  virtual void AjouterNotifieur(INotifieurInitialisation* ANotifieur) = 0;
  // 0 when removed; the number of notifiers when it was not registered.
  virtual int32_t RetirerNotifieur(INotifieurInitialisation* ANotifieur) = 0;
  virtual void Detacher() = 0;
};

class TAbonneurInterlocuteurPourNotifieurInitialisation
    : public TImplemente<TObjetInterfacable, IAbonneurInterlocuteurPourNotifieurInitialisation> {
  QL_CLASSE(TAbonneurInterlocuteurPourNotifieurInitialisation, TObjetInterfacable)
public:
  explicit TAbonneurInterlocuteurPourNotifieurInitialisation(IInterlocuteur* AInterlocuteur);
  ~TAbonneurInterlocuteurPourNotifieurInitialisation() override;

  void AjouterNotifieur(INotifieurInitialisation* ANotifieur) override;
  int32_t RetirerNotifieur(INotifieurInitialisation* ANotifieur) override;
  void Detacher() override;

private:
  class TAbonne;
  void SurAjoutIdentifiantImage(const TGUID& AIdentifiant);

  TRef<IInterlocuteur> FInterlocuteur;
  TRef<IAbonneInterlocuteur> FAbonne;
  std::mutex FVerrou;  // the list: events come on the interlocutor's thread
  std::vector<TRef<INotifieurInitialisation>> FNotifieurs;
};

} // namespace Quorlin
