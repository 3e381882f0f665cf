#include "console/settings/AfficheurMessagesEvenementsReseau.h"

#include "application/GestionTraitementDiffere.h"
#include "application/MessageSimple.h"
#include "common/foundation/I_AutomateClient.h"
#include "console/core/ImplGestionMessageSimpleSkin.h"
#include "foundation/DictionnaireObjetParClasse.h"
#include "foundation/FinDePortee.h"
#include "platform/sync/Attente.h"
#include "security/SessionsClientsHttp.h"
#include "ui/controls/QLMessagesNCheckBox.h"

namespace Quorlin {

namespace {

constexpr int32_t KDelaiMessageMs = 10000;

// Tells the display when a link enters and leaves its recovery.
class TAbonneRCAfficheurMessageReseau : public TAbonneGestionRetablissementConnexion {
  QL_CLASSE(TAbonneRCAfficheurMessageReseau, TAbonneGestionRetablissementConnexion)
public:
  TAbonneRCAfficheurMessageReseau(IInvocateurMultiple<IAbonneGestionRetablissementConnexion_>* ASource,
                                  TAfficheurMessagesEvenementsReseau* AAfficheur)
      : TAbonneGestionRetablissementConnexion(ASource), FAfficheur(AAfficheur) {}
  void SurEntreeModeRetablissementConnexion(IInfosRetablissementConnexion* AInfos, int32_t) override {
    FAfficheur->SurDebutRetablissement(AInfos);
  }
  void SurSortieModeRetablissementConnexion(TypeRaisonSortieModeRetablissementConnexion ARaison,
                                            IInfosRetablissementConnexion*) override {
    FAfficheur->SurFinRetablissement(ARaison);
  }

private:
  TAfficheurMessagesEvenementsReseau* FAfficheur;  // the display owns this subscriber
};

} // namespace

TAfficheurMessagesEvenementsReseau::TAfficheurMessagesEvenementsReseau(
    bool ASansAttente, IAutomateClient* AAutomate, IGestionTraitementDiffere* ATraitementDiffere,
    ISessionsClientsHttp* ASessions, IAttente* AAttente,
    IInvocateurMultiple<IAbonneGestionRetablissementConnexion_>* ARetablissements)
    : FSansAttente(ASansAttente), FAutomate(AAutomate), FTraitementDiffere(ATraitementDiffere), FSessions(ASessions),
      FAttente(AAttente) {
  if (ARetablissements)
    FAbonne = TRef<IAbonneGestionRetablissementConnexion>(
        Nouveau<TAbonneRCAfficheurMessageReseau>(ARetablissements, this));
}

TAfficheurMessagesEvenementsReseau::~TAfficheurMessagesEvenementsReseau() {
  if (FAbonne) FAbonne->Desabonner();
}

bool TAfficheurMessagesEvenementsReseau::ExtraireMessage(TypeGenreMessageReseau AGenre,
                                                         TypeInfosMessageReseau& AMessage) {
  std::vector<TypeInfosMessageReseau>& file = FFiles[size_t(AGenre)];
  if (file.empty()) return false;
  AMessage = file.front();
  file.erase(file.begin());
  return true;
}

void TAfficheurMessagesEvenementsReseau::EmpilerMessage(TypeGenreMessageReseau AGenre,
                                                        const TypeInfosMessageReseau& AMessage) {
  FFiles[size_t(AGenre)].push_back(AMessage);
}

void TAfficheurMessagesEvenementsReseau::AjouterMessage(TypeGenreMessageReseau AGenre, const String& AAdresseServeur,
                                                        uint16_t APortTCPServeur, const String& AMessage,
                                                        const String& ATitre, TypeOptionsMessageReseau AOptions) {
  if (!FRetablissement) {
    TypeInfosMessageReseau m;
    m.AdresseIpServeur = AAdresseServeur;
    m.PortTCPServeur = APortTCPServeur;
    m.StrMessage = AMessage;
    m.StrTitre = ATitre;
    m.Options = AOptions;
    EmpilerMessage(AGenre, m);
    return;
  }
  // Only the first message of a recovery is kept.
  TDictionnaireObjetParClasse* objets = FRetablissement->GetObjets();
  TObjet* existant = nullptr;
  if (!objets || objets->TryGet_(TMessageEvenementReseau::Classe(), existant)) return;
  objets->EnregistrerObjet(TMessageEvenementReseau::Classe(),
                           Nouveau<TMessageEvenementReseau>(AGenre, AAdresseServeur, APortTCPServeur, AMessage,
                                                            ATitre, AOptions),
                           true);
}

void TAfficheurMessagesEvenementsReseau::AfficherMessageEnAttente(TypeGenreMessageReseau AGenre, bool AForcerDelai) {
  if (FEnAffichage) return;
  TypeInfosMessageReseau m;
  if (!ExtraireMessage(AGenre, m)) return;
  FEnAffichage = true;
  TFinDePortee fin([this] { FEnAffichage = false; });
  FAdresseDernierAffiche = m.AdresseIpServeur;
  FPortDernierAffiche = m.PortTCPServeur;
  const bool html = m.Options.Contient(TypeOptionMessageReseau::omrFormatHTML);
  const uint8_t options = html ? KOptionMessageHtml : 0;
  if (FSansAttente || FAutomate || AForcerDelai) {
    AfficherMessageSimpleAvecDelai(m.StrMessage, m.StrTitre, KDelaiMessageMs, KGenreMessageInformation,
                                   KBoutonsAnnuler, true, 0, options);
  } else if (m.Options.Contient(TypeOptionMessageReseau::omrAvecBoutonDiagReseau)) {
    auto* boite = Nouveau<TQLInformationNCheckBox>(nullptr, TQLBDBoutons{});
    TFinDePortee liberer([boite] {
      boite->Hide();
      boite->Free();
    });
    if (html) boite->SetDisplayHTML(true);
    boite->SetTitreMessage(m.StrTitre);
    boite->SetTexteMessage(m.StrMessage);
    // Without a diagnosis in this system the button closes the box.
    boite->AjouterUnBouton(Res(RS_DiagnostiquerReseau), u"BtnLancerDiagReseau", 1,
                           [boite](TObjet*) { boite->SetModalResult(mrOk); });
    boite->AjusterTaille(true);
    boite->Executer(true);
  } else {
    AfficherMessageInformationDetaille(m.StrMessage, m.StrTitre, options);
  }
}

void TAfficheurMessagesEvenementsReseau::SurDebutRetablissement(IInfosRetablissementConnexion* AInfos) {
  FRetablissement = AInfos;
}

void TAfficheurMessagesEvenementsReseau::SurFinRetablissement(TypeRaisonSortieModeRetablissementConnexion ARaison) {
  if (!FRetablissement) return;
  bool garde = false;
  TypeGenreMessageReseau genre = TypeGenreMessageReseau::GM_Deconnexion;
  TypeInfosMessageReseau copie;
  if (ARaison == TypeRaisonSortieModeRetablissementConnexion::RSMRC_ReconnexionImpossible) {
    TObjet* objet = nullptr;
    if (TDictionnaireObjetParClasse* objets = FRetablissement->GetObjets();
        objets && objets->TryGet_(TMessageEvenementReseau::Classe(), objet)) {
      const auto* m = static_cast<TMessageEvenementReseau*>(objet);
      genre = m->FGenreMessage;
      copie.AdresseIpServeur = m->FAdresseServeur;
      copie.PortTCPServeur = m->FPortTCPServeur;
      copie.StrMessage = m->FMessage;
      copie.StrTitre = m->FTitre;
      copie.Options = m->FOptions;
      garde = true;
    }
  }
  // The attempt's objects go with it.
  FRetablissement = nullptr;
  if (garde)
    AjouterMessage(genre, copie.AdresseIpServeur, copie.PortTCPServeur, copie.StrMessage, copie.StrTitre,
                   copie.Options);
}

} // namespace Quorlin
