/*
 * Supplies the lists behind the dialogs for the HTTP client configuration: proxies, direct-access
 * servers, automatic configuration addresses, test results and suggested changes. A content object
 * reads its entries from the configuration into FElements, and the list then addresses them by
 * index; adding, renaming or deleting reloads them so that the indices stay right. The choice
 * itself is written to the configuration only by Valider. Contents live on the caller's stack, so
 * the dialog holder must detach them before they go. Testers run from a button of the open picker
 * and show their results in a second dialog above it.
 */
#include "console/settings/SelecConfigClientsHttp.h"

#include "application/LancerProcessusExterne.h"
#include "application/MessageSimple.h"
#include "common/foundation/UtilitairesHote.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/FinDePortee.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Format.h"
#include "security/ResultatsTestsConfigClientsHttp.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLMerePatience.h"
#include "ui/html/FichierPrive.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/SaisieEnPlaceListe.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace {

// The length limit given to the in-place editor for an entry.
constexpr int32_t KLongueurMaxSaisie = 200;

using OS = TypeOptionSelec;
using OL = TypeOptionListeSelec;

// Shared by the dialogs run here, so they behave alike as modal, resizable windows that stay open
// when they lose the focus.
const TypeOptionsSelec KOptionsDialogue{OS::cSelecModale, OS::cSelecResterSurPerteFocus, OS::cSelecResizeable};

// A text that can be parsed isn't enough: a server name must come out of it, otherwise there would
// be nothing to connect to.
bool EstAdresse(const String& ATexte) {
  TypeUrlDecomposee url;
  return url.TrySetUrlComplete(ATexte) && !url.NomServeur.empty();
}

// The dialog freed whatever the way out, unless it went by itself.
template <class TFiche>
struct TDialogue {
  explicit TDialogue(TFiche* A) : Fiche(A) {}
  ~TDialogue() {
    // The weak pointer is empty if the dialog has already been destroyed, which avoids freeing it
    // twice. The content is detached first because it belongs to the caller and the list must not
    // use it while closing.
    if (TFiche* f = Fiche.Get()) {
      f->Liste()->DetacherContenu();
      f->Free();
    }
  }
  // A copy would free the dialog at its own end while the first holder is still using it.
  TDialogue(const TDialogue&) = delete;
  TDialogue& operator=(const TDialogue&) = delete;
  TPointeurFaible<TFiche> Fiche;
};

// A dialog centred on its owner form (the dialogs' parent when nil).
template <class TFiche>
TFiche* CreerDialogueCentre(const String& ATitre, TControl* AProprietaire) {
  // Falls back step by step: the given control, then the usual parent for dialogs, then the
  // application, so the dialog has an owner in any case.
  TComponent* proprietaire = AProprietaire ? static_cast<TComponent*>(AProprietaire)
                                           : static_cast<TComponent*>(GetFicheParentePourDialogue(nullptr));
  if (!proprietaire) proprietaire = Application;
  auto* f = Nouveau<TFiche>(proprietaire, ATitre, 1, TRect{});
  f->SetPosition(poOwnerFormCenter);
  return f;
}

// The picker of one of the window's lists, its column typed in place.
template <class TContenu>
void ExecuterSelecteur(const String& ATitre, TContenu& AContenu,
                       TypeOptionsListeSelec AOptionsListe, int32_t ALargeur,
                       const std::function<void(TQLSelec*)>& APreparer) {
  // The holder frees the picker when this function ends, including by an exception, so nothing
  // given to the picker needs to live longer than this call.
  TDialogue<TQLSelec> dialogue(TQLSelec::CreateSurControle(ATitre, nullptr));
  TQLSelec* f = dialogue.Fiche.Get();
  f->Liste()->DefinirColonnes({0}, {ALargeur}, {});
  f->Liste()->DefinirColonnesEditables({0}, {});
  // Runs after the columns are set and before the dialog is executed: the last moment to add a
  // button.
  if (APreparer) APreparer(f);
  f->Executer(&AContenu, KOptionsDialogue, AOptionsListe);
}

} // namespace

// --- TContenuSelecConfigHttp ---

TContenuSelecConfigHttp::TContenuSelecConfigHttp(IConfigClientsHttp* AConfig) : FConfig(AConfig) {}

