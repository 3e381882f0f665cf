#include "console/core/GestionASMessages.h"

#include "application/MessageSimple.h"
#include "console/core/GestionServeurAdministreSignale.h"
#include "console/core/ImplGestionMessageSimpleSkin.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/TraceSimple.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/sync/Attente.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"

namespace Quorlin {

namespace {

constexpr const char16_t* NomTraceMessagesServeur = u"MessagesServeur";
constexpr uint8_t GenreMessageInformation = 3;
constexpr uint16_t BoutonsMessageFermer = 8;

} // namespace

TGestionASMessages::TGestionASMessages(TEntiteAdministrable* AEntite, TypeHorlogeTicks AHorloge)
    : TImplemente(false), FEntite(AEntite), FHorloge(AHorloge ? AHorloge : &TickCountMs) {}

void TGestionASMessages::AfterConstruction() {
  TImplemente::AfterConstruction();
  FEntite->EnregistrerObjet(TGestionASMessages::Classe(), this, true, true, true);
}

void TGestionASMessages::SurAjoutMessage(const String& AMessage, const String& ATitre, bool AFormatHTML) {
  Purger();
  FMessages.push_back(
      TypeMessagesServeur{AMessage, ATitre, UtcMsVersDateTime(MaintenantUtcMs(), false), AFormatHTML, FHorloge()});
  FEntite->ProgrammerActualisation(false);
}

bool TGestionASMessages::Extraire(TypeMessagesServeur& AMessage) {
  Purger();
  if (FMessages.empty()) return false;
  AMessage = FMessages.front();
  FMessages.erase(FMessages.begin());
  return true;
}

void TGestionASMessages::Purger() {
  const int64_t maintenant = FHorloge();
  size_t vieux = 0;
  // Whole seconds, as the age is told: 20.9 s is still 20.
  while (vieux < FMessages.size() &&
         (maintenant - FMessages[vieux].Arrivee) / 1000 > AgeMaxMessagesServeurSecondes)
    ++vieux;
  if (vieux == 0) return;
  FMessages.erase(FMessages.begin(), FMessages.begin() + static_cast<std::ptrdiff_t>(vieux));
  TTraceSimple::FormatterEtTracer(NomTraceMessagesServeur, u"suppression de %d vieux messages (reste %d)",
                                  {static_cast<int64_t>(vieux), static_cast<int64_t>(FMessages.size())}, 1);
}

TGestionASMessagesServeur::TGestionASMessagesServeur(TGestionServeurAdministreSignale* AGestion,
                                                     TypeHorlogeTicks AHorloge)
    : TGestionASMessages(AGestion, AHorloge), FGestion(AGestion) {}

TGestionASMessagesServeur::~TGestionASMessagesServeur() { Desabonner(); }

void TGestionASMessagesServeur::AfterConstruction() {
  TGestionASMessages::AfterConstruction();
  if (FGestion && FGestion->Interlocuteur())
    FGestion->Interlocuteur()->GetGestionnaireInvocateursMultiplesCS()->GetInvocateur<INotificationMessagesServeur>()->Abonner(
        this, false);
}

void TGestionASMessagesServeur::Desabonner() {
  TGestionServeurAdministreSignale* gestion = FGestion;
  FGestion = nullptr;
  if (gestion && gestion->Interlocuteur())
    gestion->Interlocuteur()->GetGestionnaireInvocateursMultiplesCS()->GetInvocateur<INotificationMessagesServeur>()->Desabonner(
        this);
}

TAfficheurMessagesServeurAS::TAfficheurMessagesServeurAS(TEntiteAdministrable* AEntite)
    : TImplemente(false), FEntite(AEntite) {}

void TAfficheurMessagesServeurAS::AfterConstruction() {
  TImplemente::AfterConstruction();
  FEntite->EnregistrerObjet(TAfficheurMessagesServeurAS::Classe(), this, true, false, true);
}

void TAfficheurMessagesServeurAS::Actualiser() {
  if (!FEntite->EstAffichee()) return;
  TRef<IAttente> attente;
  TSingletonDictionnaireExtensions::TryGetExtension<IAttente>(attente);
  if (attente && attente->AttenteEnCours()) return;
  AfficherMessages();
}

void TAfficheurMessagesServeurAS::AfficherMessages() {
  if (FEnCours) return;
  FEnCours = true;
  struct TFin {
    bool& EnCours;
    ~TFin() { EnCours = false; }
  } fin{FEnCours};
  auto* messages = FEntite->GetObjet<TGestionASMessages>();
  if (!messages) return;
  TypeMessagesServeur message;
  while (messages->Extraire(message)) {
    const bool minimisee =
        Application && Application->MainForm() && Application->MainForm()->WindowState() == wsMinimized;
    if (minimisee) continue;
    AfficherMessageSimpleAvecDelai(message.Message, message.Titre, DelaiAffichageMs, GenreMessageInformation,
                                   BoutonsMessageFermer, true, 0, message.FormatHTML ? KOptionMessageHtml : 0);
  }
}

} // namespace Quorlin
