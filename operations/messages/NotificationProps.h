// What a message gives the notification centre of a client: the section of
// the notification area it lands in and the notification itself.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"

#include <cstdint>

namespace Quorlin {

QL_ENUMERATION(TypeSectionNotification, secAucune, secAdministration)
QL_ENUMERATION(TypeNotification, nAucun, nUnique)
QL_ENUMERATION(TypeActionBoutonNotification, abnAucune, abnFermer)
QL_ENUMERATION(TypeAffichageNotification, affZone, affPopup)
QL_ENUMERATION(TypeSourceGenerationNotification, sceAucune, sceBaseProduit)

using TypeAffichagesNotification = TEnsemble<TypeAffichageNotification>;

// A text that begins with this marker followed by "[0]" is shown as HTML.
inline constexpr char16_t KMarqueurTexteHtml[] = u"<quorlinhtml!>";

struct TypeInfosSection {
  TypeSectionNotification IndexAffichage = TypeSectionNotification::secAucune;
  String TitleCaption;
  uint16_t TitleIcon = 0;  // icon-font character code
  uint32_t Color = 0;
};

struct TNotificationProps {
  double FDate = 0;  // date-time
  String FId;
  String FTitle;
  String FCaption;
  TypeNotification FType = TypeNotification::nAucun;
  TypeActionBoutonNotification FAction = TypeActionBoutonNotification::abnAucune;
  TypeAffichagesNotification FAffichage;
  TypeSourceGenerationNotification FSourceGeneration = TypeSourceGenerationNotification::sceAucune;
  int32_t FCompteur = 0;
};

struct IGestionCentraleNotification : IInterface {
  QL_INTERFACE(IGestionCentraleNotification, IInterface, "{3F0C8E61-52B7-4D0A-9C1E-6A8D2B47E915}")
  virtual void GetNotification(TypeInfosSection& AInfosSection, TNotificationProps& ANotification) = 0;
};

} // namespace Quorlin
