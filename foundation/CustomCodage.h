// Random strings drawn from classes of characters (passwords, PIN-like codes)
// and the check of a chosen password against such classes.  Draws come from
// the system's cryptographic generator.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/InfoType.h"

#include <array>
#include <span>

namespace Quorlin {

QL_ENUMERATION(TypePwdChar, tcNum, tcLet, tcMin, tcMaj, tcSpe)
using TypesPwdChar = TEnsemble<TypePwdChar>;
// One bound per class, in class order; -1 means none.
using TypeOccurences = std::array<int32_t, 5>;
inline constexpr TypeOccurences OccurencesSansBorne{-1, -1, -1, -1, -1};

QL_RESSOURCE(CustomCodage, RS_TropDeCaracteresSansDoublons_DD,
             u"Le nombre de caractères demandé sans doublons (%d) dépasse l'ensemble des caractères disponibles (%d)")
QL_RESSOURCE(CustomCodage, RS_TropPeuDeCaracteres_DD,
             u"Le nombre de caractères demandé (%d) doit être supérieur ou égal aux nombres d'éléments obligatoires à insérer (%d)")
QL_RESSOURCE(CustomCodage, RS_AucunCaractereDisponible_D,
             u"Aucun caractère ne peut plus être tiré pour compléter les %d caractères demandés")

class TCustomCodage : public TClasseNonInstanciable {
public:
  // Characters the generation draws from, per class: easily confused ones
  // (0, 1, i, l, o, I, L, O) are left out.
  static StringView CaracteresGeneres(TypePwdChar AType);

  // ANombreCaracteres characters from the classes of APossibles and
  // AObligatoires, with at least one of each class of AObligatoires, and at
  // most AOccurencesMax[c] of class c.
  static String GetRandomString(int32_t ANombreCaracteres, bool ASansRepetition, TypesPwdChar APossibles,
                                TypesPwdChar AObligatoires,
                                const TypeOccurences& AOccurencesMax = OccurencesSansBorne);

  // True when AString is long enough, repeats no character (when asked), has
  // every class of AObligatoires (at least AOccurencesMin[c] of class c when
  // given) and is none of AChainesInterdites, case aside.  Never raises.
  static bool VerifierString(const String& AString, int32_t ANbCaracteresMin, bool ASansRepetition,
                             TypesPwdChar AObligatoires, std::span<const String> AChainesInterdites,
                             const TypeOccurences& AOccurencesMin, TypesPwdChar& AErrTypesManquants,
                             bool& AErrTropCourt, bool& AErrRepetitions, bool& AErrChaines);
};

} // namespace Quorlin
