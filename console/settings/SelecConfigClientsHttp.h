// The pickers of the HTTP client configuration window: the lists of known
// proxies, direct-access servers, auto-configuration addresses and test
// addresses, edited in place; the testers of a proxy or of an address; the
// results of a test, with its button asking for a better configuration;
// the configurations proposed.  Every value is read from and written to the
// configuration, which stores it and tells its subscribers.
#pragma once

#include "console/settings/FicheConfigClientsHttp.h"
#include "platform/rtl/ChaineRessource.h"
#include "security/ConfigClientsHttp.h"
#include "security/SessionsClientsHttp.h"
#include "ui/listframework/QLContenuSelec.h"
#include "ui/listframework/QLSelec.h"
#include "ui/base/CrochetsObjets.h"

#include <functional>
#include <vector>

namespace Quorlin {

struct IAttente;

QL_RESSOURCE(SelecConfigClientsHttp, SCH_RS_AdresseMalFormee_S, u"\"%s\" n'est pas une adresse bien formée.")
QL_RESSOURCE(SelecConfigClientsHttp, SCH_RS_ServeursProxy, u"Serveurs proxy")
QL_RESSOURCE(SelecConfigClientsHttp, SCH_RS_AdressesConfigAuto, u"Adresses de configuration automatique")
QL_RESSOURCE(SelecConfigClientsHttp, SCH_RS_Tester, u"Tester")
QL_RESSOURCE(SelecConfigClientsHttp, SCH_RS_TestProxy_S, u"Test du serveur proxy %s")
QL_RESSOURCE(SelecConfigClientsHttp, SCH_RS_TestSansProxy, u"Test sans passer par un serveur proxy")
QL_RESSOURCE(SelecConfigClientsHttp, SCH_RS_TestUrlConfig_S, u"Test de l'adresse de configuration automatique %s")
QL_RESSOURCE(SelecConfigClientsHttp, SCH_RS_AjouterAdresseTest, u"Ajouter une adresse de test")
QL_RESSOURCE(SelecConfigClientsHttp, SCH_RS_ChercherMeilleureConfig, u"Chercher une meilleure configuration")
QL_RESSOURCE(SelecConfigClientsHttp, SCH_RS_ModificationsSuggerees, u"Modifications suggérées")
QL_RESSOURCE(SelecConfigClientsHttp, SCH_RS_TracesAutoProxy, u"TracesAutoProxy.log")
QL_RESSOURCE(SelecConfigClientsHttp, SCH_RS_TracesNonEcrites_S, u"Les traces n'ont pas pu être écrites dans %s.")

// What the lists share: the elements' texts read from the configuration
// (element i is row i), the in-place input (200 characters at most, the
// trimmed text, when not empty, added or put in place of the old one), the
// read-only elements and the deletion of one element at a time.
class TContenuSelecConfigHttp : public TContenuSelec {
  QL_CLASSE(TContenuSelecConfigHttp, TContenuSelec)
public:
  explicit TContenuSelecConfigHttp(IConfigClientsHttp* AConfig);

  bool Remplir(TListeSelec* AListe, std::vector<int32_t>& ASelectionnes, std::vector<int32_t>& ADeselectionnes,
               int32_t& ANombre, bool AConserverSelection) override;
  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override;
  bool EstCelluleEnLectureSeule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override;
  // The text typed over the cell (mode cEditSelecNouveau or the creation
  // row: a new element).
  bool Editer(TListeSelec* AListe, TypeModeEditionSelec AMode, int32_t ACol, int32_t& AElement) override;
  // One modifiable element: its text for the confirmation.
  bool AutoriserSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements, String& AMessage) override;
  bool ConfirmerSuppression(TListeSelec*, const std::vector<int32_t>&) override { return true; }
  void SupprimerElements(TListeSelec* AListe, const std::vector<int32_t>& AElements) override;

  // What the input does with a typed text (AElement < 0: a new element):
  // true when stored.  An address refused shows its error, stores nothing.
  bool EnregistrerSaisie(int32_t AElement, const String& ATexte);
  // The elements and the selection read again.
  void ChargerElements();

