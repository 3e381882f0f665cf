// The short messages a controller pushes to the console: kept for 20
// seconds (measured on a steady clock), shown as self-closing notices while
// the session is on screen.
#pragma once

#include "application/DeclarationsServicesControleur.h"
#include "foundation/ObjetInterfacable.h"
#include "foundation/Temps.h"
#include "ui/base/I_Actualisable.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TEntiteAdministrable;
class TGestionServeurAdministreSignale;

struct TypeMessagesServeur {
  String Message;
  String Titre;
  TDateTime Date = 0;  // local time of arrival
  bool FormatHTML = false;
  int64_t Arrivee = 0;  // ticks of the queue's clock
};

// A message stays while it is 20 seconds old or less.
inline constexpr int64_t AgeMaxMessagesServeurSecondes = 20;

class TGestionASMessages : public TImplemente<TObjetInterfacable, INotificationMessagesServeur> {
  QL_CLASSE(TGestionASMessages, TObjetInterfacable)
public:
  // Registered in the entity, kept by it.  AHorloge: the steady clock the
  // ages are counted on (the system's by default).
  explicit TGestionASMessages(TEntiteAdministrable* AEntite, TypeHorlogeTicks AHorloge = nullptr);
  void AfterConstruction() override;

  void SurAjoutMessage(const String& AMessage, const String& ATitre, bool AFormatHTML) override;
  // The oldest message, removed; false when none is left.
  bool Extraire(TypeMessagesServeur& AMessage);
  // Drops the messages 21 seconds old or more, from the oldest.
  void Purger();
  const std::vector<TypeMessagesServeur>& Messages() const { return FMessages; }

protected:
  TEntiteAdministrable* Entite() const { return FEntite; }

private:
  std::vector<TypeMessagesServeur> FMessages;
  TEntiteAdministrable* FEntite;  // the owner
  TypeHorlogeTicks FHorloge;
};

// The queue of a session, subscribed to its link's notifications.
class TGestionASMessagesServeur : public TGestionASMessages {
  QL_CLASSE(TGestionASMessagesServeur, TGestionASMessages)
public:
  explicit TGestionASMessagesServeur(TGestionServeurAdministreSignale* AGestion, TypeHorlogeTicks AHorloge = nullptr);
  ~TGestionASMessagesServeur() override;
  void AfterConstruction() override;
  // Leaves the link's notifications (before the session frees it).
  void Desabonner();

private:
  TGestionServeurAdministreSignale* FGestion;
};

// Shows the queued messages at each refresh of a shown entity, unless a
// wait of the application is under way.
class TAfficheurMessagesServeurAS : public TImplemente<TObjetInterfacable, IActualisable> {
  QL_CLASSE(TAfficheurMessagesServeurAS, TObjetInterfacable)
public:
  static constexpr int32_t DelaiAffichageMs = 10000;
  explicit TAfficheurMessagesServeurAS(TEntiteAdministrable* AEntite);
  void AfterConstruction() override;

  void Actualiser() override;
  // Not re-entered from the loop a notice runs; messages that come while
  // the main window is minimised are dropped.
  void AfficherMessages();

private:
  TEntiteAdministrable* FEntite;
  bool FEnCours = false;
};

} // namespace Quorlin