// Replaces the whole cache, so an index obtained before this call may name another entry, or none,
// after it.
void TContenuSelecConfigHttp::ChargerElements() { FElements = LireElements(); }

bool TContenuSelecConfigHttp::Remplir(TListeSelec*, std::vector<int32_t>& ASelectionnes, std::vector<int32_t>&,
                                      int32_t& ANombre, bool AConserverSelection) {
  // Evaluated before the loading, which would fill FElements and hide the fact that this is the
  // first time.
  const bool premier = FElements.empty() && FCourant.empty();
  ChargerElements();
  ANombre = int32_t(FElements.size());
  // A request to keep the selection is ignored on a first fill with no current value, since there
  // is no selection to keep yet.
  if (!AConserverSelection || premier) ASelectionnes = SelectionInitiale();
  return false;
}

// An index out of range, the -1 of a new row included, gives an empty text rather than a failure.
String TContenuSelecConfigHttp::Element(int32_t AElement) const {
  return AElement >= 0 && AElement < int32_t(FElements.size()) ? FElements[size_t(AElement)] : String();
}

// Compares without regard to case and returns the first match, or -1. With "proxyA" and "proxyB"
// loaded, "PROXYB" gives 1.
int32_t TContenuSelecConfigHttp::Position(const String& AValeur) const {
  for (size_t i = 0; i < FElements.size(); ++i)
    if (SameText(FElements[i], AValeur)) return int32_t(i);
  return -1;
}

String TContenuSelecConfigHttp::GetTexteCellule(TListeSelec*, int32_t, int32_t AElement) { return Element(AElement); }

bool TContenuSelecConfigHttp::EstCelluleEnLectureSeule(TListeSelec*, int32_t, int32_t AElement) {
  // A negative index is the row for a new entry, which must remain open to typing.
  return AElement >= 0 && EstEnLectureSeule(AElement);
}

bool TContenuSelecConfigHttp::Editer(TListeSelec* AListe, TypeModeEditionSelec AMode, int32_t, int32_t& AElement) {
  // Creation is recognised by the mode or by a negative index; both start from an empty text and
  // end in EnregistrerSaisie with -1.
  const bool nouveau = AMode == TypeModeEditionSelec::cEditSelecNouveau || AElement < 0;
  if (!nouveau && (AElement >= int32_t(FElements.size()) || EstEnLectureSeule(AElement))) return false;
  String texte = nouveau ? String() : FElements[size_t(AElement)];
  TypeToucheDeValidation touche = tvAucune;
  // Without a list, or when the input isn't confirmed, nothing is changed.
  if (!AListe || !SaisirTexteEnPlaceListe(AListe->Grille(), KLongueurMaxSaisie, true, false, &FiltreRetourTabulation,
                                          touche, texte))
    return false;
  return EnregistrerSaisie(nouveau ? -1 : AElement, texte);
}

// The single path for a typed entry, new (negative index) or renamed. False means that nothing was
// stored; true, that the configuration and FElements are both up to date.
bool TContenuSelecConfigHttp::EnregistrerSaisie(int32_t AElement, const String& ATexte) {
  const String texte = Trim(ATexte);
  if (texte.empty()) return false;
  // Checked again here because the index may come from elsewhere than Editer. With three entries,
  // 3 is refused, 2 depends on its read-only state, and -1 goes on as a creation.
  if (AElement >= int32_t(FElements.size()) || (AElement >= 0 && EstEnLectureSeule(AElement))) return false;
  if (AdresseExigee() && !EstAdresse(texte)) {
    AfficherMessageErreur(Format(Res(SCH_RS_AdresseMalFormee_S), {texte}));
    return false;
  }
  if (AElement < 0)
    Ajouter(texte);
  else
    Renommer(FElements[size_t(AElement)], texte);
  // For contents where an edited entry becomes the current one, the new text must replace the old
  // in FCourant, or the next initial selection would look for a name that is gone.
  if (EditionDevientCourante()) FCourant = texte;
  ChargerElements();
  return true;
}

// Accepts a single, modifiable entry. AMessage is also the text of that entry, which
// SupprimerElements uses as the value to remove.
bool TContenuSelecConfigHttp::AutoriserSuppression(TListeSelec*, const std::vector<int32_t>& AElements,
                                                   String& AMessage) {
  AMessage.clear();
  if (AElements.size() != 1) return false;
  const int32_t e = AElements[0];
  if (e < 0 || e >= int32_t(FElements.size()) || EstEnLectureSeule(e)) return false;
  AMessage = FElements[size_t(e)];
  return true;
}

