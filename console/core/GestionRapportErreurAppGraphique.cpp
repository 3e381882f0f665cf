/*
 * Takes over the application's exception event while the object lives and puts the former handler
 * back at its end. An exception is first classified: ignored, shown as a message alone, or shown
 * in a box with a report button. The button's handler works on the exception and date recorded for
 * as long as that box is up.
 */
#include "console/core/GestionRapportErreurAppGraphique.h"

#include "application/MessageSimple.h"
#include "console/core/SaisirMemo.h"
#include "foundation/FinDePortee.h"
#include "platform/ihm/Form.h"
#include "ui/controls/QLMessagesNCheckBox.h"

namespace Quorlin {

TGestionRapportErreurAppGraphique::TGestionRapportErreurAppGraphique(IInformationApplication* AInformation,
                                                                     TypeConfigurationRapportErreur AConfiguration,
                                                                     std::vector<const TClasse*> AClassesIgnorees,
                                                                     std::vector<const TClasse*> AClassesMessageSeul)
    : TGestionRapportErreur(AInformation, std::move(AConfiguration), std::move(AClassesIgnorees),
                            std::move(AClassesMessageSeul)) {
  // Without an application nothing is installed, and FInstalle stays false so that the destructor
  // restores nothing.
  if (!Application) return;
  FGestionPrecedente = Application->OnException;
  FInstalle = true;
  // The handler captures this, so it must not stay in place after the object's end.
  Application->OnException = [this](TObjet* ASender, const Exception& AException) {
    TraiterExceptionApplication(ASender, AException);
  };
}

TGestionRapportErreurAppGraphique::~TGestionRapportErreurAppGraphique() {
  // Puts back the handler saved at construction, whatever is installed now: objects that chain on
  // this event must be destroyed in the reverse order of their creation.
  if (FInstalle && Application) Application->OnException = FGestionPrecedente;
}

void TGestionRapportErreurAppGraphique::GererException(IInterface*, const Exception& AException) {
  TraiterExceptionApplication(nullptr, AException);
}

void TGestionRapportErreurAppGraphique::TraiterExceptionApplication(TObjet*, const Exception& AException) {
  switch (ClasserException(AException)) {
    case 1:
      if (!AException.Message().empty()) AfficherMessageErreur(AException.Message(), Res(RS_UneErreurEstSurvenue));
      return;
    case 2: return;
    default: break;
  }
  FDateErreur = Maintenant();
  // A borrowed pointer, good only while the caller's exception exists; the guard below clears it
  // on every way out.
  FException = &AException;
  TQLInformationNCheckBox* boite = nullptr;
  // Set up before the box is created, so the fields are also cleared if its creation raises. The
  // box is captured by reference because it is still null here.
  TFinDePortee fin([this, &boite] {
    if (boite) {
      boite->Hide();
      boite->Free();
    }
    FException = nullptr;
    FDateErreur = 0;
  });
  boite = Nouveau<TQLInformationNCheckBox>(Application ? Application->MainForm() : nullptr,
                                           TQLBDBoutons{QLBRappErr});
  boite->SetOnClickBouton(QLBRappErr, [this](TObjet* ASender) { OnClickRapportErreur(ASender); });
  boite->SetTitreMessage(Res(RS_UneErreurEstSurvenue));
  boite->SetTexteMessage(AException.Message());
  boite->AjusterTaille(true);
  boite->Executer(true);
}

void TGestionRapportErreurAppGraphique::OnClickRapportErreur(TObjet* ASender) {
  if (!FException) return;
  String commentaires;
  // Cancelled: the user chose not to send anything.
  if (!SaisirMemo(Res(RS_EnvoiRapportErreur), Res(RS_ComplementInformations), 0, commentaires, true,
                  Res(RS_AideRapportErreur), true))
    return;
  TCustomForm* fiche = nullptr;
  // Climbs from the button through its parents and keeps the form that has no parent itself, so a
  // form embedded in another is passed over.
  for (auto* c = dynamic_cast<TControl*>(ASender); c; c = c->Parent())
    if (auto* f = dynamic_cast<TCustomForm*>(c); f && !f->Parent()) fiche = f;
  // The date is that of the error, not the moment the user finished typing.
  EnvoyerRapport(*FException, FDateErreur, commentaires, fiche);
}

void TGestionRapportErreurAppGraphique::EnvoyerRapport(const Exception& AException, int64_t ADateUtcMs,
                                                       const String& ACommentaire, TObjet* AFiche) {
  try {
    // The base's name is needed: the overload declared in this class hides the base's
    // EnvoyerRapport.
    TGestionRapportErreur::EnvoyerRapport(String(AException.ClassName()), AException.Message(), 0, ADateUtcMs, 1,
                                          ACommentaire, AFiche, AdresseErreur(AException));
  } catch (...) {
    // A report that cannot be sent never reaches the user.
  }
}

void TGestionRapportErreurAppGraphique::SignalerErreur(const Exception& AException, int64_t ADateUtcMs,
                                                       const String& AInfo, TObjet* AFiche) {
  // The information text takes the place of the user's comments.
  EnvoyerRapport(AException, ADateUtcMs, AInfo, AFiche);
}

} // namespace Quorlin
