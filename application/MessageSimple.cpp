#include "application/MessageSimple.h"

#include "foundation/DictionnaireExtensions.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace Quorlin {

namespace {

// Only the main thread may reach the dictionary, and only it shows messages.
TRef<IPileGestionMessageSimple> MessageSimplePileCourante() {
  if (::syscall(SYS_gettid) != ::getpid()) return nullptr;
  return TSingletonDictionnaireExtensions::GetExtension<IPileGestionMessageSimple>(true);
}

int32_t MessageSimpleFixe(const String& AMessage, const String& ADetails, uint8_t AGenre, uint16_t ABoutons,
                          uint8_t AOptionsAffichage, int32_t ASansPile) {
  TRef<IPileGestionMessageSimple> pile = MessageSimplePileCourante();
  if (!pile) return ASansPile;
  return pile->AfficherMessage(true, AMessage, ADetails, AGenre, ABoutons, nullptr, false, true, 0,
                               AOptionsAffichage);
}

} // namespace

TPileGestionMessageSimple::TPileGestionMessageSimple(IGestionMessageSimple* AGestion) {
  if (AGestion) FPile.emplace_back(AGestion);
}

IGestionMessageSimple* TPileGestionMessageSimple::Sommet() {
  if (FPile.empty()) throw EListError(u"Pile de gestion des messages vide");
  return FPile.back().Get();
}

int32_t TPileGestionMessageSimple::AfficherMessage(bool AAfficher, const String& AMessage, const String& ADetails,
                                                   uint8_t AGenre, uint16_t ABoutons, void* AControle,
                                                   bool AAjusterLargeur, bool ALibererBoite, uint8_t AEtatCase,
                                                   uint8_t AOptionsAffichage) {
  IGestionMessageSimple* gestion = Sommet();
  if (!gestion) return KReponseOui;
  return gestion->AfficherMessage(AAfficher, AMessage, ADetails, AGenre, ABoutons, AControle, AAjusterLargeur,
                                  ALibererBoite, AEtatCase, AOptionsAffichage);
}

int32_t TPileGestionMessageSimple::AfficherMessageAvecDelai(const String& AMessage, const String& ADetails,
                                                            int32_t ADelai, uint8_t AGenre, uint16_t ABoutons,
                                                            bool ALibererBoite, uint8_t AEtatCase,
                                                            uint8_t AOptionsAffichage) {
  IGestionMessageSimple* gestion = Sommet();
  if (!gestion) return 0;
  return gestion->AfficherMessageAvecDelai(AMessage, ADetails, ADelai, AGenre, ABoutons, ALibererBoite, AEtatCase,
                                           AOptionsAffichage);
}

void TPileGestionMessageSimple::Empiler(IGestionMessageSimple* AGestion) { FPile.emplace_back(AGestion); }

void TPileGestionMessageSimple::Depiler() {
  Sommet();
  FPile.pop_back();
}

int32_t AfficherMessageSimple(bool AAfficher, const String& AMessage, const String& ADetails, uint8_t AGenre,
                              uint16_t ABoutons, void* AControle, bool AAjusterLargeur, bool ALibererBoite,
                              uint8_t AEtatCase, uint8_t AOptionsAffichage) {
  TRef<IPileGestionMessageSimple> pile = MessageSimplePileCourante();
  if (!pile) return AGenre == KGenreMessageQuestion ? KReponseNon : KReponseOui;
  return pile->AfficherMessage(AAfficher, AMessage, ADetails, AGenre, ABoutons, AControle, AAjusterLargeur,
                               ALibererBoite, AEtatCase, AOptionsAffichage);
}

int32_t AfficherMessageSimpleAvecDelai(const String& AMessage, const String& ADetails, int32_t ADelai,
                                       uint8_t AGenre, uint16_t ABoutons, bool ALibererBoite, uint8_t AEtatCase,
                                       uint8_t AOptionsAffichage) {
  TRef<IPileGestionMessageSimple> pile = MessageSimplePileCourante();
  if (!pile) return AGenre == KGenreMessageQuestion ? KReponseNon : KReponseOui;
  return pile->AfficherMessageAvecDelai(AMessage, ADetails, ADelai, AGenre, ABoutons, ALibererBoite, AEtatCase,
                                        AOptionsAffichage);
}

int32_t PoserQuestionOuiNon(const String& AMessage, const String& ADetails, uint8_t AOptionsAffichage) {
  return MessageSimpleFixe(AMessage, ADetails, KGenreMessageQuestion, KBoutonsOuiNon, AOptionsAffichage,
                           KReponseNon);
}

int32_t AfficherMessageErreur(const String& AMessage, const String& ADetails, uint8_t AOptionsAffichage) {
  return MessageSimpleFixe(AMessage, ADetails, KGenreMessageErreur, KBoutonsAnnuler, AOptionsAffichage,
                           KReponseOui);
}

int32_t AfficherMessageInformation(const String& AMessage, uint8_t AOptionsAffichage) {
  return MessageSimpleFixe(AMessage, {}, KGenreMessageInformation, KBoutonsAnnuler, AOptionsAffichage,
                           KReponseOui);
}

int32_t AfficherMessageInformationDetaille(const String& AMessage, const String& ADetails,
                                           uint8_t AOptionsAffichage) {
  return MessageSimpleFixe(AMessage, ADetails, KGenreMessageInformation, KBoutonsAnnuler, AOptionsAffichage,
                           KReponseOui);
}

} // namespace Quorlin