void TContenuSelecConfigHttp::SupprimerElements(TListeSelec* AListe, const std::vector<int32_t>& AElements) {
  String texte;
  // The conditions are tested again at the moment of deletion, and the text is taken before the
  // reload changes the indices.
  if (!AutoriserSuppression(AListe, AElements, texte)) return;
  Supprimer(texte);
  // A deleted entry can't remain the current one, otherwise the next fill would search for it in
  // vain.
  if (SameText(FCourant, texte)) FCourant.clear();
  ChargerElements();
}

// --- TContenuSelecProxy ---

TContenuSelecProxy::TContenuSelecProxy(IConfigClientsHttp* AConfig, bool AHttps, IAttente* AAttente)
    : TContenuSelecConfigHttp(AConfig), FHttps(AHttps), FAttente(AAttente) {
  // Starts from the proxy in use for the protocol being edited, so that the picker opens on it.
  FCourant = FHttps ? FConfig->GetProxyHttpsQuorlin() : FConfig->GetProxyHttpQuorlin();
}

std::vector<String> TContenuSelecProxy::LireElements() {
  // Row 0 is an empty string standing for "no proxy", and the known proxies follow from row 1. The
  // methods below count on this position.
  std::vector<String> elements{String()};
  for (String& p : FConfig->GetTabProxiesConnus()) elements.push_back(std::move(p));
  return elements;
}

std::vector<int32_t> TContenuSelecProxy::SelectionInitiale() {
  // An empty current proxy matches the empty text of row 0, so "no proxy" is selected. A proxy
  // missing from the list selects nothing.
  const int32_t e = Position(FCourant);
  return e < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{e};
}

String TContenuSelecProxy::GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement) {
  // Only the display changes: the element itself stays empty, which is the value the configuration
  // compares with.
  if (AElement == 0) return Res(CCH_RS_PasDeProxy);
  return TContenuSelecConfigHttp::GetTexteCellule(AListe, ACol, AElement);
}

bool TContenuSelecProxy::EstEnLectureSeule(int32_t AElement) {
  // Row 0 isn't a real entry and can be neither renamed nor deleted; for the others the
  // configuration decides.
  return AElement <= 0 || !FConfig->ProxyConnuModifiable(Element(AElement));
}

bool TContenuSelecProxy::Valider(TListeSelec*, const std::vector<int32_t>& ASelectionnes, const std::vector<int32_t>&) {
  if (ASelectionnes.size() != 1) return false;
  const String proxy = GetProxy(ASelectionnes[0]);
  // The list of known proxies is common, but the choice goes to one protocol only, the one the
  // picker was opened for.
  if (FHttps)
    FConfig->SetProxyHttpsQuorlin(proxy);
  else
    FConfig->SetProxyHttpQuorlin(proxy);
  return true;
}

// --- TContenuSelecException ---

std::vector<int32_t> TContenuSelecException::SelectionInitiale() {
  // Several rows may be selected. An exception in use that isn't among the loaded entries has no
  // row to select.
  std::vector<int32_t> selection;
  for (const String& e : FConfig->GetTabExceptionsProxiesQuorlin())
    if (const int32_t i = Position(e); i >= 0) selection.push_back(i);
  return selection;
}

bool TContenuSelecException::EstEnLectureSeule(int32_t AElement) {
  return !FConfig->ExceptionProxiesConnueModifiable(Element(AElement));
}

bool TContenuSelecException::Valider(TListeSelec*, const std::vector<int32_t>& ASelectionnes,
                                     const std::vector<int32_t>&) {
  // The ticked rows form the complete new list. No row ticked gives an empty list, which is
  // accepted and means no direct-access server.
  std::vector<String> exceptions;
  for (int32_t e : ASelectionnes)
    if (e >= 0 && e < int32_t(FElements.size())) exceptions.push_back(FElements[size_t(e)]);
  FConfig->SetTabExceptionsProxiesQuorlin(exceptions);
  return true;
}

// --- TContenuSelecUrlConfig ---

