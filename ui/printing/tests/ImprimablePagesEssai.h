// A printable of the printing tests: one page per block, each page showing
// the printable's name and its number, each block a document of that name.
#pragma once

#include "ui/printing/BlocImpression.h"
#include "ui/printing/Rapport.h"

namespace QuorlinTest {

class TImprimablePagesEssai : public Quorlin::TImprimable {
  QL_CLASSE(TImprimablePagesEssai, Quorlin::TImprimable)
public:
  TImprimablePagesEssai(Quorlin::TRapport* ARapport, Quorlin::String ANom, int APages)
      : Quorlin::TImprimable(ARapport), Nom(std::move(ANom)), Pages(APages) {}
  Quorlin::String Nom;
  int Pages;
  int Faites = 0;
  Quorlin::TPrinterOrientation Sens = Quorlin::poPortrait;
  Quorlin::TPrinterOrientation Orientation() override { return Sens; }
  bool ImprimerBloc(Quorlin::TBlocImpression* ABloc, bool) override {
    ABloc->Canvas()->TextOut(ABloc->Rect().Left, ABloc->Rect().Top, Nom + u" " + Quorlin::IntToStr(int64_t(Faites + 1)));
    return true;
  }
  void Initialiser() override {
    Quorlin::TImprimable::Initialiser();
    Faites = 0;
  }
  void Suivant() override { ++Faites; }
  bool EstTermine() override { return Faites >= Pages; }
  void NomDocument(int32_t, Quorlin::String& ANom) override { ANom = Nom; }
};

} // namespace QuorlinTest
