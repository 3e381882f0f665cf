#include "common/foundation/UtilitairesHote.h"

#include "platform/processus/Processus.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <thread>

namespace Quorlin {

String EnregistrerMessageInterProcessus(const String& ACheminModule, TypeOperationInterProcessus AOperation) {
  // Paths keep their case: two folders differing only by it are two folders here.
  return Format(u"%s#%s", {ACheminModule, NomValeur(AOperation)});
}

int32_t ArreterProcessusFreres(const String& ACheminModule, int32_t ADelaiMs) {
  const std::vector<pid_t> freres = ProcessusDeLExecutable(ACheminModule);
  ArreterProcessus(freres, ADelaiMs);
  return static_cast<int32_t>(freres.size());
}

int32_t PositionOctets(const void* AMotif, int32_t ALongueurMotif, const void* ABuffer, int32_t ALongueurBuffer) {
  if (ALongueurMotif <= 0) return 0;
  if (ALongueurBuffer < ALongueurMotif) return -1;
  const auto* debut = static_cast<const uint8_t*>(ABuffer);
  const auto* fin = debut + ALongueurBuffer;
  const auto* motif = static_cast<const uint8_t*>(AMotif);
  const auto* trouve = std::search(debut, fin, motif, motif + ALongueurMotif);
  return trouve == fin ? -1 : static_cast<int32_t>(trouve - debut);
}

bool OuvrirUrlAvec(const String& AOuvreur, const String& ATexte) {
  const String texte = Trim(ATexte);
  // A leading "-" would be read as an option of the opener.
  if (texte.empty() || texte[0] == u'-') return false;
  if (ExecuterProgramme(AOuvreur, {texte}) == 0) return true;
  return ExecuterProgramme(AOuvreur, {u"http://" + texte}) == 0;
}

void OuvrirUrl(const String& ATexte) {
  const String texte = Trim(ATexte);
  if (texte.empty() || texte[0] == u'-') return;
  // The opener may wait for the browser: the caller does not.
  std::thread([texte] { OuvrirUrlAvec(u"xdg-open", texte); }).detach();
}

} // namespace Quorlin