std::vector<int32_t> TContenuSelecUrlConfig::SelectionInitiale() {
  // Read on the first selection, and again if the current address was deleted, so that the
  // selection returns to the one in the configuration.
  if (FCourant.empty()) FCourant = FConfig->GetUrlConfigProxies();
  const int32_t e = Position(FCourant);
  return e < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{e};
}

bool TContenuSelecUrlConfig::Valider(TListeSelec*, const std::vector<int32_t>& ASelectionnes,
                                     const std::vector<int32_t>&) {
  // Exactly one address is needed; otherwise nothing is written and the validation is refused.
  if (ASelectionnes.size() != 1) return false;
  FConfig->SetUrlConfigProxies(GetUrl(ASelectionnes[0]));
  return true;
}

// --- TContenuSelecResultat ---

TContenuSelecResultat::TContenuSelecResultat(IConfigClientsHttp* AConfig,
                                             TypeTabResultatsTestsConfigClientsHttp AResultats)
    : TContenuSelecConfigHttp(AConfig), EtatClavier(&EtatModificateursClavier), FResultats(std::move(AResultats)) {}

// Both keys and no other: Shift, Ctrl and Alt together don't count. The key state is read through
// a function pointer that can be replaced, and a null one answers false.
bool TContenuSelecResultat::ToucheTraces() const {
  return EtatClavier && EtatClavier() == TShiftState{ssShift, ssCtrl};
}

// Results are matched by address, not by position, because the user can add or remove test
// addresses while the list is open. A new address has no result yet and gives false.
bool TContenuSelecResultat::ResultatDe(int32_t AElement, TypeResultatTestConfigClientsHttp& AResultat) const {
  if (AElement < 0 || AElement >= int32_t(FElements.size())) return false;
  return ChercherResultatTestParUrl(FResultats, FElements[size_t(AElement)], AResultat);
}

String TContenuSelecResultat::GetTitreColonne(TListeSelec*, int32_t ACol, TypeLigneTitre) {
  switch (ACol) {
    case 0: return Res(RS_ColonneAdresseTest);
    case 1: return Res(RS_ColonneResultat);
    case 2: return Res(RS_ColonneDetail);
    case 3: return Res(RS_ColonneProxyUtilise);
    default: return {};
  }
}

String TContenuSelecResultat::GetTexteCellule(TListeSelec*, int32_t ACol, int32_t AElement) {
  // Answered before looking for the result, so an address that hasn't been tested still shows in
  // its row, with the other cells empty.
  if (ACol == 0) return Element(AElement);
  TypeResultatTestConfigClientsHttp r;
  if (!ResultatDe(AElement, r)) return {};
  switch (ACol) {
    // The state is used directly as an index, so the labels must follow the order of the
    // enumeration.
    case 1: return LibellesEtatsTestsConfigClientsHttp()[size_t(r.Etat)];
    case 2: return r.InfoCompl;
    case 3: return r.Proxy;
    default: return {};
  }
}

TQLPngImage* TContenuSelecResultat::GetImageCellule(TListeSelec*, int32_t ACol, int32_t AElement,
                                                    TypeOptionsAffichageImageCellule& AOptionsImage) {
  TypeResultatTestConfigClientsHttp r;
  // Only the state column has an image, and a row without a result has none.
  if (ACol != 1 || !ResultatDe(AElement, r)) return nullptr;
  // The state's text serves the export only.
  AOptionsImage.TextePourExportCSVUniquement = true;
  // One image for each state, in the order of the enumeration from value 0 to 3. A new state needs
  // its image at the same position, or the index would go past the table.
  static const char16_t* const KImages[] = {u"CocheCroixRouge", u"VerrouJaune", u"CocheGrise", u"CocheVerte"};
  return GetImageCache(KImages[size_t(r.Etat)]);
}

bool TContenuSelecResultat::EstEnLectureSeule(int32_t AElement) {
  // While the keys for the traces are held, the row doesn't report itself as read-only, which
  // leaves Editer free to open the traces even for a fixed address.
  if (ToucheTraces()) return false;
  return !FConfig->UrlTestModifiable(Element(AElement));
}

