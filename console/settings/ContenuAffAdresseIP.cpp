#include "console/settings/ContenuAffAdresseIP.h"

#include "application/MessageSimple.h"
#include "communication/AdressesIp.h"
// The headings of the refusals.
#include "console/core/ContenuServeursADistance.h"
#include "console/core/GestionServeurAdministre.h"
#include "ui/controls/QLChampsSaisie.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/SaisieEnPlaceListe.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/QuiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/TableUTI_ServeurDonnees.h"

#include <algorithm>

namespace Quorlin {

namespace {

constexpr int32_t LongueurMaxAdresseSaisie = 255;

} // namespace

bool NormaliserAdresseIPSaisie(String& ATexte) {
  ATexte.erase(std::remove(ATexte.begin(), ATexte.end(), u' '), ATexte.end());
  TBytes adresse;
  return TryChaineVersAdresseIp(ATexte, adresse);
}

bool PeutAdministrerServeurDonnees(TBaseXiUTI* ABase, uint32_t ANumero) {
  TQuiUTI* qui = nullptr;
  if (!ABase || !TQuiUTI::TryGetQuiUTI(ABase->GetQui(), qui)) return false;
  if (qui->EstSuperAdministrateur()) return true;
  const uint32_t utilisateur = qui->GetNumeroArticle();
  return utilisateur && ABase->AffectationUtilisateur()->EstAdministrateurServeur(utilisateur, ANumero);
}

TListeSelec* CreerListeAdresses(TWinControl* APanel, IContainerListeSelec* AContainer) {
  TListeSelec* liste = TListeSelec::CreateIntegree(APanel, AContainer);
  liste->DefinirColonnes({0}, {200}, {});
  liste->DefinirColonnesEditables({0}, {0});
  liste->SetNombreLignesFixes(1);
  liste->Placer(APanel, 0, 0);
  liste->SetAlign(alClient);
  liste->SetHauteurMin(APanel->Height());
  liste->SetHauteurMax(APanel->Height());
  if (liste->PanelTri()) liste->PanelTri()->SetVisible(false);
  return liste;
}

void LibererListeAdresses(TListeSelec*& AListe) {
  if (!AListe) return;
  AListe->DetacherContenu();
  AListe->SetParent(nullptr);
  AListe->Free();
  AListe = nullptr;
}

void AttacherContenuAdresses(TListeSelec* AListe, TContenuAffAdresseIP* AContenu, bool AVerrouille) {
  using O = TypeOptionListeSelec;
  TypeOptionsListeSelec options;
  if (!AVerrouille) options = {O::cSelecAvecLigneNouveau, O::cSelecEditableDoubleClic, O::cSelecSupprAvecInfoFantome};
  AListe->SetContenu(AContenu, options);
}

void RemplirComboAdresses(TQLComboBox* ACombo, const std::vector<String>& AAdresses, const String& AAdresseEcoute) {
  ACombo->SetItems(AAdresses);
  if (AAdresses.empty()) return;
  ACombo->SetItemIndex(0);
  const auto trouvee = std::find(AAdresses.begin(), AAdresses.end(), AAdresseEcoute);
  if (trouvee != AAdresses.end()) ACombo->SetItemIndex(int32_t(trouvee - AAdresses.begin()));
}

TContenuAffAdresseIP::TContenuAffAdresseIP(IAccesseurBaseUTI* ABase) : FBase(ABase) {}

TContenuAffAdresseIP::~TContenuAffAdresseIP() = default;

void TContenuAffAdresseIP::Lire() {
  FAdresses.clear();
  TBaseXiUTI* base = FBase ? FBase->GetBaseUTI() : nullptr;
  if (!base) return;
  TypeServeurDonnees donnees;
  TypeServeurSecondaire secondaire;
  if (NumeroServeurDonnees && base->ServeurDonnees()->Lire(NumeroServeurDonnees, donnees))
    FAdresses = donnees.ParametresPublication.AdressesIPLocale;
  else if (NumeroServeurSecondaire && base->ServeurSecondaire()->Lire(NumeroServeurSecondaire, secondaire))
    FAdresses = secondaire.ParametresPublication.AdressesIPLocale;
}

void TContenuAffAdresseIP::Initialiser(TListeSelec* AListe) {
  if (AListe && !AListe->Enabled()) {
    FAdresses.clear();
    return;
  }
  Lire();
}

bool TContenuAffAdresseIP::Remplir(TListeSelec* AListe, std::vector<int32_t>&, std::vector<int32_t>&,
                                   int32_t& ANombre, bool) {
  Initialiser(AListe);
  ANombre = int32_t(FAdresses.size());
  return false;
}

String TContenuAffAdresseIP::GetTitreColonne(TListeSelec*, int32_t, TypeLigneTitre) { return Res(RS_TitreAdresseIP); }

String TContenuAffAdresseIP::GetTexteCellule(TListeSelec*, int32_t, int32_t AElement) {
  if (AElement < 0 || AElement >= int32_t(FAdresses.size())) return String();
  return FAdresses[size_t(AElement)];
}

bool TContenuAffAdresseIP::AutoriserSuppression(TListeSelec*, const std::vector<int32_t>& AElements,
                                                String& AMessage) {
  AMessage.clear();
  for (int32_t element : AElements) {
    if (element < 0 || element >= int32_t(FAdresses.size())) continue;
    if (!AMessage.empty()) AMessage += u", ";
    AMessage += FAdresses[size_t(element)];
  }
  return !AMessage.empty();
}

bool TContenuAffAdresseIP::Editer(TListeSelec* AListe, TypeModeEditionSelec AMode, int32_t, int32_t& AElement) {
  const bool nouveau = AMode == TypeModeEditionSelec::cEditSelecNouveau || AElement < 0;
  if (!nouveau && AElement >= int32_t(FAdresses.size())) return false;
  String texte = nouveau ? String() : FAdresses[size_t(AElement)];
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteEnPlaceListe(AListe->Grille(), LongueurMaxAdresseSaisie, true, false, &FiltreRetourTabulation,
                               touche, texte))
    return false;
  if (nouveau) return Ajouter(texte);
  Remplacer(AElement, texte);
  return true;
}