  const std::vector<String>& Elements() const { return FElements; }
  // The element's text ('' outside the elements).
  String Element(int32_t AElement) const;
  // The value the list stands for, set by the last successful edit.
  const String& Courant() const { return FCourant; }
  IConfigClientsHttp* Config() const { return FConfig.Get(); }

  // Read-only elements (neither edited nor deleted).
  virtual bool EstEnLectureSeule(int32_t AElement) { (void)AElement; return false; }

protected:
  virtual std::vector<String> LireElements() = 0;
  // The elements first selected.
  virtual std::vector<int32_t> SelectionInitiale() { return {}; }
  virtual bool Ajouter(const String& ATexte) = 0;
  virtual bool Renommer(const String& AAvant, const String& AApres) = 0;
  virtual void Supprimer(const String& ATexte) = 0;
  // The text must read as an http or https address.
  virtual bool AdresseExigee() const { return false; }
  // Whether a successful edit becomes the current value.
  virtual bool EditionDevientCourante() const { return false; }
  // The first element equal to AValeur, case ignored (-1 when none).
  int32_t Position(const String& AValeur) const;

  TRef<IConfigClientsHttp> FConfig;
  std::vector<String> FElements;
  String FCourant;
};

// The known proxies of one protocol, after an empty element that stands for
// no proxy; the proxies of the system and the empty element are read-only.
class TContenuSelecProxy : public TContenuSelecConfigHttp {
  QL_CLASSE(TContenuSelecProxy, TContenuSelecConfigHttp)
public:
  TContenuSelecProxy(IConfigClientsHttp* AConfig, bool AHttps, IAttente* AAttente);
  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override;
  // The selected element becomes the custom proxy of the protocol.
  bool Valider(TListeSelec* AListe, const std::vector<int32_t>& ASelectionnes,
               const std::vector<int32_t>& ADeselectionnes) override;
  bool EstEnLectureSeule(int32_t AElement) override;
  // '' for the empty element.
  String GetProxy(int32_t AElement) const { return AElement <= 0 ? String() : Element(AElement); }
  bool Https() const { return FHttps; }
  IAttente* Attente() const { return FAttente; }

protected:
  std::vector<String> LireElements() override;
  std::vector<int32_t> SelectionInitiale() override;
  bool Ajouter(const String& ATexte) override { return FConfig->AjouterProxyConnu(ATexte); }
  bool Renommer(const String& AAvant, const String& AApres) override {
    return FConfig->RenommerProxyConnu(AAvant, AApres);
  }
  void Supprimer(const String& ATexte) override { FConfig->SupprimerTabProxiesConnus({ATexte}); }
  bool EditionDevientCourante() const override { return true; }

private:
  bool FHttps;
  IAttente* FAttente;  // the caller's
};

// The known direct-access servers, several selectable.
class TContenuSelecException : public TContenuSelecConfigHttp {
  QL_CLASSE(TContenuSelecException, TContenuSelecConfigHttp)
public:
  using TContenuSelecConfigHttp::TContenuSelecConfigHttp;
  // The selected elements replace the custom direct-access servers.
  bool Valider(TListeSelec* AListe, const std::vector<int32_t>& ASelectionnes,
               const std::vector<int32_t>& ADeselectionnes) override;
  bool EstEnLectureSeule(int32_t AElement) override;

protected:
  std::vector<String> LireElements() override { return FConfig->GetTabExceptionsProxiesConnues(); }
  std::vector<int32_t> SelectionInitiale() override;
  bool Ajouter(const String& ATexte) override { return FConfig->AjouterExceptionProxiesConnue(ATexte); }
  bool Renommer(const String& AAvant, const String& AApres) override {
    return FConfig->RenommerExceptionProxiesConnue(AAvant, AApres);
  }
  void Supprimer(const String& ATexte) override { FConfig->SupprimerTabExceptionsProxiesConnues({ATexte}); }
};