bool TContenuSelecResultat::Editer(TListeSelec* AListe, TypeModeEditionSelec AMode, int32_t ACol, int32_t& AElement) {
  // An edit gesture with Shift and Ctrl on an existing row opens the traces instead. It returns
  // false because no entry was edited.
  if (AMode != TypeModeEditionSelec::cEditSelecNouveau && AElement >= 0 && ToucheTraces()) {
    OuvrirTracesAutoProxy(AElement);
    return false;
  }
  return TContenuSelecConfigHttp::Editer(AListe, AMode, ACol, AElement);
}

// Writes the traces of a test to a private file and opens it. False means that there was nothing
// to show; true covers the failures too, since the user has then been told.
bool TContenuSelecResultat::OuvrirTracesAutoProxy(int32_t AElement) {
  TypeResultatTestConfigClientsHttp r;
  if (!ResultatDe(AElement, r) || r.TracesAutoProxy.empty()) return false;
  const String nom = Res(SCH_RS_TracesAutoProxy);
  String chemin;
  bool ecrit = CreerFichierPrive(nom, chemin);
  if (ecrit) {
    // The file just made, still ours and private, nothing else.
    const int fd = ::open(U8(chemin).c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    struct stat etat {};
    // The checks are made on the open descriptor, not on the path, so they concern the very file
    // being written. The mode must be exactly 0600: 0644 is refused, and so is 04600, because the
    // mask keeps the special bits.
    ecrit = fd >= 0 && ::fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode) && etat.st_uid == ::geteuid() &&
            (etat.st_mode & 07777) == 0600;
    const std::string texte = U8(r.TracesAutoProxy);
    // A write may take only part of the text: with 10000 bytes and a first write of 4096, the next
    // starts at 4096. A call interrupted by a signal is repeated; zero or another error ends the
    // loop as a failure.
    for (size_t fait = 0; ecrit && fait < texte.size();) {
      const ssize_t n = ::write(fd, texte.data() + fait, texte.size() - fait);
      if (n < 0 && errno == EINTR) continue;
      ecrit = n > 0;
      if (ecrit) fait += size_t(n);
    }
    // An error on closing counts as a failed write, since some file systems report a lost write
    // only then. The descriptor is closed whether or not the checks passed.
    if (fd >= 0 && ::close(fd) != 0) ecrit = false;
  }
  if (!ecrit) {
    AfficherMessageErreur(Format(Res(SCH_RS_TracesNonEcrites_S), {chemin.empty() ? nom : chemin}));
    return true;
  }
  // Recorded only once the file is completely written, and before the attempt to open it, so the
  // path is known even if no program starts.
  FFichierTraces = chemin;
  if (!OuvrirCheminLocal(chemin)) {
    // Saved at once, because building the message could change errno.
    const int code = errno;
    AfficherMessageErreur(
        Format(Res(RS_ImpossibleDeLancer_SDS), {chemin, int64_t(code), TexteErreurSysteme(code)}));
  }
  return true;
}

// AOptions is a set of bits: 1 adds the detail column, 2 adds the button that asks for the best
// configuration. With 3 both are present, with 0 neither. The result is true only if that button
// closed the dialog.
bool TContenuSelecResultat::AfficherResultats(IConfigClientsHttp* AConfig, const String& ATitre,
                                              const TypeTabResultatsTestsConfigClientsHttp& AResultats,
                                              int32_t AOptions, TControl* AProprietaire) {
  // Declared before the holder, so it is destroyed after it: the dialog is detached and freed
  // while its content still exists.
  TContenuSelecResultat contenu(AConfig, AResultats);
  TDialogue<TQLSelecAvecMeilleureConfiguration> dialogue(
      CreerDialogueCentre<TQLSelecAvecMeilleureConfiguration>(ATitre, AProprietaire));
  TQLSelecAvecMeilleureConfiguration* f = dialogue.Fiche.Get();
  TListeSelec* liste = f->Liste();
  if (AOptions & 1)
    liste->DefinirColonnes({0, 1, 2}, {300, 70, 130}, {});
  else
    liste->DefinirColonnes({0, 1}, {300, 70}, {});
  liste->DefinirColonnesEditables({0}, {});
  liste->SetNombreLignesFixes(1);
  liste->SetLibellesCreation(Res(SCH_RS_AjouterAdresseTest), Res(SCH_RS_AjouterAdresseTest));
  liste->SetAvecExport(true);
  if (AOptions & 2) {
    // The action is kept by the dialog itself; a weak pointer lets it do nothing if the dialog has
    // gone.
    TPointeurFaible<TQLSelecAvecMeilleureConfiguration> moi(f);
    f->SetActionCustom(Res(SCH_RS_ChercherMeilleureConfig), [moi](const TRect&) {
      if (TQLSelecAvecMeilleureConfiguration* d = moi.Get()) {
        // Set before closing, because the caller reads it as soon as Executer returns.
        d->MeilleureConfigurationDemandee = true;
        d->Fermer(mrOk);
      }
      return TypeResultatActionCustom::cActionNeutre;
    });
    // Its caption is longer than the dialog's own buttons'.
    f->BoutonCustom()->SetWidth(ValeurAuDPI(230));
  }
  f->Executer(&contenu, KOptionsDialogue,
              {OL::cSelecAvecLigneNouveau, OL::cSelecEditableDoubleClic, OL::cSelecEditionPure, OL::cSelecSupprPoubelle,
               OL::cSelecSupprAvecInfoFantome, OL::cSelecSansBoutonRecherche});
  // Fetched again, as the dialog may have been destroyed while it was running; in that case the
  // answer is false.
  f = dialogue.Fiche.Get();
  return f && f->MeilleureConfigurationDemandee;
}

