// Messages shown by code that does not know whether anyone sits in front of
// the program: the console opens message boxes, the server writes to its
// journal.  Handlers are stacked so a piece of code can take over for a while.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

// Message kinds the helpers use; other values reach the handler unchanged.
inline constexpr uint8_t KGenreMessageErreur = 0;
inline constexpr uint8_t KGenreMessageQuestion = 1;
inline constexpr uint8_t KGenreMessageInformation = 3;
// Button sets, one bit per button: Yes, No, OK, Cancel, Abort, Retry…
inline constexpr uint16_t KBoutonsOuiNon = 3;
inline constexpr uint16_t KBoutonsAnnuler = 8;
inline constexpr uint16_t KBoutonOk = 4;
// Answers.
inline constexpr int32_t KReponseOk = 1;
inline constexpr int32_t KReponseOui = 6;
inline constexpr int32_t KReponseNon = 7;
// The queue state of AfficherMessageSimple's AEtatCase: 1 shows the box at
// once, over those open (an information waits for them by default).
inline constexpr uint8_t KMessageSansAttente = 1;
// Bit 2 of the display options: a question whose default button (Enter)
// is "Non", one whose "Oui" deletes or stops something.
inline constexpr uint8_t KOptionQuestionNonParDefaut = 4;

struct IGestionMessageSimple : IInterface {
  QL_INTERFACE(IGestionMessageSimple, IInterface, "{EA0808FA-1677-44C4-83C8-C5A7B6E6B68E}")
  // AControle: a control to embed in the box, or nil.
  virtual int32_t AfficherMessage(bool AAfficher, const String& AMessage, const String& ADetails, uint8_t AGenre,
                                  uint16_t ABoutons, void* AControle, bool AAjusterLargeur, bool ALibererBoite,
                                  uint8_t AEtatCase, uint8_t AOptionsAffichage) = 0;
  // A box that closes itself after ADelai.
  virtual int32_t AfficherMessageAvecDelai(const String& AMessage, const String& ADetails, int32_t ADelai,
                                           uint8_t AGenre, uint16_t ABoutons, bool ALibererBoite, uint8_t AEtatCase,
                                           uint8_t AOptionsAffichage) = 0;
  virtual uint8_t GetNiveauGestion() = 0;
};

struct IPileGestionMessageSimple : IGestionMessageSimple {
  QL_INTERFACE(IPileGestionMessageSimple, IGestionMessageSimple, "{14D6721D-98EB-431A-AE2A-FBA1A83AA75E}")
  virtual void Empiler(IGestionMessageSimple* AGestion) = 0;
  // Raises EListError on an empty stack.
  virtual void Depiler() = 0;
  // The handler on top; nil on an empty stack.
  virtual IGestionMessageSimple* GetSommet() = 0;
};

// Forwards every message to the handler on top.  A nil top entry answers
// "yes" (and 0 for a timed box); an empty stack raises EListError.
class TPileGestionMessageSimple : public TImplemente<TObjetInterfacable, IPileGestionMessageSimple> {
  QL_CLASSE(TPileGestionMessageSimple, TObjetInterfacable)
public:
  explicit TPileGestionMessageSimple(IGestionMessageSimple* AGestion = nullptr);

  int32_t AfficherMessage(bool AAfficher, const String& AMessage, const String& ADetails, uint8_t AGenre,
                          uint16_t ABoutons, void* AControle, bool AAjusterLargeur, bool ALibererBoite,
                          uint8_t AEtatCase, uint8_t AOptionsAffichage) override;
  int32_t AfficherMessageAvecDelai(const String& AMessage, const String& ADetails, int32_t ADelai, uint8_t AGenre,
                                   uint16_t ABoutons, bool ALibererBoite, uint8_t AEtatCase,
                                   uint8_t AOptionsAffichage) override;
  uint8_t GetNiveauGestion() override { return 0; }
  void Empiler(IGestionMessageSimple* AGestion) override;
  void Depiler() override;
  IGestionMessageSimple* GetSommet() override { return FPile.empty() ? nullptr : FPile.back().Get(); }

private:
  IGestionMessageSimple* Sommet();
  std::vector<TRef<IGestionMessageSimple>> FPile;
};

// The helpers reach the stack registered in the extension dictionary, on the
// main thread only.  Elsewhere, or with no stack, nothing is shown: messages
// answer "yes" (acknowledged) but a question answers "no", since nobody
// agreed to anything.
int32_t AfficherMessageSimple(bool AAfficher, const String& AMessage, const String& ADetails, uint8_t AGenre,
                              uint16_t ABoutons, void* AControle, bool AAjusterLargeur, bool ALibererBoite,
                              uint8_t AEtatCase, uint8_t AOptionsAffichage);
int32_t AfficherMessageSimpleAvecDelai(const String& AMessage, const String& ADetails, int32_t ADelai,
                                       uint8_t AGenre, uint16_t ABoutons, bool ALibererBoite, uint8_t AEtatCase,
                                       uint8_t AOptionsAffichage);
int32_t PoserQuestionOuiNon(const String& AMessage, const String& ADetails = {}, uint8_t AOptionsAffichage = 0);
// The same for a question whose "Oui" deletes or stops: Enter answers "Non".
inline int32_t PoserQuestionNonParDefaut(const String& AMessage, const String& ADetails = {}) {
  return PoserQuestionOuiNon(AMessage, ADetails, KOptionQuestionNonParDefaut);
}
int32_t AfficherMessageErreur(const String& AMessage, const String& ADetails = {}, uint8_t AOptionsAffichage = 0);
int32_t AfficherMessageInformation(const String& AMessage, uint8_t AOptionsAffichage = 0);
int32_t AfficherMessageInformationDetaille(const String& AMessage, const String& ADetails,
                                           uint8_t AOptionsAffichage = 0);

} // namespace Quorlin
