// What a support request can carry: the event journal of the page that
// asks for support, and the picture the user put on the clipboard.  The
// support mail window shows each as a check box; the support mail writes
// the chosen ones into the request.
#pragma once

#include "communication/I_AdminJournalEvenement.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Flux.h"

#include <vector>

namespace Quorlin {

QL_RESSOURCE(PiecesJointesAssistance, RS_JoindreJournalEvenements, u"Joindre le journal d'évènements")
QL_RESSOURCE(PiecesJointesAssistance, RS_JoindreCaptureEcran, u"Joindre la capture d'écran")
QL_RESSOURCE(PiecesJointesAssistance, RS_NomJournalEvenements, u"JournalEvenements")
QL_RESSOURCE(PiecesJointesAssistance, RS_NomCaptureEcran, u"CaptureEcran")

struct IPieceJointeCourrierAssistance : IInterface {
  QL_INTERFACE(IPieceJointeCourrierAssistance, IInterface, "{2AF403BE-2F89-454F-AB1D-51F029C3070D}")
  virtual bool GetJointe() = 0;
  virtual void SetJointe(bool AJointe) = 0;
  // Can be chosen now (its check box is disabled otherwise).
  virtual bool EstDisponible() = 0;
  virtual bool AvecCaseACocher() = 0;
  virtual String GetLibelle() = 0;
  virtual String GetNomFichier() = 0;
  // Writes the content at the stream's position; false on any failure.
  virtual bool EcrireDansFlux(TStream& AFlux) = 0;
};

using TypePiecesJointesCourrierAssistance = std::vector<TRef<IPieceJointeCourrierAssistance>>;

// The journal of a source, every event, as XML.  Chosen at creation.
class TPieceJointeJournalEvenement : public TImplemente<TObjetInterfacable, IPieceJointeCourrierAssistance> {
  QL_CLASSE(TPieceJointeJournalEvenement, TObjetInterfacable)
public:
  explicit TPieceJointeJournalEvenement(ISourceJournalEvenements* ASource) : FSource(ASource) {}
  bool GetJointe() override { return FJointe; }
  void SetJointe(bool AJointe) override { FJointe = AJointe; }
  bool EstDisponible() override { return true; }
  bool AvecCaseACocher() override { return true; }
  String GetLibelle() override { return Res(RS_JoindreJournalEvenements); }
  String GetNomFichier() override { return Res(RS_NomJournalEvenements) + u".xml"; }
  bool EcrireDansFlux(TStream& AFlux) override;

private:
  TRef<ISourceJournalEvenements> FSource;
  bool FJointe = true;
};

// The clipboard's picture when the attachment is made, as PNG; not
// available without one.  Not chosen at creation.
class TPieceJointeCaptureEcran : public TImplemente<TObjetInterfacable, IPieceJointeCourrierAssistance> {
  QL_CLASSE(TPieceJointeCaptureEcran, TObjetInterfacable)
public:
  TPieceJointeCaptureEcran();
  bool GetJointe() override { return FJointe; }
  void SetJointe(bool AJointe) override { FJointe = AJointe; }
  bool EstDisponible() override { return !FImagePng.empty(); }
  bool AvecCaseACocher() override { return true; }
  String GetLibelle() override { return Res(RS_JoindreCaptureEcran); }
  String GetNomFichier() override { return Res(RS_NomCaptureEcran) + u".png"; }
  bool EcrireDansFlux(TStream& AFlux) override;

private:
  TBytes FImagePng;
  bool FJointe = false;
};

} // namespace Quorlin