// The known auto-configuration addresses, every one editable.
class TContenuSelecUrlConfig : public TContenuSelecConfigHttp {
  QL_CLASSE(TContenuSelecUrlConfig, TContenuSelecConfigHttp)
public:
  TContenuSelecUrlConfig(IConfigClientsHttp* AConfig, IAttente* AAttente)
      : TContenuSelecConfigHttp(AConfig), FAttente(AAttente) {}
  // The selected element becomes the auto-configuration address.
  bool Valider(TListeSelec* AListe, const std::vector<int32_t>& ASelectionnes,
               const std::vector<int32_t>& ADeselectionnes) override;
  String GetUrl(int32_t AElement) const { return Element(AElement); }
  IAttente* Attente() const { return FAttente; }

protected:
  std::vector<String> LireElements() override { return FConfig->GetTabUrlConfigProxiesConnues(); }
  std::vector<int32_t> SelectionInitiale() override;
  bool Ajouter(const String& ATexte) override { return FConfig->AjouterUrlConfigProxiesConnue(ATexte); }
  bool Renommer(const String& AAvant, const String& AApres) override {
    return FConfig->RenommerUrlConfigProxiesConnue(AAvant, AApres);
  }
  void Supprimer(const String& ATexte) override { FConfig->SupprimerTabUrlConfigProxiesConnues({ATexte}); }
  bool AdresseExigee() const override { return true; }
  bool EditionDevientCourante() const override { return true; }

private:
  IAttente* FAttente;  // the caller's
};

// The results dialog: a selection dialog that remembers whether a better
// configuration was asked for.
class TQLSelecAvecMeilleureConfiguration : public TQLSelec {
  QL_CLASSE(TQLSelecAvecMeilleureConfiguration, TQLSelec)
public:
  using TQLSelec::TQLSelec;
  bool MeilleureConfigurationDemandee = false;
};

// The test addresses (the built-in one first) beside the result of each.
class TContenuSelecResultat : public TContenuSelecConfigHttp {
  QL_CLASSE(TContenuSelecResultat, TContenuSelecConfigHttp)
public:
  TContenuSelecResultat(IConfigClientsHttp* AConfig, TypeTabResultatsTestsConfigClientsHttp AResultats);

  // Shows the results modally over AProprietaire (nil: the dialogs'
  // parent).  AOptions: bit 0 the detail column, bit 1 the button asking
  // for a better configuration.  True only when that button was used.
  static bool AfficherResultats(IConfigClientsHttp* AConfig, const String& ATitre,
                                const TypeTabResultatsTestsConfigClientsHttp& AResultats, int32_t AOptions,
                                TControl* AProprietaire = nullptr);

  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  String GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override;
  TQLPngImage* GetImageCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                               TypeOptionsAffichageImageCellule& AOptionsImage) override;
  // An address that is not configured, unless Shift + Ctrl alone are held.
  bool EstEnLectureSeule(int32_t AElement) override;
  // With Shift + Ctrl alone: the address's discovery traces opened, nothing
  // edited.
  bool Editer(TListeSelec* AListe, TypeModeEditionSelec AMode, int32_t ACol, int32_t& AElement) override;

  // The result of an address, case ignored; false when none.
  bool ResultatDe(int32_t AElement, TypeResultatTestConfigClientsHttp& AResultat) const;
  // The traces of the element's result written to a new private file
  // (0600, checked), then opened.  False when there are none; a file that
  // cannot be written or opened is said in a box.
  bool OuvrirTracesAutoProxy(int32_t AElement);
  // Where the last traces were written.
  const String& FichierTraces() const { return FFichierTraces; }

  // The modifiers held (the keyboard's by default).
  std::function<TShiftState()> EtatClavier;
  TCrochetsObjet FCrochetsObjet{"TContenuSelecResultat", {QL_CROCHET_OBJET(EtatClavier)}};

