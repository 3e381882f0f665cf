#include "userbase/RequetesVisu_Utilisateur.h"

namespace Quorlin {

namespace {
template <class T> String NomLieu(const TXiBaseUti<T>* ATable, uint32_t ANumero) {
  const T* lieu = ANumero ? ATable->DonneesSiExiste(ANumero) : nullptr;
  return lieu ? lieu->Nom : String();
}
} // namespace

String TRequetesVisuUtilisateur::Champ(uint32_t ANumero, TypeChaineChiffree TypeUtilisateur::*AChamp) const {
  const TypeUtilisateur* u = FTableUtilisateurs->DonneesSiExiste(ANumero);
  return u ? Dechiffrer(u->*AChamp) : String();
}

String TRequetesVisuUtilisateur::GetVille(uint32_t ANumero) {
  const TypeUtilisateur* u = FTableUtilisateurs->DonneesSiExiste(ANumero);
  return u ? NomLieu(FTableVilles, u->NumeroVille) : String();
}

String TRequetesVisuUtilisateur::GetRegion(uint32_t ANumero) {
  const TypeUtilisateur* u = FTableUtilisateurs->DonneesSiExiste(ANumero);
  return u ? NomLieu(FTableRegions, u->NumeroRegion) : String();
}

String TRequetesVisuUtilisateur::GetPays(uint32_t ANumero) {
  const TypeUtilisateur* u = FTableUtilisateurs->DonneesSiExiste(ANumero);
  return u ? NomLieu(FTablePays, u->NumeroPays) : String();
}

String TRequetesVisuUtilisateur::GetCivilite(uint32_t ANumero) {
  const TypeUtilisateur* u = FTableUtilisateurs->DonneesSiExiste(ANumero);
  return u ? u->Civilite : String();
}

String TRequetesVisuUtilisateur::GetNomFormate(uint32_t ANumero, TypeFormatNomIndividu AGenre) {
  const TypeUtilisateur* u = FTableUtilisateurs->DonneesSiExiste(ANumero);
  return u ? FormaterNomIndividu(u->Nom, {u->Prenom}, u"", u->Civilite, AGenre) : String();
}

} // namespace Quorlin
