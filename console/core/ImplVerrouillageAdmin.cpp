#include "console/core/ImplVerrouillageAdmin.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/FinDePortee.h"
#include "foundation/XMLUtils.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/Saisies.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLPopupMenu.h"

#include <exception>

namespace Quorlin {

namespace detail_verrouillage_admin {

TRoduruzivaActiviteUtilisateur* GActiviteCourante = nullptr;

TDateTime Maintenant() { return UtcMsVersDateTime(MaintenantUtcMs(), false); }

// The lock's view of the active server's changes.
class TAbonneGestionServeursAdministres : public TImplemente<TObjetInterfacable, IAbonneGestionServeursAdministres> {
  QL_CLASSE(TAbonneGestionServeursAdministres, TObjetInterfacable)
public:
  explicit TAbonneGestionServeursAdministres(TVerrouillageAdminAS* AVerrouillage) : FVerrouillage(AVerrouillage) {}
  void SurAjoutServeur(TGestionServeurAdministreSignale*) override {}
  void SurSuppressionServeur(TGestionServeurAdministreSignale* AGestion) override {
    // The entity on screen is not held: one that goes is no longer active.
    if (FVerrouillage && FVerrouillage->EntiteActive() == AGestion) FVerrouillage->SetEntiteActive(nullptr);
  }
  void SurChangementServeurActif(TEntiteAdministrable*, TEntiteAdministrable* ANouvelleGestion, bool) override {
    if (FVerrouillage) FVerrouillage->SetEntiteActive(ANouvelleGestion);
  }
  void Detacher() { FVerrouillage = nullptr; }

private:
  TVerrouillageAdminAS* FVerrouillage;  // the owner
};

struct TypeDelaiMenu {
  int32_t Secondes;
  const TChaineRessource* Texte;
};

} // namespace detail_verrouillage_admin

using namespace detail_verrouillage_admin;

// ---------------------------------------------------------------------------

TRoduruzivaActiviteUtilisateur::TRoduruzivaActiviteUtilisateur(IPersistanceParametresApplicatif* APersistance,
                                                               int32_t ADelai)
    : FPersistance(APersistance), FHeureEcheance(Maintenant()) {
  GActiviteCourante = this;
  FCrochet = SetWindowsHookMessages([](const TMessageSaisie& AMessage) {
    if (GActiviteCourante) GActiviteCourante->TraiterMessage(AMessage);
  });
  FMinuterie = std::make_unique<TMinuterieFenetre>([this] { Expiration(); });
  if (ADelai != 0) FDelai = ADelai;
  else InitialiserDelaiParDefaut();
  if (FPersistance) {
    TNoeudXml racine = FPersistance->GetNodeRoot();
    TNoeudXml noeud = racine ? racine.SelectionnerNoeud(NomElementActiviteUtilisateur) : TNoeudXml();
    TNoeudXml texte = noeud ? noeud.SelectionnerNoeud(u"Delai/text()") : TNoeudXml();
    int32_t delai = 0;
    if (texte && TryStrToInt(texte.Valeur(), delai)) FDelai = delai;
  }
}

TRoduruzivaActiviteUtilisateur::~TRoduruzivaActiviteUtilisateur() {
  if (FCrochet) UnhookWindowsHookEx(FCrochet);
  if (GActiviteCourante == this) GActiviteCourante = nullptr;
  FMinuterie.reset();
}

TRoduruzivaActiviteUtilisateur* TRoduruzivaActiviteUtilisateur::Courante() { return GActiviteCourante; }

void TRoduruzivaActiviteUtilisateur::TraiterMessage(const TMessageSaisie& AMessage) {
  if (!FMinuterie->Active()) return;
  const uint32_t m = AMessage.Message;
  if (m == WM_MOUSEMOVE) {
    // A move of nothing (a window shown under a still pointer), or seen
    // while another program is used, is no activity.
    if (!AMessage.ApplicationActive || AMessage.pt == FDerniereSouris) return;
    FDerniereSouris = AMessage.pt;
    Reinitialiser();
    return;
  }
  if ((m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST)) Reinitialiser();
}

void TRoduruzivaActiviteUtilisateur::Reinitialiser() {
  FMinuterie->Arreter();
  FMinuterie->Demarrer(static_cast<uint32_t>(FDelai) * 1000);
  FHeureEcheance = Maintenant() + double(FDelai) / 86400.0;
}

void TRoduruzivaActiviteUtilisateur::Expiration() {
  // The timer stops first: what the lock opens must not find it running.
  FMinuterie->Arreter();
  SurInactivite();
}

void TRoduruzivaActiviteUtilisateur::Activer(IInterface* ASujet) {
  if (GetDelai() != 0) {
    const uint32_t intervalle = static_cast<uint32_t>(FDelai) * 1000;
    if (!FMinuterie->Active() || FMinuterie->Intervalle() != intervalle) Reinitialiser();
  } else {
    FMinuterie->Arreter();
  }
  if (ASujet != FSujet.Get()) FSujet = ASujet;
}

void TRoduruzivaActiviteUtilisateur::Desactiver() {
  FMinuterie->Arreter();
  FSujet = nullptr;
}

bool TRoduruzivaActiviteUtilisateur::EstActif() { return FMinuterie->Active(); }

void TRoduruzivaActiviteUtilisateur::SetDelai(int32_t ADelai) {
  FDelai = ADelai;
  if (!FPersistance) return;
  TNoeudXml noeud = FPersistance->AjouterNoeud(NomElementActiviteUtilisateur, 1, true);
  TXMLUtils::AjouterNoeudTexte(noeud, u"Delai", IntToStr(FDelai));
  FPersistance->EcrireFichier();
}

void TRoduruzivaActiviteUtilisateurVerrouillageIU::SurInactivite() {
  TRef<IGestionTraitementDiffere> file =
      TSingletonDictionnaireExtensions::GetExtension<IGestionTraitementDiffere>(true);
  if (!file) return;
  TRef<ITraitementDiffere> t(
      Nouveau<TTraitementVerrouillageDiffere>(FVerrouillage, Application ? Application->MainForm() : nullptr));
  file->Ajouter(t.Get(), true);
}

// ---------------------------------------------------------------------------

TCustomVerrouillageAdmin::TCustomVerrouillageAdmin(IPersistanceParametresApplicatif* APersistance,
                                                   IRoduruzivaActiviteUtilisateur* ARoduruzivaActivite)
    : FAbonnesChangement(TInvocateurMultiple::Creer<TEvenementNotificationChangementVerrouillageIU>(
          TypeGestionExceptionInvocationMultiple::geiAbandonner)) {
  if (ARoduruzivaActivite) FRoduruzivaActivite = ARoduruzivaActivite;
  else
    FRoduruzivaActivite = TRef<IRoduruzivaActiviteUtilisateur>(
        Nouveau<TRoduruzivaActiviteUtilisateurVerrouillageIU>(this, APersistance, 0));
}

TCustomVerrouillageAdmin::~TCustomVerrouillageAdmin() {
  if (FMenuDelais) FMenuDelais->Free();
  FMenuDelais = nullptr;
  FRoduruzivaActivite = nullptr;
}

void TCustomVerrouillageAdmin::Notifier(bool AVerrou) { FAbonnesChangement->Invocateur()(AVerrou); }

void TCustomVerrouillageAdmin::Verrouiller(bool AVerrou) {
  if (EstVerrouille() == AVerrou) return;
  AppliquerVerrouillage(AVerrou);
}

void TCustomVerrouillageAdmin::AppliquerVerrouillage(bool AVerrou) {
  std::exception_ptr erreur;
  try {
    PropagerVerrouillage(AVerrou, false);
    if (ToutEstVerrouille()) FRoduruzivaActivite->Desactiver();
    else FRoduruzivaActivite->Activer(nullptr);
  } catch (...) {
    erreur = std::current_exception();
  }
  Notifier(AVerrou);
  if (erreur) std::rethrow_exception(erreur);
}

void TCustomVerrouillageAdmin::VerrouillerTout() {
  PropagerVerrouillage(true, true);
  FRoduruzivaActivite->Desactiver();
  Notifier(true);
}

int32_t TCustomVerrouillageAdmin::GetDelaiVerrouillage() { return FRoduruzivaActivite->GetDelai(); }

void TCustomVerrouillageAdmin::SetDelaiVerrouillage(int32_t ADelai) {
  FRoduruzivaActivite->SetDelai(ADelai);
  FRoduruzivaActivite->Activer(nullptr);
}

void TCustomVerrouillageAdmin::ActiverSurveillance(bool AActiver) {
  if (AActiver) FRoduruzivaActivite->Activer(nullptr);
  else FRoduruzivaActivite->Desactiver();
}

TDateTime TCustomVerrouillageAdmin::GetHeureVerrouillage() { return FRoduruzivaActivite->GetHeureEcheance(); }

void TCustomVerrouillageAdmin::AssocierBouton(TQLFlatBoutonImage* ABouton) {
  if (!ABouton) return;
  TPointeurFaible<TQLFlatBoutonImage> bouton(ABouton);
  ABouton->OnMouseDown = [this, bouton](TObjet*, TMouseButton AButton, TShiftState, int32_t, int32_t) {
    if (bouton) SourisBouton(bouton.Get(), AButton);
  };
  ABouton->SetShowHint(true);
  ABouton->SetVisible(true);
  ABouton->SetImageQuorFontPaire(GlypheVerrouFerme, GlypheVerrouOuvert, clNone, clNone);
  const String suite = u"\r\n" + Res(ImplVerrouillageAdmin_RS_DelaiVerrouillageAuto);
  ABouton->SetHintHaut(Res(ImplVerrouillageAdmin_RS_DeverouillerAccesALApplication) + suite);
  ABouton->SetHintBas(Res(ImplVerrouillageAdmin_RS_VerouillerAccesALApplication) + suite);
  ABouton->SetGroupIndex(1);
  ABouton->SetAllowAllUp(true);
  ABouton->SetDrawButtonFace(false);
  ABouton->SetTabStop(false);
  ActualiserBouton(ABouton);
}

void TCustomVerrouillageAdmin::ActualiserBouton(TQLFlatBoutonImage* ABouton) {
  if (ABouton) ABouton->SetDown(!EstVerrouille());
}

void TCustomVerrouillageAdmin::SourisBouton(TQLFlatBoutonImage* ABouton, TMouseButton AButton) {
  if (AButton != mbRight || EstVerrouille()) return;
  RemplirMenuDelais();
  TPoint ecran{ABouton->Left(), ABouton->Top() + ABouton->Height()};
  if (TWinControl* parent = ABouton->Parent()) ecran = parent->ClientToScreen(ecran);
  FMenuDelais->Popup(ecran.X, ecran.Y);
}

void TCustomVerrouillageAdmin::RemplirMenuDelais() {
  if (!FMenuDelais) FMenuDelais = Nouveau<TQLPopupMenu>(nullptr);
  while (FMenuDelais->Items()->Count() > 0) FMenuDelais->Items()->Items(0)->Free();
  static const TypeDelaiMenu delais[] = {
      {180, &ImplVerrouillageAdmin_RS_3Minutes},   {300, &ImplVerrouillageAdmin_RS_5Minutes},
      {600, &ImplVerrouillageAdmin_RS_10Minutes},  {1200, &ImplVerrouillageAdmin_RS_20Minutes},
      {1800, &ImplVerrouillageAdmin_RS_30Minutes}, {3600, &ImplVerrouillageAdmin_RS_60Minutes},
  };
  const int32_t actuel = GetDelaiVerrouillage();
  for (const TypeDelaiMenu& d : delais) {
    const int32_t secondes = d.Secondes;
    TMenuItem* element = FMenuDelais->AjouterElement(Res(*d.Texte), [this, secondes](TObjet*) {
      if (secondes == GetDelaiVerrouillage()) return;
      SetDelaiVerrouillage(secondes);
      RemplirMenuDelais();
    });
    element->SetTag(secondes);
    element->SetChecked(secondes == actuel);
  }
}

// ---------------------------------------------------------------------------

TVerrouillageAdminAS::TVerrouillageAdminAS(IGestionServeursAdministres* AGestionServeurs,
                                           IPersistanceParametresApplicatif* APersistance,
                                           IRoduruzivaActiviteUtilisateur* ARoduruzivaActivite)
    : TImplemente(APersistance, ARoduruzivaActivite), FGestionServeurs(AGestionServeurs) {
  FAbonne = TRef<IAbonneGestionServeursAdministres>(Nouveau<TAbonneGestionServeursAdministres>(this));
  if (FGestionServeurs) FGestionServeurs->GetAbonnes()->Abonner(FAbonne.Get(), false);
}

TVerrouillageAdminAS::~TVerrouillageAdminAS() {
  static_cast<TAbonneGestionServeursAdministres*>(FAbonne.Get())->Detacher();
  if (FGestionServeurs) FGestionServeurs->GetAbonnes()->Desabonner(FAbonne.Get());
}

bool TVerrouillageAdminAS::EstVerrouille() { return FEntiteActive && FEntiteActive->Verrouille(); }

void TVerrouillageAdminAS::PropagerVerrouillage(bool AVerrou, bool ATous) {
  if (ATous && FGestionServeurs) {
    for (TGestionServeurAdministreSignale* s : FGestionServeurs->GetServeurs()) s->SetVerrouille(AVerrou);
    if (TEntiteAdministrable* e = FGestionServeurs->GetEntiteInstanciateurServeurs()) e->SetVerrouille(AVerrou);
  } else if (FEntiteActive) {
    FEntiteActive->SetVerrouille(AVerrou);
  }
}

bool TVerrouillageAdminAS::ToutEstVerrouille() {
  if (!FGestionServeurs) return true;
  for (TGestionServeurAdministreSignale* s : FGestionServeurs->GetServeurs())
    if (!s->Verrouille()) return false;
  TEntiteAdministrable* e = FGestionServeurs->GetEntiteInstanciateurServeurs();
  return !e || e->Verrouille();
}

void TVerrouillageAdminAS::VerrouillerEntite(TEntiteAdministrable* AEntite, bool AVerrou) {
  if (!AEntite) return;
  AEntite->SetVerrouille(AVerrou);
  const bool avant = FVerrouillageDuLien;
  FVerrouillageDuLien = true;
  TFinDePortee retablir([&] { FVerrouillageDuLien = avant; });
  Notifier(AVerrou);
}

// ---------------------------------------------------------------------------

TypeEtatTraitementDiffere TTraitementVerrouillageDiffere::GetEtat(bool ATerminaison) {
  TypeEtatTraitementDiffere etat = TTraitementDiffereApresSortieSaisieEtFermetureFiches::GetEtat(ATerminaison);
  if (etat == TypeEtatTraitementDiffere::etdExecuter) {
    TRef<IAttente> attente = TSingletonDictionnaireExtensions::GetExtension<IAttente>(true);
    if (attente && attente->AttenteEnCours()) etat = TypeEtatTraitementDiffere::etdAttendre;
  }
  return etat;
}

bool TTraitementVerrouillageDiffere::Executer() {
  FVerrouillage->VerrouillerTout();
  return true;
}

} // namespace Quorlin
