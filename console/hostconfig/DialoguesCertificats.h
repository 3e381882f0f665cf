// The certificate dialogs of the console's host configuration: importing a
// certificate file into a store of the machine or of the user, showing a
// certificate, choosing one in a store.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Chaine.h"
#include "ui/controls/QLSkinForm.h"

#include <functional>
#include <vector>

namespace Quorlin {

struct ICertificat;
class TQLButton;
class TQLLabel;
class TQLListBox;

// Asks for a password; false when the user cancels.
using TypeDemandeMotDePasse = std::function<bool(String& AMotDePasse)>;

// A PEM or DER certificate, or a PKCS#12 container (its password asked,
// its certificates added with their private keys), into the store.  False
// when the password is not given; raises when the file cannot be read or
// imported.
bool ImporterFichierCertificat(const String& AFichier, const TypeDemandeMotDePasse& ADemandeMotDePasse,
                               const String& AMagasin, bool AMachine);
// The file is chosen by the user, the password asked in a form; false
// when the user cancels.
bool ImporterCertificatAvecAssistant(TComponent* AParent, const String& ATitre, const String& AMagasin, bool AMachine);
// Subject, issuer, validity, usages and thumbprint, read only.
void AfficherCertificat(ICertificat* ACertificat, TComponent* AParent);
// The store's certificates to choose from; nil when the user cancels.
TRef<ICertificat> ChoisirCertificatDansMagasin(const String& AMagasin, TComponent* AParent);

// The form of AfficherCertificat: one label and its value a line.
class TFicheDetailsCertificat : public TQLSkinForm {
  QL_CLASSE(TFicheDetailsCertificat, TQLSkinForm)
public:
  TFicheDetailsCertificat(TComponent* AOwner, ICertificat* ACertificat);
  // The values, in the order shown.
  const std::vector<TQLLabel*>& Valeurs() const { return FValeurs; }
  TQLButton* BtnFermer() const { return FBtnFermer; }

private:
  std::vector<TQLLabel*> FValeurs;
  TQLButton* FBtnFermer = nullptr;
};

// The form of ChoisirCertificatDansMagasin: "subject — issuer" a line, the
// first one selected; a double click validates.
class TFicheChoixCertificat : public TQLSkinForm {
  QL_CLASSE(TFicheChoixCertificat, TQLSkinForm)
public:
  TFicheChoixCertificat(TComponent* AOwner, const std::vector<TRef<ICertificat>>& ACertificats);
  TQLListBox* ListeCertificats() const { return FListe; }
  TQLButton* BtnOk() const { return FBtnOk; }
  TQLButton* BtnAnnuler() const { return FBtnAnnuler; }

private:
  TQLListBox* FListe = nullptr;
  TQLButton* FBtnOk = nullptr;
  TQLButton* FBtnAnnuler = nullptr;
};

} // namespace Quorlin
