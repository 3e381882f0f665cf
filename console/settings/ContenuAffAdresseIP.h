// The local IP addresses of a data server, or of a secondary server, as a
// list's content: read from the console's copy of the user base, each
// change sent to the controller as the whole set of addresses (sorted, no
// duplicate) and read back from the copy once the controller notified it.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/listframework/QLContenuSelec.h"

#include <vector>

namespace Quorlin {

struct IAccesseurBaseUTI;
struct IContainerListeSelec;
class TBaseXiUTI;
class TContenuAffAdresseIP;
class TQLComboBox;
class TWinControl;

QL_RESSOURCE(ContenuAffAdresseIP, RS_TitreAdresseIP, u"Adresse IP")
QL_RESSOURCE(ContenuAffAdresseIP, RS_AdresseIPInvalide, u"Cette adresse IP n'est pas valide !")
QL_RESSOURCE(ContenuAffAdresseIP, RS_AdresseIPDejaDansLaListe, u"L'adresse IP est déjà dans la liste")
QL_RESSOURCE(ContenuAffAdresseIP, RS_SuppressionAdresseIPImpossible, u"Impossible de supprimer cette adresse IP")

// The text of an address as it is sent: every space removed.  False when
// what is left is neither empty nor an IP address.
bool NormaliserAdresseIPSaisie(String& ATexte);

// May the session's user of that copy change the data server of that
// number (or its publications): a super administrator, or an administrator
// of that server (its base's initial user included).
bool PeutAdministrerServeurDonnees(TBaseXiUTI* ABase, uint32_t ANumero);

// The address list of a server's frame in APanel: one column 200 px wide
// typed in, one fixed row, as high as the panel, nothing to group by.
TListeSelec* CreerListeAdresses(TWinControl* APanel, IContainerListeSelec* AContainer);
// Its content detached, then the list freed; nil afterwards.
void LibererListeAdresses(TListeSelec*& AListe);
// AContenu attached: a new row, edits on double click and deletions with
// the ghost row, unless the server is locked (read-only then).
void AttacherContenuAdresses(TListeSelec* AListe, TContenuAffAdresseIP* AContenu, bool AVerrouille);
// The combo of the listening address: the local addresses in order, the
// first selected, then the one listened on when it is among them.
void RemplirComboAdresses(TQLComboBox* ACombo, const std::vector<String>& AAdresses, const String& AAdresseEcoute);

class TContenuAffAdresseIP : public TContenuSelec {
  QL_CLASSE(TContenuAffAdresseIP, TContenuSelec)
public:
  explicit TContenuAffAdresseIP(IAccesseurBaseUTI* ABase);
  ~TContenuAffAdresseIP() override;

  // The data server's addresses when it exists, else the secondary
  // server's (0: none).
  uint32_t NumeroServeurDonnees = 0;
  uint32_t NumeroServeurSecondaire = 0;

  // Read again from the copy (nothing while the list is disabled).
  void Initialiser(TListeSelec* AListe) override;
  bool Remplir(TListeSelec* AListe, std::vector<int32_t>& ASelectionnes, std::vector<int32_t>& ADeselectionnes,
               int32_t& ANombre, bool AConserverSelection) override;
  // Only shown inside a page, never validated.
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return false; }
  String GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override;
  bool AutoriserSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements, String& AMessage) override;
  // The new row's address or an element's, typed in its cell; an element
  // always counts as modified.
  bool Editer(TListeSelec* AListe, TypeModeEditionSelec AMode, int32_t ACol, int32_t& AElement) override;
  bool ConfirmerSuppression(TListeSelec*, const std::vector<int32_t>&) override { return true; }
  void SupprimerElements(TListeSelec* AListe, const std::vector<int32_t>& AElements) override;

  // The changes, each told in a box when refused or when the controller
  // fails; true once sent.  A typed address loses its spaces first.
  bool Ajouter(String ATexte);
  bool Remplacer(int32_t AElement, String ATexte);
  bool Retirer(const std::vector<int32_t>& AElements);

  const std::vector<String>& Adresses() const { return FAdresses; }

private:
  void Lire();
  // The set sent to the server whose addresses these are; raises what the
  // controller raised.
  void Envoyer(std::vector<String> AAdresses);

  TRef<IAccesseurBaseUTI> FBase;
  std::vector<String> FAdresses;
};

} // namespace Quorlin
