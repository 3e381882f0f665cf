// Where the bytes of a base come from when it is read: a provider lends the
// base file a file object over a stream of its own for the time of the
// read, so that a read never moves or changes the disk file's own object.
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
  // The stream lent, a new memory stream by default.  APossede (true on
  // entry) is cleared for a stream the lent file object must not free.
  virtual TStream* CreerFlux(IFichierNetBase* AFichier, bool& APossede);
  // Fills the stream CreerFlux made; nothing by default.
  virtual void RemplirFlux(TStream*, IFichierNetBase*) {}

private:
  TFichierReseau* FFichierReseauPrecedent = nullptr;
};

// The base file the opening loop holds open, as it is when the read starts:
// a read-only view of its bytes up to its size then, read through a small
// buffer, which leaves the file object's own position alone.
class TFournisseurFluxLectureFichiersVerrouilles : public TFournisseurFluxLecture {
  QL_CLASSE(TFournisseurFluxLectureFichiersVerrouilles, TFournisseurFluxLecture)
public:
  void PreparerFichier(IFichierNetBase* AFichier) override;
  void RestituerFichier(IFichierNetBase* AFichier) override;

protected:
  TStream* CreerFlux(IFichierNetBase* AFichier, bool& APossede) override;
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
  TStream* CreerFlux(IFichierNetBase* AFichier, bool& APossede) override;

private:
  TRef<IFormatter> FSource;
};

} // namespace Quorlin
