#include "console/core/ImplGestionMessageSimpleSkin.h"

#include "foundation/Chaine.h"
#include "foundation/FinDePortee.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLUtilitairesAffichage.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLMessages.h"
#include "ui/controls/QLMessagesAvecDelai.h"
#include "ui/controls/QLMessagesNCheckBox.h"

#include <algorithm>

namespace Quorlin {

namespace {

// What a message not shown answers: nobody agreed to a question; the
// others are acknowledged.
int32_t MessageSimpleReponseParDefaut(uint8_t AGenre) {
  switch (AGenre) {
    case KGenreMessageQuestion: return KReponseNon;
    case KGenreMessageErreur:
    case KGenreMessageInformation:
    case KGenreMessageFiche: return KReponseOk;
    default: return KReponseOui;
  }
}

bool MessageSimpleAvecTitre(uint8_t AGenre) {
  return AGenre == KGenreMessageErreur || AGenre == KGenreMessageQuestion || AGenre == KGenreMessageInformation;
}

// An error's box: the information's, saying it is an error.
template <class TBoite> TBoite* Erreur(TBoite* ABoite) {
  ABoite->PresenterCommeErreur();
  return ABoite;
}

// Queued or not as asked (only message boxes wait in the queue).
void MessageSimpleAttente(TQLCustomBoiteDeDialogue* ABoite, uint8_t AEnAttente) {
  if (AEnAttente != 1 && AEnAttente != 2) return;
  if (TRef<IGestionEmpilable> empilable = Supports<IGestionEmpilable>(static_cast<TComponent*>(ABoite)))
    empilable->SetEnAttente(AEnAttente == 2);
}

TRef<INCheckBoxable> MessageSimpleTexte(TQLCustomBoiteDeDialogue* ABoite) {
  TRef<INCheckBoxable> texte = Supports<INCheckBoxable>(static_cast<TComponent*>(ABoite));
  if (!texte) throw EInvalidCast(u"Boîte de message sans texte");
  return texte;
}

void MessageSimpleRemplir(TQLCustomBoiteDeDialogue* ABoite, const String& AMessage, const String& ATitre,
                          uint8_t AGenre, uint8_t AOptions) {
  TRef<INCheckBoxable> texte = MessageSimpleTexte(ABoite);
  if (MessageSimpleAvecTitre(AGenre)) texte->SetTitreMessage(ATitre);
  if (AOptions & KOptionMessageHtml) texte->SetDisplayHTML(true);
  if (auto* message = dynamic_cast<TQLCustomMessage*>(ABoite))
    message->SetNonParDefaut((AOptions & KOptionQuestionNonParDefaut) != 0);
  texte->SetTexteMessage(AMessage);
}

// Shows the box and answers its pressed button; freed afterwards when asked
// (a box left alive stays its owner's, or frees itself once the queue of
// messages has shown it).
int32_t MessageSimpleMontrer(TQLCustomBoiteDeDialogue* ABoite, bool ALiberer) {
  TFinDePortee liberer([ABoite, ALiberer] {
    if (ALiberer) ABoite->Free();
  });
  ABoite->Executer(ALiberer);
  return TQLCustomBoiteDeDialogue::ModalResultDeBouton(ABoite->BoutonClique());
}

} // namespace

TQLBDBoutons BoutonsMessageSimple(uint16_t ABoutons) {
  TQLBDBoutons boutons;
  if (ABoutons & 1) boutons.Inclure(QLBYes);
  if (ABoutons & 2) boutons.Inclure(QLBNo);
  if (ABoutons & 4) boutons.Inclure(QLBCancel);
  if (ABoutons & 8) boutons.Inclure(ABoutons == 12 ? QLBOK : QLBFermer);
  if (ABoutons & 16) boutons.Inclure(QLBRetry);
  if (ABoutons & 64) boutons.Inclure(QLBYesToAll);
  if (ABoutons & 128) boutons.Inclure(QLBNoToAll);
  return boutons;
}

int32_t LargeurMessageAjustee(const String& AMessage, const String& ATitre) {
  TFont police;
  InitialiserPolice(&police, {}, 9, clWindowText);
  int32_t largeur = 300;
  for (const String& ligne : DecouperChaine(AjusterFinsDeLigne(AMessage, 0), u"\n"))
    largeur = std::max(largeur, TQLRetaillageObjet::LargeurTexteSelonPolice(&police, ligne) + 30);
  police.SetStyle({fsBold});
  return std::max(largeur, TQLRetaillageObjet::LargeurTexteSelonPolice(&police, ATitre) + 30);
}

int32_t TGestionMessageSimpleSkin::AfficherMessage(bool AAfficher, const String& AMessage, const String& ATitre,
                                                   uint8_t AGenre, uint16_t ABoutons, void* AControle,
                                                   bool AAjusterLargeur, bool ALibererBoite, uint8_t AEnAttente,
                                                   uint8_t AOptionsAffichage) {
  if (!AAfficher) return MessageSimpleReponseParDefaut(AGenre);
  const TQLBDBoutons boutons = BoutonsMessageSimple(ABoutons);
  TCustomForm* proprietaire = GetFicheParentePourDialogue(nullptr);

  if (auto* controle = static_cast<TControl*>(AControle)) {
    const TAlign alignement = controle->Align();
    TWinControl* parent = controle->Parent();
    TFinDePortee rendre([controle, alignement, parent] {
      controle->SetParent(parent);
      controle->SetAlign(alignement);
    });
    TQLCustomBoiteDeDialogue* boite = nullptr;
    switch (AGenre) {
      case KGenreMessageErreur: boite = Erreur(Nouveau<TQLInformation>(proprietaire, controle)); break;
      case KGenreMessageInformation: boite = Nouveau<TQLInformation>(proprietaire, controle); break;
      case KGenreMessageQuestion: boite = Nouveau<TQLConfirmation>(proprietaire, boutons, controle); break;
      case KGenreMessageFiche: boite = Nouveau<TQLMrFiche>(proprietaire, ATitre, controle); break;
      default: boite = Nouveau<TQLBoiteDeDialogueGenerale>(proprietaire, boutons, ATitre, controle); break;
    }
    return MessageSimpleMontrer(boite, ALibererBoite);
  }

  TQLCustomBoiteDeDialogue* boite = nullptr;
  switch (AGenre) {
    case KGenreMessageErreur: boite = Erreur(Nouveau<TQLInformationNCheckBox>(proprietaire, TQLBDBoutons{})); break;
    case KGenreMessageInformation: boite = Nouveau<TQLInformationNCheckBox>(proprietaire, TQLBDBoutons{}); break;
    case KGenreMessageQuestion: boite = Nouveau<TQLConfirmationNCheckBox>(proprietaire, boutons); break;
    default: boite = Nouveau<TQLSkinBoiteDeDialogueNCheckBox>(proprietaire, boutons, ATitre); break;
  }
  try {
    MessageSimpleAttente(boite, AEnAttente);
    if (AAjusterLargeur) {
      TControl* contenu = boite->Controle();
      boite->SetTailleContenu(LargeurMessageAjustee(AMessage, ATitre), contenu ? contenu->Height() : boite->Height());
    }
    MessageSimpleRemplir(boite, AMessage, ATitre, AGenre, AOptionsAffichage);
  } catch (...) {
    boite->Free();
    throw;
  }
  return MessageSimpleMontrer(boite, ALibererBoite);
}

int32_t TGestionMessageSimpleSkin::AfficherMessageAvecDelai(const String& AMessage, const String& ATitre,
                                                            int32_t ADelai, uint8_t AGenre, uint16_t ABoutons,
                                                            bool ALibererBoite, uint8_t AEnAttente,
                                                            uint8_t AOptionsAffichage) {
  const TQLBDBoutons boutons = BoutonsMessageSimple(ABoutons);
  TCustomForm* proprietaire = GetFicheParentePourDialogue(nullptr);
  TQLCustomBoiteDeDialogue* boite = nullptr;
  switch (AGenre) {
    case KGenreMessageErreur:
      boite = Erreur(Nouveau<TQLInformationNCheckBoxAvecDelai>(proprietaire, TQLBDBoutons{}));
      break;
    case KGenreMessageInformation:
      boite = Nouveau<TQLInformationNCheckBoxAvecDelai>(proprietaire, TQLBDBoutons{});
      break;
    case KGenreMessageQuestion: boite = Nouveau<TQLConfirmationNCheckBoxAvecDelai>(proprietaire, boutons); break;
    default: boite = Nouveau<TQLSkinBoiteDeDialogueNCheckBoxAvecDelai>(proprietaire, boutons, ATitre); break;
  }
  try {
    MessageSimpleAttente(boite, AEnAttente);
    if (ADelai != 0)
      if (TRef<IDelai> delai = Supports<IDelai>(static_cast<TComponent*>(boite))) delai->SetDelai(uint32_t(ADelai));
    MessageSimpleRemplir(boite, AMessage, ATitre, AGenre, AOptionsAffichage);
  } catch (...) {
    boite->Free();
    throw;
  }
  return MessageSimpleMontrer(boite, ALibererBoite);
}

} // namespace Quorlin
