// An editable list of IP blocks with the names and hints its list shows,
// changed through the IP range dialog (TFicheAjoutePlageIP): the security
// pages keep each of their block lists in one.
#pragma once

#include "communication/AdressesIp.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

class TComponent;

QL_RESSOURCE(EditionBlocsIp, EditionBlocsIp_RS_UniquementAdresse_S, u"Uniquement l'adresse IP %s")
QL_RESSOURCE(EditionBlocsIp, EditionBlocsIp_RS_AdressesDeA_SS, u"Adresses IP de %0:s à %1:s")
// The creation row and the column of the lists of blocks.
QL_RESSOURCE(EditionBlocsIp, RS_AjouterBlocIp, u"Ajouter un bloc d'adresses IP")
QL_RESSOURCE(EditionBlocsIp, RS_BlocAdressesIp, u"Bloc d'adresses IP")

// "Uniquement l'adresse IP …" for a single address, else the block's first
// and last address; both in the full form (IPv6 as eight groups of four).
String TexteInformationBloc(const TypeBlocIp& ABloc);
// The 1-based position of the address's last 1-bit, 0 for an all-zero
// address: the shortest prefix that keeps the address as its block's first.
int32_t NombreBitsSignificatifs(const TBytes& AAdresse);

struct TypeEditionBlocsIp {
  TypeBlocsIp BlocsIp;
  // The length of BlocsIp after each rebuild.
  int32_t NombreBlocsIp = 0;
  std::vector<String> NomsBlocsIp;
  std::vector<String> HintsBlocsIp;

  // Names (compressed block texts) and hints rebuilt from BlocsIp.
  void ConstruireDonneesAffichage();
  // Runs the dialog over AForm: edits the block at AIndice when within the
  // list (the old block goes only once validated), adds one otherwise.
  // True when validated.
  bool EditerBlocIp(TComponent* AForm, int32_t AIndice);
  // Nothing outside 0..NombreBlocsIp - 1.
  void SupprimerBlocIp(int32_t AIndice);
};

} // namespace Quorlin
