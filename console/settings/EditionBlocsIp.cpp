/*
 * Keeps a list of IP blocks in step with the texts shown for it. Adding or editing runs the
 * dialog, lets it merge its blocks into the list and rebuilds the names and hints, while a
 * deletion removes the same index from the three vectors without a rebuild.
 */
#include "console/settings/EditionBlocsIp.h"

#include "console/settings/FicheAjoutePlageIP.h"
#include "foundation/FinDePortee.h"
#include "platform/rtl/Format.h"

namespace Quorlin {

String TexteInformationBloc(const TypeBlocIp& ABloc) {
  // A prefix as long as the address, 32 bits for 4 bytes or 128 for 16, leaves a single address.
  if (size_t(ABloc.NombreBits) == 8 * ABloc.Plage.Debut.size())
    return Format(Res(EditionBlocsIp_RS_UniquementAdresse_S), {AdresseIpVersChaine(ABloc.Plage.Debut, 0)});
  return Format(Res(EditionBlocsIp_RS_AdressesDeA_SS),
                {AdresseIpVersChaine(ABloc.Plage.Debut, 0), AdresseIpVersChaine(ABloc.Plage.Fin, 0)});
}

int32_t NombreBitsSignificatifs(const TBytes& AAdresse) {
  for (size_t i = AAdresse.size(); i-- > 0;) {
    const uint8_t octet = AAdresse[i];
    if (octet == 0) continue;
    int32_t bit = 7;
    while ((octet & (1u << (7 - bit))) == 0) --bit;
    return int32_t(8 * i) + bit + 1;
  }
  return 0;
}

void TypeEditionBlocsIp::ConstruireDonneesAffichage() {
  NombreBlocsIp = int32_t(BlocsIp.size());
  NomsBlocsIp.clear();
  HintsBlocsIp.clear();
  for (const TypeBlocIp& bloc : BlocsIp) {
    NomsBlocsIp.push_back(BlocIpVersChaine(bloc));
    HintsBlocsIp.push_back(TexteInformationBloc(bloc));
  }
}

bool TypeEditionBlocsIp::EditerBlocIp(TComponent* AForm, int32_t AIndice) {
  const bool edition = AIndice >= 0 && AIndice < NombreBlocsIp && size_t(AIndice) < BlocsIp.size();
  auto* fiche = Nouveau<TFicheAjoutePlageIP>(AForm);
  TFinDePortee liberer([fiche] { fiche->Free(); });
  if (edition) fiche->InitialiserDepuisBloc(BlocsIp[size_t(AIndice)]);
  if (fiche->ShowModal() != mrOk) return false;
  // The old block goes before the merge, otherwise its addresses would stay in the list beside the
  // new ones.
  if (edition) BlocsIp.erase(BlocsIp.begin() + AIndice);
  fiche->AjouterA(*this);
  ConstruireDonneesAffichage();
  return true;
}

void TypeEditionBlocsIp::SupprimerBlocIp(int32_t AIndice) {
  if (AIndice < 0 || AIndice >= NombreBlocsIp) return;
  const auto i = size_t(AIndice);
  if (i < BlocsIp.size()) BlocsIp.erase(BlocsIp.begin() + AIndice);
  if (i < NomsBlocsIp.size()) NomsBlocsIp.erase(NomsBlocsIp.begin() + AIndice);
  if (i < HintsBlocsIp.size()) HintsBlocsIp.erase(HintsBlocsIp.begin() + AIndice);
  --NombreBlocsIp;
}

} // namespace Quorlin
