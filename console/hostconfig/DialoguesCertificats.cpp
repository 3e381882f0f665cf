/*
 * Imports certificate files into a system store and runs the modal forms that show or choose
 * certificates. The file name decides the import path: a .p12 or .pfx container needs a password
 * and is opened apart before its certificates are copied, anything else is read as one
 * certificate. The assistant adds only the file chooser and the password form to that same import.
 * Each form is freed by a scope guard, so what the user entered has to be read before the scope
 * ends.
 */
#include "console/hostconfig/DialoguesCertificats.h"

#include "console/core/ComposantsFiches.h"
#include "console/core/SaisirTexteSkin.h"
#include "foundation/EntitesSgml.h"
#include "foundation/FinDePortee.h"
#include "foundation/Temps.h"
#include "platform/rtl/Format.h"
#include "security/Certificat.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLListBox.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/ChainesStd.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLDialogueSystemeFichiers.h"

#include <fstream>
#include <iterator>

namespace Quorlin {

namespace DetailDialoguesCertificats {

bool EstConteneurPkcs12(const String& AFichier) {
  const String nom = UpperCase(AFichier);
  // More than four characters are required, so a bare ".p12" is no container, and the subtraction
  // cannot wrap on a shorter name.
  return nom.size() > 4 && (nom.substr(nom.size() - 4) == u".P12" || nom.substr(nom.size() - 4) == u".PFX");
}

// Milliseconds since 1601 as a local date and time.
String TexteInstantCertificat(TypeInstantCertificat AInstant) {
  TSystemTime t;
  UtcMsVersSystemTime(t, DateTimeVersUtcMs(UtcMsVersDateTime(AInstant, false), true));
  return Format(u"%2.2d/%2.2d/%4.4d %2.2d:%2.2d:%2.2d", {t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute, t.wSecond});
}

// A button of the standard size at the bottom right of its form.
TQLButton* BoutonBas(TQLSkinForm* AFiche, const char16_t* ANom, int32_t ALeft, int32_t ATop, const String& ACaption,
                     TModalResult AResultat) {
  auto* bouton = ControleDeFiche<TQLButton>(AFiche, AFiche, ANom, ALeft, ATop, 69, 22);
  bouton->SetCaption(ACaption);
  // The form and the result are captured by value, as the handler runs long after this call has
  // returned.
  bouton->OnClick = [AFiche, AResultat](TObjet*) { AFiche->SetModalResult(AResultat); };
  return bouton;
}

} // namespace DetailDialoguesCertificats

using namespace DetailDialoguesCertificats;

bool ImporterFichierCertificat(const String& AFichier, const TypeDemandeMotDePasse& ADemandeMotDePasse,
                               const String& AMagasin, bool AMachine) {
  // The file is opened before the store, so a path that cannot be opened raises without any store
  // or password being asked for.
  std::ifstream f(U8(AFichier), std::ios::binary);
  if (!f) throw EFileNotFoundException(u"Impossible d'ouvrir le fichier " + AFichier);
  const TBytes octets{std::istreambuf_iterator<char>(f), {}};
  const TRef<IMagasinCertificats> magasin = OuvrirMagasinCertificatsSysteme(AMagasin, AMachine);
  if (!EstConteneurPkcs12(AFichier)) {
    // The password callback is not called on this path, even if it would refuse.
    magasin->Ajouter(CertificatDepuisOctets(octets).Get(), u"");
    return true;
  }
  String motDePasse;
  if (!ADemandeMotDePasse(motDePasse)) return false;
  // The container is decoded into a store of its own; a failure here comes before the first
  // addition to the target.
  const TRef<IMagasinCertificats> conteneur =
      ImporterPfx(octets, TypeMotDePasseOffusque::Create(motDePasse), TypeOptionStockageClesPriveesPfx::oscProcessus,
                  false);
  motDePasse.assign(motDePasse.size(), u'\0');
  for (const TRef<ICertificat>& c : conteneur->Certificats()) magasin->Ajouter(c.Get(), u"");
  return true;
}

bool ImporterCertificatAvecAssistant(TComponent* AParent, const String& ATitre, const String& AMagasin,
                                     bool AMachine) {
  String fichier;
  // A chooser accepted with an empty name counts as cancelled too.
  if (!TQLDialogueFichiers::ChoisirFichier(fichier, u"Certificats|*.pem;*.crt;*.cer;*.der;*.p12;*.pfx|Tous les fichiers|*",
                                           String(), String(), ATitre, String(), TOpenOptions{TOpenOption::ofFileMustExist}, AParent) ||
      fichier.empty())
    return false;
  // Capturing by reference works because the callback runs, if at all, before this call returns.
  // The password form is thus built for containers only.
  return ImporterFichierCertificat(
      fichier,
      [&](String& AMotDePasse) {
        auto* fiche = Nouveau<TFicheTexteSkin>(AParent);
        // The guard runs on both returns, after the text has been copied out, and empties the edit
        // before the form goes.
        TFinDePortee liberer([fiche] {
          fiche->EditTexte()->SetText(String());
          fiche->Free();
        });
        fiche->SetPosition(poMainFormCenter);
        fiche->SetCaption(ATitre);
        fiche->LabelAffecter()->SetCaption(u"Mot de passe du fichier :");
        fiche->EditTexte()->SetPasswordChar(u'*');
        if (fiche->ShowModal() != mrOk) return false;
        // An empty password accepted with OK is passed on and tried; it is not a cancellation.
        AMotDePasse = fiche->EditTexte()->Text();
        return true;
      },
      AMagasin, AMachine);
}

// The certificate is read while the labels are built and not kept, so the form does not depend on
// it afterwards.
TFicheDetailsCertificat::TFicheDetailsCertificat(TComponent* AOwner, ICertificat* ACertificat)
    : TQLSkinForm(AOwner, 1) {
  SetName(u"DetailsCertificat");
  SetCaption(u"Certificat");
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  SetClientWidth(520);
  int32_t y = 8;
  // Adds one row and moves y down by 20. The rows are numbered by the values already there
  // (lblValeur0, lblValeur1), so a row inserted in the middle shifts the later names and the
  // indexes of Valeurs().
  const auto ligne = [&](const char16_t* ALibelle, const String& AValeur) {
    const String n = IntToStr(int32_t(FValeurs.size()));
    ControleDeFiche<TQLLabel>(this, this, (u"lblLibelle" + n).c_str(), 8, y, 120, 15)->SetCaption(ALibelle);
    auto* valeur = ControleDeFiche<TQLLabel>(this, this, (u"lblValeur" + n).c_str(), 132, y, 380, 15);
    valeur->SetCaption(AValeur);
    FValeurs.push_back(valeur);
    y += 20;
  };
  ligne(u"Délivré à :", ACertificat->NomSujet(CERT_SIMPLE_NAME_STR));
  ligne(u"Délivré par :", ACertificat->NomEmetteur(CERT_SIMPLE_NAME_STR));
  ligne(u"Sujet :", ACertificat->NomSujet(CERT_X500_NAME_STR));
  ligne(u"Valide du :", TexteInstantCertificat(ACertificat->DebutValidite()));
  ligne(u"au :", TexteInstantCertificat(ACertificat->FinValidite()));
  // Each role brings its own trailing space and Trim drops the last one: both give "Serveur
  // Client", none gives an empty value.
  String usages;
  const TypeUsagesEtendusCertificat etendus = ACertificat->UsagesEtendus();
  if (etendus.Contient(TypeUsageEtenduCertificat::ueAuthentificationServeur)) usages += u"Serveur ";
  if (etendus.Contient(TypeUsageEtenduCertificat::ueAuthentificationClient)) usages += u"Client ";
  ligne(u"Rôles :", Trim(usages));
  ligne(u"Clé privée :", ACertificat->ClePriveeAccessible() ? u"oui" : u"non");
  ligne(u"Empreinte SHA-1 :", OctetsVersHexa(ACertificat->Empreinte(BCRYPT_SHA1_ALG_HANDLE), true));
  // Eight rows from 8 leave y at 168: the button spans 176 to 198 and the form ends at 206.
  FBtnFermer = BoutonBas(this, u"btnFermer", 443, y + 8, Res(ChainesStd_RS_Fermer), mrCancel);
  SetClientHeight(y + 38);
}

void AfficherCertificat(ICertificat* ACertificat, TComponent* AParent) {
  // Tested here because the form's constructor calls the certificate at once.
  if (!ACertificat) return;
  auto* fiche = Nouveau<TFicheDetailsCertificat>(AParent, ACertificat);
  TFinDePortee liberer([fiche] { fiche->Free(); });
  fiche->ShowModal();
}

TFicheChoixCertificat::TFicheChoixCertificat(TComponent* AOwner, const std::vector<TRef<ICertificat>>& ACertificats)
    : TQLSkinForm(AOwner, 1) {
  SetName(u"ChoixCertificat");
  SetCaption(u"Certificats");
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  SetClientWidth(420);
  SetClientHeight(246);
  FListe = ControleDeFiche<TQLListBox>(this, this, u"certificats", 8, 8, 404, 200);
  // The lines keep the order of ACertificats, since the caller turns the selected index back into
  // a certificate.
  std::vector<String> lignes;
  for (const TRef<ICertificat>& c : ACertificats)
    lignes.push_back(c->NomSujet(CERT_SIMPLE_NAME_STR) + u" — " + c->NomEmetteur(CERT_SIMPLE_NAME_STR));
  FListe->SetItems(std::move(lignes));
  if (!ACertificats.empty()) FListe->SetItemIndex(0);
  FListe->OnDblClick = [this](TObjet*) {
    if (FListe->ItemIndex() >= 0) SetModalResult(mrOk);
  };
  FBtnAnnuler = BoutonBas(this, u"btnAnnuler", 269, 216, Res(ChainesStd_RS_Annuler), mrCancel);
  FBtnOk = BoutonBas(this, u"btnOk", 343, 216, Res(ChainesStd_RS_Valider), mrOk);
}

TRef<ICertificat> ChoisirCertificatDansMagasin(const String& AMagasin, TComponent* AParent) {
  // One reading of the store serves both the lines and the final lookup, so the index cannot refer
  // to a different order.
  const std::vector<TRef<ICertificat>> certificats = OuvrirMagasinCertificatsSysteme(AMagasin, true)->Certificats();
  auto* fiche = Nouveau<TFicheChoixCertificat>(AParent, certificats);
  TFinDePortee liberer([fiche] { fiche->Free(); });
  if (fiche->ShowModal() != mrOk) return nullptr;
  const int32_t choisi = fiche->ListeCertificats()->ItemIndex();
  // OK closes the form even when the list is empty, so mrOk alone does not prove a choice.
  if (choisi < 0 || choisi >= int32_t(certificats.size())) return nullptr;
  return certificats[size_t(choisi)];
}

} // namespace Quorlin