// --- TContenuSelecProposition ---

TContenuSelecProposition::TContenuSelecProposition(IConfigClientsHttp* AConfig,
                                                   std::vector<TypePropositionModifConfigClientsHttp> APropositions)
    : FConfig(AConfig), FPropositions(std::move(APropositions)) {
  // The texts are prepared once, at the same index as their proposal, which is how Valider finds
  // the proposal from the selected row.
  for (const auto& p : FPropositions) FTextes.push_back(TexteProposition(p));
}

String TContenuSelecProposition::TexteProposition(const TypePropositionModifConfigClientsHttp& AProposition) {
  using G = TypeGenreConfigProxyClientsHttp;
  // Texts and values are encoded before they are put between tags, so a "<" in a server name is
  // displayed and not read as markup.
  const auto gras = [](const TChaineRessource& ATexte) { return u"<b>" + EncoderTexteHtml(Res(ATexte)) + u"</b>"; };
  // An empty value is replaced by a wording, for example "no proxy", so that the cell of the table
  // isn't left blank.
  const auto valeur = [](const String& AValeur, const TChaineRessource& AVide) {
    return EncoderTexteHtml(AValeur.empty() ? Res(AVide) : AValeur);
  };
  switch (AProposition.GenreConfigProxy) {
    case G::gcpConfigSysteme: return gras(CCH_RS_ConfigSysteme);
    case G::gcpConfigQuorlin:
      // A title, then three rows: HTTP proxy, HTTPS proxy and direct-access servers, the last
      // joined into one text.
      return gras(CCH_RS_ConfigQuorlin) + u"<br/><table><tr><td>" + EncoderTexteHtml(Res(CCH_RS_ProxyHttp)) +
             u"</td><td>" + valeur(AProposition.ProxyHttpQuorlin, CCH_RS_PasDeProxy) + u"</td></tr><tr><td>" +
             EncoderTexteHtml(Res(CCH_RS_ProxyHttps)) + u"</td><td>" +
             valeur(AProposition.ProxyHttpsQuorlin, CCH_RS_PasDeProxy) + u"</td></tr><tr><td>" +
             EncoderTexteHtml(Format(Res(CCH_RS_Libelle_S), {Res(CCH_RS_ServeursAccesDirect)})) + u"</td><td>" +
             valeur(JoindreListeHttp(AProposition.TabExceptionsProxiesQuorlin), CCH_RS_AucunServeur) + u"</td></tr></table>";
    case G::gcpUrlConfig:
      return gras(CCH_RS_UrlConfig) + u"<br/>" + EncoderTexteHtml(AProposition.UrlConfigProxies);
    case G::gcpWpad: return gras(CCH_RS_Wpad);
  }
  return {};
}

bool TContenuSelecProposition::Remplir(TListeSelec*, std::vector<int32_t>& ASelectionnes, std::vector<int32_t>&,
                                       int32_t& ANombre, bool AConserverSelection) {
  ANombre = int32_t(FTextes.size());
  // The first proposal is preselected, so the dialog can be validated at once; an empty list
  // selects nothing.
  if (!AConserverSelection && ANombre > 0) ASelectionnes = {0};
  return false;
}