protected:
  std::vector<String> LireElements() override { return FConfig->GetTabUrlTest(); }
  bool Ajouter(const String& ATexte) override { return FConfig->AjouterUrlTest(ATexte); }
  bool Renommer(const String& AAvant, const String& AApres) override { return FConfig->RenommerUrlTest(AAvant, AApres); }
  void Supprimer(const String& ATexte) override { FConfig->SupprimerTabUrlTest({ATexte}); }
  bool AdresseExigee() const override { return true; }

private:
  bool ToucheTraces() const;

  TypeTabResultatsTestsConfigClientsHttp FResultats;
  String FFichierTraces;
};

// The configurations proposed, one HTML text each (every value escaped).
class TContenuSelecProposition : public TContenuSelec {
  QL_CLASSE(TContenuSelecProposition, TContenuSelec)
public:
  TContenuSelecProposition(IConfigClientsHttp* AConfig, std::vector<TypePropositionModifConfigClientsHttp> APropositions);

  static String TexteProposition(const TypePropositionModifConfigClientsHttp& AProposition);

  bool Remplir(TListeSelec* AListe, std::vector<int32_t>& ASelectionnes, std::vector<int32_t>& ADeselectionnes,
               int32_t& ANombre, bool AConserverSelection) override;
  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override;
  bool GetOptionsCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                         TypeOptionsAffichageCellule& AOptions) override;
  int32_t GetHauteurLigne(TListeSelec* AListe, int32_t AElement, const TypeOptionsAffichageCellule* AOptions) override;
  bool EstCelluleEnLectureSeule(TListeSelec*, int32_t, int32_t) override { return true; }
  // The selected proposal applied.
  bool Valider(TListeSelec* AListe, const std::vector<int32_t>& ASelectionnes,
               const std::vector<int32_t>& ADeselectionnes) override;

private:
  TRef<IConfigClientsHttp> FConfig;
  std::vector<TypePropositionModifConfigClientsHttp> FPropositions;
  std::vector<String> FTextes;
};

// The proposals in the dialog "Modifications suggérées"; the one validated
// is applied.
void AfficherPropositions(IConfigClientsHttp* AConfig,
                          const std::vector<TypePropositionModifConfigClientsHttp>& APropositions,
                          TControl* AProprietaire = nullptr);

// The "Tester" button of a proxy picker (resp. of an address picker): with
// exactly one element selected, the test runs under a waiting window, then
// its results are shown; the picker stays open.
class TTesteurProxy {
public:
  TTesteurProxy(IConfigClientsHttp* AConfig, IAttente* AAttente, TQLSelec* ADialogue, TContenuSelecProxy* AContenu)
      : FConfig(AConfig), FAttente(AAttente), FDialogue(ADialogue), FContenu(AContenu) {}
  void Tester();

private:
  IConfigClientsHttp* FConfig;
  IAttente* FAttente;
  TQLSelec* FDialogue;
  TContenuSelecProxy* FContenu;
};

class TTesteurUrlConfig {
public:
  TTesteurUrlConfig(IConfigClientsHttp* AConfig, IAttente* AAttente, TQLSelec* ADialogue,
                    TContenuSelecUrlConfig* AContenu)
      : FConfig(AConfig), FAttente(AAttente), FDialogue(ADialogue), FContenu(AContenu) {}
  void Tester();

private:
  IConfigClientsHttp* FConfig;
  IAttente* FAttente;
  TQLSelec* FDialogue;
  TContenuSelecUrlConfig* FContenu;
};

// The pickers the configuration window opens, modal over it.
void ChoisirProxyConfigClientsHttp(TFicheConfigClientsHttp* AFiche, bool AHttps);
void ChoisirExceptionsConfigClientsHttp(TFicheConfigClientsHttp* AFiche);
void ChoisirUrlConfigClientsHttp(TFicheConfigClientsHttp* AFiche);

// All of the above for DefinirDialoguesConfigClientsHttp (the copy to the
// system's settings left to the window).
TypeDialoguesConfigClientsHttp DialoguesSelecConfigClientsHttp();

} // namespace Quorlin
