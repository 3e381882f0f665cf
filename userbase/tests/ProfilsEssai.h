// The user base kept in a ".profils" file: an instantiator of the controller's
// base and the base opened with it.  Without the test framework, so that the
// fuzz target and the benchmarks use them too.
#pragma once

#include "database/commands/LectureEcritureCommandesModifications.h"
#include "database/tests/BaseComptesEssai.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/NetFichierParametresUtilisateurs.h"

namespace EssaiBaseXiUTI {

using namespace Quorlin;

// Makes user bases configured as the controller's: a TBaseXiUTI with the controller's options, a
// TNetBaseUTI built on it, and a user parameters file behind that. InstancierBase hands both bases
// to its caller as raw pointers to free, which TBaseProfilsOuverte does.
class TInstanciateurProfilsEssai : public EssaiComptes::TInstanciateurComptes {
  QL_CLASSE(TInstanciateurProfilsEssai, EssaiComptes::TInstanciateurComptes)
public:
  explicit TInstanciateurProfilsEssai(const TypeVersion& AVersion = TypeVersion{2026, 1, 5},
                                      TypeProduitQuorlin AProduit = TypeProduitQuorlin::PQL_VN)
      : EssaiComptes::TInstanciateurComptes(TRef<IInformationApplication>(
                                                Nouveau<TInformationApplication>(
                                                    u"Essai", AProduit, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
                                                    AVersion, TypePlateforme::win64,
                                                    TypePaysDistribution::BELGIQUE, 0))
                                                .Get()) {
    FichiersProfils = true;
  }
  void InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override {
    ABaseXi = Nouveau<TBaseXiUTI>(3, nullptr, nullptr, OptionsBaseUTIControleur);
    auto* base = Nouveau<TNetBaseUTI>(AGenre, ABaseXi, 0, this, FInfoApplication.Get());
    base->DefinirProduit(4, 0);
    ANetBase = base;
  }
  TRef<IFichierNetBase> CreerFichierNetBase(TNetBase* ABase) override {
    auto* fichier = Nouveau<TNetFichierParametresUtilisateurs>(ABase);
    // Acces, when a test has set it, replaces the file's disk access before the file is handed
    // out, so it is in place from the first read or write.
    if (Acces) fichier->DefinirAccesDisque(Acces);
    return TRef<IFichierNetBase>(fichier);
  }
};

// Owns an opened base and its net base. InstancierBase only builds the objects: Creer or Lire must
// follow before the contents are used.
struct TBaseProfilsOuverte {
  TRef<TInstanciateurProfilsEssai> Instanciateur;
  TBaseXi* BaseXi = nullptr;
  TNetBase* Net = nullptr;

  explicit TBaseProfilsOuverte(TInstanciateurProfilsEssai* AInstanciateur = nullptr)
      : Instanciateur(AInstanciateur ? AInstanciateur : Nouveau<TInstanciateurProfilsEssai>()) {
    Instanciateur->InstancierBase(0, BaseXi, Net);
  }
  // The net base was built on BaseXi, so it goes first. Instanciateur, a member, is released only
  // after this body has run.
  ~TBaseProfilsOuverte() {
    Net->Liberer();
    delete BaseXi;
  }
  // Both pointers are raw and owned, so a copy would free them a second time.
  TBaseProfilsOuverte(const TBaseProfilsOuverte&) = delete;
  TBaseProfilsOuverte& operator=(const TBaseProfilsOuverte&) = delete;

  // This cast and the next hold because TInstanciateurProfilsEssai::InstancierBase creates exactly
  // these two types. An instantiator derived from it that overrides the method must keep to them.
  TBaseXiUTI* Base() const { return static_cast<TBaseXiUTI*>(BaseXi); }
  TNetBaseUTI* Fichier() const { return static_cast<TNetBaseUTI*>(Net); }
  void Creer(const String& ANom) { Net->CreerBase(ANom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr); }
  // The result is dropped. A caller that must tell a failed read from a good one calls Net itself,
  // as RelireProfils does.
  void Lire(const String& ANom) { Net->LireBaseDepuisFichiers(ANom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr); }
  void Enregistrer() { Net->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0); }
};

// The base on disk, each commit appended to its file before it holds in
// memory.
struct TProfilsSurDisque {
  TProfilsSurDisque(const String& ANom, bool ACreer) {
    if (ACreer) Ouverte.Creer(ANom);
    else {
      // As the controller at each start: the appended tail folded into a
      // whole write.
      Ouverte.Lire(ANom);
      Ouverte.Enregistrer();
    }
    // The writer is attached, and direct writing switched on, only once the base has been created
    // or read and saved whole. Changes committed from then on are the ones to be appended.
    Ecrivain = TRef<IEcrivainDirectCommandesModifications>(
        Nouveau<TEcrivainDirectCommandesModificationsAjout>(static_cast<INetBaseTrans*>(Ouverte.Fichier())));
    Ouverte.Fichier()->DefinirRoduruziva(Ecrivain.Get(), nullptr);
    Ouverte.Net->SetEcritureDirecte(true);
  }
  // AChangement runs inside an open transaction, and its changes are committed by t->Valider(). If
  // it throws, that commit is never reached.
  void Valider(const std::function<void()>& AChangement) {
    TRef<ITransactionBase> t = Ouverte.BaseXi->DemarrerTransaction(false);
    AChangement();
    t->Valider();
  }
  // Declared before Ecrivain and so destroyed after it: the writer goes while the net base it was
  // built on still exists.
  TBaseProfilsOuverte Ouverte;
  TRef<IEcrivainDirectCommandesModifications> Ecrivain;
};

} // namespace EssaiBaseXiUTI
