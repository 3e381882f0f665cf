// A file-update manager for tests: it records what the settings ask of it
// and delivers copies of identity providers' metadata as the real one does.
#pragma once

#include "application/GestionnaireMiseAJourFichiers.h"

#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace EssaiMetadata {

using namespace Quorlin;
namespace fs = std::filesystem;

// Records what the settings ask of the manager and delivers copies as the
// manager does.
class TGestionnaireEssai : public TImplemente<TObjetInterfacable, IGestionnaireMiseAjourFichiers> {
public:
  // What the settings declared for one id, and what happened to it since. Chemin stays empty until
  // Livrer supplies a copy, and Telechargements counts the downloads asked for, since nothing is
  // fetched here.
  struct TFichier {
    String Nom;
    String Dossier;
    std::vector<String> Pool;
    String Chemin;
    int Telechargements = 0;
  };
  void AjouterFichier(const TGUID& AId, const String& ANom, const String& ADossier, const String&,
                      const std::vector<String>& APool, bool, bool) override {
    // The first declaration wins: repeating an id leaves its name, pool, path and counter as they
    // were.
    if (!Fichiers.count(AId)) Fichiers[AId] = {ANom, ADossier, APool, String(), 0};
  }
  void SupprimerFichier(const TGUID& AId) override {
    Fichiers.erase(AId);
    Supprimes.push_back(AId);
  }
  void AjouterUrlTelechargement(const TGUID& AId, const String& AUrl) override {
    if (!Fichiers.count(AId)) return;
    Fichiers[AId].Pool.push_back(AUrl);
    // An added address counts as a download request while no copy has been delivered: two
    // additions before Livrer give 2, and a third after it leaves 2.
    if (Fichiers[AId].Chemin.empty()) ++Fichiers[AId].Telechargements;
  }
  void ModifierPoolUrlTelechargement(const TGUID& AId, const std::vector<String>& APool) override {
    if (Fichiers.count(AId)) Fichiers[AId].Pool = APool;
  }
  String GetCheminFichier(const TGUID& AId) override { return Fichiers.count(AId) ? Fichiers[AId].Chemin : String(); }
  TBytes GetContenuDechiffre(const TGUID&) override { return TBytes(); }
  void ForcerTelechargement(const TGUID& AId) override {
    if (Fichiers.count(AId)) ++Fichiers[AId].Telechargements;
  }
  bool Abonner(INotifMiseAJourFichier* AAbonne) override { return Abonnes.insert(AAbonne).second; }
  bool Desabonner(INotifMiseAJourFichier* AAbonne) override { return Abonnes.erase(AAbonne) > 0; }

  void Livrer(const TGUID& AId, const fs::path& ACopie, bool AChangee) {
    // The path is stored before the subscribers are called, so one that asks for GetCheminFichier
    // inside SurReponse gets the new copy.
    if (Fichiers.count(AId)) Fichiers[AId].Chemin = U(ACopie.string());
    // The loop runs over a copy of the set, so a subscriber may subscribe or unsubscribe from
    // SurReponse without invalidating the iteration.
    for (INotifMiseAJourFichier* a : std::set<INotifMiseAJourFichier*>(Abonnes)) a->SurReponse(AId, AChangee);
  }

  std::map<TGUID, TFichier> Fichiers;
  std::set<INotifMiseAJourFichier*> Abonnes;
  std::vector<TGUID> Supprimes;
};

} // namespace EssaiMetadata
