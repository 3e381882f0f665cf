#include "platform/ihm/MasqueSaisie.h"

namespace Quorlin {

TMasqueSaisie::TMasqueSaisie(StringView) {}
String TMasqueSaisie::TexteVide() const { return {}; }
String TMasqueSaisie::Formater(StringView ATexte) const { return String(ATexte); }
String TMasqueSaisie::TexteLu(StringView ATexteAffiche) const { return String(ATexteAffiche); }
bool TMasqueSaisie::Accepte(int32_t, char16_t&) const { return true; }
int32_t TMasqueSaisie::PositionSaisieSuivante(int32_t APosition) const { return APosition; }
int32_t TMasqueSaisie::PositionSaisiePrecedente(int32_t APosition) const { return APosition - 1; }
bool TMasqueSaisie::Complet(StringView) const { return true; }
int32_t TMasqueSaisie::PremiereManquante(StringView) const { return -1; }
bool TMasqueSaisie::Taper(String&, int32_t&, int32_t, char16_t) const { return false; }
void TMasqueSaisie::Effacer(String&, int32_t&, int32_t, bool) const {}
void TMasqueSaisie::Coller(String&, int32_t&, int32_t, StringView) const {}

} // namespace Quorlin
