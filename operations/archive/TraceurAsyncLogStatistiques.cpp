/*
 * Lets an asynchronous tracer offer its previous file to the transfer of log statistics. The
 * tracer registers a small provider in the list at construction and withdraws it at destruction.
 * The provider points back to the tracer without owning it and asks it for the file at each
 * request.
 */
#include "operations/archive/TraceurAsyncLogStatistiques.h"

namespace Quorlin {

// Held by the list instead of the tracer itself, so that the list never keeps
// a tracer alive; the tracer cuts the link when it goes.
class TFournisseurTraceurAsync : public TImplemente<TObjetInterfacable, IFournisseurLogStatistiques> {
  QL_CLASSE(TFournisseurTraceurAsync, TObjetInterfacable)
public:
  TFournisseurTraceurAsync(TTraceurAsync* ATraceur, String ANom) : FTraceur(ATraceur), FNom(std::move(ANom)) {}
  // The day delta is ignored: the answer is the tracer's last file but one, or nothing when there
  // is none or the tracer is gone.
  std::vector<String> GetFichiersJour(int32_t) override {
    if (!FTraceur) return {};
    const String precedent = FTraceur->GetAvantDernierFichier();
    if (precedent.empty()) return {};
    return {precedent};
  }
  String GetNomFournisseur() override { return FNom; }
  void Detacher() { FTraceur = nullptr; }

private:
  TTraceurAsync* FTraceur;
  String FNom;
};

TTraceurAsyncLogStatistiques::TTraceurAsyncLogStatistiques(const String& ADossier, int32_t ANbFichiersMax,
                                                           IListeFournisseurLogStatistiques* AListe,
                                                           const String& ANomFournisseur,
                                                           TypeOptionsTraceurAsync AOptions)
    : TTraceurAsync(ADossier, ANbFichiersMax, AOptions), FListe(AListe),
      FFournisseur(Nouveau<TFournisseurTraceurAsync>(this, ANomFournisseur)) {
  if (FListe) FListe->Ajouter(FFournisseur.Get());
}

TTraceurAsyncLogStatistiques::~TTraceurAsyncLogStatistiques() {
  // Detached first, because a transfer's copy of the list or a caller of Fournisseur() may still
  // hold the provider; it then returns no files.
  FFournisseur->Detacher();
  if (FListe) FListe->Supprimer(FFournisseur.Get());
}

TRef<IFournisseurLogStatistiques> TTraceurAsyncLogStatistiques::Fournisseur() const { return FFournisseur.Get(); }

} // namespace Quorlin
