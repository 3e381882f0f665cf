// Where the bytes of a base come from when it is read: a provider fills a
// memory stream and lends the base file a file object over it for the time
// of the read, so that a read never works on the disk file itself.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

class TFichierReseau;
class TStream;
struct IFichierNetBase;
struct IFormatter;

QL_RESSOURCE(FournisseurFluxLecture, RS_FichierNonVerrouille_S, u"Fichier %s non verrouillé")

struct IFournisseurFluxLecture : IInterface {
  QL_INTERFACE(IFournisseurFluxLecture, IInterface, "{9D8C2F1C-8C9D-4605-9FC1-1A874942EE6A}")
  virtual void PreparerFichier(IFichierNetBase* AFichier) = 0;
  // Runs whether the read succeeded or raised.
  virtual void RestituerFichier(IFichierNetBase* AFichier) = 0;
};

class TFournisseurFluxLecture : public TImplemente<TObjetInterfacable, IFournisseurFluxLecture> {
  QL_CLASSE(TFournisseurFluxLecture, TObjetInterfacable)
public:
  void PreparerFichier(IFichierNetBase* AFichier) override;
  void RestituerFichier(IFichierNetBase* AFichier) override;

protected:
  virtual void RemplirFlux(TStream* AFlux, IFichierNetBase* AFichier) = 0;
  // A stream of the provider's own (not owned by the lent file object); nil
  // for a new memory stream.
  virtual TStream* CreerFlux(IFichierNetBase*) { return nullptr; }
  // Room taken at once in the new memory stream.
  virtual int64_t TailleAttendue(IFichierNetBase*) { return 0; }

private:
  TFichierReseau* FFichierReseauPrecedent = nullptr;
};

// A copy of the base file the opening loop holds open.
class TFournisseurFluxLectureFichiersVerrouilles : public TFournisseurFluxLecture {
  QL_CLASSE(TFournisseurFluxLectureFichiersVerrouilles, TFournisseurFluxLecture)
public:
  void PreparerFichier(IFichierNetBase* AFichier) override;
  void RestituerFichier(IFichierNetBase* AFichier) override;

protected:
  void RemplirFlux(TStream* AFlux, IFichierNetBase* AFichier) override;
  int64_t TailleAttendue(IFichierNetBase* AFichier) override;
};

// One length-prefixed block (4-byte length, bytes) read from the source's
// position.
class TFournisseurFluxLectureFluxAgglomere : public TFournisseurFluxLecture {
  QL_CLASSE(TFournisseurFluxLectureFluxAgglomere, TFournisseurFluxLecture)
public:
  explicit TFournisseurFluxLectureFluxAgglomere(IFormatter* ASource) : FSource(ASource) {}

protected:
  void RemplirFlux(TStream* AFlux, IFichierNetBase* AFichier) override;

private:
  TRef<IFormatter> FSource;
};

// The source's whole stream, read from its start.
class TFournisseurFluxLectureFluxMemoireBrut : public TFournisseurFluxLecture {
  QL_CLASSE(TFournisseurFluxLectureFluxMemoireBrut, TFournisseurFluxLecture)
public:
  explicit TFournisseurFluxLectureFluxMemoireBrut(IFormatter* ASource) : FSource(ASource) {}

protected:
  void RemplirFlux(TStream*, IFichierNetBase*) override {}
  TStream* CreerFlux(IFichierNetBase*) override;

private:
  TRef<IFormatter> FSource;
};

} // namespace Quorlin
