/*
 * Decodes a whole stream into a list of lines at the first read, then serves them one at a time,
 * as a count or in bulk. FStrs also tells whether the text is loaded: while it holds no list,
 * ReadLine, GetNbLignes and PrendreLignes call Charger first. FCurseur indexes the next line and
 * goes back to 0 whenever the list is dropped.
 */
#include "common/foundation/TextStreamReader.h"

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"

namespace Quorlin {

TTextStreamReader::TTextStreamReader(TStream* AStream, TEncoding* AEncodingSiPasBOM)
    : FStream(AStream), FDefaultEncoding(AEncodingSiPasBOM ? AEncodingSiPasBOM : TEncoding::ANSI()) {
  Rembobiner();
}

void TTextStreamReader::Rembobiner() {
  if (FStream) FStream->SetPosition(0);
  FStrs.reset();
  FCurseur = 0;
}

void TTextStreamReader::Charger() {
  TBytes octets;
  if (FStream) {
    FStream->SetPosition(0);
    // Read to the end rather than trusting the size, which some streams only guess.
    uint8_t tampon[65536];
    for (int64_t n; (n = FStream->Read(tampon, sizeof tampon)) > 0;)
      octets.insert(octets.end(), tampon, tampon + n);
  }
  TEncoding* encodage = nullptr;
  const int32_t marque =
      TEncoding::GetBufferEncoding(octets.data(), octets.size(), encodage, FDefaultEncoding);
  const String texte = octets.empty() ? String()
                                      : encodage->GetString(octets.data() + marque, octets.size() - marque);

  std::vector<String> lignes;
  size_t debut = 0;
  for (size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] != u'\r' && texte[i] != u'\n') continue;
    lignes.emplace_back(texte, debut, i - debut);
    // A CR LF pair is one break: "a\r\nb" gives "a" and "b", with no empty line between.
    if (texte[i] == u'\r' && i + 1 < texte.size() && texte[i + 1] == u'\n') ++i;
    debut = i + 1;
  }
  // Keeps a last line that has no break; after "a\n", debut equals the size and nothing is added.
  if (debut < texte.size()) lignes.emplace_back(texte, debut, String::npos);
  FStrs = std::move(lignes);
}

String TTextStreamReader::ReadLine() {
  if (!FStrs) Charger();
  if (FCurseur >= static_cast<int32_t>(FStrs->size())) return String();
  return (*FStrs)[FCurseur++];
}

bool TTextStreamReader::Eof() const { return FStrs && FCurseur >= static_cast<int32_t>(FStrs->size()); }

std::vector<String> TTextStreamReader::PrendreLignes() {
  if (!FStrs) Charger();
  std::vector<String> lignes = std::move(*FStrs);
  // A moved-from list must not pass for a loaded one; without it, the next read decodes again.
  FStrs.reset();
  FCurseur = 0;
  return lignes;
}

int32_t TTextStreamReader::GetNbLignes() {
  if (!FStrs) Charger();
  return static_cast<int32_t>(FStrs->size());
}

} // namespace Quorlin
