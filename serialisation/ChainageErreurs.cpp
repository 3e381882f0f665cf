#include "serialisation/ChainageErreurs.h"

#include "serialisation/Erreur.h"

namespace Quorlin {

QL_RESSOURCE(ChainageErreurs, RS_TranstypageInvalide, u"Invalid class typecast")

namespace {

void CreerParentSiAbsent(TRef<IErreur>& AErreur, const String& AMessage) {
  if (!AErreur) AErreur = CreerErreur(AMessage);
}

void AjouterParCast(IInterface* AErreurFille, TRef<IErreur>& AErreur) {
  TRef<IResultat> fille = Supports<IResultat>(AErreurFille);
  if (!fille) throw EInvalidCast(Res(RS_TranstypageInvalide));
  AErreur->AjouterSousResultat(fille.Get());
}

} // namespace

void AjouterResultatFille(IResultat* AResultat, TRef<IErreur>& AErreur, const String& AMessage) {
  if (!AResultat) return;
  CreerParentSiAbsent(AErreur, AMessage);
  AErreur->AjouterSousResultat(AResultat);
}

void AjouterResultatFilleFmt(IResultat* AResultat, TRef<IErreur>& AErreur, const String& AFormat,
                             std::initializer_list<TArgFormat> AArgs) {
  if (!AResultat) return;
  if (!AErreur) AErreur = CreerErreur(Format(AFormat, AArgs));
  AErreur->AjouterSousResultat(AResultat);
}

void AjouterErreurFille(IInterface* AErreurFille, TRef<IErreur>& AErreur, const String& AMessage) {
  if (!AErreurFille) return;
  CreerParentSiAbsent(AErreur, AMessage);
  AjouterParCast(AErreurFille, AErreur);
}

void AjouterErreurFilleFmt(IInterface* AErreurFille, TRef<IErreur>& AErreur, const String& AFormat,
                           std::initializer_list<TArgFormat> AArgs) {
  if (!AErreurFille) return;
  if (!AErreur) AErreur = CreerErreur(Format(AFormat, AArgs));
  AjouterParCast(AErreurFille, AErreur);
}

} // namespace Quorlin