String TContenuSelecProposition::GetTexteCellule(TListeSelec*, int32_t, int32_t AElement) {
  return AElement >= 0 && AElement < int32_t(FTextes.size()) ? FTextes[size_t(AElement)] : String();
}

bool TContenuSelecProposition::GetOptionsCellule(TListeSelec*, int32_t, int32_t, TypeOptionsAffichageCellule& AOptions) {
  // The texts contain tags and a table, so the cells have to be drawn as HTML.
  AOptions.AfficherHtml(false);
  return true;
}

int32_t TContenuSelecProposition::GetHauteurLigne(TListeSelec* AListe, int32_t, const TypeOptionsAffichageCellule*) {
  // Room for the tallest proposal, a title and three table rows: with a default height of 20, the
  // row is 80 high.
  return 4 * AListe->ListeChoix()->DefaultRowHeight();
}

bool TContenuSelecProposition::Valider(TListeSelec*, const std::vector<int32_t>& ASelectionnes,
                                       const std::vector<int32_t>&) {
  // Without exactly one valid row, the configuration isn't touched.
  if (ASelectionnes.size() != 1 || ASelectionnes[0] < 0 || ASelectionnes[0] >= int32_t(FPropositions.size()))
    return false;
  FConfig->AppliquerPropositionModifConfig(FPropositions[size_t(ASelectionnes[0])]);
  return true;
}

void AfficherPropositions(IConfigClientsHttp* AConfig,
                          const std::vector<TypePropositionModifConfigClientsHttp>& APropositions,
                          TControl* AProprietaire) {
  // The content takes its own copy of the proposals, so the caller's vector isn't used while the
  // dialog is open.
  TContenuSelecProposition contenu(AConfig, APropositions);
  TDialogue<TQLSelec> dialogue(CreerDialogueCentre<TQLSelec>(Res(SCH_RS_ModificationsSuggerees), AProprietaire));
  TQLSelec* f = dialogue.Fiche.Get();
  f->Liste()->DefinirColonnes({0}, {400}, {});
  f->Executer(&contenu, KOptionsDialogue, {OL::cSelecSansBoutonRecherche, OL::cSelecAdapterHauteurLignes});
}

// --- The testers ---

namespace {

// One test under a waiting window, then its results; the picker stays.
template <class TTest>
void TesterSousPatience(IConfigClientsHttp* AConfig, const String& ATitre, int32_t AOptions, TQLSelec* ADialogue,
                        TTest&& ATest) {
  TRef<IProgression> patience = CreerFenetrePatience({TQLPatienceOption::QLPOInfinie}, ATitre);
  TypeTabResultatsTestsConfigClientsHttp resultats;
  {
    patience->Demarrer();
    // Stops the waiting window on leaving the block, even if the test throws. The block ends
    // before the results are displayed, so the two windows are not shown together.
    TFinDePortee arreter([&] { patience->Arreter(); });
    resultats = ATest();
  }
  TContenuSelecResultat::AfficherResultats(AConfig, ATitre, resultats, AOptions, ADialogue);
}

} // namespace

void TTesteurProxy::Tester() {
  const std::vector<int32_t> selection = FDialogue->Liste()->GetElementsSelectionnes();
  // A test concerns one entry; with no row or several selected, the button does nothing.
  if (selection.size() != 1) return;
  const String proxy = FContenu->GetProxy(selection[0]);
  // An empty proxy is a valid choice and tests the direct connection, under its own title.
  const String titre = proxy.empty() ? Res(SCH_RS_TestSansProxy) : Format(Res(SCH_RS_TestProxy_S), {proxy});
  TesterSousPatience(FConfig, titre, 0, FDialogue, [&] { return FConfig->TesterProxy(proxy, FAttente); });
}

void TTesteurUrlConfig::Tester() {
  const std::vector<int32_t> selection = FDialogue->Liste()->GetElementsSelectionnes();
  if (selection.size() != 1) return;
  const String url = FContenu->GetUrl(selection[0]);
  // Option 1 adds the detail column, which the proxy test leaves out.
  TesterSousPatience(FConfig, Format(Res(SCH_RS_TestUrlConfig_S), {url}), 1, FDialogue,
                     [&] { return FConfig->TesterUrlConfigProxies(url, FAttente); });
}

