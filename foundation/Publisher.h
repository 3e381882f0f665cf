// In-process publisher of hierarchical events.
//
// An event is a path of segments, from the most general to the most specific
// (["PARAMBASE", class, operation, name]).  A callback attached to a path
// receives the events of that path and of every path below it; notifying
// calls the subscribers of the path first, then those of each shorter prefix,
// the root last.  Deactivating a prefix silences everything below it.  A
// publisher is used by one thread.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Classe.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Quorlin {

class TPublisher;

// A method bound to its object.  Two callbacks are equal when both the object
// and the method are.
//
//   auto cb = TypeCallbackNotification::De<&TAbonne::SurEvenement>(&abonne);
struct TypeCallbackNotification {
  using TCode = void (*)(void* AObjet, TPublisher* ASender, std::span<const String> AEvenement,
                         void* AArg);
  void* Objet = nullptr;
  TCode Code = nullptr;

  // AMethode: void (T::*)(TPublisher*, std::span<const String>, void*).
  template <auto AMethode, class T> static TypeCallbackNotification De(T* AObjet) {
    return {AObjet, &Appeler<AMethode, T>};
  }
  void operator()(TPublisher* ASender, std::span<const String> AEvenement, void* AArg) const {
    Code(Objet, ASender, AEvenement, AArg);
  }
  bool operator==(const TypeCallbackNotification&) const = default;

private:
  template <auto AMethode, class T>
  static void Appeler(void* AObjet, TPublisher* ASender, std::span<const String> AEvenement,
                      void* AArg) {
    (static_cast<T*>(AObjet)->*AMethode)(ASender, AEvenement, AArg);
  }
};

// Hash of a segment from its length and its last three characters.
int32_t HashContenu(StringView ASegment);

// One node of the event tree: the path from the root to it is an event.
class TNoeudEvenement : public TObjet {
  QL_CLASSE(TNoeudEvenement, TObjet)
public:
  TNoeudEvenement() = default;
  TNoeudEvenement(TNoeudEvenement* AParent, const String& AContenu);
  TNoeudEvenement(const TNoeudEvenement&) = delete;
  TNoeudEvenement& operator=(const TNoeudEvenement&) = delete;

  // Attaches ACallback to the node of AEvenement[0..AIndexDernier] (a path
  // from the root), creating the missing nodes; -1 means this node.  False
  // when the callback was already there.
  bool Ajouter(std::span<const String> AEvenement, int32_t AIndexDernier,
               const TypeCallbackNotification& ACallback);
  // Calls this node's callbacks with the segments below it.
  void AppliquerCallbacks(TPublisher* ASender, std::span<const String> AEvenement,
                          int32_t AIndexDernier, void* AArg);
  // Frees this node when it no longer serves (not the root), then its parent
  // in turn.  The node may be gone on return.
  void Cleanup();

  const String& Contenu() const { return FContenu; }
  int32_t NbDesactivations() const { return FNbDesactivations; }
  TNoeudEvenement* Parent() const { return FParent; }
  int32_t Niveau() const { return FNiveau; }
  int32_t Hash() const { return FHashContenu; }
  size_t NbSuffixes() const { return FSuffixes.size(); }
  TNoeudEvenement* Suffixe(size_t AIndex) const { return FSuffixes[AIndex].get(); }
  const std::vector<TypeCallbackNotification>& Callbacks() const { return FCallbacks; }

private:
  friend class TPublisher;

  TNoeudEvenement* ChercherSuffixe(const String& ASegment) const;
  TNoeudEvenement* AjouterSuffixe(const String& ASegment);
  bool Inutile() const;
  // Cleanup of the whole subtree, leaves first.
  void CleanupArbre();

  String FContenu;
  int32_t FNbDesactivations = 0;
  TNoeudEvenement* FParent = nullptr;
  int32_t FNiveau = 0;
  int32_t FHashContenu = 0;
  std::vector<std::unique_ptr<TNoeudEvenement>> FSuffixes;  // in creation order
  std::vector<TypeCallbackNotification> FCallbacks;         // in subscription order
};

class TPublisher : public TObjet {
  QL_CLASSE(TPublisher, TObjet)
public:
  TPublisher();
  ~TPublisher() override;
  TPublisher(const TPublisher&) = delete;
  TPublisher& operator=(const TPublisher&) = delete;

  // Subscribes to every event; false when already subscribed there.
  bool AbonnerATout(const TypeCallbackNotification& ACallback);
  // Removes every occurrence of ACallback from the node of AEvenement (or of
  // its longest existing prefix).  True when something was removed.
  bool Desabonner(const TypeCallbackNotification& ACallback, std::span<const String> AEvenement);
  // A callback's exception stops the notification and reaches the caller.
  void Notifier(std::span<const String> AEvenement, void* AArg);
  // AVal false deactivates the path, true undoes one deactivation; the
  // deactivations are counted.
  void ActivationEvenement(std::span<const String> AEvenement, bool AVal);

  TNoeudEvenement* Racine() const { return FRacine.get(); }

private:
  TNoeudEvenement* Trouver(std::span<const String> AEvenement, bool APourNotification) const;
  void Nettoyer(TNoeudEvenement* ANoeud);

  std::unique_ptr<TNoeudEvenement> FRacine;
  // While callbacks run, the nodes the notification walks must stay alive:
  // removals they cause are swept once the outermost notification ends.
  int32_t FNotificationsEnCours = 0;
  bool FNettoyageDiffere = false;
};

// Publisher with a switch for the events below "API".
class TPublisherStd : public TPublisher {
  QL_CLASSE(TPublisherStd, TPublisher)
public:
  virtual void InhiberEvenementsBase();
  virtual void DesinhiberEvenementsBase();
};

} // namespace Quorlin