void TContenuAffAdresseIP::SupprimerElements(TListeSelec*, const std::vector<int32_t>& AElements) {
  Retirer(AElements);
}

void TContenuAffAdresseIP::Envoyer(std::vector<String> AAdresses) {
  std::sort(AAdresses.begin(), AAdresses.end());
  AAdresses.erase(std::unique(AAdresses.begin(), AAdresses.end()), AAdresses.end());
  TBaseXiUTI* base = FBase ? FBase->GetBaseUTI() : nullptr;
  if (!base) throw Exception(Res(RS_AdresseIPInvalide));
  if (NumeroServeurDonnees) base->GetServiceServeurDonnees()->ModifierAdressesIpLocales(NumeroServeurDonnees, AAdresses);
  else base->GetServiceServeurSecondaire()->ModifierAdressesIpLocalesDonnees(NumeroServeurSecondaire, AAdresses);
}

bool TContenuAffAdresseIP::Ajouter(String ATexte) {
  if (!NormaliserAdresseIPSaisie(ATexte)) {
    AfficherMessageErreur(Res(RS_AdresseIPInvalide));
    return false;
  }
  Lire();
  if (std::find(FAdresses.begin(), FAdresses.end(), ATexte) != FAdresses.end()) {
    AfficherMessageInformationDetaille(Res(RS_AdresseIPDejaDansLaListe), Res(ContenuServeursADistance_RS_CreationImpossible));
    return false;
  }
  std::vector<String> adresses = FAdresses;
  adresses.push_back(ATexte);
  bool envoye = true;
  try {
    Envoyer(adresses);
  } catch (const Exception&) {
    AfficherMessageInformationDetaille(Res(RS_AdresseIPDejaDansLaListe), Res(ContenuServeursADistance_RS_CreationImpossible));
    envoye = false;
  }
  Lire();
  return envoye;
}

bool TContenuAffAdresseIP::Remplacer(int32_t AElement, String ATexte) {
  if (AElement < 0 || AElement >= int32_t(FAdresses.size())) return false;
  if (!NormaliserAdresseIPSaisie(ATexte)) {
    AfficherMessageErreur(Res(RS_AdresseIPInvalide));
    return false;
  }
  if (ATexte == FAdresses[size_t(AElement)]) return false;
  // Another address of the list, before or after this one.
  if (std::find(FAdresses.begin(), FAdresses.end(), ATexte) != FAdresses.end()) {
    AfficherMessageInformationDetaille(Res(RS_AdresseIPDejaDansLaListe), Res(RS_ModificationImpossible));
    return false;
  }
  std::vector<String> adresses = FAdresses;
  adresses[size_t(AElement)] = ATexte;
  bool envoye = true;
  try {
    Envoyer(adresses);
  } catch (const Exception&) {
    AfficherMessageInformationDetaille(Res(RS_AdresseIPDejaDansLaListe), Res(RS_ModificationImpossible));
    envoye = false;
  }
  Lire();
  return envoye;
}

bool TContenuAffAdresseIP::Retirer(const std::vector<int32_t>& AElements) {
  std::vector<String> restantes;
  for (size_t i = 0; i < FAdresses.size(); ++i)
    if (std::find(AElements.begin(), AElements.end(), int32_t(i)) == AElements.end()) restantes.push_back(FAdresses[i]);
  bool envoye = true;
  try {
    Envoyer(restantes);
  } catch (const Exception&) {
    AfficherMessageInformationDetaille(Res(RS_SuppressionAdresseIPImpossible), Res(QLContenuSelec_RS_SuppressionImpossibleTitre));
    envoye = false;
  }
  Lire();
  return envoye;
}

} // namespace Quorlin