// --- The pickers ---

namespace {

// A picker whose custom button "Tester" runs its tester on the selection.
template <class TTesteur, class TContenu>
void ExecuterSelecteurAvecTest(TFicheConfigClientsHttp* AFiche, const String& ATitre, TContenu& AContenu,
                               int32_t ALargeur) {
  // Declared outside the preparation function so that it outlives the dialog, whose button keeps a
  // plain pointer to it. ExecuterSelecteur has freed the dialog before this goes out of scope.
  std::unique_ptr<TTesteur> testeur;
  ExecuterSelecteur(ATitre, AContenu,
                    {OL::cSelecAvecLigneNouveau, OL::cSelecEditableDoubleClic, OL::cSelecSupprPoubelle,
                     OL::cSelecSupprAvecInfoFantome, OL::cSelecSansBoutonRecherche},
                    ALargeur, [&](TQLSelec* ADialogue) {
                      // Created here because the tester needs the dialog, which exists only once
                      // ExecuterSelecteur has made it.
                      testeur = std::make_unique<TTesteur>(AFiche->Config(), AFiche->Attente(), ADialogue, &AContenu);
                      ADialogue->SetActionCustom(Res(SCH_RS_Tester), [t = testeur.get()](const TRect&) {
                        t->Tester();
                        return TypeResultatActionCustom::cActionNeutre;
                      });
                    });
}

} // namespace

void ChoisirProxyConfigClientsHttp(TFicheConfigClientsHttp* AFiche, bool AHttps) {
  TContenuSelecProxy contenu(AFiche->Config(), AHttps, AFiche->Attente());
  ExecuterSelecteurAvecTest<TTesteurProxy>(AFiche, Res(SCH_RS_ServeursProxy), contenu, 200);
}

void ChoisirExceptionsConfigClientsHttp(TFicheConfigClientsHttp* AFiche) {
  TContenuSelecException contenu(AFiche->Config());
  // The rows have check boxes and the dialog can be validated at all times, since ticking nothing
  // is a valid answer. There is no test button, hence no preparation function.
  ExecuterSelecteur(Res(CCH_RS_ServeursAccesDirect), contenu,
                    {OL::cSelecAvecCheck, OL::cSelecAvecLigneNouveau, OL::cSelecEditableDoubleClic,
                     OL::cSelecSupprPoubelle, OL::cSelecToujoursValidable, OL::cSelecSansBoutonRecherche},
                    200, nullptr);
}

void ChoisirUrlConfigClientsHttp(TFicheConfigClientsHttp* AFiche) {
  TContenuSelecUrlConfig contenu(AFiche->Config(), AFiche->Attente());
  ExecuterSelecteurAvecTest<TTesteurUrlConfig>(AFiche, Res(SCH_RS_AdressesConfigAuto), contenu, 300);
}

// Gathers the dialogs in a table of functions, so the configuration window can open them without
// depending on these classes. The lambdas capture nothing and take what they need from the window
// passed to them.
TypeDialoguesConfigClientsHttp DialoguesSelecConfigClientsHttp() {
  TypeDialoguesConfigClientsHttp d;
  d.ChoisirProxy = &ChoisirProxyConfigClientsHttp;
  d.ChoisirExceptions = &ChoisirExceptionsConfigClientsHttp;
  d.ChoisirUrlConfig = &ChoisirUrlConfigClientsHttp;
  d.AfficherResultats = [](TFicheConfigClientsHttp* AFiche, const TypeTabResultatsTestsConfigClientsHttp& AResultats,
                           const String& ATitre, int32_t AOptions) {
    // The window itself is given as owner, so the results are centred on it; its answer tells
    // whether the best configuration was asked for.
    return TContenuSelecResultat::AfficherResultats(AFiche->Config(), ATitre, AResultats, AOptions, AFiche);
  };
  d.AfficherPropositions = [](TFicheConfigClientsHttp* AFiche,
                              const std::vector<TypePropositionModifConfigClientsHttp>& APropositions) {
    AfficherPropositions(AFiche->Config(), APropositions, AFiche);
  };
  return d;
}

} // namespace Quorlin
